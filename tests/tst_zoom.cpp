// The zoom's arithmetic, without a window: rounding, fitting and the steps.
#include "platform/Zoom.h"

#include <QTest>

// Checks the zoom functions on plain numbers and rectangles, with no window made. Qt Test runs
// each _data slot first to fill a table, then the slot of the same base name once per row, which
// fetches the columns by name and type. The rows cover scaling by edges, the largest zoom that
// fits a room, the same with a window frame around it and capped at 1, and moves between zoom
// steps.
class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void rectangles_data();
    void rectangles();
    void touchingControlsStayTouching();
    void fitting_data();
    void fitting();
    void fittingTheWindowWithItsFrame_data();
    void fittingTheWindowWithItsFrame();
    void steps_data();
    void steps();
};

void TestZoom::rectangles_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("z");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("zoom 1 is the rectangle itself") << QRect(32, 16, 973, 600) << 1.0 << QRect(32, 16, 973, 600);
    QTest::newRow("zoom 2 doubles every edge") << QRect(32, 16, 973, 600) << 2.0 << QRect(64, 32, 1946, 1200);
    // Left is 2.5, rounded to 3, and right is 8 * 0.5 = 4, so the width is 1. Rounding the size
    // itself would turn 1.5 into 2.
    QTest::newRow("half rounds each edge, not the size") << QRect(5, 5, 3, 3) << 0.5 << QRect(3, 3, 1, 1);
    // The bottom edge is 678 * 1.434 = 972.25, so the height is 972 - 941 = 31, where the height
    // scaled alone, 31.55, would give 32.
    QTest::newRow("a fraction rounds the edges to nearest") << QRect(392, 656, 49, 22) << 1.434
                                                          << QRect(562, 941, 70, 31);
    QTest::newRow("a one-pixel control keeps a pixel") << QRect(10, 10, 1, 1) << 0.5 << QRect(5, 5, 1, 1);
}

void TestZoom::rectangles()
{
    QFETCH(QRect, rect);
    QFETCH(double, z);
    QFETCH(QRect, expected);
    QCOMPARE(zoom::scaled(rect, z), expected);
}

void TestZoom::touchingControlsStayTouching()
{
    // The phase box of one row ends where a neighbour would start, at any zoom.
    const QRect a(392, 656, 49, 22), b(441, 656, 49, 22), below(392, 678, 49, 22);
    for (double z = zoom::kMinimum; z <= zoom::kMaximum; z += 0.037) {
        // x() + width() is the edge shared with b, 441 in the layout; QRect::right() would be one
        // less.
        QCOMPARE(zoom::scaled(a, z).x() + zoom::scaled(a, z).width(), zoom::scaled(b, z).x());
        QCOMPARE(zoom::scaled(a, z).y() + zoom::scaled(a, z).height(), zoom::scaled(below, z).y());
    }
    QCOMPARE(zoom::scaled(11, 1.0), 11);
    QCOMPARE(zoom::scaled(11, 1.5), 17);   // 16.5 rounds away from zero
    QCOMPARE(zoom::scaled(1, 0.5), 1);
}

void TestZoom::fitting_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("z");
    // The stored client, 1039 x 753.
    QTest::newRow("exactly the design") << QSize(1039, 753) << 1.0;
    QTest::newRow("twice as wide: the height decides") << QSize(2078, 753) << 1.0;
    QTest::newRow("twice both ways") << QSize(2078, 1506) << 2.0;
    // The smaller ratio wins: 1080 / 753 is about 1.434, 1920 / 1039 about 1.848.
    QTest::newRow("a 1920 x 1080 full screen") << QSize(1920, 1080) << 1080.0 / 753;
    QTest::newRow("narrower: the width decides") << QSize(900, 1000) << 900.0 / 1039;
    QTest::newRow("below the range") << QSize(100, 100) << zoom::kMinimum;
    QTest::newRow("above the range") << QSize(8000, 8000) << zoom::kMaximum;
    QTest::newRow("nothing") << QSize(0, 0) << zoom::kMinimum;
}

void TestZoom::fitting()
{
    QFETCH(QSize, room);
    QFETCH(double, z);
    const QSize design(1039, 753);
    QCOMPARE(zoom::fitting(design, room), z);
    // Within the range, what the zoom gives fits the room and fills one way.
    if (z > zoom::kMinimum && z < zoom::kMaximum) {
        const QSize s = zoom::scaled(design, z);
        QVERIFY(s.width() <= room.width() && s.height() <= room.height());
        // Holds only for an unclamped zoom: at a limit the design may overflow the room or leave
        // space both ways.
        QVERIFY(s.width() == room.width() || s.height() == room.height());
    }
}

void TestZoom::fittingTheWindowWithItsFrame_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    const QMargins expected(4, 23, 4, 4);
    QTest::newRow("1280 x 1024: it fits, zoom 1") << QSize(1280, 1024) << expected << QSize(1039, 753);
    // The frame takes 8 from the width and 27 from the height, leaving 1016 x 741. The width
    // decides: 753 * 1016 / 1039 rounds to 736.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << expected << QSize(1016, 736);
    QTest::newRow("1366 x 768 less a 40 px panel") << QSize(1366, 728) << expected << QSize(967, 701);
    // The available size is in logical pixels: 1920 x 1080 divided by 1.5.
    QTest::newRow("1920 x 1080 at 1.5") << QSize(1280, 720) << expected << QSize(956, 693);
    QTest::newRow("a frame higher than expected") << QSize(1280, 780) << QMargins(1, 40, 1, 1) << QSize(1020, 739);
}

void TestZoom::fittingTheWindowWithItsFrame()
{
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    const QSize design(1039, 753);
    const double z = zoom::fittingAtMostOne(design, frame, available);
    QCOMPARE(zoom::scaled(design, z), client);
    QVERIFY(client.grownBy(frame).width() <= available.width());
    QVERIFY(client.grownBy(frame).height() <= available.height());
}

void TestZoom::steps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("to");
    QTest::newRow("1 up") << 1.0 << +1 << 1.1;
    QTest::newRow("1 down") << 1.0 << -1 << 0.9;
    QTest::newRow("between steps, up") << 1.434 << +1 << 1.5;
    QTest::newRow("between steps, down") << 1.434 << -1 << 1.25;
    // At 1.25 the client is 1299 x 941, and 941 / 753 reads back as 1.2497. Taken as below 1.25, a
    // step up would go to 1.25 and the zoom would stick there.
    QTest::newRow("a step read back from whole pixels is that step") << 1.2497 << +1 << 1.5;
    QTest::newRow("the top stays") << zoom::kMaximum << +1 << zoom::kMaximum;
    QTest::newRow("the bottom stays") << zoom::kMinimum << -1 << zoom::kMinimum;
}

void TestZoom::steps()
{
    QFETCH(double, from);
    QFETCH(int, direction);
    QFETCH(double, to);
    QCOMPARE(zoom::stepped(from, direction), to);
}

QTEST_APPLESS_MAIN(TestZoom)
#include "tst_zoom.moc"
