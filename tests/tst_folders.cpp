// The file dialogs start in the folder the last one was left in, across runs
// of the program: each run here is a process of its own, started by the test
// with its own settings folder (XDG_CONFIG_HOME), and each drives the real
// dialogs from the window's shortcuts.
#include "DialogScript.h"
#include "window/Unit1.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One run: opens the dialog of a shortcut, prints the folder it starts in,
// and saves to path if given, else cancels.
int oneRun(const QString& shortcut, const QString& path)
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 3;
    QString startsIn;
    DialogScript script({[&](QWidget* w) {
        startsIn = static_cast<QFileDialog*>(w)->directory().absolutePath();
        if (path.isEmpty())
            cancel()(w);
        else
            chooseFile(path)(w);
    }});
    QTest::keySequence(form.BtDibu, QKeySequence(shortcut));
    if (!script.done())
        return 4;
    std::printf("%s\n", qPrintable(startsIn));
    return 0;
}

struct Run {
    int exitCode = -1;
    QString startsIn;
};

Run runOnce(const QString& config, const QString& shortcut, const QString& path = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one-run"), shortcut, path});
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void lastFolderAcrossRuns();
};

void TestFolders::lastFolderAcrossRuns()
{
    QTemporaryDir config;
    QTemporaryDir work;
    const QString lesson = work.filePath(QStringLiteral("clase"));
    QVERIFY(QDir().mkdir(lesson));

    // A first run saves the picture into the lesson's folder...
    const Run first = runOnce(config.path(), QStringLiteral("Ctrl+E"), lesson + QStringLiteral("/cuadrada.png"));
    QCOMPARE(first.exitCode, 0);
    QVERIFY2(first.startsIn != lesson, qPrintable(first.startsIn));
    QVERIFY(QFileInfo::exists(lesson + QStringLiteral("/cuadrada.png")));
    QVERIFY(QFileInfo::exists(config.filePath(QStringLiteral("velmora/velmora.conf"))));

    // ...and the next runs' dialogs, of every kind, start there.
    for (const char* shortcut : {"Ctrl+O", "Ctrl+Shift+E", "Ctrl+S", "Ctrl+P", "Ctrl+E"}) {
        const Run next = runOnce(config.path(), QString::fromLatin1(shortcut));
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(next.startsIn, lesson);
    }

    // A remembered folder that has gone is passed over.
    QVERIFY(QDir(lesson).removeRecursively());
    const Run gone = runOnce(config.path(), QStringLiteral("Ctrl+O"));
    QCOMPARE(gone.exitCode, 0);
    QVERIFY2(gone.startsIn != lesson && QFileInfo(gone.startsIn).isDir(), qPrintable(gone.startsIn));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == u"--one-run")
        return oneRun(args.at(2), args.value(3));
    TestFolders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folders.moc"
