/*
 * Turns the argument list into a Request or a Finished, in one pass down parse() that stops at the
 * first mistake. Qt's parser splits the options; help and version are answered next, then export
 * names and seconds are checked, and after that the set-up is built. One local set-up is changed
 * in turn by the file or link, the example, and each harmonic and scale. The helpers hand mistakes
 * back as text, empty when all is well, which parse() wraps with exit code 2. A refused set-up
 * file is kept apart: it gives exit code 1, and ends parsing only when exports were asked for.
 */
#include "CommandLine.h"

#include "cli/Exports.h"
#include "cli/Version.h"
#include "setup/Examples.h"
#include "setup/Link.h"
#include "export/ReadSetupFile.h"

#include <QCommandLineParser>
#include <QHash>
#include <QRegularExpression>

namespace cli {

namespace {

// Qt's own help text is in English and lists only what it knows; ours is
// written out so that it reads as one Spanish page (help2man makes the manual
// page of it).
const char16_t kHelp[] =
    u"Uso: velmora [OPCIÓN…] [AJUSTES.velmora | ENLACE]\n"
    u"\n"
    u"Dibuja una onda como suma de una fundamental senoidal y de sus armónicos 2 a 7.\n"
    u"Sin --export abre la ventana con los ajustes dados; con --export escribe los\n"
    u"archivos pedidos y termina sin abrir ninguna ventana, también sin pantalla.\n"
    u"\n"
    u"Opciones:\n"
    u"  -h, --help              muestra esta ayuda y termina\n"
    u"  -v, --version           muestra la versión y termina\n"
    u"      --preset NOMBRE     parte de un ejemplo: square (cuadrada), triangle\n"
    u"                          (triangular), sawtooth (sierra) o fundamental\n"
    u"      --harmonic K=A[,F]  pone el armónico K (2–7) a una amplitud de A % (0–100)\n"
    u"                          y, si se da, a una fase de F grados (−179–180);\n"
    u"                          se puede repetir\n"
    u"      --scale N           pone la escala, de 10 a 100\n"
    u"  -o, --export ARCHIVO    escribe el gráfico (.png), sus datos (.csv), su sonido\n"
    u"                          (.wav), los ajustes (.velmora) o una hoja para\n"
    u"                          imprimir (.pdf), según la extensión, y termina; se\n"
    u"                          puede repetir\n"
    u"      --seconds N         la duración del sonido exportado, de 1 a 60 segundos\n"
    u"                          (2 si no se da)\n"
    u"\n"
    u"Argumentos:\n"
    u"  AJUSTES.velmora         un archivo guardado con «Guardar ajustes…»\n"
    u"  ENLACE                  un enlace de «Copiar enlace» de la página web, o lo\n"
    u"                          que sigue a su «#» (escala=60&amplitud=…&fase=…)\n"
    u"\n"
    u"Orden:\n"
    u"  Los ajustes se forman así: los valores iniciales, luego el archivo o el\n"
    u"  enlace, luego --preset y por último cada --harmonic y --scale en el orden\n"
    u"  dado.\n"
    u"\n"
    u"Ejemplo:\n"
    u"  velmora --preset square -o cuadrada.png -o cuadrada.csv\n"
    u"\n"
    u"Estado de salida:\n"
    u"  0 si todo fue bien, 2 si las opciones no son válidas, 1 en los demás casos.\n";


inline constexpr setup::Range kHarmonicRange{setup::kFirstHarmonic, setup::kLastHarmonic};
// The help text above spells out these bounds and the default of 2 as plain words, so a change
// here needs the same change there.
inline constexpr setup::Range kSecondsRange{1, 60};

Finished usageError(const QString& message)
{
    return {kExitUsage, {}, QStringLiteral("velmora: %1; v\u00E9ase \u00ABvelmora --help\u00BB\n").arg(message)};
}

Finished failure(const QString& message)
{
    return {kExitFailure, {}, QStringLiteral("velmora: %1\n").arg(message)};
}

// Goes through printable() first, so a newline typed inside an argument appears as \n and the
// message stays on one line.
QString quoted(const QString& text) { return u'\u00AB' + printable(text) + u'\u00BB'; }

// A whole decimal integer, sign included, and nothing else around it. The
// minus may be the sign U+2212, as the help prints it ("−179–180").
std::optional<std::int64_t> integerOf(QString text)
{
    // text is the function's own copy, so callers still quote the sign as it was typed.
    if (text.startsWith(u'\u2212'))
        text[0] = u'-';
    // Twelve digits at most always fit in 64 bits, so toLongLong() below cannot overflow. Empty
    // text fails the pattern, as do "3.5" and "0x10"; "+5" passes as 5.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,12}$"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// "option value" out of range, or not a number: the message, else the value.
struct Number {
    std::int32_t value = 0;
    // Empty means value holds; otherwise value is a mere 0 and must not be used.
    QString error;
};

Number numberIn(const QString& option, const QString& text, setup::Range r)
{
    const auto v = integerOf(text);
    if (!v)
        return {0, QStringLiteral("--%1 %2: se esperaba un n\u00FAmero entero de %3").arg(option, quoted(text), QString::fromStdString(setup::rangeText(r)))};
    // The range is checked before the cast to 32 bits: 4294967297, cut down first, would become 1
    // and pass as a valid number of seconds.
    if (!r.contains(*v))
        return {0, QStringLiteral("--%1 %2 fuera de %3").arg(option, text, QString::fromStdString(setup::rangeText(r)))};
    return {static_cast<std::int32_t>(*v), {}};
}

// K=A[,F] into s, or what is wrong with it.
QString applyHarmonic(const QString& text, setup::Setup& s)
{
    // For "3=33,90" the captures are 3, 33 and 90; for "3=33" the third is absent. A part may not
    // be empty, so "3=33," does not match at all.
    static const QRegularExpression form(QStringLiteral("^([^=,]+)=([^=,]+)(?:,([^=,]+))?$"));
    const QRegularExpressionMatch m = form.match(text);
    const bool hasPhase = m.hasCaptured(3);
    // Reading captures before hasMatch() is tested does no harm: without a match they are empty
    // strings, which integerOf() turns into nothing. A missing phase counts as 0 here, so that it
    // passes the checks below.
    const auto k = integerOf(m.captured(1));
    const auto a = integerOf(m.captured(2));
    const auto f = hasPhase ? integerOf(m.captured(3)) : std::optional<std::int64_t>(0);
    if (!m.hasMatch() || !k || !a || !f)
        return QStringLiteral("--harmonic %1: se esperaba K=A o K=A,F con n\u00FAmeros enteros, por ejemplo 3=33 o 3=33,90")
            .arg(quoted(text));
    // The chained arg() calls would expand a %2 inside the user's text, but text has parsed as
    // integers joined by = and a comma by now, so it holds no percent sign.
    const auto outOf = [&text](const QString& what, std::int64_t v, setup::Range r) {
        return QStringLiteral("--harmonic %1: %2 %3 fuera de %4").arg(text, what).arg(v).arg(QString::fromStdString(setup::rangeText(r)));
    };
    if (!kHarmonicRange.contains(*k))
        return outOf(QStringLiteral("el arm\u00F3nico"), *k, kHarmonicRange);
    if (!setup::kAmplitudeRange.contains(*a))
        return outOf(QStringLiteral("la amplitud"), *a, setup::kAmplitudeRange);
    if (!setup::kPhaseRange.contains(*f))
        return outOf(QStringLiteral("la fase"), *f, setup::kPhaseRange);
    // Nothing is written to s until every check has passed. The arrays start at the first
    // harmonic: with harmonics 2 to 7, K=3 lands at index 1.
    const int i = static_cast<int>(*k) - setup::kFirstHarmonic;
    s.amplitude[i] = static_cast<std::int32_t>(*a);
    // Without F the phase already in s stays: 3=50,90 followed by 3=20 leaves amplitude 20 and
    // phase 90.
    if (hasPhase)
        s.phase[i] = static_cast<std::int32_t>(*f);
    return {};
}

// QCommandLineParser's own messages are English; the two it can give once
// every option is known are said again in Spanish.
QString parserError(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        // Qt gives the name without its dashes, so they are put back by length: x is shown as -x
        // and foo as --foo.
        return QStringLiteral("opci\u00F3n desconocida %1").arg(quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
    }
    // These patterns follow Qt's English wording. A text that fits neither is returned as Qt wrote
    // it, so a change of wording there loses the Spanish but not the message.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const auto m = missing.match(parser.errorText()); m.hasMatch())
        return QStringLiteral("falta el valor de %1").arg(quoted(m.captured(1)));
    if (const auto m = unexpected.match(parser.errorText()); m.hasMatch())
        return QStringLiteral("%1 no lleva valor").arg(quoted(m.captured(1)));
    return parser.errorText();
}

} // namespace

QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QStringLiteral("\\n");
        else if (u == u'\t')
            shown += QStringLiteral("\\t");
        else if (u == u'\r')
            shown += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

Finished refusedFileError(const Request& request)
{
    return failure(QStringLiteral("%1: %2").arg(printable(request.refusedFile), request.refusal));
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

Parsed parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    const QCommandLineOption preset(QStringLiteral("preset"), {}, QStringLiteral("NOMBRE"));
    const QCommandLineOption harmonic(QStringLiteral("harmonic"), {}, QStringLiteral("K=A[,F]"));
    const QCommandLineOption scale(QStringLiteral("scale"), {}, QStringLiteral("N"));
    const QCommandLineOption exportTo({QStringLiteral("o"), QStringLiteral("export")}, {}, QStringLiteral("ARCHIVO"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), {}, QStringLiteral("N"));
    parser.addOptions({help, version, preset, harmonic, scale, exportTo, seconds});

    // parse() only reports, where process() would print and exit by itself. Since it comes first,
    // an unknown option beside --help is still a usage error.
    if (!parser.parse(arguments))
        return usageError(parserError(parser));
    if (parser.isSet(help))
        return Finished{kExitSuccess, QString::fromUtf16(kHelp), {}};
    if (parser.isSet(version))
        return Finished{kExitSuccess, QStringLiteral("velmora %1\n").arg(QLatin1StringView(kVersion)), {}};

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("sobra %1: solo se abre un archivo de ajustes").arg(quoted(files.at(1))));

