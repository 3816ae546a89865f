// The zoom of the built program on real X servers under openbox: each
// screen of a classroom, with a panel where a laptop has one, full screen,
// the zoom items, a drag of the frame, and the pixels the server shows,
// compared with the surface that the same code draws in this process.
#include "platform/Zoom.h"
#include "support/XSession.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QColorSpace>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cmath>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// An X server with openbox on it, and a panel along its foot where asked:
// a dock window that reserves its strip, as a desktop's task bar does.
struct Screen {
    xsession::XServer server;
    QString display;
    QSize size;
    int panel = 0;
    xcb_connection_t* dock = nullptr;
    xcb_window_t dockWindow = 0;

    // Empty once the server, the window manager and the panel are up;
    // otherwise what did not come up.
    QString start(QSize screen, int panelHeight)
    {
        size = screen;
        panel = panelHeight;
        if (!server.start(size, true))
            return server.why();
        display = server.display();
        if (panel > 0 && !startPanel())
            return QStringLiteral("no panel on %1").arg(display);
        // Until the window manager's work area leaves the panel out.
        const QString area = QStringLiteral("0, 0, %1, %2").arg(size.width()).arg(size.height() - panel);
        QString seen;
        for (int i = 0; i < 200; ++i) {
            seen = xsession::toolOutput("xprop", display, {"-root", "_NET_WORKAREA"});
            if (seen.contains(area))
                return {};
            // A panel mapped while the window manager was still starting may
            // have been left unmanaged: map it again, as a panel restarting would.
            if (panel > 0 && i % 10 == 9)
                remapPanel();
            QTest::qWait(100);
        }
        return QStringLiteral("work area %1, not %2").arg(seen, area);
    }

