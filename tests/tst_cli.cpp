// The command line as the built program runs it, without a display unless a
// test starts one: exit codes, the first line of standard error, the files
// written, the exports compared with what a window draws, the order in which
// the set-up is built, and the refusal to start without a display.
#include "CoreTypes.h"
#include "FailingPlaces.h"
#include "SetupProbe.h"
#include "export/Csv.h"
#include "setup/Examples.h"
#include "setup/Link.h"
#include "export/ReadSetupFile.h"
#include "setup/SetupFile.h"
#include "support/XSession.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// Lets a Setup be a column of test data, fetched again with QFETCH.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

struct Run {
    // These starting values stand for a failed run: when the program does not start or outlasts
    // the time limit, the Run is returned like this, and the test's QVERIFY(!run.crashed) stops
    // it.
    int exitCode = -1;
    bool crashed = true;
    QStringList out;
    QStringList err;
};

// The program run in folder with the display variables removed from the
// environment and changes applied, as another user when asked.
Run runVelmora(const QString& folder, const QStringList& args, const QHash<QString, QString>& changes = {},
               std::optional<unsigned> user = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    // Applied after the removal, so a test can put one of those variables back with a value of its
    // own, as noDisplay does with DISPLAY.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    // setpriv sets user and group, drops the supplementary groups and then becomes the program by
    // exec, so exit code and output are the program's own. Taking another identity needs root.
    if (user)
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(*user), QStringLiteral("--regid=%1").arg(*user),
                                                      QStringLiteral("--clear-groups"), QStringLiteral(VELMORA_EXE)} + args);
    else
        p.start(QStringLiteral(VELMORA_EXE), args);
    Run run;
    // Also false when the program could not be started. The process is killed and waited for, so
    // that no QProcess is destroyed while its program still runs.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitCode();
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    // Splitting leaves an empty piece after the final newline, which is dropped: "a\n" gives one
    // line, and no output gives an empty list. A blank line elsewhere stays and counts, so a test
    // can compare the whole list.
    auto lines = [](const QByteArray& bytes) {
        QStringList l = QString::fromUtf8(bytes).split(u'\n');
        if (!l.isEmpty() && l.constLast().isEmpty())
            l.removeLast();
        return l;
    };
    run.out = lines(p.readAllStandardOutput());
    run.err = lines(p.readAllStandardError());
    return run;
}

// QVERIFY and QCOMPARE return from the function they stand in: on failure the test is marked as
// failed, but the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The six places stand for harmonics 2 to 7, so harmonic 4 has amplitude 30 and phase 3 here.
const QByteArray kClassFile = R"({"velmora": 1, "escala": 40, "amplitud": [10, 20, 30, 40, 50, 60], "fase": [1, 2, 3, 4, 5, 6]})";
// Place 1, which is harmonic 3, holds 101 where 100 is the limit; the refusals expected below name
// that place.
const QByteArray kBadFile = R"({"velmora": 1, "amplitud": [0, 101, 0, 0, 0, 0]})";
const QStringList kFixtures{QStringLiteral("clase.velmora"), QStringLiteral("mala.velmora")};

// A folder holding a good and a refused set-up file.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        writeFile(dir.filePath(kFixtures[0]), kClassFile);
        writeFile(dir.filePath(kFixtures[1]), kBadFile);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Every file but the fixtures, temporary ones included.
    QStringList written() const
    {
        // Hidden brings in a temporary file left behind under a dotted name. The names come
        // sorted, so the lists the tests expect stand in that order and not in the command line's.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& f : kFixtures)
            names.removeOne(f);
        return names;
    }
};

// The result is used unchecked, so kClassFile has to stay a valid set-up.
setup::Setup classSetup() { return *setup::setupFromFile(bytesOf(kClassFile)).value; }

