// The line rule (start pixel in, end pixel out) and the clipping that keeps
// exactly the unclipped line's visible pixels at a cost set by what is seen.
#include "surface/LineRaster.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Pixels = std::vector<std::pair<int, int>>;

Pixels clipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int w, int h)
{
    Pixels out;
    raster::forEachLinePixel(x1, y1, x2, y2, w, h, [&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

// Every pixel of the whole line, kept when it is on the raster: slow, and
// only for short lines, but free of any clipping arithmetic.
Pixels reference(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int w, int h)
{
    const raster::LineWalk walk = raster::walkOf(x1, y1, x2, y2);
    Pixels out;
    for (std::uint64_t i = 0; i < walk.count(); ++i) {
        const std::int64_t major = walk.majorStart + walk.majorStep * std::int64_t(i);
        const std::int64_t minor = walk.minorStart + walk.minorStep * std::int64_t(walk.minorOffset(i));
        const std::int64_t x = walk.xMajor ? major : minor, y = walk.xMajor ? minor : major;
        if (x >= 0 && x < w && y >= 0 && y < h)
            out.emplace_back(int(x), int(y));
    }
    return out;
}

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

} // namespace

Q_DECLARE_METATYPE(Pixels)

class TestLineRaster : public QObject {
    Q_OBJECT
private slots:
    void pixelRule_data();
    void pixelRule();
    void matchesUnclippedLine();
    void farEndpoints_data();
    void farEndpoints();
};

void TestLineRaster::pixelRule_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<Pixels>("expected");
    // On a 6 x 4 raster.
    QTest::newRow("right: end pixel left out") << 1 << 1 << 4 << 1 << Pixels{{1, 1}, {2, 1}, {3, 1}};
    QTest::newRow("left: start pixel kept") << 4 << 2 << 1 << 2 << Pixels{{4, 2}, {3, 2}, {2, 2}};
    QTest::newRow("down") << 2 << 0 << 2 << 3 << Pixels{{2, 0}, {2, 1}, {2, 2}};
    QTest::newRow("up") << 5 << 3 << 5 << 0 << Pixels{{5, 3}, {5, 2}, {5, 1}};
    QTest::newRow("zero length draws nothing") << 2 << 2 << 2 << 2 << Pixels{};
    QTest::newRow("one pixel long") << 0 << 0 << 1 << 0 << Pixels{{0, 0}};
    QTest::newRow("diagonal") << 0 << 0 << 3 << 3 << Pixels{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("off the left edge dropped") << -2 << 1 << 2 << 1 << Pixels{{0, 1}, {1, 1}};
    QTest::newRow("off the right edge dropped") << 4 << 0 << 9 << 0 << Pixels{{4, 0}, {5, 0}};
    QTest::newRow("below the raster entirely") << 0 << 4 << 6 << 4 << Pixels{};
    QTest::newRow("crossing the corner") << -1 << -1 << 2 << 2 << Pixels{{0, 0}, {1, 1}};
}

void TestLineRaster::pixelRule()
{
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(Pixels, expected);
    QCOMPARE(clipped(x1, y1, x2, y2, 6, 4), expected);
}

void TestLineRaster::matchesUnclippedLine()
{
    // Random short lines around and across a small raster, every direction.
    QRandomGenerator rng(20261222);
    for (int n = 0; n < 20000; ++n) {
        const std::int64_t x1 = rng.bounded(-60, 100), y1 = rng.bounded(-60, 90);
        const std::int64_t x2 = rng.bounded(-60, 100), y2 = rng.bounded(-60, 90);
        const Pixels got = clipped(x1, y1, x2, y2, 40, 30);
        const Pixels want = reference(x1, y1, x2, y2, 40, 30);
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("line (%1, %2) to (%3, %4)").arg(x1).arg(y1).arg(x2).arg(y2)));
    }
}

void TestLineRaster::farEndpoints_data()
{
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<qint64>("x2");
    QTest::addColumn<qint64>("y2");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("firstY");
    // On the plot's 973 x 600 surface.
    QTest::newRow("down to 2^40") << 0LL << 300LL << 3LL << (1LL << 40) << 300 << 0 << 300;
    QTest::newRow("left to -2^31") << 0LL << 300LL << -(1LL << 31) << 5LL << 1 << 0 << 300;
    QTest::newRow("up from 2^62") << 10LL << (1LL << 62) << 10LL << -(1LL << 62) << 600 << 10 << 599;
    QTest::newRow("across from -2^62") << -(1LL << 62) << 7LL << (1LL << 62) << 7LL << 973 << 0 << 7;
    QTest::newRow("full diagonal of int64") << kMin << kMin << kMax << kMax << 600 << 0 << 0;
    QTest::newRow("int64 corners, never visible") << kMin << kMax << kMax << kMax << 0 << 0 << 0;
    QTest::newRow("far off, far off") << kMax << kMax << kMax - 5 << kMax << 0 << 0 << 0;
}

void TestLineRaster::farEndpoints()
{
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(qint64, x2);
    QFETCH(qint64, y2);
    QFETCH(int, visible);
    QFETCH(int, firstX);
    QFETCH(int, firstY);
    // The count of visited pixels shows the cost follows the visible part:
    // the rasteriser calls plot only for pixels on the surface.
    const Pixels got = clipped(x1, y1, x2, y2, 973, 600);
    QCOMPARE(int(got.size()), visible);
    if (visible > 0)
        QCOMPARE(got.front(), std::make_pair(firstX, firstY));
    for (auto [x, y] : got)
        QVERIFY(x >= 0 && x < 973 && y >= 0 && y < 600);
}

QTEST_APPLESS_MAIN(TestLineRaster)
#include "tst_lineraster.moc"
