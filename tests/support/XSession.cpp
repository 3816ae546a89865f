/*
 * Starts and stops X servers for tests, each on a display number of its own, and drives and
 * inspects windows on them. Input and window lookups run a command-line tool to its end through
 * toolOutput, while the readiness check and the screenshots open xcb connections of their own and
 * close them again. The display string that joins these parts exists only once start has read it
 * from the server, and the window manager is launched after a client has got through. Waiting is
 * polling against a deadline, mostly with QTest::qWait, which keeps the test's own events running
 * between tries.
 */
#include "XSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace xsession {

namespace {

// An empty display leaves the process without an environment of its own, so it inherits the
// test's, DISPLAY included.
void setDisplay(QProcess& p, const QString& display)
{
    if (display.isEmpty())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
}

} // namespace

// The exit code and standard error are not looked at: what the tool printed is returned even if it
// ended with an error. A caller cannot tell a timeout from a tool that printed nothing.
QString toolOutput(const QString& program, const QString& display, const QStringList& args, int timeoutMs)
{
    QProcess p;
    setDisplay(p, display);
    p.start(program, args);
    // This is false both for a tool still running at the timeout and for one that could not be
    // started. The second wait, after the kill, lets the process end before p is destroyed.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

namespace {

// Asks politely first and kills after five seconds. A process that is not running is left alone,
// so stop can be called twice or before any start.
void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

} // namespace

XServer::~XServer() { stop(); }

void XServer::stop()
{
    // The window manager is a client of the server, so it goes while its display still exists.
    stopProcess(wm_);
    stopProcess(xvfb_);
}

namespace {

// Tries at least once, even with a deadline already past, because the deadline is looked at only
// after a failed try.
bool answers(const QString& display, const QDeadlineTimer& deadline)
{
    const QByteArray name = display.toLatin1();
    for (;;) {
        // xcb_connect gives an object even on failure; the error is asked of it, and it must be
        // disconnected in either case.
        xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
        const bool ok = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        if (ok)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

} // namespace

bool XServer::start(QSize screen, bool windowManager, int titleFont)
{
    // A display number of its own, drawn at random from a wide range, and the
    // server names it on the descriptor once it listens. Letting the server
    // pick the lowest free number instead hands a number to a new server
    // while the old one of another test is still going away, which the new
    // server's clients then cannot reach. A number taken by a server
    // already running makes this one exit at once: another is drawn.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // bounded(50000) gives 0 to 49999, so the numbers run from 1000 to 50999.
        const int number = 1000 + int(QRandomGenerator::global()->bounded(50000));
        // Keeps the server's messages out of standard output, where only the display number is
        // expected.
        xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), "-displayfd", "1", "-screen", "0",
                                             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                             "-nolisten", "tcp", "-noreset"});
        // A program that cannot be launched will not do better under another number, so no further
        // attempt is made.
        if (!xvfb_.waitForStarted()) {
            why_ = QStringLiteral("Xvfb did not start");
            return false;
        }
        // One deadline covers both the wait for the number and the handshake; each attempt gets a
        // new one.
        const QDeadlineTimer deadline(10000);
        // Waits in slices of 100 ms, so that an exit of the server, as when its number is taken,
        // is noticed soon.
        while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running && !deadline.hasExpired())
            xvfb_.waitForReadyRead(100);
        if (xvfb_.canReadLine()) {
            // The server prints the bare number: "1234" and a line end become ":1234".
            display_ = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine().trimmed());
            // Named is not yet answering: a client's whole handshake must go
            // through before the test's own clients come.
            if (answers(display_, deadline))
                return !windowManager || startWindowManager(titleFont);
        }
        // The same QProcess is started again in the next attempt, so it must have ended. An
        // attempt that used up its whole deadline ends the search instead of costing ten seconds
        // more for each number.
        stopProcess(xvfb_);
        if (deadline.hasExpired())
            break;
    }
    why_ = QStringLiteral("Xvfb did not start on any display tried");
    return false;
}

