// The set-up file format as bytes: what it accepts, what it refuses and why,
// and that what it writes reads back to the same set-up.
#include "CoreTypes.h"
#include "RandomSetup.h"
#include "setup/Examples.h"
#include "export/ReadSetupFile.h"
#include "setup/SetupFile.h"

#include <QTemporaryDir>
#include <QTest>

// Feeds bytes to setup::setupFromFile and checks the set-up or the Spanish error text that comes
// back, then reads back what setup::fileOf writes and what lies on disk through
// setup::readSetupFile. The rows of the accepted, refused and round-trip tests come from _data
// slots, and the slot without that suffix runs once per row. A FileReading is true with a value or
// false with an error text. The test class has no fields, so its tests do not depend on each
// other's order. The declaration below lets a setup::Setup travel in a data column.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

// A set-up at scale 30 whose unknown key holds arrays inside arrays, so that
// the file nests depth containers below its own object.
QByteArray nested(int depth)
{
    // The arrays sit inside the file's own object, so depth arrays make depth + 1 levels:
    // nested(2) puts [[]] in the object and counts as 3.
    return R"({"velmora": 1, "escala": 30, "x": )" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here. A
// slot named after another with _data added is no test itself but fills that one's table, so the
// two names must change together.
class TestSetupFile : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void sizeLimit();
    void roundTrip_data();
    void roundTrip();
    void randomRoundTrip();
    void writesClampedValues();
    void readsFilesByPath();
};

void TestSetupFile::accepted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<setup::Setup>("expected");
    const setup::Setup start;
    QTest::newRow("the documented example")
        << QByteArray(R"({"velmora": 1, "escala": 60, "amplitud": [50, 33, 25, 20, 17, 14], "fase": [90, 0, 45, 0, 30, 0]})")
        << setup::exampleNamed("sawtooth")->setup;
    QTest::newRow("only the version: the start values") << QByteArray(R"({"velmora": 1})") << start;
    // The file gives no scale, so the expected 100 is the start value; the empty list passed to
    // setupOf stands for the phases left out.
    QTest::newRow("missing scale keeps its start value")
        << QByteArray(R"({"velmora": 1, "amplitud": [0, 33, 0, 20, 0, 14]})")
        << setupOf(100, {0, 33, 0, 20, 0, 14}, {});
    QTest::newRow("missing amplitudes keep theirs")
        << QByteArray(R"({"velmora": 1, "escala": 10, "fase": [-179, 180, 0, 1, -1, 2]})")
        << setupOf(10, {}, {-179, 180, 0, 1, -1, 2});
    QTest::newRow("the ranges' ends")
        << QByteArray(R"({"velmora": 1, "escala": 100, "amplitud": [0, 100, 0, 100, 0, 100], "fase": [-179, 180, -179, 180, -179, 180]})")
        << setupOf(100, {0, 100, 0, 100, 0, 100}, {-179, 180, -179, 180, -179, 180});
    QTest::newRow("unknown keys are ignored")
        << QByteArray(R"({"velmora": 1, "escala": 50, "titulo": "Tarea 3", "sonido": {"segundos": 4}})")
        << setupOf(50, {}, {});
    // The value counts, not its spelling: 5e1 is 50 and 1.0 is version 1. A scale of 60.5 is
    // refused further down because it has a fraction.
    QTest::newRow("an integral number written as a decimal")
        << QByteArray(R"({"velmora": 1.0, "escala": 5e1, "amplitud": [10.0, 0, 0, 0, 0, 0]})")
        << setupOf(50, {10, 0, 0, 0, 0, 0}, {});
    QTest::newRow("a byte order mark-free UTF-8 file with accents in unknown keys")
        << QByteArray("{\"velmora\": 1, \"lecci\xc3\xb3n\": \"arm\xc3\xb3nicos\"}") << start;
    // The three bytes EF BB BF are no JSON white space, so the reader has to pass over them
    // itself; the blanks that follow are allowed by JSON.
    QTest::newRow("a byte order mark and blanks before the object")
        << QByteArray("\xef\xbb\xbf \r\n\t{\"velmora\": 1, \"escala\": 40}") << setupOf(40, {}, {});
    // In a raw literal the backslashes reach the reader as written, so the file holds the escapes
    // and no real NUL or tab. Those bytes unescaped are refused in the next table.
    QTest::newRow("escaped control characters in a string")
        << QByteArray(R"({"velmora": 1, "nota": "a\u0000b\tc", "escala": 45})") << setupOf(45, {}, {});
    QTest::newRow("nesting at the limit, the file's object counted")
        << nested(setup::kMaxFileNesting - 1) << setupOf(30, {}, {});
}

