/*
 * Turns a path's suffix into a function that makes the file's bytes from a set-up, through one
 * table that the lookup, the usage message and the export loop all read. runExports finds the row
 * for a path, asks it for the bytes and hands them to exporting::writeFileSafely, so no row
 * touches the target file itself. A new row is enough for a further kind to be recognised, listed
 * in the message and written.
 */
#include "Exports.h"

#include "export/Csv.h"
#include "export/Png.h"
#include "export/PrintPdf.h"
#include "export/SafeFile.h"
#include "export/Wav.h"
#include "setup/SetupFile.h"

#include <QDate>
#include <QFileInfo>

namespace cli {

namespace {

struct Writer {
    const char* suffix;
    QByteArray (*bytes)(const setup::Setup& s, const Request& request, const SurfaceOf& surfaceOf);
};

// One row per kind of file.
const Writer kWriters[] = {
    {"png", [](const setup::Setup& s, const Request&, const SurfaceOf& surfaceOf) { return exporting::pngOf(surfaceOf(s)); }},
    {"csv", [](const setup::Setup& s, const Request&, const SurfaceOf&) { return QByteArray::fromStdString(exporting::csvOf(s)); }},
    {"wav", [](const setup::Setup& s, const Request& request, const SurfaceOf&) {
         const std::vector<std::uint8_t> wav = exporting::wavOf(s, request.seconds);
         // The size is passed because sound data may hold zero bytes; the constructor copies, so
         // the result outlives the vector.
         return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
     }},
    {"pdf", [](const setup::Setup& s, const Request&, const SurfaceOf&) { return exporting::printPdfOf(s, QDate::currentDate()); }},
    {setup::kFileSuffix, [](const setup::Setup& s, const Request&, const SurfaceOf&) { return QByteArray::fromStdString(setup::fileOf(s)); }},
};

const Writer* writerFor(const QString& path)
{
    // Only what follows the last dot counts, in either case: "wave.old.PNG" finds the png row.
    const QString suffix = QFileInfo(path).suffix();
    for (const Writer& w : kWriters)
        if (suffix.compare(QLatin1StringView(w.suffix), Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

} // namespace

bool exportKnown(const QString& path) { return writerFor(path) != nullptr; }

QString unknownExportMessage(const QString& path)
{
    QStringList suffixes;
    for (const Writer& w : kWriters)
        suffixes << QLatin1Char('.') + QLatin1StringView(w.suffix);
    // Taken off the list so that the join gives ".png, .csv, .wav, .pdf" and the last suffix
    // follows the "o".
    const QString last = suffixes.takeLast();
    return QStringLiteral("--export \u00AB%1\u00BB: no s\u00E9 escribir ese tipo de archivo; la extensi\u00F3n dice cu\u00E1l: %2 o %3")
        .arg(printable(path), suffixes.join(QStringLiteral(", ")), last);
}

void keepStandardErrorForOurMessages()
{
    // Static so that a second call keeps the handler the first one found: fetched anew it would be
    // the lambda below, which would then call itself without end.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            qtHandler(type, context, message);
    });
}

Finished runExports(const Request& request, const SurfaceOf& surfaceOf)
{
    const setup::Setup s = request.setup.value_or(setup::Setup{});
    for (const QString& path : request.exports) {
        const Writer* writer = writerFor(path);
        if (!writer)
            return {kExitUsage, {}, QStringLiteral("velmora: %1\n").arg(unknownExportMessage(path))};
        // Files already written stay when a later path fails.
        if (const auto reason = exporting::writeFileSafely(path, writer->bytes(s, request, surfaceOf)))
            return {kExitFailure, {}, QStringLiteral("velmora: %1: %2\n").arg(printable(path), *reason)};
    }
    return {kExitSuccess, {}, {}};
}

} // namespace cli
