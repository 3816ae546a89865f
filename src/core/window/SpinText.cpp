#include "SpinText.h"

#include <algorithm>
#include <charconv>

namespace spin {

std::int32_t readValue(std::string_view text, std::int32_t fallback)
{
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return fallback;
    text.remove_prefix(start);
    // from_chars takes a minus sign but no plus sign; either must be followed
    // by a digit, so "+-5" and "--5" stay unreadable.
    std::string_view digits = text;
    if (text.front() == '+' || text.front() == '-')
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return fallback;
    if (text.front() == '+')
        text = digits;

    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size())
        return fallback;
    return value;
}

bool acceptsTyped(char32_t c, char32_t decimalSeparator)
{
    if (c >= U'0' && c <= U'9')
        return true;
    if (c == U'+' || c == U'-' || c == decimalSeparator)
        return true;
    // Control characters include DEL, which X11 sends with the Delete key.
    return (c < 0x20 || c == 0x7f) && c != U'\r';
}

std::int32_t clampValue(std::int64_t value, std::int32_t minValue, std::int32_t maxValue)
{
    // A range given upside down keeps its minimum, as reading does.
    if (value > maxValue)
        value = maxValue;
    if (value < minValue)
        value = minValue;
    return std::int32_t(value);
}

std::int32_t stepValue(std::int32_t value, int direction, std::int32_t increment,
                       std::int32_t minValue, std::int32_t maxValue)
{
    return clampValue(std::int64_t(value) + std::int64_t(direction) * increment, minValue, maxValue);
}

} // namespace spin