// Works on its own copy and returns it. k is the harmonic's number, not its place: 3 goes to place
// 1. It is not checked, so it must lie within 2 to 7. Without a phase the old one stays, as with
// the program's --harmonic 3=33.
setup::Setup with(setup::Setup s, int k, std::int32_t amplitude, std::optional<std::int32_t> phase = {})
{
    s.amplitude[k - setup::kFirstHarmonic] = amplitude;
    if (phase)
        s.phase[k - setup::kFirstHarmonic] = *phase;
    return s;
}

setup::Setup withScale(setup::Setup s, std::int32_t scale)
{
    s.scale = scale;
    return s;
}

// The look-up's result is used unchecked, so the name has to be that of an example.
const setup::Setup& example(const char* name) { return setup::exampleNamed(name)->setup; }

// A display number with no server behind it.
QString unusedDisplay()
{
    // A local X server puts the socket of display n at this path; the first n from 99 up without
    // one is taken.
    for (int n = 99;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

// A Unix socket that accepts connections, as a compositor's does.
struct ListeningSocket {
    int fd = -1;
    bool listen(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for a closing zero byte, which the zeroed address supplies. A
        // longer one is refused, not cut.
        if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), name.size());
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Nothing here calls accept: the kernel completes connections up to the backlog of 4 by
        // itself, which is enough for a client to find the socket answering.
        return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0;
    }
    ~ListeningSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A usage error's one line ends by saying where to look.
const QString kTryHelp = QStringLiteral("; v\u00E9ase \u00ABvelmora --help\u00BB");

} // namespace

// Qt Test first runs the slot with _data at the end of its name, which builds the table, and then
// the test once per row. A test fetches its columns by name and type, so both must agree with the
// table.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void exports_data();
    void exports();
    void failingFilesSayWhyInSpanish_data();
    void failingFilesSayWhyInSpanish();
    void noDisplay_data();
    void noDisplay();
    void windowWithADisplay_data();
    void windowWithADisplay();
};

