/*
 * Turns the bytes of a JSON set-up file into a checked Setup, and a Setup back into such bytes.
 * readSetupFile reads the file and hands its bytes to setupFromFile, which checks size, syntax,
 * version and then the values, stopping at the first fault with a message. Only the version key is
 * required: for another key that is absent, the default in Setup stands. fileOf writes the same
 * four keys that the reader looks up.
 */
#include "SetupFile.h"

#include "export/FileReason.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cmath>

namespace setup {

namespace {

const QString kVersionKey = QStringLiteral("velmora");
const QString kScaleKey = QStringLiteral("escala");
const QString kAmplitudeKey = QStringLiteral("amplitud");
const QString kPhaseKey = QStringLiteral("fase");

QString numberText(double v)
{
    // The magnitude is tested before the cast, which is undefined for doubles beyond long long. So
    // 3.0 gives 3, while 2.5 and 1e20 go on to the general form.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 17);
}

// An integer inside r, or the reason it is not one, prefixed by where.
struct Value {
    std::int32_t value = 0;
    QString error;
};

Value integerIn(const QJsonValue& json, Range r, const QString& where)
{
    // JSON has numbers, not integers: 50 and 50.0 are the same value.
    if (!json.isDouble())
        return {0, where + QStringLiteral(": se esperaba un número entero")};
    const double v = json.toDouble();
    // Fractions are refused before the range is looked at: with a range of 0 to 100, 100.5 is
    // reported as not whole and 101 as out of range.
    if (v != std::trunc(v))
        return {0, where + QStringLiteral(": %1 no es un número entero").arg(numberText(v))};
    if (v < r.min || v > r.max)
        return {0, where + QStringLiteral(": %1 fuera de %2").arg(numberText(v), rangeText(r))};
    // Here v is whole and between r.min and r.max, so narrowing it loses nothing.
    return {static_cast<std::int32_t>(v), {}};
}

// The six values of harmonics 2 to 7 under key, if the key is there.
QString readHarmonics(const QJsonObject& object, const QString& key, Range r,
                      std::array<std::int32_t, kHarmonicCount>& values)
{
    // An absent key is no error: values keeps what the caller put there.
    if (!object.contains(key))
        return {};
    const QJsonValue json = object.value(key);
    if (!json.isArray())
        return key + QStringLiteral(": se esperaba una lista de %1 números enteros").arg(kHarmonicCount);
    const QJsonArray array = json.toArray();
    if (array.size() != kHarmonicCount)
        return key + QStringLiteral(": %1 valores, se esperaban %2 (armónicos %3 a %4)")
                         .arg(array.size()).arg(kHarmonicCount).arg(kFirstHarmonic).arg(kLastHarmonic);
    for (int i = 0; i < kHarmonicCount; ++i) {
        // Names both countings: i = 1 under fase gives "fase[1] (armónico 3)".
        const QString where = QStringLiteral("%1[%2] (armónico %3)").arg(key).arg(i).arg(i + kFirstHarmonic);
        const Value v = integerIn(array.at(i), r, where);
        if (!v.error.isEmpty())
            return v.error;
        // Entries before a bad one are already overwritten when an error returns, so the caller
        // must drop the array, as setupFromFile does with its whole Setup.
        values[i] = v.value;
    }
    return {};
}

FileReading refused(const QString& error) { return {std::nullopt, error}; }

} // namespace

QString rangeText(Range r)
{
    // The typographic minus and en dash, as the messages are read, not parsed.
    auto number = [](std::int32_t v) {
        return v < 0 ? QStringLiteral("\u2212%1").arg(-v) : QString::number(v);
    };
    // A range of -179 to 180 reads "−179–180".
    return number(r.min) + u'\u2013' + number(r.max);
}

FileReading setupFromFile(const QByteArray& bytes)
{
    // Exactly kMaxFileBytes is still accepted; readSetupFile asks for one byte beyond it so that a
    // longer file fails this test.
    if (bytes.size() > kMaxFileBytes)
        return refused(QStringLiteral("ocupa más de %1 KiB").arg(kMaxFileBytes / 1024));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refused(QStringLiteral("no es JSON válido (error en el byte %1)").arg(parseError.offset));
    if (!document.isObject())
        return refused(QStringLiteral("no es un objeto JSON"));
    const QJsonObject object = document.object();

    if (!object.contains(kVersionKey))
        return refused(QStringLiteral("falta «%1», la versión del formato").arg(kVersionKey));
    const QJsonValue version = object.value(kVersionKey);
    if (!version.isDouble())
        return refused(QStringLiteral("%1: se esperaba el número de versión %2").arg(kVersionKey).arg(kFileVersion));
    // Compared as a double, so a fractional version is refused instead of being truncated to the
    // supported one.
    if (version.toDouble() != kFileVersion)
        return refused(QStringLiteral("%1: versión %2 no admitida (solo la %3)")
                           .arg(kVersionKey, numberText(version.toDouble())).arg(kFileVersion));

    Setup s;
    if (object.contains(kScaleKey)) {
        const Value v = integerIn(object.value(kScaleKey), kScaleRange, kScaleKey);
        if (!v.error.isEmpty())
            return refused(v.error);
        s.scale = v.value;
    }
    if (QString e = readHarmonics(object, kAmplitudeKey, kAmplitudeRange, s.amplitude); !e.isEmpty())
        return refused(e);
    if (QString e = readHarmonics(object, kPhaseKey, kPhaseRange, s.phase); !e.isEmpty())
        return refused(e);
    return {s, {}};
}

FileReading readSetupFile(const QString& path)
{
    QFile file(path);
    // Cleared so that reasonOf is not handed a value left by an earlier, unrelated call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return refused(exporting::reasonOf(file, errno));
    // One byte more than allowed is enough to refuse a file of any size.
    errno = 0;
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // read gives an empty array both for an empty file and on failure, and error() tells them
    // apart. An empty file goes on and is refused as invalid JSON.
    if (file.error() != QFileDevice::NoError)
        return refused(exporting::reasonOf(file, errno));
    return setupFromFile(bytes);
}

// Each arg call fills the lowest-numbered placeholders left, so the calls must keep the order of
// the numbers in the template.
QByteArray fileOf(const Setup& s)
{
    const Setup c = clamped(s);
    auto list = [](const std::array<std::int32_t, kHarmonicCount>& values) {
        QStringList texts;
        for (std::int32_t v : values)
            texts << QString::number(v);
        return texts.join(QStringLiteral(", "));
    };
    // Written by hand rather than through QJsonObject, which sorts its keys:
    // the version first and the harmonics in one line each read best.
    return QStringLiteral("{\n"
                          "  \"%1\": %2,\n"
                          "  \"%3\": %4,\n"
                          "  \"%5\": [%6],\n"
                          "  \"%7\": [%8]\n"
                          "}\n")
        .arg(kVersionKey).arg(kFileVersion)
        .arg(kScaleKey).arg(c.scale)
        .arg(kAmplitudeKey, list(c.amplitude))
        .arg(kPhaseKey, list(c.phase))
        .toUtf8();
}

} // namespace setup
