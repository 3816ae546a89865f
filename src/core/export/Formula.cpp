#include "Formula.h"

#include <cstdint>
#include <cstdlib>

namespace exporting {

namespace {

// A percent as a coefficient: the amplitude / 100 with a decimal comma and
// no trailing zeros (33 -> "0,33", 20 -> "0,2", 150 -> "1,5").
std::string coefficientOfPercent(std::uint32_t percent)
{
    std::string text = std::to_string(percent / 100);
    if (const std::uint32_t cents = percent % 100; cents != 0) {
        text += ',';
        text += char('0' + cents / 10);
        if (cents % 10 != 0)
            text += char('0' + cents % 10);
    }
    return text;
}

// " + ", or " − " with the minus sign U+2212 before a negative value.
std::string signOf(std::int64_t value) { return value < 0 ? " \u2212 " : " + "; }

} // namespace

std::string formulaOf(const setup::Setup& s)
{
    std::string text = "y = sen x";
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        const std::int64_t amplitude = s.amplitude[i];
        if (amplitude == 0)
            continue;
        const int k = setup::kFirstHarmonic + i;
        const auto magnitude = std::uint32_t(std::llabs(amplitude));
        text += signOf(amplitude);
        if (magnitude != 100)
            text += coefficientOfPercent(magnitude) + ' ';
        text += "sen " + std::to_string(k);
        if (const std::int64_t phase = s.phase[i]; phase == 0)
            text += 'x';
        else
            text += "(x" + signOf(phase) + std::to_string(std::llabs(phase)) + "\u00B0)";
    }
    return text;
}

} // namespace exporting
