// The shortest text that reads back as the same double, as std::to_chars
// writes it: fixed or scientific, whichever is shorter (fixed on a tie); and
// a double to a given number of decimals.
// Standard libraries without a floating-point to_chars, such as the browser
// build's, get the same text from printf's digits.
#pragma once

#include <string>

namespace exporting {

std::string shortestText(double v);

// The printf-based path, whatever the library: tests compare it with to_chars.
std::string shortestTextByPrintf(double v);

// v in fixed notation with the given decimals, correctly rounded, with a '.'
// whatever the C locale, as to_chars(v, chars_format::fixed, decimals) writes it.
std::string fixedText(double v, int decimals);
std::string fixedTextByPrintf(double v, int decimals);

} // namespace exporting