    bool startPanel()
    {
        dock = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(dock))
            return false;
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(dock)).data;
        const xcb_window_t w = dockWindow = xcb_generate_id(dock);
        xcb_create_window(dock, XCB_COPY_FROM_PARENT, w, root->root, 0, int16_t(size.height() - panel),
                          uint16_t(size.width()), uint16_t(panel), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          root->root_visual, 0, nullptr);
        // Where it asks to be: a window manager places a window without a
        // position of the user's or the program's itself.
        uint32_t hints[18] = {1 | 2 | 4 | 8, 0, uint32_t(size.height() - panel), uint32_t(size.width()), uint32_t(panel)};
        xcb_change_property(dock, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        const xcb_atom_t dockType = atom(dock, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(dock, XCB_PROP_MODE_REPLACE, w, atom(dock, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dockType);
        const uint32_t strut[12] = {0, 0, 0, uint32_t(panel), 0, 0, 0, 0, 0, 0, 0, uint32_t(size.width() - 1)};
        xcb_change_property(dock, XCB_PROP_MODE_REPLACE, w, atom(dock, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                            32, 12, strut);
        xcb_change_property(dock, XCB_PROP_MODE_REPLACE, w, atom(dock, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                            strut);
        xcb_map_window(dock, w);
        xcb_flush(dock);
        return true;
    }

    void remapPanel()
    {
        xcb_unmap_window(dock, dockWindow);
        xcb_map_window(dock, dockWindow);
        xcb_flush(dock);
    }

    QRect available() const { return {0, 0, size.width(), size.height() - panel}; }

    // The screen once it holds still: two grabs 100 ms apart alike, so that
    // a frame the program is still painting is not taken for what it shows.
    QImage shot() const
    {
        QImage last = xsession::grabScreen(display);
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(100);
            QImage now = xsession::grabScreen(display);
            if (now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }

    ~Screen()
    {
        if (dock)
            xcb_disconnect(dock);
    }
};

// The program on a screen, at a scale factor; geometry in device pixels.
struct Program {
    const Screen& screen;
    qreal scale = 1;
    QProcess process;
    QString window;
    QRect client;
    QMargins frame;

    Program(const Screen& s, qreal f) : screen(s), scale(f) {}

    QString xdotool(const QStringList& args) const { return xsession::xdotool(screen.display, args); }

    bool start()
    {
        QProcessEnvironment env = screen.server.environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", QString::number(scale));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_EXE), {});
        if (!process.waitForStarted())
            return false;
        window = xsession::waitForWindow(screen.display, QStringLiteral("VELMORA"));
        if (window.isEmpty())
            return false;
        xdotool({"windowactivate", "--sync", window});
        return settle();
    }

    // Reads the client's place until it stays put: the window manager
    // places the frame, then the program may fit itself into the screen.
    bool settle()
    {
        QRect last;
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(300);
            read();
            if (client == last && client.isValid())
                return true;
            last = client;
        }
        return false;
    }

    void read()
    {
        client = xsession::windowGeometry(screen.display, window);
        const QStringList extents =
            xsession::toolOutput("xprop", screen.display, {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
        if (extents.size() == 4)
            frame = QMargins(extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
    }

    QSize logicalClient() const { return (QSizeF(client.size()) / scale).toSize(); }

    // Where the program draws a control of the stored layout now: the zoom
    // its client's size gives, the client centred as the scroll area does.
    QRect onScreen(const QRect& stored, QSize design) const
    {
        const QSize room = logicalClient();
        const double z = zoom::fitting(design, room);
        const QSize drawn = zoom::scaled(design, z);
        const QPoint offset(room.width() / 2 - drawn.width() / 2, room.height() / 2 - drawn.height() / 2);
        const QRect r = zoom::scaled(stored, z).translated(offset);
        return {client.topLeft() + (QPointF(r.topLeft()) * scale).toPoint(), (QSizeF(r.size()) * scale).toSize()};
    }

    void click(const QRect& onScreen, int button = 1) const { xsession::clickAt(screen.display, onScreen.center(), button); }

    void key(const QString& keys) const { xdotool({"key", "--window", window, keys}); }

    bool endsWithExitCodeZero()
    {
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

QRect storedRect(const char* name)
{
    for (const TControlRow<TForm1>& row : TForm1::StoredLayout())
        if (qstrcmp(row.name, name) == 0)
            return {row.left, row.top, row.width, row.height};
    return {};
}

// The up arrow of a box: the right 15 pixels inside its frame, upper half.
QRect upArrow(const QRect& box) { return {box.x() + box.width() - 16, box.y() + 1, 15, (box.height() - 2) / 2}; }

void keepScreenshot(const QImage& shot, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + u'/' + name + QStringLiteral(".png"));
}

bool greenish(QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; }

// The plot's height on the screen, in device pixels: from the first to the
// last row of its green frame down a column through its middle.
int plotHeightOnScreen(const QImage& shot, int column, int from, int to)
{
    int first = -1, last = -1;
    for (int y = std::max(0, from); y < std::min(to, shot.height()); ++y) {
        if (greenish(shot.pixel(column, y))) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The centre of the ink in an area, weighted by how far each pixel is from
// the background: by rows, in device pixels.
double inkRow(const QImage& shot, const QRect& area, QRgb background)
{
    const int bg = qRed(background) + qGreen(background) + qBlue(background);
    double sum = 0, weight = 0;
    for (int y = area.y(); y < area.y() + area.height(); ++y)
        for (int x = area.x(); x < area.x() + area.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const double w = std::max(0, bg - (qRed(p) + qGreen(p) + qBlue(p)));
            sum += w * (y + 0.5);
            weight += w;
        }
    return weight > 0 ? sum / weight : -1;
}

// The axis labels from the top of the plot to its foot, with the surface
// row of the grid line each names.
const std::pair<const char*, int> kAxisLabels[] = {
    {"Lb1p", 10},  {"Lb8p", 68},  {"Lb6p", 126}, {"Lb4p", 184}, {"Lb2p", 242}, {"Lb0", 300},
    {"Lb2n", 358}, {"Lb4n", 416}, {"Lb6n", 474}, {"Lb8n", 532}, {"Lb1n", 590},
};

// How far each axis label's ink stands below the grid line it names, in
// logical pixels of the screen (device pixels over the scale factor).
QList<double> labelOffsets(const QImage& shot, const Program& p, QSize design)
{
    const double z = zoom::fitting(design, p.logicalClient());
    const double perLayoutPixel = p.scale * z;
    const QRect plot = p.onScreen(storedRect("Image1"), design);
    // Down one column left of the first vertical grid line: every run of
    // ink between the frame's top and foot rows is a horizontal line.
    const int column = plot.x() + int(5.5 * perLayoutPixel);
    QList<double> lines;
    const QRgb white = qRgb(255, 255, 255);
    for (const QRect& run : xsession::inkRunsDown(shot, column, plot.y() + int(2 * perLayoutPixel),
                                                  plot.y() + int(598 * perLayoutPixel), white))
        lines << inkRow(shot, run, white);
    QList<double> offsets;
    if (lines.size() != 21)
        return offsets;
    for (std::size_t i = 0; i < std::size(kAxisLabels); ++i) {
        const QRect label = p.onScreen(storedRect(kAxisLabels[i].first), design);
        offsets << (inkRow(shot, label, qRgb(192, 220, 192)) - lines[qsizetype(2 * i)]) / p.scale;
    }
    return offsets;
}

} // namespace

class TestZoomX : public QObject {
    Q_OBJECT
private slots:
    void screens_data();
    void screens();
    void zoomOneIsAsBefore();
    void zoomTwoShowsTheSurface();
    void fractionalZoomKeepsLabelsOnTheirLines_data();
    void fractionalZoomKeepsLabelsOnTheirLines();
    void draggingTheFrameZooms();
};

void TestZoomX::screens_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("panel");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 1.0 << 0;
    QTest::newRow("1366 x 768, a 40 px panel") << QSize(1366, 768) << 1.0 << 40;
    QTest::newRow("1280 x 800") << QSize(1280, 800) << 1.0 << 0;
    QTest::newRow("1920 x 1080 at 1.5") << QSize(1920, 1080) << 1.5 << 0;
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 1.0 << 0;
    QTest::newRow("3840 x 2160 at 2") << QSize(3840, 2160) << 2.0 << 0;
}

void TestZoomX::screens()
{
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QFETCH(int, panel);
    TForm1 reference;
    const QSize design = reference.Design();
    Screen screen;
    QCOMPARE(screen.start(size, panel), QString());
    Program velmora(screen, scale);
    QVERIFY(velmora.start());

    // The frame lies inside the work area. A stored frame that fits opens
    // as stored, at zoom 1; one that does not opens as large as fits.
    const QRect frame = velmora.client.marginsAdded(velmora.frame);
    const QRect available = screen.available();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x())
                                                        .arg(frame.y()).arg(frame.width()).arg(frame.height())));
    const TFormSettings& stored = TForm1::StoredSettings();
    const QRect storedFrame(QPointF(QPointF(stored.left, stored.top) * scale).toPoint(),
                            QSizeF(QSizeF(stored.outerWidth, stored.outerHeight) * scale).toSize());
    if (available.contains(storedFrame)) {
        QCOMPARE(velmora.logicalClient(), design);
    } else {
        // In logical pixels, with the frame openbox really gives.
        const QMargins margins = (QMarginsF(velmora.frame) / scale).toMargins();
        const QSize largest = zoom::scaled(
            design, zoom::fittingAtMostOne(design, margins, (QSizeF(available.size()) / scale).toSize()));
        const QSize now = velmora.logicalClient();
        // The frame's logical pixels are rounded device ones: at a fractional
        // factor the program keeps a pixel more of room to stay inside.
        const int slack = scale == std::floor(scale) ? 1 : 2;
        QVERIFY2(std::abs(now.width() - largest.width()) <= slack && std::abs(now.height() - largest.height()) <= slack,
                 qPrintable(QStringLiteral("client %1x%2, the largest that fits %3x%4").arg(now.width())
                                .arg(now.height()).arg(largest.width()).arg(largest.height())));
    }
    // Every control lies in the client, so inside the screen, and the
    // client is the design at its zoom: nothing left over to scroll to.
    const QRect client = velmora.onScreen(QRect(QPoint(0, 0), design), design);
    QVERIFY(velmora.client.contains(client.adjusted(1, 1, -1, -1)));
    const QImage start = screen.shot();
    keepScreenshot(start, QStringLiteral("zoom-%1x%2-at-%3").arg(size.width()).arg(size.height()).arg(scale));

    // The arrows are where they are drawn: a click on one draws the sum.
    const QRect plot = velmora.onScreen(storedRect("Image1"), design);
    velmora.click(velmora.onScreen(upArrow(storedRect("SpEd3A")), design));
    QTRY_VERIFY(screen.shot().copy(plot) != start.copy(plot));

    // Full screen at the largest zoom that fits: the plot as high as the
    // layout's proportions let it be, and the buttons where drawn.
    velmora.key("F11");
    QTRY_VERIFY_WITH_TIMEOUT((velmora.read(), velmora.client.size() == size), 10000);
    QVERIFY(velmora.settle());
    const QImage full = screen.shot();
    keepScreenshot(full, QStringLiteral("full-%1x%2-at-%3").arg(size.width()).arg(size.height()).arg(scale));
    const QRect fullPlot = velmora.onScreen(storedRect("Image1"), design);
    const int shown = plotHeightOnScreen(full, fullPlot.center().x(), fullPlot.y() - 4, fullPlot.y() + fullPlot.height() + 4);
    QVERIFY2(shown >= 0.75 * size.height(), qPrintable(QStringLiteral("plot %1 of %2").arg(shown).arg(size.height())));
    QVERIFY2(std::abs(shown - fullPlot.height()) <= std::ceil(scale),
             qPrintable(QStringLiteral("plot %1 high, drawn %2").arg(shown).arg(fullPlot.height())));
    velmora.click(velmora.onScreen(storedRect("BtSale"), design));
    QVERIFY(velmora.endsWithExitCodeZero());
}

void TestZoomX::zoomOneIsAsBefore()
{
    // The server's pixels come with no colour space; the file's pixels are compared.
    QImage before = QImage(QStringLiteral(VELMORA_SOURCE_DIR "/tests/reference/window-1920x1080.png"))
                        .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!before.isNull());
    before.setColorSpace(QColorSpace());
    Screen screen;
    QCOMPARE(screen.start(QSize(1920, 1080), 0), QString());
    Program velmora(screen, 1);
    QVERIFY(velmora.start());
    QCOMPARE(velmora.client.size(), before.size());
    // The close glyph comes just after the first frame.
    QImage now;
    for (int i = 0; i < 30; ++i) {
        now = screen.shot().copy(velmora.client);
        if (now == before)
            break;
        QTest::qWait(200);
    }
    keepScreenshot(now, QStringLiteral("zoom-1-1920x1080"));
    QCOMPARE(now, before);
}

void TestZoomX::zoomTwoShowsTheSurface()
{
    TForm1 reference;
    const QSize design = reference.Design();
    const QImage grid = reference.Image1->Canvas().image().copy();
    reference.SpEd3A->Step(+1);
    const QImage sum = reference.Image1->Canvas().image().copy();
    Screen screen;
    QCOMPARE(screen.start(QSize(2560, 1600), 0), QString());
    Program velmora(screen, 1);
    QVERIFY(velmora.start());
    // 1.1, 1.25, 1.5, 1.75, 2.
    for (int i = 0; i < 5; ++i)
        velmora.key("ctrl+equal");
    QTRY_VERIFY_WITH_TIMEOUT((velmora.read(), velmora.client.size() == zoom::scaled(design, 2.0)), 10000);
    QVERIFY(velmora.settle());

    // Each surface pixel a 2 x 2 block, before and after a click on an arrow.
    const QRect plot = velmora.onScreen(storedRect("Image1"), design);
    QCOMPARE(plot.size(), QSize(1946, 1200));
    auto mismatch = [&](const QImage& surface) {
        const QImage shown = screen.shot().copy(plot);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != surface.pixel(x / 2, y / 2))
                    return QStringLiteral("device pixel (%1, %2) of the plot").arg(x).arg(y);
        return QString();
    };
    QTRY_COMPARE(mismatch(grid), QString());
    velmora.click(velmora.onScreen(upArrow(storedRect("SpEd3A")), design));
    QTRY_COMPARE(mismatch(sum), QString());
    // Back to the stored size, by its own shortcut.
    velmora.key("ctrl+shift+0");
    QTRY_VERIFY_WITH_TIMEOUT((velmora.read(), velmora.client.size() == design), 10000);
}

void TestZoomX::fractionalZoomKeepsLabelsOnTheirLines_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("zoom 1.5") << "ctrl+equal ctrl+equal ctrl+equal" << 1.0;
    QTest::newRow("zoom 0.75") << "ctrl+minus ctrl+minus ctrl+minus" << 1.0;
    QTest::newRow("zoom 1.25 at scale factor 1.5") << "ctrl+equal ctrl+equal" << 1.5;
}

void TestZoomX::fractionalZoomKeepsLabelsOnTheirLines()
{
    QFETCH(QString, keys);
    QFETCH(qreal, scale);
    TForm1 reference;
    const QSize design = reference.Design();
    auto offsetsAfter = [&](const QString& keysToPress, qreal factor, QList<double>& offsets, double& z) {
        Screen screen;
        if (!screen.start(QSize(3200, 2400), 0).isEmpty())
            return false;
        Program velmora(screen, factor);
        if (!velmora.start())
            return false;
        const QSize before = velmora.client.size();
        for (const QString& k : keysToPress.split(u' ', Qt::SkipEmptyParts))
            velmora.key(k);
        for (int i = 0; i < 50 && !keysToPress.isEmpty() && velmora.client.size() == before; ++i) {
            QTest::qWait(100);
            velmora.read();
        }
        if (!velmora.settle())
            return false;
        const QImage shot = screen.shot();
        keepScreenshot(shot, QStringLiteral("labels-%1").arg(keysToPress.isEmpty() ? QStringLiteral("zoom 1") : QString::fromLatin1(QTest::currentDataTag())));
        offsets = labelOffsets(shot, velmora, design);
        z = zoom::fitting(design, velmora.logicalClient());
        return offsets.size() == qsizetype(std::size(kAxisLabels));
    };
    static QList<double> atOne;
    double one = 0;
    if (atOne.isEmpty())
        QVERIFY(offsetsAfter({}, 1.0, atOne, one));
    QList<double> now;
    double z = 0;
    QVERIFY(offsetsAfter(keys, scale, now, z));
    QVERIFY(z != std::floor(z));
    // The offset at zoom 1, drawn at this zoom, within a logical pixel.
    for (std::size_t i = 0; i < std::size(kAxisLabels); ++i)
        QVERIFY2(std::abs(now[qsizetype(i)] - z * atOne[qsizetype(i)]) <= 1.0,
                 qPrintable(QStringLiteral("%1 stands %2 from its line, %3 at zoom 1, zoom %4")
                                .arg(kAxisLabels[i].first).arg(now[qsizetype(i)]).arg(atOne[qsizetype(i)]).arg(z)));
}

void TestZoomX::draggingTheFrameZooms()
{
    TForm1 reference;
    const QSize design = reference.Design();
    Screen screen;
    QCOMPARE(screen.start(QSize(1280, 1024), 0), QString());
    Program velmora(screen, 1);
    QVERIFY(velmora.start());
    QCOMPARE(velmora.client.size(), design);
    // The frame's bottom right corner, dragged up and left with the mouse.
    const QRect frame = velmora.client.marginsAdded(velmora.frame);
    const QPoint corner(frame.x() + frame.width() - 2, frame.y() + frame.height() - 2);
    velmora.xdotool({"mousemove", "--sync", QString::number(corner.x()), QString::number(corner.y())});
    velmora.xdotool({"mousedown", "1"});
    for (int step = 1; step <= 10; ++step)
        velmora.xdotool({"mousemove", "--sync", QString::number(corner.x() - 30 * step),
                                QString::number(corner.y() - 20 * step)});
    velmora.xdotool({"mouseup", "1"});
    QVERIFY(velmora.settle());
    QCOMPARE(velmora.client.size(), design - QSize(300, 200));
    const double z = zoom::fitting(design, velmora.logicalClient());
    QVERIFY(z < 0.75);

    // What is drawn stands where the zoom puts it: the plot's green frame
    // starts at its corner, and an arrow and Salir take their clicks.
    const QRect plot = velmora.onScreen(storedRect("Image1"), design);
    const QImage shot = screen.shot();
    keepScreenshot(shot, QStringLiteral("dragged"));
    QVERIFY(greenish(shot.pixel(plot.center().x(), plot.y())));
    QVERIFY(!greenish(shot.pixel(plot.center().x(), plot.y() - 2)));
    velmora.click(velmora.onScreen(upArrow(storedRect("SpEd3A")), design));
    QTRY_VERIFY(screen.shot().copy(plot) != shot.copy(plot));
    velmora.click(velmora.onScreen(storedRect("BtSale"), design));
    QVERIFY(velmora.endsWithExitCodeZero());
}

// The reference forms of this process need no screen of their own: they
// run offscreen, and only the program runs on the X servers.
QTEST_MAIN(TestZoomX)
#include "tst_zoomx.moc"
