// X servers of a test's own and the real input and pixels on them: Xvfb,
// optionally a window manager, xdotool for input and window lookups, and the
// server's own pixels. Every display argument may be empty for the display
// the test process itself runs on ($DISPLAY).
#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace xsession {

// An Xvfb started by the test, with openbox on it where a window manager
// matters; both are stopped when it goes.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // titleFont, in points, makes openbox's title bars higher than its own
    // theme's; 0 keeps them. False, with why(), when either did not start.
    bool start(QSize screen = QSize(1280, 1024), bool windowManager = false, int titleFont = 0);
    void stop();

    QString display() const { return display_; }
    bool running() const { return xvfb_.state() == QProcess::Running; }
    // This process's environment with DISPLAY set to this server.
    QProcessEnvironment environment() const;
    QString why() const { return why_; }

private:
    bool startWindowManager(int titleFont);

    QProcess xvfb_;
    QProcess wm_;
    QTemporaryDir config_;
    QString display_;
    QString why_;
};

// A tool's standard output on the display (xprop, xwininfo, ...), trimmed;
// empty when it failed or took too long.
QString toolOutput(const QString& program, const QString& display, const QStringList& args, int timeoutMs = 10000);

// xdotool's output, trimmed; empty when it failed or took too long.
QString xdotool(const QString& display, const QStringList& args, int timeoutMs = 10000);

// The visible windows whose name matches, as xdotool finds them.
QStringList findWindows(const QString& display, const QStringList& searchArgs);

// Polls until a visible window of that name shows; empty at the deadline.
QString waitForWindow(const QString& display, const QString& name, int timeoutMs = 10000);

// The client area of a window on the screen, as the server places it: under
// a window manager too, where the parent frame's offset counts once.
QRect windowGeometry(const QString& display, const QString& window);

// The pointer moved to a point of the screen and a button clicked there.
void clickAt(const QString& display, QPoint at, int button = 1);

// The server's own pixels of a rectangle of the root window, the whole
// screen for a null one; a null image when the rectangle is not on the screen.
QImage grab(const QString& display, const QRect& area);
// The whole screen.
QImage grabScreen(const QString& display);

// The runs of pixels other than the background down one column of a
// screenshot, from row top to the row before foot: each a rectangle one
// pixel wide, as the horizontal lines a column crosses.
QList<QRect> inkRunsDown(const QImage& shot, int column, int top, int foot, QRgb background);

} // namespace xsession