void TestCli::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstOut");     // empty: nothing on standard output
    QTest::addColumn<QString>("firstError");   // empty: nothing on standard error
    QTest::addColumn<QStringList>("written");

    const QString usage = QStringLiteral("Uso: velmora [OPCI\u00D3N\u2026] [AJUSTES.velmora | ENLACE]");
    const QString version = QStringLiteral("velmora " VELMORA_VERSION);
    const QStringList none;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString() << none;
    // The leading -h settles the run: exit code 0 and no a.png, though an export follows it.
    QTest::newRow("-h before other options") << QStringList{"-h", "--scale", "50", "-o", "a.png"} << 0 << usage << QString() << none;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString() << none;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << none;

    // A usage error has one shape: exit code 2, nothing on standard output, one line ending in
    // kTryHelp, no file written. Failures of files end with 1 instead and carry no such hint.
    auto usageError = [&](const char* tag, QStringList args, const QString& line) {
        QTest::newRow(tag) << args << 2 << QString() << line + kTryHelp << none;
    };
    usageError("unknown long option", {"--colour", "red"}, QStringLiteral("velmora: opci\u00F3n desconocida \u00AB--colour\u00BB"));
    usageError("unknown short option", {"-x"}, QStringLiteral("velmora: opci\u00F3n desconocida \u00AB-x\u00BB"));
    // The reverse of the -h row above: here the mistake comes first, and it is reported before
    // --help is acted on.
    usageError("an error before --help", {"--colour", "--help"}, QStringLiteral("velmora: opci\u00F3n desconocida \u00AB--colour\u00BB"));
    usageError("missing value", {"--scale"}, QStringLiteral("velmora: falta el valor de \u00AB--scale\u00BB"));
    usageError("a value to a flag", {"--version=2"}, QStringLiteral("velmora: \u00AB--version\u00BB no lleva valor"));
    // Both limits belong to the range, so 9 and 101 are the nearest values refused.
    usageError("scale below", {"--scale", "9"}, QStringLiteral("velmora: --scale 9 fuera de 10\u2013100"));
    usageError("scale above", {"--scale", "101"}, QStringLiteral("velmora: --scale 101 fuera de 10\u2013100"));
    usageError("scale not a number", {"--scale", "diez"},
               QStringLiteral("velmora: --scale \u00ABdiez\u00BB: se esperaba un n\u00FAmero entero de 10\u2013100"));
    usageError("scale with a decimal", {"--scale", "50.5"},
               QStringLiteral("velmora: --scale \u00AB50.5\u00BB: se esperaba un n\u00FAmero entero de 10\u2013100"));
    const QString malformed = QStringLiteral("velmora: --harmonic \u00AB%1\u00BB: se esperaba K=A o K=A,F con n\u00FAmeros enteros, por ejemplo 3=33 o 3=33,90");
    usageError("harmonic without amplitude", {"--harmonic", "3"}, malformed.arg("3"));
    usageError("harmonic with an empty phase", {"--harmonic", "3=50,"}, malformed.arg("3=50,"));
    usageError("harmonic with two phases", {"--harmonic", "3=50,1,2"}, malformed.arg("3=50,1,2"));
    usageError("harmonic in words", {"--harmonic", "tres=50"}, malformed.arg("tres=50"));
    usageError("harmonic 1", {"--harmonic", "1=50"}, QStringLiteral("velmora: --harmonic 1=50: el arm\u00F3nico 1 fuera de 2\u20137"));
    usageError("harmonic 8", {"--harmonic", "8=50"}, QStringLiteral("velmora: --harmonic 8=50: el arm\u00F3nico 8 fuera de 2\u20137"));
    usageError("amplitude above", {"--harmonic", "3=101"}, QStringLiteral("velmora: --harmonic 3=101: la amplitud 101 fuera de 0\u2013100"));
    // The range holds the 360 whole degrees of a turn once each; -180 would be the same angle as
    // 180.
    usageError("phase below", {"--harmonic", "3=50,-180"},
               QStringLiteral("velmora: --harmonic 3=50,-180: la fase -180 fuera de \u2212179\u2013180"));
    // U+2212 is read as a minus sign. The line repeats the argument as typed, but prints the
    // number read from it with a plain hyphen.
    usageError("a phase below with the minus sign U+2212", {"--harmonic", "3=50,\u2212180"},
               QStringLiteral("velmora: --harmonic 3=50,\u2212180: la fase -180 fuera de \u2212179\u2013180"));
    usageError("two minus signs", {"--harmonic", "3=50,\u2212-90"},
               malformed.arg(QStringLiteral("3=50,\u2212-90")));
    usageError("an unknown example", {"--preset", "cuadrado"},
               QStringLiteral("velmora: --preset \u00ABcuadrado\u00BB: no es un ejemplo; los hay square (cuadrada), triangle (triangular), sawtooth (sierra) y fundamental"));
    // The second name is a bad file as well, yet the outcome is a usage error: the surplus name is
    // refused whatever the file holds.
    usageError("two set-up files", {"clase.velmora", "mala.velmora"},
               QStringLiteral("velmora: sobra \u00ABmala.velmora\u00BB: solo se abre un archivo de ajustes"));
    const QString unknownKind = QStringLiteral("velmora: --export \u00AB%1\u00BB: no s\u00E9 escribir ese tipo de archivo; la extensi\u00F3n dice cu\u00E1l: .png, .csv, .wav, .pdf o .velmora");
    usageError("an unknown kind", {"-o", "a.jpg"}, unknownKind.arg("a.jpg"));
    usageError("no extension", {"-o", "grafico"}, unknownKind.arg("grafico"));
    // Every export is checked before the first is written.
    usageError("an unknown kind after a known one", {"-o", "a.png", "-o", "a.mp3"}, unknownKind.arg("a.mp3"));
    usageError("seconds above", {"--seconds", "61", "-o", "a.csv"}, QStringLiteral("velmora: --seconds 61 fuera de 1\u201360"));
    usageError("seconds below", {"--seconds", "0", "-o", "a.csv"}, QStringLiteral("velmora: --seconds 0 fuera de 1\u201360"));

    // The command line is right here and a file is at fault, so the code is 1 and the hint is
    // absent. The failed set-up also keeps a.csv from being written.
    QTest::newRow("a missing set-up file") << QStringList{"nada.velmora", "-o", "a.csv"} << 1 << QString()
                                           << QStringLiteral("velmora: nada.velmora: No existe el archivo o la carpeta") << none;
    QTest::newRow("a refused set-up file") << QStringList{"mala.velmora", "-o", "a.csv"} << 1 << QString()
                                           << QStringLiteral("velmora: mala.velmora: amplitud[1] (arm\u00F3nico 3): 101 fuera de 0\u2013100")
                                           << none;
    // A link is refused in the file's words, named as it was given.
    QTest::newRow("a refused link") << QStringList{"https://x.example/#escala=150", "-o", "a.csv"} << 1 << QString()
                                    << QStringLiteral("velmora: https://x.example/#escala=150: escala: 150 fuera de 10\u2013100")
                                    << none;
    QTest::newRow("a link with no set-up") << QStringList{"https://x.example/", "-o", "a.csv"} << 1 << QString()
                                           << QStringLiteral("velmora: https://x.example/: el enlace no lleva ajustes (nada tras \u00AB#\u00BB)")
                                           << none;
    QTest::newRow("a folder that is not there") << QStringList{"-o", "no/hay/a.png"} << 1 << QString()
                                                << QStringLiteral("velmora: no/hay/a.png: No existe el archivo o la carpeta") << none;
    // Exports are written in the order given, and the first failure ends the run: a.csv stays and
    // c.csv is not written.
    QTest::newRow("the files before a failure stay whole") << QStringList{"-o", "a.csv", "-o", "no/hay/b.csv", "-o", "c.csv"}
                                                           << 1 << QString()
                                                           << QStringLiteral("velmora: no/hay/b.csv: No existe el archivo o la carpeta")
                                                           << QStringList{"a.csv"};

    QTest::newRow("an empty set-up file name") << QStringList{"", "-o", "o.png"} << 1 << QString()
                                               << QStringLiteral("velmora: : falta el nombre del archivo") << none;
    // Unlike the empty set-up name above, this is a usage error: an empty name has no extension to
    // tell the kind by.
    QTest::newRow("an empty export name") << QStringList{"-o", ""} << 2 << QString()
                                          << unknownKind.arg("") + kTryHelp << none;
    // Control characters in a name are written out, so that the error stays one line.
    QTest::newRow("a newline in a set-up file name") << QStringList{"a\nb.velmora", "-o", "a.csv"} << 1 << QString()
                                                     << QStringLiteral("velmora: a\\nb.velmora: No existe el archivo o la carpeta") << none;
    QTest::newRow("a newline in an export name") << QStringList{"-o", "no\n\t\x1b/a.csv"} << 1 << QString()
                                                 << QStringLiteral("velmora: no\\n\\t\\x1b/a.csv: No existe el archivo o la carpeta") << none;
    usageError("a newline in an unknown kind", {"-o", "a\r\n.jpg"}, unknownKind.arg("a\\r\\n.jpg"));

    QTest::newRow("every kind") << QStringList{"--preset", "square", "-o", "a.png", "--export", "a.csv", "-o", "a.velmora", "-o", "a.wav", "-o", "a.pdf"}
                                << 0 << QString() << QString() << QStringList{"a.csv", "a.pdf", "a.png", "a.velmora", "a.wav"};
    // The extension is matched without regard to case, and the file keeps the spelling it was
    // given.
    QTest::newRow("--export=FILE and upper-case extensions") << QStringList{"--export=B.PNG", "-o", "c.Csv"}
                                                             << 0 << QString() << QString() << QStringList{"B.PNG", "c.Csv"};
    // The longest name a folder takes: the file written beside it first must fit too.
    const QString longest = QString(251, u'a') + QStringLiteral(".csv");
    QTest::newRow("a name of 255 bytes") << QStringList{"-o", longest} << 0 << QString() << QString() << QStringList{longest};
    QTest::newRow("seconds within range") << QStringList{"--seconds", "60", "-o", "a.csv"}
                                          << 0 << QString() << QString() << QStringList{"a.csv"};
}

