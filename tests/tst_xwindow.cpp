// The built program in a real X server: real mouse and keyboard input
// through the XTEST extension (xdotool), and the pixels the server shows,
// compared with the surface that the same code draws in this process.
#include "setup/Examples.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QString runTool(const QStringList& args, int timeoutMs = 10000)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The running program, its window and the window's place on the screen.
struct Program {
    QProcess process;
    QString window;
    QPoint origin;

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_EXE), {});
        if (!process.waitForStarted())
            return false;
        for (int i = 0; i < 100 && window.isEmpty(); ++i) {
            window = runTool({"search", "--onlyvisible", "--name", "VELMORA"}).section('\n', 0, 0);
            if (window.isEmpty())
                QTest::qWait(100);
        }
        if (window.isEmpty())
            return false;
        const QStringList shell = runTool({"getwindowgeometry", "--shell", window}).split('\n');
        int x = -1, y = -1;
        for (const QString& line : shell) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            if (line.startsWith("Y="))
                y = line.mid(2).toInt();
        }
        origin = QPoint(x, y);
        // Let the first frame reach the screen before anything is compared.
        QTest::qWait(500);
        return x >= 0 && y >= 0;
    }

    void click(const QRect& control)
    {
        const QPoint c = origin + control.center();
        runTool({"mousemove", "--sync", QString::number(c.x()), QString::number(c.y())});
        runTool({"click", "1"});
    }

    QImage plotOnScreen() const
    {
        const QRect plot(origin + QPoint(32, 16), QSize(973, 600));
        return QGuiApplication::primaryScreen()->grabWindow(0, plot.x(), plot.y(), plot.width(), plot.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    bool endsWithExitCodeZero()
    {
        if (!process.waitForFinished(5000))
            return false;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// What a window manager's close box sends: a WM_DELETE_WINDOW message.
void sendDeleteWindow(const QString& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* conn = x11->connection();
    auto atom = [conn](const char* name) {
        auto reply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>(
            xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conn, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(conn);
}

} // namespace

class TestXWindow : public QObject {
    Q_OBJECT
private slots:
    void plotOnScreenIsTheSurface();
    void leavingEndsWithZero_data();
    void leavingEndsWithZero();
    void plotMenuByRightClickAndKeyboard();
};

void TestXWindow::plotOnScreenIsTheSurface()
{
    TForm1 reference;   // not shown: its surface is the start-up picture
    const QImage grid = reference.Image1->Canvas().image();
    QTest::mouseClick(reference.BtDibu, Qt::LeftButton);
    const QImage withFundamental = reference.Image1->Canvas().image().copy();
    QVERIFY(withFundamental != grid);

    Program velmora;
    QVERIFY(velmora.start());
    QCOMPARE(velmora.plotOnScreen(), grid);

    velmora.click(reference.BtDibu->geometry());
    QTRY_COMPARE(velmora.plotOnScreen(), withFundamental);

    velmora.click(reference.BtBorra->geometry());
    QTRY_COMPARE(velmora.plotOnScreen(), grid);
}

void TestXWindow::leavingEndsWithZero_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on Salir") << "click";
    QTest::newRow("Alt+S") << "alt+s";
    QTest::newRow("S alone on the focused first button") << "s";
    QTest::newRow("close box") << "close";
}

void TestXWindow::leavingEndsWithZero()
{
    QFETCH(QString, how);
    Program velmora;
    QVERIFY(velmora.start());
    if (how == "click") {
        velmora.click(QRect(936, 704, 75, 25));
    } else if (how == "close") {
        sendDeleteWindow(velmora.window);
    } else {
        // Without a window manager the window is active once it has the input focus.
        runTool({"windowfocus", "--sync", velmora.window});
        runTool({"key", "--window", velmora.window, how});
    }
    QVERIFY(velmora.endsWithExitCodeZero());
}

void TestXWindow::plotMenuByRightClickAndKeyboard()
{
    TForm1 reference;
    applySetup(reference, setup::exampleNamed("triangle")->setup);
    const QImage triangle = reference.Image1->Canvas().image().copy();

    Program velmora;
    QVERIFY(velmora.start());
    const QPoint at = velmora.origin + QPoint(32 + 300, 16 + 200);
    runTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    runTool({"click", "3"});
    // The menu is a window of its own at the pointer.
    QString menu;
    for (int i = 0; i < 50 && menu.isEmpty(); ++i) {
        const QStringList shown = runTool({"search", "--onlyvisible", "--pid", QString::number(velmora.process.processId()),
                                           "--name", ""}).split('\n');
        for (const QString& w : shown)
            if (!w.isEmpty() && w != velmora.window)
                menu = w;
        if (menu.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!menu.isEmpty(), "no menu opened on the right click");
    // Ejemplos, into its submenu, down to the second example.
    for (const char* key : {"Down", "Right", "Down", "Return"})
        runTool({"key", key});
    QTRY_COMPARE(velmora.plotOnScreen(), triangle);
}

// The X server is started before the application, which connects to it.
int main(int argc, char* argv[])
{
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted() || !xvfb.waitForReadyRead(10000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QByteArray display = ":" + xvfb.readLine().trimmed();
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int rc;
    {
        QApplication app(argc, argv);
        TestXWindow test;
        rc = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return rc;
}

#include "tst_xwindow.moc"
