// Files that cannot be written whole, and paths that are no regular file:
// the built program on the command line and the window with its real file
// dialogs, over an existing file, under a file-size limit and on a full
// tmpfs that the test mounts; FIFOs, folders, device nodes and symbolic
// links as set-up files and as targets. The old file must stay byte for
// byte, and nothing may hang.
#include "SetupProbe.h"
#include "setup/Examples.h"
#include "setup/SetupFile.h"
#include "window/SetupBoxes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kPrecious = "precious\n";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The names in a folder, hidden ones included: a temporary file left behind shows.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A 64 KiB tmpfs at a folder of its own, holding the file to keep and then
// filled to the last byte; unmounted when this goes.
struct FullDisk {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("lleno"));
    bool mounted = false;
    QString error;

    bool mountWith(const QString& keepName)
    {
        if (!QDir().mkdir(folder))
            return fail("mkdir");
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
            return fail(std::strerror(errno));
        mounted = true;
        if (!writeFile(folder + u'/' + keepName, kPrecious))
            return fail("the file to keep could not be written");
        QFile filler(folder + QStringLiteral("/relleno"));
        if (!filler.open(QIODevice::WriteOnly))
            return fail("the filler could not be opened");
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last partial block too.
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
        return true;
    }
    bool fail(const char* why)
    {
        error = QString::fromLocal8Bit(why);
        return false;
    }
    ~FullDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
};

// Where the test may not mount (no privilege, a container without it), the
// tmpfs rows are skipped, saying why.
#define MOUNT_FULL_DISK(disk, name)                                                                                    \
    FullDisk disk;                                                                                                     \
    if (!disk.mountWith(name)) {                                                                                       \
        if (!disk.mounted)                                                                                             \
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + disk.error));                             \
        QFAIL(qPrintable(disk.error));                                                                                 \
    }

struct Run {
    int exitCode = -1;
    bool finished = false;
    qint64 ms = 0;
    QStringList err;
};

// The built program with no display; a file-size limit in bytes (-1: none)
// and the signal that limit sends ignored, as in `trap '' XFSZ; ulimit -f`.
Run runVelmora(const QString& folder, const QStringList& args, qint64 sizeLimit = -1, bool ignoreXfsz = true)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setChildProcessModifier([sizeLimit, ignoreXfsz] {
        if (sizeLimit >= 0) {
            const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::signal(SIGXFSZ, ignoreXfsz ? SIG_IGN : SIG_DFL);
    });
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(VELMORA_EXE), args);
    Run run;
    run.finished = p.waitForFinished(10000);
    run.ms = clock.elapsed();
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

QAction* menuItem(TForm1& form, const QString& text)
{
    for (QAction* a : form.findChild<QMenu*>(QStringLiteral("PlotMenu"))->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Answers the dialogs of one save as a user who means it: the file dialog
// gets the path, a question whether to replace gets Yes, and any other
// message is kept and closed.
struct SaveAnswers {
    QStringList messages;
    QTimer timer;
    QPointer<QWidget> last;

    explicit SaveAnswers(const QString& path)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, path] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last)
                return;
            last = modal;
            QTimer::singleShot(0, modal, [this, modal, path] {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    dialog->setDirectory(QFileInfo(path).path());
                    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
                    static_cast<QDialog*>(dialog)->accept();
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                        yes->click();
                        return;
                    }
                    messages << box->text();
                    box->accept();
                }
            });
        });
        timer.start(20);
    }
};

const QString kSavePicture = QStringLiteral("Exportar gr\u00E1fico\u2026");
const QString kSaveData = QStringLiteral("Exportar datos\u2026");
const QString kSaveSetup = QStringLiteral("Guardar ajustes\u2026");
const QString kOpenSetup = QStringLiteral("Abrir ajustes\u2026");

