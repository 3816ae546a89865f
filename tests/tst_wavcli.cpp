// The sound written by the command line: the built program, run with no
// display, writes exactly the WAV file of the set-up it was given, as long
// as --seconds says.
#include "CoreTypes.h"
#include "export/Wav.h"
#include "setup/Examples.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the built program as a child process and compares the file it exports, byte for byte,
// with the WAV that wavOf() builds in this process. A data row pairs a command line with the index
// of the example it should select and the seconds it should last.
class TestWavCli : public QObject {
    Q_OBJECT
private slots:
    void writesTheSetupsSound_data();
    void writesTheSetupsSound();
};

void TestWavCli::writesTheSetupsSound_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("example");
    QTest::addColumn<int>("seconds");
    QTest::newRow("sawtooth, 3 s") << QStringList{"--preset", "sawtooth", "--seconds", "3"} << 2 << 3;
    // No --seconds in this row, so it pins the default length at 2 s.
    QTest::newRow("square, the default length") << QStringList{"--preset", "cuadrada"} << 0 << 2;
    QTest::newRow("the start values, 1 s") << QStringList{"--seconds", "1"} << 3 << 1;
}

void TestWavCli::writesTheSetupsSound()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, example);
    QFETCH(int, seconds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suma.wav"));
    QProcess velmora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    velmora.setProcessEnvironment(env);
    // QFETCH made arguments a local copy, so appending --export to it leaves the data row alone.
    velmora.start(QStringLiteral(VELMORA_EXE), arguments << "--export" << path);
    QVERIFY(velmora.waitForFinished(30000));
    QCOMPARE(velmora.exitCode(), 0);
    QCOMPARE(velmora.readAllStandardError(), QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), qBytes(exporting::wavOf(setup::examples()[std::size_t(example)].setup, seconds)));
}

// The test opens no window itself, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWavCli)
#include "tst_wavcli.moc"
