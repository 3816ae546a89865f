// The core's standard types as the tests' Qt sees them: UTF-8 text and
// bytes in and out of QString and QByteArray.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline std::string_view bytesOf(const QByteArray& b) { return {b.constData(), std::size_t(b.size())}; }
inline QByteArray qBytes(const std::string& s) { return QByteArray::fromStdString(s); }
inline QByteArray qBytes(const std::vector<std::uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}
inline QString qText(const std::string& s) { return QString::fromStdString(s); }
