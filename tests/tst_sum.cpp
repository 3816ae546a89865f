// The sum of the harmonics as the boxes set it, drawn by BtSuma and by every
// change of a box.
#include "PlotProbe.h"
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// A form with the given texts typed into its boxes, then summed.
struct SumForm {
    TForm1 form;
    explicit SumForm(std::initializer_list<std::pair<TSpinEdit* TForm1::*, const char*>> texts = {})
    {
        for (auto [box, text] : texts)
            (form.*box)->setText(QString::fromLatin1(text));
        QTest::mouseClick(form.BtSuma, Qt::LeftButton);
    }
    const TCanvas& canvas() const { return form.Image1->Canvas(); }
    std::vector<QPoint> navy() const { return pixelsOf(canvas(), clNavy); }
};

int topRow(const std::vector<QPoint>& ps)
{
    return std::min_element(ps.begin(), ps.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); })->y();
}

plot::HarmonicTerms allAtFull()
{
    return {{1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}};
}

} // namespace

class TestSum : public QObject {
    Q_OBJECT
private slots:
    void zeroAmplitudesIsTheFundamental();
    void halfScalePeaksAtRow155();
    void phaseIsAddedBeforeTheHarmonicNumber();
    void allHarmonicsAtFull();
    void typedScales();
    void phasesStartWithAVerticalStroke();
    void sumErasesSingleCurves();
    void scaleTable_data();
    void scaleTable();
    void amplitudeOfPercent_data();
    void amplitudeOfPercent();
    void extremeBoxValues_data();
    void extremeBoxValues();
    void largeAmplitudeKeepsItsSign();
};

void TestSum::zeroAmplitudesIsTheFundamental()
{
    SumForm sum;
    TForm1 single;
    QTest::mouseClick(single.BtDibu, Qt::LeftButton);
    QCOMPARE(sum.navy(), pixelsOf(single.Image1->Canvas(), clRed));
    QCOMPARE(sum.canvas().Pen.Color, clNavy);
}

void TestSum::halfScalePeaksAtRow155()
{
    SumForm sum({{&TForm1::SpinEdit1, "50"}});
    QCOMPARE(topRow(sum.navy()), 155);
}

void TestSum::phaseIsAddedBeforeTheHarmonicNumber()
{
    // Term 2 turned upside down: the curve is sin d - sin 2d.
    SumForm sum({{&TForm1::SpEd2A, "100"}, {&TForm1::SpEd2F, "90"}});
    const struct {
        int degree, row;
    } samples[] = {{30, 406}, {45, 385}, {60, 300}, {90, 10}, {270, 590}, {300, 300}, {315, 215}};
    for (auto s : samples)
        QVERIFY2(sum.canvas().pixel(int(plot::xOfDegree(s.degree)), s.row) == clNavy,
                 qPrintable(QString::number(s.degree)));
}

void TestSum::allHarmonicsAtFull()
{
    SumForm sum({{&TForm1::SpEd2A, "100"}, {&TForm1::SpEd3A, "100"}, {&TForm1::SpEd4A, "100"},
                 {&TForm1::SpEd5A, "100"}, {&TForm1::SpEd6A, "100"}, {&TForm1::SpEd7A, "100"}});
    QCOMPARE(sum.canvas().pixel(243, 300), clNavy);   // the terms cancel at 90 degrees
    int offSurface = 0;
    for (int d = 0; d <= 360; ++d) {
        const std::int64_t row = plot::rowOfValue(290, plot::sumOfHarmonics(d, allAtFull()));
        offSurface += row < 0 || row > 599;
    }
    QCOMPARE(offSurface, 108);
    QVERIFY(std::abs(plot::sumOfHarmonics(18, allAtFull()) - 5.42) < 0.01);
    // The clipped curve still reaches the surface's top and bottom rows.
    QCOMPARE(topRow(sum.navy()), 0);
}

void TestSum::typedScales()
{
    SumForm flat({{&TForm1::SpinEdit1, "0"}});
    const auto navy = flat.navy();
    QCOMPARE(int(navy.size()), 972);   // columns 0 to 971; the end pixel is left out
    for (QPoint p : navy)
        QCOMPARE(p.y(), 300);

    SumForm flipped({{&TForm1::SpinEdit1, "-5"}});
    QCOMPARE(flipped.canvas().pixel(243, 314), clNavy);   // s = -14 turns the peak down
    QCOMPARE(flipped.canvas().pixel(729, 286), clNavy);
}

