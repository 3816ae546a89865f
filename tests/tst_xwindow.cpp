// The built program in a real X server: real mouse and keyboard input
// through the XTEST extension (xdotool), and the pixels the server shows,
// compared with the surface that the same code draws in this process.
#include "setup/Examples.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Runs a tool on this test's X server, or on the one display names.
QString runTool(const QStringList& args, int timeoutMs = 10000, const QString& display = {})
{
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
    }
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
    QSize size;
    // Another X server than the test's own, and variables such as a scale factor.
    QString display;
    QStringList environment;

    QString tool(const QStringList& args) const { return runTool(args, 10000, display); }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        for (const QString& variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_EXE), {});
        if (!process.waitForStarted())
            return false;
        for (int i = 0; i < 100 && window.isEmpty(); ++i) {
            window = tool({"search", "--onlyvisible", "--name", "VELMORA"}).section('\n', 0, 0);
            if (window.isEmpty())
                QTest::qWait(100);
        }
        if (window.isEmpty())
            return false;
        const QStringList shell = tool({"getwindowgeometry", "--shell", window}).split('\n');
        int x = -1, y = -1;
        for (const QString& line : shell) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            if (line.startsWith("Y="))
                y = line.mid(2).toInt();
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        origin = QPoint(x, y);
        // Let the first frame reach the screen before anything is compared.
        QTest::qWait(500);
        return x >= 0 && y >= 0;
    }

    void click(const QRect& control, int button = 1)
    {
        const QPoint c = origin + control.center();
        // A move with --sync waits for the pointer to move: not where it already is.
        if (tool({"getmouselocation", "--shell"}).section('\n', 0, 1) !=
            QStringLiteral("X=%1\nY=%2").arg(c.x()).arg(c.y()))
            tool({"mousemove", "--sync", QString::number(c.x()), QString::number(c.y())});
        tool({"click", QString::number(button)});
    }

    // The whole screen of the program's X server.
    QImage screen() const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
        if (!p.waitForFinished(20000))
            return {};
        return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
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

// An X server of its own, for a screen of another size than the test's, and
// a window manager on it where one matters.
struct XServer {
    QProcess xvfb;
    QProcess wm;
    QString display;

    QTemporaryDir config;