// Saves through the menu item as a user does; the messages shown.
QStringList saveThroughWindow(const QString& item, const QString& path)
{
    TForm1 form;
    applySetup(form, setup::exampleNamed("square")->setup);
    SaveAnswers answers(path);
    menuItem(form, item)->trigger();
    return answers.messages;
}

// The special files a path can name, made in folder; false where this
// system does not let the test make one.
bool makeSpecial(const QString& kind, const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (kind == "fifo")
        return ::mkfifo(p.constData(), 0644) == 0;
    if (kind == "folder")
        return ::mkdir(p.constData(), 0755) == 0;
    if (kind == "device")   // a copy of /dev/zero: endless to read, swallows writes
        return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    if (kind == "link loop")
        return ::symlink(p.constData(), p.constData()) == 0;
    if (kind == "dangling link")
        return ::symlink("nada", p.constData()) == 0;
    return false;
}

QString fileType(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device");
    return QStringLiteral("file");
}

} // namespace

class TestFileFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fullDiskOnTheCommandLine_data();
    void fullDiskOnTheCommandLine();
    void fullDiskInTheWindow_data();
    void fullDiskInTheWindow();
    void specialSetupFiles_data();
    void specialSetupFiles();
    void specialTargets_data();
    void specialTargets();
    void specialTargetInTheWindow();
    void replacedFileKeepsOwnerAndMode();
};

void TestFileFaults::initTestCase()
{
    // The limits below apply to this process too, whose log is no regular file.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestFileFaults::fullDiskOnTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("limit");   // "tmpfs", or a file-size limit in bytes
    QTest::addColumn<bool>("ignoreXfsz");
    for (const char* name : {"keep.png", "keep.csv", "keep.wav", "keep.velmora"}) {
        // Larger than a write buffer, the picture, data and sound fail part way;
        // the set-up file only at its flush.
        const QString limit = QString::fromLatin1(name).endsWith("velmora") ? "0" : "2048";
        QTest::addRow("%s, ulimit -f", name) << name << limit << true;
        QTest::addRow("%s, full tmpfs", name) << name << "tmpfs" << true;
    }
    QTest::newRow("keep.png, ulimit -f, the signal not ignored") << "keep.png" << "2048" << false;
}

void TestFileFaults::fullDiskOnTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, limit);
    QFETCH(bool, ignoreXfsz);
    QTemporaryDir plain;
    const QString folder = plain.path();
    if (limit == "tmpfs") {
        MOUNT_FULL_DISK(disk, name);
        const QStringList before = namesIn(disk.folder);
        const Run run = runVelmora(disk.folder, {"--preset", "square", "-o", name});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.size(), 1);
        QVERIFY2(run.err[0].startsWith(QStringLiteral("velmora: %1: ").arg(name)), qPrintable(run.err[0]));
        QCOMPARE(readFile(disk.folder + u'/' + name), kPrecious);
        QCOMPARE(namesIn(disk.folder), before);
        return;
    }
    QVERIFY(writeFile(plain.filePath(name), kPrecious));
    const Run run = runVelmora(folder, {"--preset", "square", "-o", name}, limit.toLongLong(), ignoreXfsz);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err[0].startsWith(QStringLiteral("velmora: %1: ").arg(name)), qPrintable(run.err[0]));
    QCOMPARE(readFile(plain.filePath(name)), kPrecious);
    QCOMPARE(namesIn(folder), QStringList{name});
}

void TestFileFaults::fullDiskInTheWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("limit");
    for (const auto& [item, name] : {std::pair{kSavePicture, "keep.png"}, {kSaveData, "keep.csv"}, {kSaveSetup, "keep.velmora"}}) {
        const QString limit = QString::fromLatin1(name).endsWith("velmora") ? "0" : "2048";
        QTest::addRow("%s, ulimit -f", name) << item << name << limit;
        QTest::addRow("%s, full tmpfs", name) << item << name << "tmpfs";
    }
}