void TestSetupFile::accepted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(setup::Setup, expected);
    const setup::FileReading r = setup::setupFromFile(bytesOf(bytes));
    // On failure QVERIFY2 leaves the slot and prints the reader's own text, so the value is not
    // dereferenced below when there is none.
    QVERIFY2(r, r.error.c_str());
    QCOMPARE(*r.value, expected);
    QVERIFY(r.error.empty());
}

void TestSetupFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("está vacío");
    QTest::newRow("only blanks") << QByteArray(" \r\n\t ") << QStringLiteral("está vacío");
    // What does not open a JSON object is no set-up, whatever its name says.
    const QString notASetup = QStringLiteral("no es un archivo de ajustes de VELMORA");
    QTest::newRow("a text") << QByteArray("escala = 60") << notASetup;
    // The length is passed because the bytes hold zeros: without it QByteArray would stop at the
    // first one and test 8 bytes instead of 16.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notASetup;
    QTest::newRow("binary zeros") << QByteArray(64, '\0') << notASetup;
    QTest::newRow("an array") << QByteArray("[1, 60]") << notASetup;
    QTest::newRow("a bare number") << QByteArray("60") << notASetup;
    // Raw control characters are invalid JSON: said, not dropped.
    QTest::newRow("a NUL inside a key") << QByteArray("{\"velmora\": 1, \"esc\0ala\": 60}", 30)
                                        << QStringLiteral("no es JSON válido (un carácter de control sin escapar en el byte 19)");
    // Byte positions in the messages count from 0: the quote opening the value is byte 23, the
    // letter a is 24 and the tab is 25.
    QTest::newRow("a tab inside a value") << QByteArray("{\"velmora\": 1, \"nota\": \"a\tb\"}")
                                          << QStringLiteral("no es JSON válido (un carácter de control sin escapar en el byte 25)");
    // Valid JSON that no set-up can hold.
    QTest::newRow("a number beyond the double range") << QByteArray(R"({"velmora": 1, "escala": 1e999})")
                                                      << QStringLiteral("el número 1e999 es demasiado grande");
    QTest::newRow("a negative one") << QByteArray(R"({"velmora": 1, "fase": [-2e400, 0, 0, 0, 0, 0]})")
                                    << QStringLiteral("el número -2e400 es demasiado grande");
    QTest::newRow("nesting past the limit") << nested(setup::kMaxFileNesting)
                                            << QStringLiteral("anida listas u objetos a más de 1024 niveles, más de los que se admiten");
    // The file has 26 bytes, numbered 0 to 25, so the error is placed just past the last one,
    // where more was expected.
    QTest::newRow("cut short") << QByteArray(R"({"velmora": 1, "escala": 6)")
                               << QStringLiteral("no es JSON válido (error en el byte 26)");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"velmora\": 1, \"t\": \"\xff\"}")
                                   << QStringLiteral("no es JSON válido (error en el byte 21)");
    QTest::newRow("no version") << QByteArray(R"({"escala": 60})")
                                << QStringLiteral("falta «velmora», la versión del formato");
    QTest::newRow("a later version") << QByteArray(R"({"velmora": 2})")
                                     << QStringLiteral("velmora: versión 2 no admitida (solo la 1)");
    QTest::newRow("version as text") << QByteArray(R"({"velmora": "1"})")
                                     << QStringLiteral("velmora: se esperaba el número de versión 1");
    QTest::newRow("scale as text") << QByteArray(R"({"velmora": 1, "escala": "60"})")
                                   << QStringLiteral("escala: se esperaba un número entero");
    // A null is not a missing key: leaving escala out keeps the start value, while null is refused
    // as a wrong type.
    QTest::newRow("scale null") << QByteArray(R"({"velmora": 1, "escala": null})")
                                << QStringLiteral("escala: se esperaba un número entero");
    QTest::newRow("scale below") << QByteArray(R"({"velmora": 1, "escala": 5})")
                                 << QStringLiteral("escala: 5 fuera de 10–100");
    QTest::newRow("scale above") << QByteArray(R"({"velmora": 1, "escala": 101})")
                                 << QStringLiteral("escala: 101 fuera de 10–100");
    QTest::newRow("scale fractional") << QByteArray(R"({"velmora": 1, "escala": 60.5})")
                                      << QStringLiteral("escala: 60.5 no es un número entero");
    // 1e300 fits a double and is integral, so it gets past what stops 1e999 and 60.5 and fails at
    // the range. The message shows 17 significant digits, hence the final 1 before the exponent.
    QTest::newRow("scale huge") << QByteArray(R"({"velmora": 1, "escala": 1e300})")
                                << QStringLiteral("escala: 1.0000000000000001e+300 fuera de 10–100");
    // The message gives both the list index and the harmonic. The lists begin at harmonic 2, so
    // index 3 is harmonic 5.
    QTest::newRow("amplitude out of range")
        << QByteArray(R"({"velmora": 1, "amplitud": [0, 0, 0, 150, 0, 0]})")
        << QStringLiteral("amplitud[3] (armónico 5): 150 fuera de 0–100");
    QTest::newRow("negative amplitude")
        << QByteArray(R"({"velmora": 1, "amplitud": [-1, 0, 0, 0, 0, 0]})")
        << QStringLiteral("amplitud[0] (armónico 2): -1 fuera de 0–100");
    // The value is printed with an ASCII hyphen but the range with U+2212, so the two minus signs
    // in this text differ and must stay so.
    QTest::newRow("phase below")
        << QByteArray(R"({"velmora": 1, "fase": [0, 0, 0, 0, 0, -180]})")
        << QStringLiteral("fase[5] (armónico 7): -180 fuera de −179–180");
    QTest::newRow("phase as boolean")
        << QByteArray(R"({"velmora": 1, "fase": [0, true, 0, 0, 0, 0]})")
        << QStringLiteral("fase[1] (armónico 3): se esperaba un número entero");
    QTest::newRow("five amplitudes")
        << QByteArray(R"({"velmora": 1, "amplitud": [0, 33, 0, 20, 0]})")
        << QStringLiteral("amplitud: 5 valores, se esperaban 6 (armónicos 2 a 7)");
    QTest::newRow("seven phases")
        << QByteArray(R"({"velmora": 1, "fase": [0, 0, 0, 0, 0, 0, 0]})")
        << QStringLiteral("fase: 7 valores, se esperaban 6 (armónicos 2 a 7)");
    QTest::newRow("amplitudes as an object")
        << QByteArray(R"({"velmora": 1, "amplitud": {"3": 33}})")
        << QStringLiteral("amplitud: se esperaba una lista de 6 números enteros");
    // The last phase is one above 180, and that refuses the file as a whole instead of giving a
    // set-up with the good values.
    QTest::newRow("a bad value after good ones is still refused")
        << QByteArray(R"({"velmora": 1, "escala": 60, "amplitud": [50, 33, 25, 20, 17, 14], "fase": [90, 0, 45, 0, 30, 181]})")
        << QStringLiteral("fase[5] (armónico 7): 181 fuera de −179–180");
}

void TestSetupFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const setup::FileReading r = setup::setupFromFile(bytesOf(bytes));
    QVERIFY(!r);
    QCOMPARE(qText(r.error), message);
}

void TestSetupFile::sizeLimit()
{
    // Padding in an unknown key: the same file is good at the limit and
    // refused one byte past it.
    const QByteArray head = R"({"velmora": 1, "escala": 70, "nota": ")";
    const QByteArray tail = R"("})";
    // The padding fills what head and tail leave: they take 38 and 2 bytes, so for 64 KiB it is
    // 65536 - 40 = 65496 bytes. Checking the sum next keeps a slip in this arithmetic from looking
    // like a fault in the reader.
    const QByteArray atLimit = head + QByteArray(setup::kMaxFileBytes - head.size() - tail.size(), 'x') + tail;
    QCOMPARE(atLimit.size(), setup::kMaxFileBytes);
    const setup::FileReading good = setup::setupFromFile(bytesOf(atLimit));
    QVERIFY2(good, good.error.c_str());
    QCOMPARE(good.value->scale, 70);

    // One more x keeps the JSON valid, so the size is the one thing left to refuse.
    const QByteArray over = head + QByteArray(setup::kMaxFileBytes - head.size() - tail.size() + 1, 'x') + tail;
    const setup::FileReading bad = setup::setupFromFile(bytesOf(over));
    QVERIFY(!bad);
    QCOMPARE(qText(bad.error), QStringLiteral("ocupa más de 64 KiB"));
}