void TestCli::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, firstOut);
    QFETCH(QString, firstError);
    QFETCH(QStringList, written);
    // A new folder for each row, so that files from one row are not counted in another.
    const Folder folder;
    const Run run = runVelmora(folder.dir.path(), args);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, exitCode);
    // value(0) of an empty list is an empty string, so an empty cell in the table matches a
    // program that wrote nothing there.
    QCOMPARE(run.out.value(0), firstOut);
    QCOMPARE(run.err.value(0), firstError);
    // Every error is one line, and nothing of Qt's own comes with it.
    if (!firstError.isEmpty())
        QCOMPARE(run.err.size(), 1);
    QCOMPARE(folder.written(), written);
}

void TestCli::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

// Standard output on a full disk: the program says so and fails.
void TestCli::outputThatCannotBeWritten()
{
    QFETCH(QStringList, args);
    QProcess p;
    // Writes to /dev/full fail for want of space. Buffered output may not meet that failure until
    // it is flushed, so the program has to check the flush too.
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(VELMORA_EXE), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("velmora: no se pudo escribir la salida: ")) && err.count(u'\n') == 1,
             qPrintable(err));
}

void TestCli::exports_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<setup::Setup>("expected");
    QTest::newRow("no set-up: the start values") << QStringList{} << setup::Setup{};
    // Each example of the library gets a row, so a new one is tested without a change here. Its
    // name serves as both the row's tag and the argument.
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << QStringList{"--preset", e.name} << e.setup;
    QTest::newRow("a Spanish name") << QStringList{"--preset", "sierra"} << example("sawtooth");
    QTest::newRow("the file") << QStringList{"clase.velmora"} << classSetup();
    QTest::newRow("a link") << QStringList{"http://127.0.0.1:8080/index.html#" + QString::fromStdString(setup::linkFragment(classSetup()))}
                            << classSetup();
    // The text is taken for a link without '#' or address. The example then replaces its values,
    // so the amplitude 50 given to harmonic 3 is gone.
    QTest::newRow("a link's fragment alone, an example after it")
        << QStringList{"amplitud=0,50,0,0,0,0", "--preset", "square"} << example("square");
    // Place 1 of fase gives harmonic 3 the phase 90. The option then sets its amplitude to 40 and
    // names no phase, so 90 stays, as does the scale of 30.
    QTest::newRow("a fragment with '#' and a harmonic after it")
        << QStringList{"#escala=30&fase=0,90,0,0,0,0", "--harmonic", "3=40"} << with(withScale(setup::Setup{}, 30), 3, 40, 90);
    // The kinds of argument are applied in a fixed order, not as given: the file or link, then the
    // example, then the scale and the harmonics. Here the file is given last and still yields to
    // the example.
    QTest::newRow("the example after the file") << QStringList{"--preset", "square", "clase.velmora"} << example("square");
    QTest::newRow("harmonics after the example, wherever given")
        << QStringList{"--harmonic", "2=50,90", "--preset", "square"} << with(example("square"), 2, 50, 90);
    // Harmonic 4 has phase 3 in the file and keeps it at amplitude 0.
    QTest::newRow("a harmonic without phase keeps the phase")
        << QStringList{"clase.velmora", "--harmonic", "4=0"} << with(classSetup(), 4, 0);
    // Options of one kind do go in the order given: 10 with phase 45 first, then 20 without a
    // phase, which leaves 20 with 45.
    QTest::newRow("a later harmonic wins")
        << QStringList{"--harmonic", "3=10,45", "--harmonic", "3=20"} << with(setup::Setup{}, 3, 20, 45);
    QTest::newRow("a phase with the minus sign U+2212") << QStringList{"--harmonic", "3=50,\u221290"}
                                                       << with(setup::Setup{}, 3, 50, -90);
    QTest::newRow("scales in order") << QStringList{"--scale", "20", "--scale", "35"} << withScale(setup::Setup{}, 35);
    // Step by step: the triangle replaces the file's values, the scale becomes 15, harmonic 7 gets
    // amplitude 0 and phase -179, the lowest allowed, and harmonic 2 gets amplitude 100 and keeps
    // the triangle's phase.
    QTest::newRow("all four in order")
        << QStringList{"--scale", "15", "--harmonic", "7=0,-179", "clase.velmora", "--preset", "triangle", "--harmonic", "2=100"}
        << with(with(withScale(example("triangle"), 15), 7, 0, -179), 2, 100);
}

