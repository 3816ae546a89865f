// The box-text reading rule against a slow reference written from the rule
// itself: leading spaces, at most one sign, then ASCII digits only, within
// 32 bits; anything else reads as the fallback. Both overloads are checked,
// the QStringView one on the input as UTF-8 and as raw UTF-16 units (lone
// surrogates included).
#include "platform/TSpinEdit.h"
#include "window/SpinText.h"

#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::int32_t referenceRead(const std::string& text, std::int32_t fallback)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t digits = i;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    if (digits == text.size())
        return fallback;
    for (std::size_t k = digits; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return fallback;

    // Only a sign and digits remain, so strtoll reads all of it; its range
    // error and the 32-bit bounds are checked apart.
    const std::string number = text.substr(i);
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(number.c_str(), &end, 10);
    if (errno == ERANGE || end != number.c_str() + number.size())
        return fallback;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return std::int32_t(v);
}

// A text with any character outside ASCII can be no number.
std::int32_t referenceRead(const QString& text, std::int32_t fallback)
{
    std::string ascii;
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return fallback;
        ascii += char(c.unicode());
    }
    return referenceRead(ascii, fallback);
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first four bytes choose the fallback, so that a fallback that
    // happens to equal the number read cannot hide a wrong answer every time.
    std::int32_t fallback = std::numeric_limits<std::int32_t>::min();
    if (size >= 4) {
        std::memcpy(&fallback, data, 4);
        data += 4;
        size -= 4;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);

    check(spin::readValue(std::string_view(text), fallback) == referenceRead(text, fallback));

    const QString utf8 = QString::fromUtf8(text.data(), qsizetype(text.size()));
    check(spin::readValue(QStringView(utf8), fallback) == referenceRead(utf8, fallback));

    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size / 2 * 2);
    check(spin::readValue(QStringView(utf16), fallback) == referenceRead(utf16, fallback));
    return 0;
}
