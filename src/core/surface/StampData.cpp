/*
 * Writes axis-number stamps as bytes or JSON and reads both forms back. Each reader checks the
 * container first, then hands one stamp at a time to the stampOf overload for its form, and
 * refuses the whole input at the first bad stamp. Both overloads apply the same limits: sides up
 * to 4096, offsets within 4096 either way, and mask values of 0 or 1. The byte form has no field
 * names, so stampsAsBytes and the ByteReader overload must keep the same field order.
 */
#include "StampData.h"

#include <nlohmann/json.hpp>

namespace surface {

namespace {

using Json = nlohmann::json;

// A stamp is small: a few dozen pixels each way.
constexpr std::int64_t kMaxSide = 4096;
constexpr std::string_view kBytesMagic = "VMS1";
constexpr const char* kNotStamps = "no son sellos de los números del eje";

// index counts from 0, so the first stamp is reported as «sello 0».
std::string incompleteStamp(std::size_t index) { return "sello " + std::to_string(index) + " incompleto o fuera de medida"; }

// An integer field of a stamp within [lo, hi], or nothing.
std::optional<std::int64_t> field(const Json& object, const char* key, std::int64_t lo, std::int64_t hi)
{
    const auto f = object.find(key);
    // A number written with a fraction, such as 5.0, is stored as a float and fails here.
    if (f == object.end() || !f->is_number_integer())
        return std::nullopt;
    const std::int64_t v = f->get<std::int64_t>();
    return v >= lo && v <= hi ? std::optional(v) : std::nullopt;
}

std::optional<Stamp> stampOf(const Json& j)
{
    if (!j.is_object())
        return std::nullopt;
    const auto advance = field(j, "advance", 0, kMaxSide), left = field(j, "left", -kMaxSide, kMaxSide),
               top = field(j, "top", -kMaxSide, kMaxSide), width = field(j, "width", 0, kMaxSide),
               height = field(j, "height", 0, kMaxSide);
    if (!advance || !left || !top || !width || !height)
        return std::nullopt;
    Stamp s{int(*advance), int(*left), int(*top), int(*width), int(*height), {}, {}};
    // Both sides are at most 4096 by now, so the product is at most 16777216.
    const std::size_t count = std::size_t(s.width) * std::size_t(s.height);
    const auto pixels = j.find("pixels"), written = j.find("written");
    // Both lists must hold exactly width x height entries, because the loop below indexes them by
    // the same i.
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

void putWord(std::string& out, std::uint32_t v)
{
    // Lowest byte first whatever the machine's own order: 0xff008000 goes out as 00, 80, 00, ff.
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xffu);
}

// Reads the bytes in order; every read past the end fails and stays failed.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    std::uint32_t word()
    {
        // The 0 returned on failure is also a valid value, so callers have to ask ok() before
        // trusting what they read.
        if (!has(4))
            return 0;
        std::uint32_t v = 0;
        // The cast to uint8_t comes first because char may be signed: a byte of 0x80 would
        // otherwise widen with its upper bits set and spoil the other bytes.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(bytes_[at_++])) << (8 * i);
        return v;
    }

    // Going through int32_t restores the sign: an offset of -3 is stored as 0xfffffffd and comes
    // back as -3.
    std::int64_t signedWord() { return std::int32_t(word()); }

    std::string_view take(std::size_t n)
    {
        if (!has(n))
            return {};
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }

private:
    bool has(std::size_t n)
    {
        // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + n could for a
        // large n.
        ok_ = ok_ && bytes_.size() - at_ >= n;
        return ok_;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::optional<Stamp> stampOf(ByteReader& in)
{
    // Declarators are initialised from left to right, so their order here is the order of the
    // words in the data.
    const std::int64_t advance = in.signedWord(), left = in.signedWord(), top = in.signedWord(),
                       width = in.signedWord(), height = in.signedWord();
    const auto within = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; };
    if (!in.ok() || !within(advance, 0, kMaxSide) || !within(left, -kMaxSide, kMaxSide) || !within(top, -kMaxSide, kMaxSide)
        || !within(width, 0, kMaxSide) || !within(height, 0, kMaxSide))
        return std::nullopt;
    Stamp s{int(advance), int(left), int(top), int(width), int(height), {}, {}};
    const std::size_t count = std::size_t(width) * std::size_t(height);
    s.pixels.reserve(count);
    // Testing ok() ends the loop at the first missing word instead of appending zeros up to count.
    for (std::size_t i = 0; i < count && in.ok(); ++i)
        s.pixels.push_back(in.word());
    const std::string_view mask = in.take(count);
    if (!in.ok())
        return std::nullopt;
    for (const char w : mask) {
        if (std::uint8_t(w) > 1)
            return std::nullopt;
        s.written.push_back(std::uint8_t(w));
    }
    return s;
}

} // namespace

std::string stampsAsBytes(std::span<const Stamp> stamps)
{
    std::string out(kBytesMagic);
    putWord(out, std::uint32_t(stamps.size()));
    // A stamp takes 20 bytes of fields, then 4 bytes a pixel and 1 a mask entry: 50 bytes for one
    // of 2 x 3. Its lists must hold width x height entries, since their lengths are not written
    // and the reader derives them from the sides.
    for (const Stamp& s : stamps) {
        for (const int v : {s.advance, s.left, s.top, s.width, s.height})
            putWord(out, std::uint32_t(v));
        for (const Colour c : s.pixels)
            putWord(out, c);
        for (const std::uint8_t w : s.written)
            out += char(w);
    }
    return out;
}

setup::Result<std::vector<Stamp>> stampsFromBytes(std::string_view bytes)
{
    using R = setup::Result<std::vector<Stamp>>;
    ByteReader in(bytes);
    const bool marked = in.take(kBytesMagic.size()) == kBytesMagic;
    const std::uint32_t count = in.word();
    if (!marked || !in.ok())
        return R::refused(kNotStamps);
    std::vector<Stamp> stamps;
    // count comes from the data and nothing is reserved from it; one that is too large ends at the
    // first stamp the bytes cannot fill.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<Stamp> s = stampOf(in);
        if (!s)
            return R::refused(incompleteStamp(stamps.size()));
        stamps.push_back(std::move(*s));
    }
    // Leftover bytes mean that count and content disagree, so the stamps already read are refused
    // too.
    if (!in.atEnd())
        return R::refused("bytes de más tras los sellos");
    return {std::move(stamps), {}};
}

std::string stampsAsJson(std::span<const Stamp> stamps)
{
    // Made an array explicitly, so that no stamps give [] rather than null, which stampsFromJson
    // would refuse.
    Json all = Json::array();
    for (const Stamp& s : stamps)
        all.push_back({{"advance", s.advance}, {"left", s.left}, {"top", s.top}, {"width", s.width},
                       {"height", s.height}, {"pixels", s.pixels}, {"written", s.written}});
    return Json{{"stamps", all}}.dump() + "\n";
}

setup::Result<std::vector<Stamp>> stampsFromJson(std::string_view json)
{
    using R = setup::Result<std::vector<Stamp>>;
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("stamps") || !document["stamps"].is_array())
        return R::refused(kNotStamps);
    std::vector<Stamp> stamps;
    for (const Json& j : document["stamps"]) {
        std::optional<Stamp> s = stampOf(j);
        if (!s)
            return R::refused(incompleteStamp(stamps.size()));
        stamps.push_back(std::move(*s));
    }
    return {std::move(stamps), {}};
}

} // namespace surface
