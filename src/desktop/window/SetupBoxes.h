// The one place where a set-up meets the boxes: read as the sum reads them,
// and written as thirteen texts followed by a single redraw of the sum.
#pragma once

#include "setup/Setup.h"

class TForm1;

// The values the boxes read now (typed values not yet clamped included).
setup::Setup readSetup(const TForm1& form);

// Writes the thirteen texts without a redraw for each, then draws the sum
// once. The focus and the help panel stay as they were.
void applySetup(TForm1& form, const setup::Setup& s);