// Needs display_ set, since both the environment of openbox and the xprop queries use it.
bool XServer::startWindowManager(int titleFont)
{
    wm_.setProcessEnvironment(environment());
    QStringList args{"--sm-disable"};
    if (titleFont > 0) {
        QFile rc(config_.filePath(QStringLiteral("rc.xml")));
        if (!rc.open(QIODevice::WriteOnly)) {
            why_ = QStringLiteral("no openbox configuration written");
            return false;
        }
        // Focused and unfocused title bars get the same size, so a frame keeps its height when the
        // focus changes.
        QByteArray font;
        for (const char* place : {"ActiveWindow", "InactiveWindow"})
            font += QByteArray("<font place=\"") + place + "\"><size>" + QByteArray::number(titleFont) +
                    "</size></font>";
        rc.write("<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme>" + font +
                 "</theme></openbox_config>");
        // Closing flushes the file, so openbox finds it complete when it starts.
        rc.close();
        args << "--config-file" << rc.fileName();
    }
    wm_.start(QStringLiteral("openbox"), args);
    if (!wm_.waitForStarted()) {
        why_ = QStringLiteral("openbox did not start");
        return false;
    }
    // Until it manages the screen: it then names itself on the root window.
    const QDeadlineTimer deadline(10000);
    // While the property is absent xprop prints a message without "window id", and the loop goes
    // on.
    while (!toolOutput(QStringLiteral("xprop"), display_, {"-root", "_NET_SUPPORTING_WM_CHECK"}, 5000)
                .contains(QLatin1String("window id"))) {
        if (deadline.hasExpired() || wm_.state() != QProcess::Running) {
            why_ = QStringLiteral("openbox did not take the screen %1 (%2): %3")
                       .arg(display_,
                            wm_.state() == QProcess::Running ? QStringLiteral("running")
                                                             : QStringLiteral("ended with %1").arg(wm_.exitCode()),
                            QString::fromLocal8Bit(wm_.readAllStandardError()).trimmed());
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

QString xdotool(const QString& display, const QStringList& args, int timeoutMs)
{
    return toolOutput(QStringLiteral("xdotool"), display, args, timeoutMs);
}

// Skipping empty parts turns the empty output of a failed or fruitless search into an empty list,
// not a list of one empty name.
QStringList findWindows(const QString& display, const QStringList& searchArgs)
{
    return xdotool(display, QStringList{"search", "--onlyvisible"} + searchArgs).split(u'\n', Qt::SkipEmptyParts);
}

// Searches before it looks at the deadline, so a timeout of 0 still means one search. Of several
// matches the first listed is taken.
QString waitForWindow(const QString& display, const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QStringList found = findWindows(display, {"--name", name});
        if (!found.isEmpty())
            return found.first();
        if (deadline.hasExpired())
            return {};
        QTest::qWait(20);
    }
}

QRect windowGeometry(const QString& display, const QString& window)
{
    // xwininfo, as xdotool counts a window manager's frame offset twice.
    const QString info = toolOutput(QStringLiteral("xwininfo"), display, {"-id", window}, 10000);
    // Takes the rest of the line after the label: "Width: 640" gives 640. A missing label gives
    // -1, so empty output from the tool ends in a null rectangle below.
    auto field = [&info](const char* name) {
        const qsizetype at = info.indexOf(QLatin1String(name));
        return at < 0 ? -1 : info.mid(at + qstrlen(name)).section(u'\n', 0, 0).trimmed().toInt();
    };
    const int w = field("Width:"), h = field("Height:");
    if (w <= 0 || h <= 0)
        return {};
    return QRect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), w, h);
}

// The comparison takes the first two lines of the answer, X and Y, and drops the ones after them.
void clickAt(const QString& display, QPoint at, int button)
{
    // A move with --sync waits for the pointer to move: not where it already is.
    if (xdotool(display, {"getmouselocation", "--shell"}).section(u'\n', 0, 1) !=
        QStringLiteral("X=%1\nY=%2").arg(at.x()).arg(at.y()))
        xdotool(display, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    xdotool(display, {"click", QString::number(button)});
}

QImage grab(const QString& display, const QRect& area)
{
    const QByteArray name = (display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display).toLatin1();
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(name.constData(), nullptr),
                                                                             &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const QRect all(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    // Only a rectangle with both sides zero stands for the whole screen; one with a single zero
    // side is empty and is refused, as is one that reaches past the screen's edge.
    const QRect r = area.isNull() ? all : area;
    if (r.isEmpty() || !all.contains(r))
        return {};
    // The reply owns the pixel buffer and frees it on return, so the image is made a deep copy.
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection.get(),
                            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(r.x()),
                                          int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()), ~0u),
                            nullptr),
        &std::free);
    // 24-bit colour, 32 bits a pixel, as the servers here are started.
    if (!reply || xcb_get_image_data_length(reply.get()) != r.width() * r.height() * 4)
        return {};
    // The server leaves the unused top byte 0; a QImage of this format has it
    // 0xff, and compares its bytes with another's.
    QImage image = QImage(xcb_get_image_data(reply.get()), r.width(), r.height(), QImage::Format_RGB32).copy();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

QImage grabScreen(const QString& display) { return grab(display, QRect()); }

// With ink in rows 1, 2 and 4 between top 0 and foot 6, the result is a run at row 1 of height 2
// and one at row 4 of height 1. A run that reaches foot is cut there. The comparison includes the
// top byte, so the background needs 0xff in it.
QList<QRect> inkRunsDown(const QImage& shot, int column, int top, int foot, QRgb background)
{
    QList<QRect> runs;
    int y = top;
    while (y < foot) {
        if (shot.pixel(column, y) == background) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < foot && shot.pixel(column, y) != background)
            ++y;
        runs << QRect(column, start, 1, y - start);
    }
    return runs;
}

} // namespace xsession