void TestFileFaults::fullDiskInTheWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, limit);
    QStringList messages;
    QString path;
    QString folder;
    QStringList before;
    QTemporaryDir plain;
    if (limit == "tmpfs") {
        MOUNT_FULL_DISK(disk, name);
        folder = disk.folder;
        path = folder + u'/' + name;
        before = namesIn(folder);
        messages = saveThroughWindow(item, path);
        QCOMPARE(readFile(path), kPrecious);
        QCOMPARE(namesIn(folder), before);
    } else {
        folder = plain.path();
        path = plain.filePath(name);
        QVERIFY(writeFile(path, kPrecious));
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit limited{rlim_t(limit.toLongLong()), saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
        messages = saveThroughWindow(item, path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(readFile(path), kPrecious);
        QCOMPARE(namesIn(folder), QStringList{name});
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("No se pudo guardar \u00AB%1\u00BB: ").arg(path)), qPrintable(messages[0]));
}

void TestFileFaults::specialSetupFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString special = QStringLiteral("no es un archivo normal (es un dispositivo, una tuber\u00EDa o un socket)");
    QTest::newRow("a FIFO with no writer") << "fifo" << special;
    QTest::newRow("a folder") << "folder" << QStringLiteral("Es una carpeta, no un archivo");
    QTest::newRow("a copy of /dev/zero") << "device" << special;
}

// On the command line, opened from the menu and dropped on the window: the
// refusal comes at once and nothing changes.
void TestFileFaults::specialSetupFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raro.velmora"));
    if (!makeSpecial(kind, path))
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(kind, QString::fromLocal8Bit(std::strerror(errno)))));

    const Run exports = runVelmora(dir.path(), {"raro.velmora", "-o", "a.png"});
    QVERIFY(exports.finished);
    QVERIFY2(exports.ms < 3000, qPrintable(QString::number(exports.ms)));
    QCOMPARE(exports.exitCode, 1);
    QCOMPARE(exports.err, QStringList{QStringLiteral("velmora: raro.velmora: ") + reason});
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.png"))));

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    applySetup(form, setup::exampleNamed("triangle")->setup);
    const QStringList textsBefore = boxTexts(form);
    const QImage surfaceBefore = form.Image1->Canvas().image().copy();
    const QString expected = QStringLiteral("No se pudo abrir \u00AB%1\u00BB: %2.").arg(path, reason);

    // A file dialog does not take a folder for a file: it opens it.
    const QStringList ways = kind == "folder" ? QStringList{"drop"} : QStringList{"menu", "drop"};
    for (const QString& how : ways) {
        auto text = std::make_shared<QString>();
        QPointer<QTimer> answer = whenModal<QMessageBox>([text](QMessageBox* box) {
            *text = box->text();
            box->accept();
        });
        QElapsedTimer clock;
        clock.start();
        if (how == "menu") {
            whenModal<QFileDialog>([path](QFileDialog* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            menuItem(form, kOpenSetup)->trigger();
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &drop);
            QVERIFY(drop.isAccepted());
        }
        // The window goes on meanwhile: the refusal comes from its own event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!text->isEmpty(), 3000);
        qInfo("%s: refused after %lld ms", qPrintable(how), clock.elapsed());
        QCOMPARE(*text, expected);
        QCOMPARE(boxTexts(form), textsBefore);
        QCOMPARE(form.Image1->Canvas().image(), surfaceBefore);
        delete answer.data();
    }
}

void TestFileFaults::specialTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo" << QStringLiteral("es una tuber\u00EDa (FIFO), no un archivo normal; no se sustituye");
    QTest::newRow("a folder") << "folder" << QStringLiteral("Es una carpeta, no un archivo");
    QTest::newRow("a copy of /dev/zero") << "device" << QStringLiteral("es un dispositivo, no un archivo normal; no se sustituye");
    QTest::newRow("a link to itself") << "link loop" << QStringLiteral("es un enlace simb\u00F3lico que forma un bucle");
    QTest::newRow("a link to nothing") << "dangling link" << QStringLiteral("es un enlace simb\u00F3lico a un archivo que no existe");
}

