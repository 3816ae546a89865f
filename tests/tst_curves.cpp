// The harmonic formula and the single curves drawn by the two draw buttons.
#include "PlotProbe.h"
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// Exercises the curve arithmetic in two ways: directly, through the sine formula and its mapping
// to pixel rows, and from the outside, by clicking a form's draw buttons and reading colours back
// from its canvas. Each drawing test builds its own form, so no pixels carry over between tests.
// The zero-crossing test is table-driven, its rows coming from the matching _data slot.
class TestCurves : public QObject {
    Q_OBJECT
private slots:
    void thirtyDegreesIsOneHalf();
    void fundamentalKeyPoints();
    void fundamentalTwiceIsOnce();
    void harmonicsLeaveTheFundamentalElsewhere();
    void harmonicZeroCrossings_data();
    void harmonicZeroCrossings();
    void phaseMovesHarmonicByItsNumber();
};

void TestCurves::thirtyDegreesIsOneHalf()
{
    const double v = plot::harmonicValue(30, 1, 1.0, 0);
    QCOMPARE(v, 0.5);
    // Rows count downwards from the zero line at 300: 300 - 290 x 0.5 = 155.
    QCOMPARE(plot::rowOfValue(plot::kPixelsPerUnit, v), 155);
}

void TestCurves::fundamentalKeyPoints()
{
    TForm1 form;
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    const TCanvas& c = form.Image1->Canvas();
    // Columns advance 2.7 pixels per degree, so 90 degrees is 243 and 270 degrees is 729.
    QCOMPARE(c.pixel(0, 300), clRed);
    QCOMPARE(c.pixel(243, 10), clRed);
    QCOMPARE(c.pixel(486, 300), clRed);
    QCOMPARE(c.pixel(729, 590), clRed);
    QCOMPARE(c.PenPos, (TPoint{972, 300}));   // the last segment ends there, its end pixel left out
    QCOMPARE(c.Pen.Color, clRed);
    // Its outermost rows are the +1 and -1 grid lines.
    const auto red = pixelsOf(c, clRed);
    // A failed QCOMPARE returns from the test, so the red pixels found above ensure that neither
    // iterator is the end.
    const auto [top, bottom] = std::minmax_element(red.begin(), red.end(),
                                                   [](QPoint a, QPoint b) { return a.y() < b.y(); });
    QCOMPARE(top->y(), 10);
    QCOMPARE(bottom->y(), 590);
}

void TestCurves::fundamentalTwiceIsOnce()
{
    TForm1 form;
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    const QImage once = form.Image1->Canvas().image().copy();
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    QCOMPARE(form.Image1->Canvas().image(), once);
}

// One form draws the harmonics alone as a reference; the other draws the fundamental first. Red
// must be collected between its two clicks, before harmonics cover part of it.
void TestCurves::harmonicsLeaveTheFundamentalElsewhere()
{
    TForm1 harmonicsOnly;
    const QImage grid = harmonicsOnly.Image1->Canvas().image().copy();
    QTest::mouseClick(harmonicsOnly.BtDibu2, Qt::LeftButton);
    const QImage harmonics = harmonicsOnly.Image1->Canvas().image().copy();
    QCOMPARE(harmonicsOnly.Image1->Canvas().Pen.Color, clBlue);   // harmonic 7 was last

    TForm1 form;
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    const auto red = pixelsOf(form.Image1->Canvas(), clRed);
    QTest::mouseClick(form.BtDibu2, Qt::LeftButton);
    const TCanvas& c = form.Image1->Canvas();

    int survivors = 0;
    for (QPoint p : red) {
        if (harmonics.pixel(p) == grid.pixel(p)) {   // no harmonic passes here
            QCOMPARE(c.pixel(p.x(), p.y()), clRed);
            ++survivors;
        } else {
            QCOMPARE(c.pixel(p.x(), p.y()), harmonics.pixel(p));   // drawn over
        }
    }
    // Keeps the loop from passing when few or no red pixels remain.
    QVERIFY(survivors > int(red.size()) / 2);
    // Harmonic 2 in fuchsia reaches its first peak at 45 degrees.
    QCOMPARE(harmonics.pixel(int(plot::xOfDegree(45)), 10), clFuchsia);
}

void TestCurves::harmonicZeroCrossings_data()
{
    QTest::addColumn<int>("harmonic");
    QTest::addColumn<QList<int>>("crossings");
    QTest::newRow("fundamental") << 1 << QList<int>{0, 180, 360};
    QTest::newRow("2nd") << 2 << QList<int>{0, 90, 180, 270, 360};
    QTest::newRow("4th") << 4 << QList<int>{0, 45, 90, 135, 180, 225, 270, 315, 360};
    QTest::newRow("5th") << 5 << QList<int>{0, 36, 72, 108, 144, 180, 216, 252, 288, 324, 360};
    // Zeros lie 180/7 degrees apart. Even 77 degrees misses: 77 x 7 = 539, one degree short of
    // 540, about 5 rows off.
    QTest::newRow("7th, only at whole degrees") << 7 << QList<int>{0, 180, 360};
}

void TestCurves::harmonicZeroCrossings()
{
    QFETCH(int, harmonic);
    QFETCH(QList<int>, crossings);
    QList<int> onZeroRow;
    for (int d = 0; d <= 360; ++d)
        if (plot::rowOfValue(plot::kPixelsPerUnit, plot::harmonicValue(d, harmonic, 1.0, 0)) == 300)
            onZeroRow << d;
    // Comparing whole lists catches extra crossings as well as missing ones.
    QCOMPARE(onZeroRow, crossings);
}

// At 45 degrees, sin 90 = 1 and sin((45 + 90) x 2) = sin 270 = -1, which cancel within rounding.
void TestCurves::phaseMovesHarmonicByItsNumber()
{
    // The phase is in degrees of the fundamental: 90 turns harmonic 2 upside down.
    for (int d = 0; d <= 360; d += 15)
        QVERIFY(std::abs(plot::harmonicValue(d, 2, 1.0, 90) + plot::harmonicValue(d, 2, 1.0, 0)) < 1e-15);
}

QTEST_MAIN(TestCurves)
#include "tst_curves.moc"
