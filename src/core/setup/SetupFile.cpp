#include "SetupFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace setup {

namespace {

using Json = nlohmann::json;

constexpr char kVersionKey[] = "velmora";
constexpr char kScaleKey[] = "escala";
constexpr char kAmplitudeKey[] = "amplitud";
constexpr char kPhaseKey[] = "fase";

std::string numberText(double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// An integer inside r, or the reason it is not one, prefixed by where.
Result<std::int32_t> integerIn(const Json& json, Range r, const std::string& where)
{
    // JSON has numbers, not integers: 50 and 50.0 are the same value.
    if (!json.is_number())
        return Result<std::int32_t>::refused(where + ": se esperaba un número entero");
    const double v = json.get<double>();
    if (v != std::trunc(v))
        return Result<std::int32_t>::refused(where + ": " + numberText(v) + " no es un número entero");
    if (v < r.min || v > r.max)
        return Result<std::int32_t>::refused(where + ": " + numberText(v) + " fuera de " + rangeText(r));
    return {static_cast<std::int32_t>(v), {}};
}

// The six values of harmonics 2 to 7 under key, if the key is there; the
// reason they cannot be taken otherwise.
std::string readHarmonics(const Json& object, const char* key, Range r,
                          std::array<std::int32_t, kHarmonicCount>& values)
{
    const auto found = object.find(key);
    if (found == object.end())
        return {};
    const std::string name = key;
    if (!found->is_array())
        return name + ": se esperaba una lista de " + std::to_string(kHarmonicCount) + " números enteros";
    if (found->size() != std::size_t(kHarmonicCount))
        return name + ": " + std::to_string(found->size()) + " valores, se esperaban "
             + std::to_string(kHarmonicCount) + " (armónicos " + std::to_string(kFirstHarmonic) + " a "
             + std::to_string(kLastHarmonic) + ")";
    for (int i = 0; i < kHarmonicCount; ++i) {
        const std::string where = name + "[" + std::to_string(i) + "] (armónico " + std::to_string(i + kFirstHarmonic) + ")";
        const Result<std::int32_t> v = integerIn((*found)[std::size_t(i)], r, where);
        if (!v)
            return v.error;
        values[std::size_t(i)] = *v.value;
    }
    return {};
}

// Whether the bytes open a JSON object, after blanks and a byte order mark:
// whatever else they hold, a set-up they are not.
bool opensAnObject(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

// Builds the document as the library's own reader does, with a limit on the
// nesting, and keeps why it stopped. Nothing throws, so the core also runs
// where exceptions are off, as in the browser build.
class Reader {
public:
    explicit Reader(Json& document) : dom_(document, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) { return dom_.number_float(v, text); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e)
    {
        // The position counts the bytes read, the offending one included.
        const std::string at = std::to_string(position > 0 ? position - 1 : 0);
        if (e.id == 406) {
            // Valid JSON, but a number that no double holds, such as 1e999.
            error = "el número " + token + " es demasiado grande";
        } else if (std::string_view(e.what()).find("control character") != std::string_view::npos) {
            error = "no es JSON válido (un carácter de control sin escapar en el byte " + at + ")";
        } else {
            error = "no es JSON válido (error en el byte " + at + ")";
        }
        return false;
    }

    std::string error;

private:
    bool deeper()
    {
        if (++depth_ <= kMaxFileNesting)
            return true;
        error = "anida listas u objetos a más de " + std::to_string(kMaxFileNesting) + " niveles, más de los que se admiten";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
};

// The document, or why these bytes are no JSON that a set-up can be read from.
Result<Json> parsed(std::string_view bytes)
{
    Json document;
    Reader reader(document);
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader) || !reader.error.empty())
        return Result<Json>::refused(reader.error.empty() ? "no es JSON válido" : reader.error);
    return {std::move(document), {}};
}

} // namespace

std::string rangeText(Range r)
{
    // The typographic minus and en dash, as the messages are read, not parsed.
    auto number = [](std::int32_t v) { return v < 0 ? "\u2212" + std::to_string(-std::int64_t(v)) : std::to_string(v); };
    return number(r.min) + "\u2013" + number(r.max);
}

FileReading setupFromFile(std::string_view bytes)
{
    if (std::ptrdiff_t(bytes.size()) > kMaxFileBytes)
        return FileReading::refused("ocupa más de " + std::to_string(kMaxFileBytes / 1024) + " KiB");
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return FileReading::refused("está vacío");
    if (!opensAnObject(bytes))
        return FileReading::refused("no es un archivo de ajustes de VELMORA");
    const Result<Json> document = parsed(bytes);
    if (!document)
        return FileReading::refused(document.error);
    const Json& object = *document.value;

    const auto version = object.find(kVersionKey);
    if (version == object.end())
        return FileReading::refused(std::string("falta «") + kVersionKey + "», la versión del formato");
    if (!version->is_number())
        return FileReading::refused(std::string(kVersionKey) + ": se esperaba el número de versión "
                                    + std::to_string(kFileVersion));
    if (version->get<double>() != kFileVersion)
        return FileReading::refused(std::string(kVersionKey) + ": versión " + numberText(version->get<double>())
                                    + " no admitida (solo la " + std::to_string(kFileVersion) + ")");

    Setup s;
    if (const auto scale = object.find(kScaleKey); scale != object.end()) {
        const Result<std::int32_t> v = integerIn(*scale, kScaleRange, kScaleKey);
        if (!v)
            return FileReading::refused(v.error);
        s.scale = *v.value;
    }
    if (std::string e = readHarmonics(object, kAmplitudeKey, kAmplitudeRange, s.amplitude); !e.empty())
        return FileReading::refused(e);
    if (std::string e = readHarmonics(object, kPhaseKey, kPhaseRange, s.phase); !e.empty())
        return FileReading::refused(e);
    return {s, {}};
}

std::string fileOf(const Setup& s)
{
    const Setup c = clamped(s);
    auto list = [](const std::array<std::int32_t, kHarmonicCount>& values) {
        std::string text;
        for (std::int32_t v : values)
            text += (text.empty() ? "" : ", ") + std::to_string(v);
        return text;
    };
    // Written by hand rather than through the JSON library, which sorts its
    // keys: the version first and the harmonics in one line each read best.
    return std::string("{\n")
         + "  \"" + kVersionKey + "\": " + std::to_string(kFileVersion) + ",\n"
         + "  \"" + kScaleKey + "\": " + std::to_string(c.scale) + ",\n"
         + "  \"" + kAmplitudeKey + "\": [" + list(c.amplitude) + "],\n"
         + "  \"" + kPhaseKey + "\": [" + list(c.phase) + "]\n"
         + "}\n";
}

} // namespace setup
