// The formula of the sum in Spanish school notation, for the board:
// "y = sen x + 0,33 sen 3x + 0,5 sen 2(x + 90°)".
#pragma once

#include "setup/Setup.h"

#include <QString>

namespace exporting {

QString formulaOf(const setup::Setup& s);

} // namespace exporting
