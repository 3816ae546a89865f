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

struct TooDeep {};

// The document, or why these bytes are no JSON that a set-up can be read from.
Result<Json> parsed(std::string_view bytes)
{
    // The parser itself has no depth limit; the callback sees each container
    // open at the depth of its parent.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= kMaxFileNesting)
            throw TooDeep{};
        return true;
    };
    try {
        return {Json::parse(bytes.begin(), bytes.end(), limitDepth), {}};
    } catch (const TooDeep&) {
        return Result<Json>::refused("anida listas u objetos a más de " + std::to_string(kMaxFileNesting)
                                     + " niveles, más de los que se admiten");
    } catch (const Json::parse_error& e) {
        // The byte the parser stopped at, counted from 0.
        const std::string at = std::to_string(e.byte > 0 ? e.byte - 1 : 0);
        if (std::string_view(e.what()).find("control character") != std::string_view::npos)
            return Result<Json>::refused("no es JSON válido (un carácter de control sin escapar en el byte " + at + ")");
        return Result<Json>::refused("no es JSON válido (error en el byte " + at + ")");
    } catch (const Json::out_of_range& e) {
        // Valid JSON, but a number that no double holds, such as 1e999.
        const std::string_view what = e.what();
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        const std::string number = open < close ? std::string(what.substr(open + 1, close - open - 1)) : std::string();
        return Result<Json>::refused("el número " + number + " es demasiado grande");
    }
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
