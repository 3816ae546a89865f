// An X server, a PulseAudio daemon with a null sink and the built program,
// each started by the test in a runtime folder of its own and stopped again
// when the session goes, so that the machine's own sound server is never
// reached. The keys go to the program through X input (xdotool). Shared by
// the tests of the program's sound.
#pragma once

#include "support/XSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

inline bool runs(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QString outputOf(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

struct SoundSession {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    xsession::XServer x;
    QProcess pulse, velmora;
    QString window;
    QString error;

    // The daemon as a user's own, with nothing of the system's set-up: no
    // hardware, no session bus, its files under the test's folder.
    SoundSession()
    {
        const QString d = dir.path();
        env.insert("HOME", d);
        env.insert("XDG_RUNTIME_DIR", d);
        env.insert("PULSE_RUNTIME_PATH", d + "/pulse");
        env.insert("PULSE_STATE_PATH", d + "/state");
        env.insert("PULSE_SERVER", "unix:" + socket());
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("WAYLAND_DISPLAY");
    }
    QString socket() const { return dir.filePath("native"); }

    bool startX()
    {
        if (!x.start())
            return failed("Xvfb did not start");
        env.insert("DISPLAY", x.display());
        return true;
    }

    // Returns once the daemon answers.
    bool startPulse()
    {
        pulse.setProcessEnvironment(env);
        pulse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pulse.start(QStringLiteral("pulseaudio"),
                    {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                     "--high-priority=no", "--log-level=error", "--log-target=stderr", "-L",
                     "module-null-sink sink_name=velmora_test rate=48000 channels=1 format=float32le", "-L",
                     "module-native-protocol-unix auth-anonymous=1 socket=" + socket()});
        if (!pulse.waitForStarted())
            return failed("pulseaudio did not start");
        for (int i = 0; i < 100; ++i) {
            if (runs("pactl", {"info"}, env))
                return true;
            QTest::qWait(100);
        }
        return failed("pulseaudio did not answer");
    }

    // Also a daemon stopped with SIGSTOP.
    void stopPulse()
    {
        if (pulse.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(pulse.processId()), SIGCONT);
        runs("pactl", {"exit"}, env);
        if (!pulse.waitForFinished(5000)) {
            pulse.terminate();
            if (!pulse.waitForFinished(5000))
                pulse.kill();
            pulse.waitForFinished();
        }
    }

    // The program on the X server, its window found and focused.
    bool startVelmora()
    {
        QProcessEnvironment e = env;
        e.insert("QT_QPA_PLATFORM", "xcb");
        velmora.setProcessEnvironment(e);
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        velmora.start(QStringLiteral(VELMORA_EXE), {});
        window = xsession::waitForWindow(x.display(), QStringLiteral("VELMORA"));
        if (window.isEmpty()) {
            error = QStringLiteral("the window did not show on %1 (X server %2, program %3)")
                        .arg(x.display(), x.running() ? QStringLiteral("running") : QStringLiteral("ended"),
                             velmora.state() == QProcess::Running ? QStringLiteral("running")
                                                                  : QStringLiteral("ended with %1").arg(velmora.exitCode()));
            return false;
        }
        xdotool({"windowfocus", "--sync", window});
        QTest::qWait(300);
        return true;
    }

    bool failed(const char* why)
    {
        error = QString::fromLatin1(why);
        return false;
    }

    QString xdotool(const QStringList& args) const { return xsession::xdotool(x.display(), args); }
    void key(const QString& keys) const { xdotool({"key", "--window", window, keys}); }

    ~SoundSession()
    {
        if (velmora.state() != QProcess::NotRunning) {
            velmora.terminate();
            if (!velmora.waitForFinished(5000))
                velmora.kill();
            velmora.waitForFinished();
        }
        stopPulse();
        x.stop();
    }
};