void TestSum::phasesStartWithAVerticalStroke()
{
    // sin 0 + sin 90: the first sample is at row 10, straight above the start.
    SumForm sum({{&TForm1::SpEd2A, "100"}, {&TForm1::SpEd2F, "45"}});
    for (int y = 11; y <= 300; ++y)
        QCOMPARE(sum.canvas().pixel(0, y), clNavy);
    QCOMPARE(sum.canvas().pixel(0, 10), clNavy);   // the next segment starts there
    QCOMPARE(sum.canvas().pixel(1, 300), clBlack);
}

void TestSum::sumErasesSingleCurves()
{
    TForm1 form;
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    QTest::mouseClick(form.BtDibu2, Qt::LeftButton);
    QTest::mouseClick(form.BtSuma, Qt::LeftButton);
    QVERIFY(pixelsOf(form.Image1->Canvas(), clRed).empty());
    SumForm fresh;
    QCOMPARE(form.Image1->Canvas().image(), fresh.canvas().image());
}

void TestSum::scaleTable_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("pixels");
    const int table[][2] = {{10, 29},  {15, 43},  {20, 58},  {25, 72},  {30, 87},  {35, 101}, {40, 116},
                            {45, 130}, {50, 145}, {55, 159}, {60, 174}, {65, 188}, {70, 203}, {75, 217},
                            {80, 232}, {85, 246}, {90, 261}, {95, 275}, {100, 290}};
    for (auto [percent, pixels] : table)
        QTest::addRow("%d%%", percent) << percent << qint64(pixels);
    QTest::newRow("typed 0") << 0 << 0LL;
    QTest::newRow("typed -5 truncates towards zero") << -5 << -14LL;
    QTest::newRow("int32 max, no overflow") << std::numeric_limits<int>::max() << 6227702576LL;
    QTest::newRow("int32 min, no overflow") << std::numeric_limits<int>::min() << -6227702579LL;
}

void TestSum::scaleTable()
{
    QFETCH(int, percent);
    QFETCH(qint64, pixels);
    QCOMPARE(plot::pixelScaleOfPercent(percent), pixels);
}

void TestSum::amplitudeOfPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("amplitude");
    QTest::newRow("100") << 100 << 1.0;
    QTest::newRow("5") << 5 << 0.05;
    QTest::newRow("150 typed") << 150 << 1.5;
    QTest::newRow("30 000 000 typed") << 30000000 << 300000.0;
    QTest::newRow("int32 min") << std::numeric_limits<int>::min() << -21474836.48;
}

void TestSum::amplitudeOfPercent()
{
    QFETCH(int, percent);
    QFETCH(double, amplitude);
    QCOMPARE(plot::amplitudeOfPercent(percent), amplitude);
}

void TestSum::extremeBoxValues_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    for (const char* box : {"SpinEdit1", "SpEd2A", "SpEd7A", "SpEd2F", "SpEd7F"})
        for (const char* text : {"2147483647", "-2147483648"})
            QTest::addRow("%s %s", box, text) << box << text;
    QTest::newRow("every box at its maximum") << "all" << "2147483647";
    QTest::newRow("every box at its minimum") << "all" << "-2147483648";
}

void TestSum::extremeBoxValues()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    // A hang here shows as the test's time-out: the clipped canvas visits
    // only what is visible, however far off the curve runs.
    TForm1 form;
    const QImage grid = form.Image1->Canvas().image().copy();
    const QList<TSpinEdit*> all = form.Client()->findChildren<TSpinEdit*>();
    QCOMPARE(all.size(), 13);
    for (TSpinEdit* b : all)
        if (box == "all" || b->objectName() == box)
            b->setText(text);
    const TCanvas& c = form.Image1->Canvas();
    QCOMPARE(c.width(), 973);
    QCOMPARE(c.Pen.Color, clNavy);
    // Only the grid and the navy curve: every other pixel is the grid's.
    int navy = 0;
    for (QPoint p : changedPixels(grid, c.image())) {
        QCOMPARE(c.pixel(p.x(), p.y()), clNavy);
        ++navy;
    }
    QVERIFY(navy > 0);
}

void TestSum::largeAmplitudeKeepsItsSign()
{
    // 30 000 000 % is an amplitude of 300 000: at one degree the second
    // harmonic sends the curve far above the plot, so the first stroke
    // climbs column 0 to the top edge. A product wrapped in 32 bits would
    // have turned it negative and down.
    SumForm sum({{&TForm1::SpEd2A, "30000000"}});
    const TCanvas& c = sum.canvas();
    QCOMPARE(c.pixel(0, 0), clNavy);
    QCOMPARE(c.pixel(0, 150), clNavy);
    QVERIFY(c.pixel(0, 450) != clNavy);
    QCOMPARE(c.pixel(243, 10), clNavy);   // sin 180 is zero: only the fundamental is left
}

QTEST_MAIN(TestSum)
#include "tst_sum.moc"