// One run writes three files, each checked in its own way: the set-up is read back and compared as
// values, the CSV byte by byte, and the image pixel by pixel against a drawing made in this
// process.
void TestCli::exports()
{
    QFETCH(QStringList, args);
    QFETCH(setup::Setup, expected);
    const Folder folder;
    // Under LANG=C too the arguments are read as UTF-8, the minus sign U+2212 among them.
    const Run run = runVelmora(folder.dir.path(), args + QStringList{"-o", "p.png", "-o", "d.csv", "-o", "s.velmora"},
                               {{"LANG", "C"}, {"LC_ALL", "C"}});
    QVERIFY(!run.crashed);
    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(*setup::readSetupFile(folder.path("s.velmora")).value, expected);
    QCOMPARE(readFile(folder.path("d.csv")), qBytes(exporting::csvOf(expected)));
    const QImage png(folder.path("p.png"));
    QCOMPARE(png.size(), QSize(973, 600));
    // QImage's comparison looks at the format too, and a PNG may load in another one than the
    // surface has, so both sides are converted first.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), surfaceBySuma(expected).convertToFormat(QImage::Format_RGB32));
}

void TestCli::failingFilesSayWhyInSpanish_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("suffix");
    // True when the place is a set-up file to open, false when it is an export to write.
    QTest::addColumn<bool>("opening");
    // Root passes the permission bits, so the read-only folder is tried as another user.
    QTest::addColumn<bool>("asOtherUser");
    QTest::addColumn<QString>("reason");
    const QString missing = QStringLiteral("No existe el archivo o la carpeta");
    const QString isFolder = QStringLiteral("Es una carpeta, no un archivo");
    QTest::newRow("export into a missing folder") << "missing" << "png" << false << false << missing;
    QTest::newRow("open from a missing folder") << "missing" << "velmora" << true << false << missing;
    QTest::newRow("export onto a folder") << "folder" << "png" << false << false << isFolder;
    QTest::newRow("open a folder") << "folder" << "velmora" << true << false << isFolder;
    QTest::newRow("export into a read-only folder, as another user")
        << "readOnly" << "csv" << false << true << QStringLiteral("Permiso denegado");
    QTest::newRow("export onto a full disk") << "full" << "png" << false << false
                                             << QStringLiteral("No queda espacio en el dispositivo");
    QTest::newRow("export through a file") << "file" << "csv" << false << false
                                           << QStringLiteral("Una parte de la ruta no es una carpeta");
    // A read-only mount refuses root as well, so this row needs no other user.
    QTest::newRow("export onto a read-only file system") << "readOnlyFs" << "png" << false << false
                                                         << QStringLiteral("El sistema de archivos es de solo lectura");
    QTest::newRow("export under a name too long") << "longName" << "csv" << false << false
                                                  << QStringLiteral("El nombre es demasiado largo");
}

