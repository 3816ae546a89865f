/*
 * Writes doubles as text, through std::to_chars where the library has it for floating point and
 * through printf otherwise. The printf path finds the digits first, then lays them out in both
 * notations and keeps the shorter.
 */
#include "ShortestNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace exporting {

std::string shortestTextByPrintf(double v)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    // Zero compares equal to -0, so only signbit can tell them apart.
    if (v == 0)
        return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back to v, as d.ddde±x.
    char buffer[320];
    // Precision counts the digits after the first, so the last try, 16, gives 17 significant
    // digits, which are enough to read any double back.
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
        if (std::strtod(buffer, nullptr) == v)
            break;
    }
    const std::string text(buffer);
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific += '.' + digits.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits, as in 1e+05, which at 5 characters beats 100000.
    if (magnitude < 10)
        scientific += '0';
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (exponent < 0) {
        // For 0.00012 the digits are 12 and the exponent -4, so three zeros go between. The result
        // ties with 1.2e-04 at 7 characters, and fixed wins.
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number in fixed notation has all its digits exact, as
        // printf writes it, not the shortest digits padded with zeros.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(v));
        fixed = buffer;
    } else {
        // For 12.5 the digits are 125 and the exponent 1, so the point goes after two of them.
        const std::size_t whole = std::size_t(exponent) + 1;
        fixed = digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    const std::string& shorter = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? '-' + shorter : shorter;
}

std::string shortestText(double v)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
#else
    return shortestTextByPrintf(v);
#endif
}

std::string fixedTextByPrintf(double v, int decimals)
{
    if (!std::isfinite(v))
        return shortestTextByPrintf(v);
    // printf's %f is exact in glibc and in the browser's libc; only its
    // decimal point follows the locale.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text(buffer, n > 0 && std::size_t(n) < sizeof buffer ? std::size_t(n) : 0);
    // The separator is found by counting from the end, whatever character the locale uses: in 3,14
    // with 2 decimals it is at index 4 - 2 - 1 = 1.
    if (decimals > 0 && text.size() > std::size_t(decimals))
        text.replace(text.size() - std::size_t(decimals) - 1, 1, ".");
    return text;
}

std::string fixedText(double v, int decimals)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    // A number too long for the buffer gives an empty text, not a cut one.
    return std::string(buffer, ec == std::errc() ? end : buffer);
#else
    return fixedTextByPrintf(v, decimals);
#endif
}

} // namespace exporting
