// The built program's sound when the server misbehaves: a PulseAudio daemon
// of the test's own that is frozen, killed and started again, a socket that
// accepts connections and never answers, and many quick toggles. The keys
// come through X input (xdotool) in an X server of the test's own; the
// machine's own sound server is never reached.
#include "SoundSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The session with what these tests ask of it.
struct Session : SoundSession {
    // The sound item's message boxes on the screen.
    int messages() const
    {
        return int(xdotool({"search", "--onlyvisible", "--name", "^Escuchar la suma$"}).split('\n', Qt::SkipEmptyParts).size());
    }

    // The program's streams on the daemon.
    int streams() const
    {
        return int(outputOf("pactl", {"list", "short", "sink-inputs"}, env).split('\n', Qt::SkipEmptyParts).size());
    }

    // Quits with Salir (Alt+S); the milliseconds from the key to the end of
    // the process, or -1 when it did not end within 5 s.
    qint64 quit()
    {
        QElapsedTimer clock;
        clock.start();
        key("alt+s");
        if (!velmora.waitForFinished(5000))
            return -1;
        return clock.elapsed();
    }
};

// The window's pixels as the X server has them.
QImage pixelsOf(const Session& s)
{
    return xsession::grab(s.x.display(), xsession::windowGeometry(s.x.display(), s.window));
}

// A Unix socket that accepts every connection and never says a word.
struct SilentServer {
    int fd = -1;
    QList<int> held;
    std::unique_ptr<QSocketNotifier> notifier;

    bool listen(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
            return false;
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
            if (const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); c >= 0)
                held << c;
        });
        return true;
    }
    ~SilentServer()
    {
        notifier.reset();
        for (int c : held)
            ::close(c);
        if (fd >= 0)
            ::close(fd);
    }
};

int entries(const QString& folder) { return int(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

} // namespace

class TestSoundFaults : public QObject {
    Q_OBJECT
private slots:
    void frozenServerHoldsNoExit();
    void silentServerIsReportedAndHoldsNothing();
    void serverKilledMidPlayIsToldOnceAndRetried();
    void quickTogglesLeaveNothingBehind();
};

void TestSoundFaults::frozenServerHoldsNoExit()
{
    Session s;
    QVERIFY2(s.startX() && s.startPulse() && s.startVelmora(), qPrintable(s.error));
    s.key("ctrl+r");
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 1, 5000);
    QTest::qWait(300);
    QCOMPARE(::kill(pid_t(s.pulse.processId()), SIGSTOP), 0);
    QTest::qWait(300);
    const qint64 ms = s.quit();
    qInfo("the process ended %lld ms after Salir, the server frozen", ms);
    QVERIFY(ms >= 0);
    QVERIFY(ms < 1000);
    QCOMPARE(s.velmora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(s.velmora.exitCode(), 0);
}

void TestSoundFaults::silentServerIsReportedAndHoldsNothing()
{
    Session s;
    SilentServer silent;
    QVERIFY(silent.listen(s.socket()));
    QVERIFY2(s.startX() && s.startVelmora(), qPrintable(s.error));

    QElapsedTimer clock;
    clock.start();
    s.key("ctrl+r");
    QTRY_VERIFY_WITH_TIMEOUT(!silent.held.isEmpty(), 2000);
    // While the connection waits, a change of a box redraws at once.
    const QImage before = pixelsOf(s);
    QVERIFY(!before.isNull());
    QElapsedTimer redraw;
    redraw.start();
    s.key("ctrl+1");
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(s) != before, 1000);
    qInfo("redrawn %lld ms after Ctrl+1, the server silent", redraw.elapsed());
    QVERIFY(redraw.elapsed() < 500);

    QTRY_VERIFY_WITH_TIMEOUT(s.messages() == 1, 4000);
    qInfo("told %lld ms after Ctrl+R", clock.elapsed());
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(s.messages(), 1);

    // Trying again waits on the silent server once more; quitting meanwhile
    // is not held by it.
    s.key("ctrl+r");
    QTest::qWait(300);
    const qint64 ms = s.quit();
    qInfo("the process ended %lld ms after Salir, the server silent", ms);
    QVERIFY(ms >= 0);
    QVERIFY(ms < 1000);
    QCOMPARE(s.velmora.exitCode(), 0);
}

void TestSoundFaults::serverKilledMidPlayIsToldOnceAndRetried()
{
    Session s;
    QVERIFY2(s.startX() && s.startPulse() && s.startVelmora(), qPrintable(s.error));
    s.key("ctrl+r");
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 1, 5000);
    QElapsedTimer clock;
    clock.start();
    s.pulse.kill();
    s.pulse.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(s.messages(), 1, 3000);
    qInfo("told %lld ms after the server was killed", clock.elapsed());
    // One failure, one message, however many of its parts report it.
    QTest::qWait(2500);
    QCOMPARE(s.messages(), 1);

    QFile::remove(s.socket());
    QVERIFY2(s.startPulse(), qPrintable(s.error));
    QCOMPARE(s.streams(), 0);
    s.key("ctrl+r");
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 1, 3000);
    qInfo("playing again on the new server");
    QCOMPARE(s.messages(), 1);
    const qint64 ms = s.quit();
    QVERIFY(ms >= 0 && ms < 1000);
}

void TestSoundFaults::quickTogglesLeaveNothingBehind()
{
    Session s;
    QVERIFY2(s.startX() && s.startPulse() && s.startVelmora(), qPrintable(s.error));
    const QString proc = QStringLiteral("/proc/%1/").arg(s.velmora.processId());
    const int threadsAtStart = entries(proc + "task");
    const int fdsAtStart = entries(proc + "fd");
    // One play and stop: the sound's loop thread, its wake-up descriptor and
    // the loop's own pipe stay from the first play on; the connection to the
    // server goes once the fade is heard.
    s.key("ctrl+r");
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 1, 5000);
    s.key("ctrl+r");
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 0, 5000);
    QTest::qWait(500);
    const int threads = entries(proc + "task");
    const int fds = entries(proc + "fd");
    qInfo("at start %d threads and %d descriptors; after one play %d and %d", threadsAtStart, fdsAtStart, threads, fds);
    QVERIFY(threads <= threadsAtStart + 1);
    QVERIFY(fds <= fdsAtStart + 3);

    QStringList keys;
    for (int i = 0; i < 200; ++i)
        keys << "ctrl+r";
    s.xdotool(QStringList{"key", "--delay", "5", "--window", s.window} + keys);
    QTRY_COMPARE_WITH_TIMEOUT(s.streams(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(entries(proc + "task"), threads, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(entries(proc + "fd"), fds, 3000);
    QCOMPARE(s.messages(), 0);
    QCOMPARE(s.velmora.state(), QProcess::Running);
    const qint64 ms = s.quit();
    QVERIFY(ms >= 0 && ms < 1000);
}

QTEST_GUILESS_MAIN(TestSoundFaults)
#include "tst_soundfaults.moc"