    // titleFont, in points, makes the title bars higher than the stored
    // layout expects; 0 keeps the window manager's own.
    bool start(QSize screen, bool windowManager, int titleFont = 0)
    {
        xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0",
                                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                            "-nolisten", "tcp"});
        if (!xvfb.waitForStarted() || !xvfb.waitForReadyRead(10000))
            return false;
        display = ":" + QString::fromLatin1(xvfb.readLine().trimmed());
        if (!windowManager)
            return true;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        wm.setProcessEnvironment(env);
        QStringList args{"--sm-disable"};
        if (titleFont > 0) {
            QFile rc(config.filePath(QStringLiteral("rc.xml")));
            if (!rc.open(QIODevice::WriteOnly))
                return false;
            QByteArray font;
            for (const char* place : {"ActiveWindow", "InactiveWindow"})
                font += QByteArray("<font place=\"") + place + "\"><size>" + QByteArray::number(titleFont) +
                        "</size></font>";
            rc.write("<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme>" +
                     font + "</theme></openbox_config>");
            rc.close();
            args << "--config-file" << rc.fileName();
        }
        wm.start(QStringLiteral("openbox"), args);
        if (!wm.waitForStarted())
            return false;
        // Until it manages the screen: it then names itself on the root window.
        for (int i = 0; i < 100; ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
            p.waitForFinished();
            if (p.readAllStandardOutput().contains("window id"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    ~XServer()
    {
        for (QProcess* p : {&wm, &xvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }
};

// Where a screenshot should be kept, if the caller asked for them.
void keepScreenshot(const QImage& shot, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + u'/' + name + QStringLiteral(".png"));
}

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
    void labelsStandOnTheirGridLines_data();
    void labelsStandOnTheirGridLines();
    void middleClickOnAnArrowPastesNothing();
    void chordsInABox_data();
    void chordsInABox();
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

namespace {

// Where each horizontal grid line of the plot and each axis label stands on
// the screen, in logical pixels from the top of the client: the centre of its
// ink, weighted by how far each device pixel is from the background.
struct Readings {
    QList<double> lines;
    QList<double> labels;
};

double inkCentre(const QImage& shot, const QRect& area, QRgb background, bool rows)
{
    const int bg = qRed(background) + qGreen(background) + qBlue(background);
    double sum = 0, weight = 0;
    for (int y = area.y(); y < area.y() + area.height(); ++y) {
        for (int x = area.x(); x < area.x() + area.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const double w = std::max(0, bg - (qRed(p) + qGreen(p) + qBlue(p)));
            sum += w * ((rows ? y : x) + 0.5);
            weight += w;
        }
    }
    return weight > 0 ? sum / weight : -1;
}

// The axis labels from the top of the plot to its foot, with the value each names.
const std::pair<const char*, int> kAxisLabels[] = {
    {"Lb1p", 10},  {"Lb8p", 68},  {"Lb6p", 126}, {"Lb4p", 184}, {"Lb2p", 242}, {"Lb0", 300},
    {"Lb2n", 358}, {"Lb4n", 416}, {"Lb6n", 474}, {"Lb8n", 532}, {"Lb1n", 590},
};

Readings read(const QImage& shot, QPoint origin, qreal scale, const TForm1& reference)
{
    Readings r;
    // Down one column of the plot left of the first vertical line, inside
    // the frame's top and foot rows: every run of ink is a horizontal line.
    const int column = origin.x() + int((32 + 5.5) * scale);
    const int top = origin.y() + int((16 + 2) * scale), foot = origin.y() + int((16 + 598) * scale);
    const QRgb white = qRgb(255, 255, 255);
    int y = top;
    while (y < foot) {
        if (shot.pixel(column, y) == white) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < foot && shot.pixel(column, y) != white)
            ++y;
        const double centre = inkCentre(shot, QRect(column, start, 1, y - start), white, true);
        r.lines << (centre - origin.y()) / scale;
    }
    const QRgb background = qRgb(192, 220, 192);
    for (const auto& [name, row] : kAxisLabels) {
        const QRect g = reference.Client()->findChild<QWidget*>(QLatin1String(name))->geometry();
        const QRect device(origin + QPoint(int(g.x() * scale), int(g.y() * scale)),
                           QSize(int(std::ceil(g.width() * scale)), int(std::ceil(g.height() * scale))));
        r.labels << (inkCentre(shot, device, background, true) - origin.y()) / scale;
    }
    return r;
}

} // namespace

void TestXWindow::labelsStandOnTheirGridLines_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<qreal>("scale");
    for (qreal f : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const QString n = QString::number(f);
        QTest::newRow(qPrintable("QT_SCALE_FACTOR " + n)) << "QT_SCALE_FACTOR=" + n << f;
    }
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 1.5") << "QT_SCREEN_SCALE_FACTORS=1.5" << 1.5;
}

void TestXWindow::labelsStandOnTheirGridLines()
{
    QFETCH(QString, variable);
    QFETCH(qreal, scale);
    TForm1 reference;
    const QImage surface = reference.Image1->Canvas().image().convertToFormat(QImage::Format_RGB32);

    // Room for the whole window at factor 3, which keeps every control in view.
    auto shoot = [](const QString& setting, qreal f, QImage& shot, QPoint& origin) {
        XServer x;
        if (!x.start(QSize(3200, 2400), false))
            return false;
        Program velmora;
        velmora.display = x.display;
        velmora.environment = {setting};
        if (!velmora.start())
            return false;
        origin = velmora.origin;
        // Until the first frame is on the screen: the plot's corner is green.
        const QPoint corner = origin + QPoint(int(32 * f), int(16 * f));
        for (int i = 0; i < 50; ++i) {
            shot = velmora.screen();
            if (!shot.isNull() && shot.rect().contains(corner) && shot.pixel(corner) == qRgb(0, 128, 0))
                return true;
            QTest::qWait(100);
        }
        return false;
    };
    static Readings atOne;
    if (atOne.lines.isEmpty()) {
        QImage shot;
        QPoint origin;
        QVERIFY(shoot(QStringLiteral("QT_SCALE_FACTOR=1"), 1, shot, origin));
        atOne = read(shot, origin, 1, reference);
    }
    QImage shot;
    QPoint origin;
    QVERIFY(shoot(variable, scale, shot, origin));
    keepScreenshot(shot, QStringLiteral("scale-%1").arg(scale));
    const Readings now = read(shot, origin, scale, reference);

    // 21 lines: ten blue above the black zero line, ten below; the labels
    // name every other one.
    QCOMPARE(atOne.lines.size(), 21);
    QCOMPARE(now.lines.size(), 21);
    for (std::size_t i = 0; i < std::size(kAxisLabels); ++i) {
        const auto& [name, row] = kAxisLabels[i];
        QCOMPARE(atOne.lines[2 * i], 16 + row + 0.5);
        const double offsetAtOne = atOne.labels[i] - atOne.lines[2 * i];
        const double offset = now.labels[i] - now.lines[2 * i];
        QVERIFY2(std::abs(offset - offsetAtOne) <= 1.0,
                 qPrintable(QStringLiteral("%1 stands %2 logical pixels from its line, %3 at factor 1")
                                .arg(QLatin1String(name)).arg(offset).arg(offsetAtOne)));
        QVERIFY2(std::abs(now.lines[2 * i] - (16 + row + 0.5)) <= 0.5,
                 qPrintable(QStringLiteral("the line of %1 at %2").arg(QLatin1String(name)).arg(now.lines[2 * i])));
    }

    // At a whole factor the plot on the screen, each block read as one
    // pixel, is the surface.
    if (scale == std::floor(scale)) {
        const int f = int(scale);
        const QPoint plot = origin + QPoint(32, 16) * f;
        for (int y = 0; y < 600 * f; ++y)
            for (int x = 0; x < 973 * f; ++x)
                if (shot.pixel(plot.x() + x, plot.y() + y) != surface.pixel(x / f, y / f))
                    QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) of the plot").arg(x).arg(y)));
    }
}

