// The built program in a real X server: real mouse and keyboard input
// through the XTEST extension (xdotool), and the pixels the server shows,
// compared with the surface that the same code draws in this process.
#include "setup/Examples.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include "support/XSession.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStyle>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using xsession::XServer;

// The running program, its window and the window's place on the screen.
struct Program {
    QProcess process;
    QString window;
    QPoint origin;
    QSize size;
    // Another X server than the test's own, and variables such as a scale
    // factor, with the factor they give.
    QString display;
    QStringList environment;
    qreal scale = 1;
    // Why start() failed.
    QString why;

    QString tool(const QStringList& args) const { return xsession::xdotool(display, args); }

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
        window = xsession::waitForWindow(display, QStringLiteral("VELMORA"));
        if (window.isEmpty()) {
            why = QStringLiteral("no window shown");
            return false;
        }
        // Until the first frame is on the screen: the plot's corner is
        // green. A window manager may still be placing the window meanwhile,
        // and a loaded machine paints a large screen's first frame slowly.
        const QDeadlineTimer deadline(30000);
        for (;;) {
            const QRect g = xsession::windowGeometry(display, window);
            origin = g.topLeft();
            size = g.size();
            const QRect corner(origin + QPoint(int(32 * scale), int(16 * scale)), QSize(1, 1));
            const QImage shot = g.isEmpty() ? QImage() : xsession::grab(display, corner);
            if (!shot.isNull() && shot.pixel(0, 0) == qRgb(0, 128, 0))
                return true;
            if (deadline.hasExpired() || process.state() != QProcess::Running) {
                why = QStringLiteral("window %1 at %2,%3 %4x%5, the plot's corner %6, the program %7")
                          .arg(window).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                          .arg(shot.isNull() ? QStringLiteral("not on the screen")
                                             : QColor(shot.pixel(0, 0)).name())
                          .arg(process.state() == QProcess::Running ? QStringLiteral("running")
                                                                    : QStringLiteral("ended"));
                return false;
            }
            QTest::qWait(20);
        }
    }

    void click(const QRect& control, int button = 1) { xsession::clickAt(display, origin + control.center(), button); }

    // The whole screen of the program's X server.
    QImage screen() const { return xsession::grabScreen(display); }

    QImage plotOnScreen() const { return xsession::grab(display, QRect(origin + QPoint(32, 16), QSize(973, 600))); }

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
    QVERIFY2(velmora.start(), qPrintable(velmora.why));
    QTRY_COMPARE(velmora.plotOnScreen(), grid);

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
    QVERIFY2(velmora.start(), qPrintable(velmora.why));
    if (how == "click") {
        velmora.click(QRect(936, 704, 75, 25));
    } else if (how == "close") {
        sendDeleteWindow(velmora.window);
    } else {
        // Without a window manager the window is active once it has the input focus.
        xsession::xdotool({}, {"windowfocus", "--sync", velmora.window});
        xsession::xdotool({}, {"key", "--window", velmora.window, how});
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
    for (const QRect& run : xsession::inkRunsDown(shot, column, top, foot, white))
        r.lines << (inkCentre(shot, run, white, true) - origin.y()) / scale;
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
    QString why;
    auto shoot = [&why](const QString& setting, qreal f, QImage& shot, QPoint& origin) {
        XServer x;
        if (!x.start(QSize(3200, 2400), false)) {
            why = x.why();
            return false;
        }
        Program velmora;
        velmora.display = x.display();
        velmora.environment = {setting};
        velmora.scale = f;
        if (!velmora.start()) {
            why = velmora.why;
            return false;
        }
        origin = velmora.origin;
        shot = velmora.screen();
        why = QStringLiteral("no screenshot of %1").arg(x.display());
        return !shot.isNull();
    };
    static Readings atOne;
    if (atOne.lines.isEmpty()) {
        QImage shot;
        QPoint origin;
        QVERIFY2(shoot(QStringLiteral("QT_SCALE_FACTOR=1"), 1, shot, origin), qPrintable(why));
        atOne = read(shot, origin, 1, reference);
    }
    QImage shot;
    QPoint origin;
    QVERIFY2(shoot(variable, scale, shot, origin), qPrintable(why));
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
    QVERIFY2(velmora.start(), qPrintable(velmora.why));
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
    QVERIFY2(velmora.start(), qPrintable(velmora.why));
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
    QVERIFY2(velmora.start(), qPrintable(velmora.why));
    const QPoint at = velmora.origin + QPoint(32 + 300, 16 + 200);
    xsession::xdotool({}, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    xsession::xdotool({}, {"click", "3"});
    // The menu is a window of its own at the pointer.
    auto menu = [&velmora] {
        const QStringList shown =
            xsession::findWindows({}, {"--pid", QString::number(velmora.process.processId()), "--name", ""});
        return shown.size() > 1 || (shown.size() == 1 && shown.first() != velmora.window);
    };
    QTRY_VERIFY2(menu(), "no menu opened on the right click");
    // Past the sound item to Ejemplos, into its submenu, down to the second example.
    for (const char* key : {"Down", "Down", "Right", "Down", "Return"})
        xsession::xdotool({}, {"key", key});
    QTRY_COMPARE(velmora.plotOnScreen(), triangle);
}

// The X server is started before the application, which connects to it.
int main(int argc, char* argv[])
{
    XServer x;
    if (!x.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.why()));
        return 1;
    }
    qputenv("DISPLAY", x.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestXWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xwindow.moc"