void TestCli::failingFilesSayWhyInSpanish()
{
    QFETCH(QString, place);
    QFETCH(QString, suffix);
    QFETCH(bool, opening);
    QFETCH(bool, asOtherUser);
    QFETCH(QString, reason);
    const FailingPlaces places;
    // Without the mounts, the rows for the full disk and the read-only file system would have
    // nothing to fail on.
    QVERIFY2(places.mounted && places.mountedReadOnly, "no tmpfs could be mounted (the test must run as root)");
    const QString path = placeOf(places, place, suffix);
    // When opening, an export is asked for as well, so the program does not need a window. That
    // export must not appear once the set-up has failed, which the last check confirms.
    const QStringList args = opening ? QStringList{path, "-o", places.dir.filePath("b.csv")} : QStringList{"-o", path};
    // An English system's text would be "No such file or directory".
    const Run run = runVelmora(places.dir.path(), args, {{"LANG", "C"}, {"LC_ALL", "C"}, {"LANGUAGE", ""}},
                               asOtherUser ? std::optional<unsigned>(kOtherUser) : std::nullopt);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    // All of standard error is compared: one line, the path just as it was given, and no second
    // message from Qt.
    QCOMPARE(run.err, QStringList{QStringLiteral("velmora: %1: %2").arg(path, reason)});
    QVERIFY(!QFileInfo::exists(places.dir.filePath("b.csv")));
}

