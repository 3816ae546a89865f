// The line rule (start pixel in, end pixel out) and the clipping that keeps
// exactly the unclipped line's visible pixels at a cost set by what is seen.
#include "surface/LineRaster.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// The line as geometry, pixel by pixel: one pixel for each step along the
// longer axis, the start pixel drawn and the end pixel not; across it, the
// pixel nearest to the ideal line, a tie going away from the start; kept when
// it is on the raster. Slow and only for short lines, and it shares nothing
// with the rasteriser: no walk, no rounding formula, no clipping.
Pixels reference(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int w, int h)
{
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    const std::int64_t lx = dx < 0 ? -dx : dx, ly = dy < 0 ? -dy : dy;
    const std::int64_t steps = std::max(lx, ly);
    auto sign = [](std::int64_t d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
    // At step i the ideal line is i x length / steps along an axis: the
    // whole number nearest to it, by comparing distances.
    auto nearest = [steps](std::int64_t i, std::int64_t length) {
        const std::int64_t ideal = i * length;   // in units of 1 / steps
        std::int64_t best = 0, bestDistance = -1;
        for (std::int64_t j = ideal / steps - 1; j <= ideal / steps + 2; ++j) {
            const std::int64_t distance = std::abs(j * steps - ideal);
            if (j >= 0 && (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && j > best))) {
                best = j;
                bestDistance = distance;
            }
        }
        return best;
    };
    Pixels out;
    for (std::int64_t i = 0; i < steps; ++i) {
        const std::int64_t x = x1 + sign(dx) * (lx == steps ? i : nearest(i, lx));
        const std::int64_t y = y1 + sign(dy) * (ly == steps ? i : nearest(i, ly));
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
    // Random short lines around and across a small raster, every direction,
    // against the geometry.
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