void TestSetupFile::roundTrip_data()
{
    QTest::addColumn<setup::Setup>("s");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup;
    QTest::newRow("start values") << setup::Setup{};
    QTest::newRow("extremes") << setupOf(10, {100, 0, 100, 0, 100, 0}, {-179, 180, -179, 180, -179, 180});
}

void TestSetupFile::roundTrip()
{
    QFETCH(setup::Setup, s);
    // Tests writer and reader against each other; an error both share would pass here, which is
    // why writesClampedValues pins the exact bytes.
    const setup::FileReading r = setup::setupFromFile(setup::fileOf(s));
    QVERIFY2(r, r.error.c_str());
    QCOMPARE(*r.value, s);
}

void TestSetupFile::randomRoundTrip()
{
    // The fixed seed gives the same 200 set-ups on each run, so a failure can be repeated.
    QRandomGenerator random(20261222);
    for (int n = 0; n < 200; ++n) {
        const setup::Setup s = randomSetup(random);
        const setup::FileReading r = setup::setupFromFile(setup::fileOf(s));
        QVERIFY2(r, r.error.c_str());
        QCOMPARE(*r.value, s);
    }
}

void TestSetupFile::writesClampedValues()
{
    // Values a box can hold while typed, before it leaves and clamps them.
    const setup::Setup typed = setupOf(150, {150, -5, 0, 0, 0, 0}, {999, -999, 0, 0, 0, 0});
    // fileOf clamps as it writes: scale 150 becomes 100, amplitudes 150 and -5 become 100 and 0,
    // phases 999 and -999 become 180 and -179. Unclamped, these values would make a file that
    // setupFromFile refuses.
    const QByteArray bytes = qBytes(setup::fileOf(typed));
    QCOMPARE(bytes, QByteArray("{\n"
                               "  \"velmora\": 1,\n"
                               "  \"escala\": 100,\n"
                               "  \"amplitud\": [100, 0, 0, 0, 0, 0],\n"
                               "  \"fase\": [180, -179, 0, 0, 0, 0]\n"
                               "}\n"));
    // The expected side is clamped(typed), so the writer and clamped() have to apply the same
    // limits.
    QCOMPARE(*setup::setupFromFile(bytesOf(bytes)).value, setup::clamped(typed));
}

void TestSetupFile::readsFilesByPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("clase.velmora"));
    {
        // The block ends before the file is read: f's destructor closes it and writes out what is
        // still buffered.
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(qBytes(setup::fileOf(setup::exampleNamed("triangle")->setup)));
    }
    const setup::FileReading r = setup::readSetupFile(good);
    QVERIFY2(r, r.error.c_str());
    QCOMPARE(*r.value, setup::exampleNamed("triangle")->setup);

    // A file far over the limit is refused without being read whole.
    const QString big = dir.filePath(QStringLiteral("grande.velmora"));
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(64 * 1024 * 1024));
    }
    // The file holds zeros, which a small file would have refused as no set-up at all, so the size
    // has to be judged first.
    QCOMPARE(qText(setup::readSetupFile(big).error), QStringLiteral("ocupa más de 64 KiB"));

    const setup::FileReading missing = setup::readSetupFile(dir.filePath(QStringLiteral("no.velmora")));
    QVERIFY(!missing);
    QCOMPARE(qText(missing.error), QStringLiteral("No existe el archivo o la carpeta"));
    const setup::FileReading folder = setup::readSetupFile(dir.path());
    QVERIFY(!folder);
    QVERIFY(!folder.error.empty());
}

// No application object is created, so the code tested here has to work without one.
QTEST_APPLESS_MAIN(TestSetupFile)
#include "tst_setupfile.moc"
