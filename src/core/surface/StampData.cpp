#include "StampData.h"

#include <nlohmann/json.hpp>

namespace surface {

namespace {

using Json = nlohmann::json;

// An integer field of a stamp within [lo, hi], or nothing.
std::optional<std::int64_t> field(const Json& object, const char* key, std::int64_t lo, std::int64_t hi)
{
    const auto f = object.find(key);
    if (f == object.end() || !f->is_number_integer())
        return std::nullopt;
    const std::int64_t v = f->get<std::int64_t>();
    return v >= lo && v <= hi ? std::optional(v) : std::nullopt;
}

std::optional<Stamp> stampOf(const Json& j)
{
    if (!j.is_object())
        return std::nullopt;
    // A stamp is small: a few dozen pixels each way.
    constexpr std::int64_t kMaxSide = 4096;
    const auto advance = field(j, "advance", 0, kMaxSide), left = field(j, "left", -kMaxSide, kMaxSide),
               top = field(j, "top", -kMaxSide, kMaxSide), width = field(j, "width", 0, kMaxSide),
               height = field(j, "height", 0, kMaxSide);
    if (!advance || !left || !top || !width || !height)
        return std::nullopt;
    Stamp s{int(*advance), int(*left), int(*top), int(*width), int(*height), {}, {}};
    const std::size_t count = std::size_t(s.width) * std::size_t(s.height);
    const auto pixels = j.find("pixels"), written = j.find("written");
    if (pixels == j.end() || written == j.end() || !pixels->is_array() || !written->is_array()
        || pixels->size() != count || written->size() != count)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& p = (*pixels)[i];
        const Json& w = (*written)[i];
        if (!p.is_number_unsigned() || p.get<std::uint64_t>() > 0xffffffffu || !w.is_number_unsigned() || w.get<std::uint64_t>() > 1)
            return std::nullopt;
        s.pixels.push_back(Colour(p.get<std::uint64_t>()));
        s.written.push_back(std::uint8_t(w.get<std::uint64_t>()));
    }
    return s;
}

} // namespace

std::string stampsAsJson(std::span<const Stamp> stamps)
{
    Json all = Json::array();
    for (const Stamp& s : stamps)
        all.push_back({{"advance", s.advance}, {"left", s.left}, {"top", s.top}, {"width", s.width},
                       {"height", s.height}, {"pixels", s.pixels}, {"written", s.written}});
    return Json{{"stamps", all}}.dump() + "\n";
}

setup::Result<std::vector<Stamp>> stampsFromJson(std::string_view json)
{
    using R = setup::Result<std::vector<Stamp>>;
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("stamps") || !document["stamps"].is_array())
        return R::refused("no son sellos de los números del eje");
    std::vector<Stamp> stamps;
    for (const Json& j : document["stamps"]) {
        std::optional<Stamp> s = stampOf(j);
        if (!s)
            return R::refused("sello " + std::to_string(stamps.size()) + " incompleto o fuera de medida");
        stamps.push_back(std::move(*s));
    }
    return {std::move(stamps), {}};
}

} // namespace surface
