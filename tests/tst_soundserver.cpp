// The built program playing through a real PulseAudio daemon that this test
// starts with a null sink and stops again: Ctrl+R and the boxes driven by X
// input (xdotool) in an X server of the test's own, and the sink's monitor
// recorded with parec and measured as a listener would hear it.
#include "Spectrum.h"

#include "setup/Examples.h"
#include "support/XSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

constexpr std::int64_t kMs = sound::kSampleRate / 1000;
// The sum repeats exactly every 11 periods of the fundamental, 50 ms.
constexpr std::int64_t kRepeat = 2400;

bool runs(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Everything the test starts, in its own runtime directory, stopped in reverse.
struct World {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    xsession::XServer x;
    QProcess pulse, keepAlive, recorder, velmora;
    QByteArray recorded;
    QString window;

    QString error;

    bool start()
    {
        if (!x.start())
            return fail("Xvfb did not start");
        env.insert("DISPLAY", x.display());
        qputenv("DISPLAY", env.value("DISPLAY").toLatin1());

        // The daemon as a user's own, with nothing of the system's set-up:
        // no hardware, no session bus, its files under the test's directory.
        const QString d = dir.path();
        env.insert("HOME", d);
        env.insert("XDG_RUNTIME_DIR", d);
        env.insert("PULSE_RUNTIME_PATH", d + "/pulse");
        env.insert("PULSE_STATE_PATH", d + "/state");
        env.insert("PULSE_SERVER", "unix:" + d + "/native");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        pulse.setProcessEnvironment(env);
        pulse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pulse.start(QStringLiteral("pulseaudio"),
                    {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                     "--high-priority=no", "--log-level=error", "--log-target=stderr", "-L",
                     "module-null-sink sink_name=velmora_test rate=48000 channels=1 format=float32le", "-L",
                     "module-native-protocol-unix auth-anonymous=1 socket=" + d + "/native"});
        if (!pulse.waitForStarted())
            return fail("pulseaudio did not start");
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i)
            if (!(up = runs("pactl", {"info"}, env)))
                QTest::qWait(100);
        if (!up)
            return fail("pulseaudio did not answer");

        // A silent stream keeps the sink running, so that the recording is
        // continuous and its sample count is the time since it began.
        keepAlive.setProcessEnvironment(env);
        keepAlive.start(QStringLiteral("pacat"), {"--raw", "--format=float32le", "--rate=48000", "--channels=1",
                                                  "--latency-msec=20", "/dev/zero"});
        recorder.setProcessEnvironment(env);
        QObject::connect(&recorder, &QProcess::readyReadStandardOutput, &recorder,
                         [this] { recorded += recorder.readAllStandardOutput(); });
        recorder.start(QStringLiteral("parec"), {"-d", "velmora_test.monitor", "--raw", "--format=float32le",
                                                 "--rate=48000", "--channels=1", "--latency-msec=5"});
        if (!keepAlive.waitForStarted() || !recorder.waitForStarted())
            return fail("pacat or parec did not start");
        if (!waitForSamples(kMs * 200))
            return fail("the monitor records nothing");

        env.insert("QT_QPA_PLATFORM", "xcb");
        velmora.setProcessEnvironment(env);
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        velmora.start(QStringLiteral(VELMORA_EXE), {});
        window = xsession::waitForWindow({}, QStringLiteral("VELMORA"));
        if (window.isEmpty()) {
            error = QStringLiteral("the window did not show on %1 (X server %2, program %3)")
                        .arg(env.value("DISPLAY"),
                             x.running() ? QStringLiteral("running") : QStringLiteral("ended"),
                             velmora.state() == QProcess::Running ? QStringLiteral("running")
                                                                  : QStringLiteral("ended with %1").arg(velmora.exitCode()));
            return false;
        }
        xsession::xdotool({}, {"windowfocus", "--sync", window});
        QTest::qWait(300);
        return true;
    }

    bool fail(const char* why)
    {
        error = QString::fromLatin1(why);
        return false;
    }

    // The samples recorded so far; a count taken before an action is never
    // later than the action's moment in the recording. What the recorder
    // sent while the test was busy is read first, so that it is not much
    // earlier either.
    std::int64_t mark()
    {
        QTest::qWait(50);
        return std::int64_t(recorded.size() / 4);
    }

    bool waitForSamples(std::int64_t count)
    {
        for (int i = 0; i < 400 && recorded.size() / 4 < count; ++i)
            QTest::qWait(10);
        return recorded.size() / 4 >= count;
    }

    std::span<const float> samples(std::int64_t from, std::int64_t count) const
    {
        return {reinterpret_cast<const float*>(recorded.constData()) + from, std::size_t(count)};
    }

    void key(const char* keys) { xsession::xdotool({}, {"key", "--window", window, QString::fromLatin1(keys)}); }

    void stop()
    {
        for (QProcess* p : {&velmora, &recorder, &keepAlive}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
        runs("pactl", {"exit"}, env);
        if (!pulse.waitForFinished(5000)) {
            pulse.terminate();
            pulse.waitForFinished();
        }
        x.stop();
    }
};

World* world = nullptr;

// Records for a while after an action, then gives the recording from the
// mark taken before it on.
std::span<const float> recordAfter(std::int64_t mark, std::int64_t ms)
{
    world->waitForSamples(mark + ms * kMs);
    return world->samples(mark, world->mark() - mark);
}

// The first sample from which on the sound is no longer its own repetition
// of 50 ms before, or -1.
std::int64_t firstChange(std::span<const float> x)
{
    for (std::size_t n = kRepeat; n < x.size(); ++n)
        if (std::fabs(x[n] - x[n - kRepeat]) > 1e-4)
            return std::int64_t(n);
    return -1;
}

// What the program plays now, as the test has set it.
setup::Setup current;

// Presses keys that change the set-up to next; the recording must change
// within 150 ms without a click and then sound as next's series.
void heardChangeTo(const setup::Setup& next, const char* keys)
{
    const setup::Setup before = std::exchange(current, next);
    const std::int64_t mark = world->mark() - kRepeat;
    world->key(keys);
    const std::span<const float> x = recordAfter(mark, 1400);
    const std::int64_t change = firstChange(x) - kRepeat;
    qInfo("the change is heard %.1f ms after the key", double(change) / kMs);
    QVERIFY(change >= 0);
    QVERIFY(change <= 150 * kMs);
    const double bound = std::max(spectrum::largestStepOf(before), spectrum::largestStepOf(next)) + spectrum::kFadeSlope;
    QVERIFY(spectrum::largestStep(x) <= bound);
    const QString mismatch =
        spectrum::mismatch(x.subspan(std::size_t(kRepeat + change + 100 * kMs), sound::kSampleRate), next, 1e-4);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startIsHeardAtOnceWithoutAClick();
    void examplesSoundAsTheirSeries_data();
    void examplesSoundAsTheirSeries();
    void boxChangeIsHeardWithin150ms();
    void stopIsSilentWithin100ms();
    void closingWhilePlayingFadesOut();
    void cleanupTestCase();
};

void TestSoundServer::initTestCase()
{
    world = new World;
    QVERIFY2(world->start(), qPrintable(world->error));
}

void TestSoundServer::startIsHeardAtOnceWithoutAClick()
{
    const std::int64_t mark = world->mark();
    world->key("ctrl+r");
    const std::span<const float> x = recordAfter(mark, 1500);
    QVERIFY(std::ranges::all_of(x.first(std::size_t(5 * kMs)), [](float v) { return v == 0.0f; }));
    std::int64_t onset = 0;
    while (onset < std::int64_t(x.size()) && std::fabs(x[std::size_t(onset)]) < 1e-3f)
        ++onset;
    qInfo("heard %.1f ms after the key", double(onset) / kMs);
    QVERIFY(onset <= 100 * kMs);
    QVERIFY(spectrum::largestStep(x) <= spectrum::largestStepOf(current) + spectrum::kFadeSlope);
    const QString mismatch = spectrum::mismatch(x.subspan(std::size_t(onset + 100 * kMs), sound::kSampleRate), current, 1e-4);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestSoundServer::examplesSoundAsTheirSeries_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("example");
    QTest::newRow("square") << "ctrl+1" << 0;
    QTest::newRow("triangle") << "ctrl+2" << 1;
    QTest::newRow("sawtooth") << "ctrl+3" << 2;
}

void TestSoundServer::examplesSoundAsTheirSeries()
{
    QFETCH(QString, keys);
    QFETCH(int, example);
    heardChangeTo(setup::examples()[std::size_t(example)].setup, qPrintable(keys));
}

void TestSoundServer::boxChangeIsHeardWithin150ms()
{
    // The 3rd harmonic's amplitude box takes the focus, and the up arrow key
    // raises it by its step of 5.
    xsession::xdotool({}, {"mousemove", "--window", world->window, "336", "691", "click", "1"});
    setup::Setup raised = current;
    raised.amplitude[1] += 5;
    heardChangeTo(raised, "Up");
}

void TestSoundServer::stopIsSilentWithin100ms()
{
    const std::int64_t mark = world->mark();
    world->key("ctrl+r");
    const std::span<const float> x = recordAfter(mark, 600);
    std::int64_t last = std::int64_t(x.size()) - 1;
    while (last >= 0 && std::fabs(x[std::size_t(last)]) < 1e-4f)
        --last;
    qInfo("silent %.1f ms after the key", double(last + 1) / kMs);
    QVERIFY(last + 1 <= 100 * kMs);
    QVERIFY(spectrum::largestStep(x) <= spectrum::largestStepOf(current) + spectrum::kFadeSlope);
}

void TestSoundServer::closingWhilePlayingFadesOut()
{
    world->key("ctrl+r");
    QTest::qWait(500);
    const std::int64_t mark = world->mark();
    world->key("alt+s");
    QVERIFY(world->velmora.waitForFinished(5000));
    QCOMPARE(world->velmora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(world->velmora.exitCode(), 0);
    const std::span<const float> x = recordAfter(mark, 300);
    QVERIFY(std::ranges::any_of(x.first(std::size_t(5 * kMs)), [](float v) { return std::fabs(v) > 0.1f; }));
    QVERIFY(std::ranges::all_of(x.last(std::size_t(50 * kMs)), [](float v) { return v == 0.0f; }));
    QVERIFY(spectrum::largestStep(x) <= spectrum::largestStepOf(current) + spectrum::kFadeSlope);
}

void TestSoundServer::cleanupTestCase()
{
    world->stop();
    delete world;
}

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