void TestCli::noDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("line");
    const QString tail = QStringLiteral("; con --export se escriben los archivos sin pantalla");
    const QString none = QStringLiteral("velmora: no hay ninguna pantalla (DISPLAY y WAYLAND_DISPLAY sin valor)") + tail;
    const QString missing = unusedDisplay();
    const QString notThere = QStringLiteral("velmora: no se pudo abrir la pantalla \u00AB%1\u00BB").arg(missing) + tail;
    QTest::newRow("no display, no option") << QStringList{} << QString() << none;
    // The set-up is good, but without an export there has to be a window, so the run ends in the
    // same way.
    QTest::newRow("no display, a set-up") << QStringList{"--preset", "square", "clase.velmora"} << QString() << none;
    // With no window to say it in, a refused file ends the program as a command's error.
    QTest::newRow("no display, a refused file") << QStringList{"mala.velmora"} << QString()
                                                << QStringLiteral("velmora: mala.velmora: amplitud[1] (arm\u00F3nico 3): 101 fuera de 0\u2013100");
    QTest::newRow("a display that is not there") << QStringList{} << missing << notThere;
    QTest::newRow("a display that is not there, a set-up") << QStringList{"--scale", "50"} << missing << notThere;
    // A compositor's socket that answers, without Qt's Wayland platform to use it.
    QTest::newRow("a Wayland socket Qt cannot use") << QStringList{} << QStringLiteral("wayland-0")
                                                    << QStringLiteral("velmora: no se pudo abrir la pantalla Wayland \u00ABwayland-0\u00BB") + tail;
}

void TestCli::noDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    QFETCH(QString, line);
    const Folder folder;
    QHash<QString, QString> env;
    // Declared outside the branch so that it goes on listening until the program has ended.
    ListeningSocket compositor;
    // The name decides the case: a Wayland socket, an X display, or an empty name, which leaves
    // both display variables unset.
    if (display.startsWith(QLatin1StringView("wayland"))) {
        const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}).isEmpty())
            QSKIP("Qt's Wayland platform is installed: the program would take the socket for a compositor");
        // A Wayland client looks for WAYLAND_DISPLAY inside XDG_RUNTIME_DIR, so the socket is made
        // in the folder under the display's name.
        QVERIFY(compositor.listen(folder.path(display)));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.dir.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
    } else if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
        // A Wayland socket that is not there either.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.dir.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-9"));
    }
    const Run run = runVelmora(folder.dir.path(), args, env);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringList{line});
    QCOMPARE(run.out, QStringList());
    // The compositor's socket in this folder does not count: QDir lists sockets only when asked
    // for system files.
    QCOMPARE(folder.written(), QStringList());
}

void TestCli::windowWithADisplay_data()
{
    QTest::addColumn<QStringList>("args");
    // Names the picture expected: "grid" for a form as it opens, "sum" for the square with
    // harmonic 2 at 30, "file" for the good set-up file.
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("firstError");
    QTest::newRow("no option: the bare grid") << QStringList{} << "grid" << QString();
    QTest::newRow("an example and a harmonic") << QStringList{"--preset", "square", "--harmonic", "2=30"} << "sum" << QString();
    QTest::newRow("a set-up file") << QStringList{"clase.velmora"} << "file" << QString();
    QTest::newRow("a link") << QStringList{"https://x.example/#" + QString::fromStdString(setup::linkFragment(classSetup()))}
                            << "file" << QString();
    // As from a file manager: the window opens without the file and says why.
    QTest::newRow("a refused set-up file") << QStringList{"mala.velmora"} << "grid"
                                           << QStringLiteral("velmora: mala.velmora: amplitud[1] (arm\u00F3nico 3): 101 fuera de 0\u2013100");
    QTest::newRow("a refused link") << QStringList{"#escala=5"} << "grid"
                                    << QStringLiteral("velmora: #escala=5: escala: 5 fuera de 10\u2013100");
}