void TestXWindow::middleClickOnAnArrowPastesNothing()
{
    TForm1 reference;
    const QImage grid = reference.Image1->Canvas().image();
    // This process owns the X selection that a middle click pastes.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"), QClipboard::Selection);
    Program velmora;
    QVERIFY(velmora.start());
    // The arrows fill the box's right 15 pixels inside its frame, the up
    // arrow the upper half; a box not yet shown has not placed them.
    const QRect box = reference.SpEd3A->geometry();
    const QRect arrows(box.x() + box.width() - 16, box.y() + 1, 15, box.height() - 2);
    velmora.click(arrows.adjusted(0, 0, 0, -arrows.height() / 2), 2);
    velmora.click(arrows.adjusted(0, arrows.height() / 2, 0, 0), 2);
    QTest::qWait(500);
    QCOMPARE(velmora.plotOnScreen(), grid);
    // On the text the same click pastes, and the sum is drawn.
    velmora.click(QRect(box.topLeft(), QSize(box.width() - 16, box.height())), 2);
    QTRY_VERIFY(velmora.plotOnScreen() != grid);
}

void TestXWindow::chordsInABox_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<bool>("types");
    QTest::newRow("Alt+Z") << "alt+z" << false;
    QTest::newRow("Super+Z") << "super+z" << false;
    QTest::newRow("Alt+Shift+Q") << "alt+shift+q" << false;
    QTest::newRow("Ctrl+Alt+Z") << "ctrl+alt+z" << false;
    QTest::newRow("Alt+Shift+comma") << "alt+shift+comma" << false;
    QTest::newRow("Alt+5 types the digit") << "alt+5" << true;
}

void TestXWindow::chordsInABox()
{
    QFETCH(QString, chord);
    QFETCH(bool, types);
    TForm1 reference;
    const QImage grid = reference.Image1->Canvas().image();
    Program velmora;
    QVERIFY(velmora.start());
    velmora.tool({"windowfocus", "--sync", velmora.window});
    velmora.click(reference.SpEd3A->geometry());   // the focus, and the text stays
    velmora.tool({"key", chord});
    if (types) {
        QTRY_VERIFY(velmora.plotOnScreen() != grid);
    } else {
        QTest::qWait(500);
        // No text changed, so the sum was not drawn from a box now at its minimum.
        QCOMPARE(velmora.plotOnScreen(), grid);
    }
    QVERIFY(velmora.process.state() == QProcess::Running);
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
    // Past the sound item to Ejemplos, into its submenu, down to the second example.
    for (const char* key : {"Down", "Down", "Right", "Down", "Return"})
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
