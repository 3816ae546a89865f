// The plot surface exactly as the window shows it after Suma for a set-up,
// from a window that is made for it and never shown: the command line's
// picture is the window's own drawing, not a copy of it. Needs a QApplication.
#pragma once

#include "setup/Setup.h"

#include <QImage>

QImage surfaceAfterSum(const setup::Setup& s);
