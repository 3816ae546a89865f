/*
 * Turns a set-up into link text and back. Writing clamps the values and joins them in the order of
 * the key table. Reading cuts out the fragment, undoes its escapes, splits it into pairs and
 * rewrites these as the JSON text of a set-up file, which the file reader then judges. Only the
 * link's own form is refused here: no fragment, a pair without '=', an unknown or repeated key.
 */
#include "Link.h"

#include "SetupFile.h"

#include <array>

namespace setup {

namespace {

// The file's keys, in the order a fragment writes them.
constexpr std::array<std::string_view, 3> kKeys{"escala", "amplitud", "fase"};

std::string listText(const std::array<std::int32_t, kHarmonicCount>& values)
{
    std::string text;
    for (std::int32_t v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text with its %XX escapes read; a '%' without two hex digits stays.
std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so a '%' among the last two characters is copied as it
        // stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // The output is not read again: "%252C" gives "%2C", not a comma.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A number as JSON writes one, its leading zeros dropped ("-007" is -7), or
// nothing: then the value goes to the file's rules as a string, which they
// refuse as no number.
std::string jsonNumber(std::string_view t)
{
    std::string sign;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        // JSON allows no leading plus, so "+5" becomes 5.
        if (t[0] == '-')
            sign = "-";
        t.remove_prefix(1);
    }
    const std::size_t dot = t.find('.');
    std::string_view whole = t.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : t.substr(dot + 1);
    // The 15 digits are counted before leading zeros go, so sixteen zeros are no number. An
    // exponent is none either: "1e3" goes on as a string.
    const auto digits = [](std::string_view d) { return !d.empty() && d.size() <= 15 && d.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction)))
        return {};
    // The last digit stays, so "000" becomes "0".
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    return sign + std::string(whole) + (dot == std::string_view::npos ? "" : "." + std::string(fraction));
}

// Quotes and backslashes are escaped so that a value cannot end its string early and add keys to
// the file.
std::string jsonString(std::string_view t)
{
    std::string out = "\"";
    for (const char c : t) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Without the cast, a signed char would make UTF-8 bytes negative and turn them into
        // spaces.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out + '"';
}

std::string jsonValue(std::string_view t)
{
    const std::string n = jsonNumber(t);
    return n.empty() ? jsonString(t) : n;
}

// "a,b,c" as a JSON list of its values.
std::string jsonList(std::string_view t)
{
    std::string out = "[";
    for (std::size_t start = 0;;) {
        const std::size_t comma = t.find(',', start);
        // Without a comma the length is still past the end, and substr cuts it there. Empty items
        // are kept as empty strings: "1,,3" gives [1,"",3].
        out += jsonValue(t.substr(start, comma - start));
        if (comma == std::string_view::npos)
            break;
        out += ',';
        start = comma + 1;
    }
    return out + ']';
}

std::string quoted(std::string_view t) { return "«" + std::string(t) + "»"; }

} // namespace

std::string linkFragment(const Setup& s)
{
    const Setup c = clamped(s);
    return std::string(kKeys[0]) + "=" + std::to_string(c.scale) + "&" + std::string(kKeys[1]) + "="
         + listText(c.amplitude) + "&" + std::string(kKeys[2]) + "=" + listText(c.phase);
}

bool looksLikeLink(std::string_view text)
{
    if (text.starts_with('#'))
        return true;
    const std::size_t scheme = text.find("://");
    if (scheme != std::string_view::npos && scheme > 0)
        return true;
    for (std::string_view key : kKeys)
        if (text.starts_with(std::string(key) + "="))
            return true;
    return false;
}

Result<Setup> fromLink(std::string_view link)
{
    std::string_view fragment = link;
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos)
        fragment = link.substr(hash + 1);
    else if (link.find("://") != std::string_view::npos)
        return Result<Setup>::refused("el enlace no lleva ajustes (nada tras «#»)");
    // Unescaping comes before splitting, so "escala%3D60" reads as escala=60. The views below
    // point into this string, which must outlive them.
    const std::string text = unescaped(fragment);

    // The pairs become the set-up file they say, so that the file's rules
    // and messages judge the values.
    std::array<bool, kKeys.size()> seen{};
    // The version entry stands first, so each later one can begin with a comma:
    // "escala=060&fase=90,0" adds , "escala": 60, "fase": [90,0].
    std::string file = "{\"velmora\": " + std::to_string(kFileVersion);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        // Doubled or trailing '&' are harmless.
        if (pair.empty())
            continue;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            return Result<Setup>::refused(quoted(pair) + ": se esperaba clave=valor, como escala=60");
        const std::string_view key = pair.substr(0, eq), value = pair.substr(eq + 1);
        std::size_t k = 0;
        while (k < kKeys.size() && kKeys[k] != key)
            ++k;
        if (k == kKeys.size())
            return Result<Setup>::refused(quoted(key) + ": no es un ajuste; los hay escala, amplitud y fase");
        if (seen[k])
            return Result<Setup>::refused(std::string(key) + ": aparece dos veces");
        seen[k] = true;
        // The key has matched the table and needs no escaping. Index 0 alone holds a single value,
        // so the table's order matters here.
        file += ", \"" + std::string(key) + "\": " + (k == 0 ? jsonValue(value) : jsonList(value));
    }
    return setupFromFile(file + "}");
}

} // namespace setup