    Request request;
    request.exports = parser.values(exportTo);
    // Checked before the set-up file is read, so an unknown extension ends with exit code 2 even
    // when that file would be refused too.
    for (const QString& path : std::as_const(request.exports))
        if (!exportKnown(path))
            return usageError(unknownExportMessage(path));
    if (parser.isSet(seconds)) {
        // value() gives the last occurrence, so with --seconds 90 --seconds 5 the 90 is never
        // looked at and 5 is used.
        const Number n = numberIn(QStringLiteral("seconds"), parser.value(seconds), kSecondsRange);
        if (!n.error.isEmpty())
            return usageError(n.error);
        request.seconds = n.value;
    }

    // The set-up in its order: the start values, the file, the example, then
    // each harmonic and scale as given.
    setup::Setup s;
    // Tells "nothing given" from "given": a file, example, harmonic or scale that is accepted sets
    // it, even if the values end up equal to the start ones.
    bool changed = false;
    if (!files.isEmpty()) {
        // A link from the web page carries its set-up in its fragment; it is
        // judged as a file is and refused in the same words.
        const QString& given = files.constFirst();
        // The text alone decides between link and file, and the link test comes first, so an
        // argument that looks like a link is not tried as a path.
        const setup::FileReading reading = setup::looksLikeLink(given.toStdString())
            ? setup::fromLink(given.toStdString())
            : setup::readSetupFile(given);
        if (reading) {
            s = *reading.value;
            changed = true;
        } else {
            // s keeps the start values and changed stays false, so the options that follow apply
            // to a fresh set-up. With exports the run ends here instead, before files could be
            // written from values the user did not mean.
            request.refusedFile = files.constFirst();
            request.refusal = QString::fromStdString(reading.error);
            if (!request.exports.isEmpty())
                return refusedFileError(request);
        }
    }
    if (parser.isSet(preset)) {
        const QString name = parser.value(preset);
        const setup::Example* example = setup::exampleNamed(name.toStdString());
        if (!example)
            return usageError(QStringLiteral("--preset %1: no es un ejemplo; los hay square (cuadrada), triangle "
                                             "(triangular), sawtooth (sierra) y fundamental").arg(quoted(name)));
        // Replaces the whole set-up, so values from a file given as well are lost, though that
        // file has still been read and may have been refused.
        s = example->setup;
        changed = true;
    }
    // optionNames() lists every occurrence in order, under the name the user
    // typed; values() lists each option's values in the same order.
    QHash<QString, int> used;
    for (const QString& name : parser.optionNames()) {
        // Comparing with the first name is enough because harmonic and scale have just one each. A
        // second name would be missed here, and its count in used would be kept apart.
        if (name == harmonic.names().constFirst()) {
            const QString text = parser.values(harmonic).at(used[name]++);
            if (const QString error = applyHarmonic(text, s); !error.isEmpty())
                return usageError(error);
            changed = true;
        } else if (name == scale.names().constFirst()) {
            // Each scale is checked, not just the last: --scale 500 --scale 50 is a usage error,
            // unlike a repeated --seconds.
            const Number n = numberIn(name, parser.values(scale).at(used[name]++), setup::kScaleRange);
            if (!n.error.isEmpty())
                return usageError(n.error);
            s.scale = n.value;
            changed = true;
        }
    }
    if (changed)
        request.setup = s;
    return request;
}

} // namespace cli