void TestFileFaults::specialTargets()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    for (const char* name : {"a.png", "a.csv", "a.wav", "a.velmora"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!makeSpecial(kind, path))
            QSKIP(qPrintable(QStringLiteral("cannot make a %1 here").arg(kind)));
        const QStringList before = namesIn(dir.path());
        const Run run = runVelmora(dir.path(), {"-o", name});
        QVERIFY(run.finished);
        QVERIFY2(run.ms < 3000, qPrintable(QString::number(run.ms)));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringList{QStringLiteral("velmora: %1: %2").arg(QString::fromLatin1(name), reason)});
        QCOMPARE(fileType(path), kind.contains("link") ? QStringLiteral("link") : kind);
        QCOMPARE(namesIn(dir.path()), before);
    }
}

void TestFileFaults::specialTargetInTheWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tubo.png"));
    QVERIFY(makeSpecial("fifo", path));
    QElapsedTimer clock;
    clock.start();
    const QStringList messages = saveThroughWindow(kSavePicture, path);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(messages, QStringList{QStringLiteral("No se pudo guardar \u00AB%1\u00BB: es una tuber\u00EDa (FIFO), no un "
                                                  "archivo normal; no se sustituye.").arg(path)});
    QCOMPARE(fileType(path), QStringLiteral("fifo"));
    QCOMPARE(namesIn(dir.path()), QStringList{"tubo.png"});
}

// A symbolic link to a regular file: the file it leads to is replaced, the
// link kept. A file of another user's keeps its owner and mode when root
// replaces it; a user who could not give them to the new file is refused.
void TestFileFaults::replacedFileKeepsOwnerAndMode()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.csv"));
    QVERIFY(writeFile(real, kPrecious));
    QVERIFY(QFile::link(real, dir.filePath(QStringLiteral("enlace.csv"))));
    const Run linked = runVelmora(dir.path(), {"-o", "enlace.csv"});
    QCOMPARE(linked.exitCode, 0);
    QCOMPARE(fileType(dir.filePath(QStringLiteral("enlace.csv"))), QStringLiteral("link"));
    QVERIFY(readFile(real).startsWith("grado,"));

    if (::geteuid() != 0)
        QSKIP("owners can be kept only by root");
    const QString other = dir.filePath(QStringLiteral("ajeno.csv"));
    QVERIFY(writeFile(other, kPrecious));
    QVERIFY(::chown(QFile::encodeName(other).constData(), 65534, 65534) == 0);
    QVERIFY(::chmod(QFile::encodeName(other).constData(), 0444) == 0);
    const Run asRoot = runVelmora(dir.path(), {"-o", "ajeno.csv"});
    QCOMPARE(asRoot.err, QStringList());
    QCOMPARE(asRoot.exitCode, 0);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(other).constData(), &st) == 0);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
    QVERIFY(readFile(other).startsWith("grado,"));

    // As a user in a folder of its own, over a file that user may write but
    // not give away: the system refuses the owner, and so the write.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(other).constData(), 0666) == 0);
    QVERIFY(::chown(QFile::encodeName(other).constData(), 0, 0) == 0);
    QVERIFY(writeFile(other, kPrecious));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("HOME"), dir.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_EXE), {"-o", "ajeno.csv"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             QStringLiteral("velmora: ajeno.csv: no se le pueden conservar el due\u00F1o y el grupo que tiene; no se sustituye\n"));
    QCOMPARE(readFile(other), kPrecious);
    QVERIFY(::stat(QFile::encodeName(other).constData(), &st) == 0);
    QCOMPARE(st.st_uid, uid_t(0));
    QCOMPARE(namesIn(dir.path()), QStringList({"ajeno.csv", "enlace.csv", "real.csv"}));
}

QTEST_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
