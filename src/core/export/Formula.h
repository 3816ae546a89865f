// The formula of the sum in Spanish school notation, for the board, in UTF-8:
// "y = sen x + 0,33 sen 3x + 0,5 sen 2(x + 90°)".
#pragma once

#include "setup/Setup.h"

#include <string>

namespace exporting {

std::string formulaOf(const setup::Setup& s);

} // namespace exporting
