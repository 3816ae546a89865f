// The core's one way to fail: a value, or the reason there is none, in
// Spanish and UTF-8, worded to follow the name of what was read ("«x»: ...").
#pragma once

#include <optional>
#include <string>

namespace setup {

template <typename T>
struct Result {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    static Result refused(std::string reason) { return {std::nullopt, std::move(reason)}; }
};

} // namespace setup
