// The shortest text that reads back as the same double, as std::to_chars
// writes it: fixed or scientific, whichever is shorter (fixed on a tie).
// Standard libraries without a floating-point to_chars, such as the browser
// build's, get the same text from printf's digits.
#pragma once

#include <string>

namespace exporting {

std::string shortestText(double v);

// The printf-based path, whatever the library: tests compare it with to_chars.
std::string shortestTextByPrintf(double v);

} // namespace exporting
