// The rules of an integer spin box that need no widget: how its text reads,
// which typed characters it takes, and how stepping and leaving clamp.
#pragma once

#include <cstdint>
#include <string_view>

namespace spin {

// The whole text as a signed 32-bit decimal integer, leading blanks and one
// sign allowed; any other text (empty, a lone sign, a trailing blank, a
// decimal separator, hexadecimal, a number beyond 32 bits) reads as fallback.
// The text is UTF-8: anything outside ASCII is no part of a number.
std::int32_t readValue(std::string_view text, std::int32_t fallback);

// Digits, the signs, the locale's decimal separator and control characters
// other than Enter may be typed; anything else is refused.
bool acceptsTyped(char32_t c, char32_t decimalSeparator);

std::int32_t clampValue(std::int64_t value, std::int32_t minValue, std::int32_t maxValue);

// The value after one step up (direction +1) or down (-1) from value.
std::int32_t stepValue(std::int32_t value, int direction, std::int32_t increment,
                       std::int32_t minValue, std::int32_t maxValue);

} // namespace spin
