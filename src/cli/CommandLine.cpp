/*
 * Converts the raw arguments to Qt strings and answers the two options that need nothing else,
 * help and version. Such an answer comes back as a Finished value with its exit status and text;
 * otherwise the caller gets a Request. Nothing here prints or ends the process, so that is left to
 * the caller.
 */
#include "CommandLine.h"

#include "cli/Version.h"

#include <QCommandLineParser>

namespace cli {

namespace {

// Qt's own help text is in English and lists only what it knows; ours is
// written out so that it reads as one Spanish page (help2man makes the manual
// page of it).
const char16_t kHelp[] =
    u"Uso: velmora [OPCIÓN…] [AJUSTES.velmora]\n"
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
    u"  -o, --export ARCHIVO    escribe el gráfico (.png), sus datos (.csv) o los\n"
    u"                          ajustes (.velmora), según la extensión, y termina;\n"
    u"                          se puede repetir\n"
    u"      --seconds N         la duración del sonido exportado, de 1 a 60 segundos\n"
    u"                          (2 si no se da)\n"
    u"\n"
    u"Argumentos:\n"
    u"  AJUSTES.velmora         un archivo guardado con «Guardar ajustes…»\n"
    u"\n"
    u"Orden:\n"
    u"  Los ajustes se forman así: los valores iniciales, luego el archivo, luego\n"
    u"  --preset y por último cada --harmonic y --scale en el orden dado.\n"
    u"\n"
    u"Ejemplo:\n"
    u"  velmora --preset square -o cuadrada.png -o cuadrada.csv\n"
    u"\n"
    u"Estado de salida:\n"
    u"  0 si todo fue bien, 2 si las opciones no son válidas, 1 en los demás casos.\n";

} // namespace

// Keeps argv[0], because QCommandLineParser takes the first entry for the program's name and skips
// it. The bytes are decoded by the locale's encoding, as file names may hold accents.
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
    // The descriptions stay empty because kHelp is the text shown, not the one Qt would put
    // together.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOption(help);
    parser.addOption(version);
    // parse() only records what it finds, while process() would print its own messages and exit.
    // Its result is not looked at, so -h is still answered beside an option the parser does not
    // know.
    parser.parse(arguments);
    // Help is tested first and so wins when both options are given.
    if (parser.isSet(help))
        return Finished{kExitSuccess, QString::fromUtf16(kHelp), {}};
    if (parser.isSet(version))
        return Finished{kExitSuccess, QStringLiteral("velmora %1\n").arg(QLatin1StringView(kVersion)), {}};
    return Request{};
}

} // namespace cli