void TestCli::windowWithADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, shows);
    QFETCH(QString, firstError);
    TForm1 reference;
    // The bare grid is taken from a form made in this process; the same form later tells where the
    // plot lies in the window.
    QImage expected = reference.Image1->Canvas().image().copy();
    if (shows == "sum")
        expected = surfaceBySuma(with(example("square"), 2, 30));
    else if (shows == "file")
        expected = surfaceBySuma(classSetup());

    // Declared before the program's process and its guard, so it is destroyed after them: the
    // program is stopped while its display still exists.
    xsession::XServer x;
    QVERIFY2(x.start(), qPrintable(x.why()));
    const QString display = x.display();

    const Folder folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test's own choice of platform must not reach the program, or it might not open its
    // window on this server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // A desktop session's own folder, so that Qt has nothing to say about it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.dir.path());
    QProcess velmora;
    velmora.setProcessEnvironment(env);
    velmora.setWorkingDirectory(folder.dir.path());
    velmora.start(QStringLiteral(VELMORA_EXE), args);
    QVERIFY(velmora.waitForStarted());
    // A failing check returns from the test at once; the guard stops the program on those ways out
    // too.
    auto stopVelmora = qScopeGuard([&velmora] { velmora.kill(); velmora.waitForFinished(); });
    QByteArray errorBytes;
    // Reading empties the process's buffer, so the bytes are gathered in errorBytes. The retrying
    // checks below can then call this again and still find the first line.
    auto errors = [&] { return QString::fromUtf8(errorBytes += velmora.readAllStandardError()); };

    // The program's window, and its message box when a file was refused.
    const qsizetype windowCount = firstError.isEmpty() ? 1 : 2;
    QStringList windows;
    // The condition is tried again until it holds or 20 seconds pass, and leaves its latest list
    // in windows for the code below. The message tells whether the program had already ended.
    QTRY_VERIFY2_WITH_TIMEOUT(
        (windows = xsession::findWindows(display, {"--name", "VELMORA"})).size() == windowCount,
        qPrintable(QStringLiteral("%1 windows; the program %2: %3")
                       .arg(windows.size())
                       .arg(velmora.state() == QProcess::Running ? QStringLiteral("runs") : QStringLiteral("ended"),
                            errors())),
        20000);
    // The widest window is taken as the program's own, which leaves out the message box.
    QRect main;
    for (const QString& w : std::as_const(windows))
        if (const QRect r = xsession::windowGeometry(display, w); r.width() > main.width())
            main = r;
    // Image1's place in the reference form is added to the window's corner, so both forms must be
    // laid out alike.
    const QRect plot(main.topLeft() + reference.Image1->pos(), expected.size());
    auto onScreen = [&] { return xsession::grab(display, plot); };
    // Without a window manager the message box is placed over the window's
    // middle, not over the plot's top rows; those are compared then.
    const int rows = firstError.isEmpty() ? expected.height() : 100;
    // A window can be found before it is painted, so the screen is grabbed again for up to 10
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(onScreen().copy(0, 0, plot.width(), rows),
                              expected.convertToFormat(QImage::Format_RGB32).copy(0, 0, plot.width(), rows), 10000);
    // With a window open, a refused file must not end the program.
    QCOMPARE(velmora.state(), QProcess::Running);
    // When nothing is expected, silence matches at once, its first line being empty. An expected
    // line may arrive later than the picture, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(errors().section(u'\n', 0, 0), firstError, 5000);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
