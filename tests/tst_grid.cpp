// The grid as the window draws it at start-up and after erasing.
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QTest>

// Compares pixels of the window's plot with fixed coordinates and colours. Each test builds its
// own TForm1 and reads the canvas of Image1; the pixel tests do so without showing the window,
// while the erase test shows it and clicks its buttons. Where things cross, the expected picture
// has horizontal rows over the green frame, vertical lines over those rows, and label boxes over
// the vertical lines.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void zeroLine();
    void blueRowsReachTheFrame();
    void column81UnderItsLabel();
    void rightEdge();
    void labelsAreTwoColoured();
    void eraseRestoresTheStartPicture();
};

namespace {

// The upper bound matters: 972 = 36 × 27 is the frame's column, and zeroLine expects black there,
// not green.
bool isVerticalGridColumn(int x) { return x % 27 == 0 && x >= 27 && x <= 945; }

} // namespace

void TestGrid::zeroLine()
{
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    QCOMPARE(c.width(), 973);
    QCOMPARE(c.height(), 600);
    int green = 0;
    for (int x = 0; x < 973; ++x) {
        const QRgb want = isVerticalGridColumn(x) ? clGreen : clBlack;
        QCOMPARE(c.pixel(x, 300), want);
        green += want == clGreen;
    }
    QCOMPARE(green, 35);
}

void TestGrid::blueRowsReachTheFrame()
{
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    // Ten rows on each side of row 300, 29 apart: 300 - 10 × 29 = 10 and 300 + 10 × 29 = 590.
    const int rows[] = {271, 242, 213, 184, 155, 126, 97, 68, 39, 10, 329, 358, 387, 416, 445, 474, 503, 532, 561, 590};
    for (int y : rows) {
        QCOMPARE(c.pixel(0, y), clBlue);
        QCOMPARE(c.pixel(972, y), clBlue);
        QCOMPARE(c.pixel(500, y), clBlue);
        QCOMPARE(c.pixel(81, y), clGreen);   // vertical lines cross over them
    }
    // The line just below each outermost row is white again, so those rows are one pixel thick.
    QCOMPARE(c.pixel(500, 11), clWhite);
    QCOMPARE(c.pixel(500, 591), clWhite);
}

void TestGrid::column81UnderItsLabel()
{
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    const int top = 302, bottom = 302 + c.textHeight();
    // The loop relies on this: the box of "30" starts at x = 75 and has to reach past column 81 to
    // cover the line there.
    QVERIFY(81 < 75 + c.textWidth(QStringLiteral("30")));
    for (int y = 0; y < 600; ++y) {
        const QRgb p = c.pixel(81, y);
        if (y >= top && y < bottom)
            QVERIFY2(p == clWhite || p == clFuchsia, qPrintable(QString::number(y)));
        else
            QVERIFY2(p == clGreen, qPrintable(QString::number(y)));
    }
}

void TestGrid::rightEdge()
{
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    for (int y = 1; y < 599; ++y) {
        // The remainder is negative above row 300 but still 0 on a grid row: (271 - 300) % 29 = 0.
        const bool horizontal = y == 300 || (y - 300) % 29 == 0;
        QCOMPARE(c.pixel(945, y), clGreen);   // the last vertical grid line
        if (!horizontal) {
            QCOMPARE(c.pixel(972, y), clGreen);   // the frame
            QCOMPARE(c.pixel(971, y), clWhite);
            QCOMPARE(c.pixel(946, y), clWhite);
        }
    }
    QCOMPARE(c.pixel(972, 0), clGreen);
    QCOMPARE(c.pixel(972, 599), clGreen);
    QCOMPARE(c.pixel(500, 599), clGreen);
}

void TestGrid::labelsAreTwoColoured()
{
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    const struct {
        int x;
        const char* text;
    } labels[] = {{75, "30"},   {155, "60"},  {236, "90"},  {315, "120"}, {395, "150"}, {477, "180"},
                  {558, "210"}, {638, "240"}, {720, "270"}, {801, "300"}, {882, "330"}};
    for (const auto& l : labels) {
        const int w = c.textWidth(QString::fromLatin1(l.text));
        int fuchsia = 0;
        for (int y = 302; y < 302 + c.textHeight(); ++y)
            for (int x = l.x; x < l.x + w; ++x) {
                const QRgb p = c.pixel(x, y);
                // Neither blended shades nor grid colours may show inside a box.
                QVERIFY(p == clWhite || p == clFuchsia);
                fuchsia += p == clFuchsia;
            }
        // An all-white box would pass the loop above, so some text pixels are required.
        QVERIFY2(fuchsia > 10, l.text);
        // The box ends with the text: the column right after it shows the grid again.
        QCOMPARE(c.pixel(l.x + w, 303), isVerticalGridColumn(l.x + w) ? clGreen : clWhite);
    }
}

void TestGrid::eraseRestoresTheStartPicture()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A deep copy, so the drawing below cannot change the reference.
    const QImage start = form.Image1->Canvas().image().copy();
    QTest::mouseClick(form.BtDibu, Qt::LeftButton);
    QTest::mouseClick(form.BtDibu2, Qt::LeftButton);
    // If the clicks drew nothing, the final comparison would pass without testing the erasing.
    QVERIFY(form.Image1->Canvas().image() != start);
    QTest::mouseClick(form.BtBorra, Qt::LeftButton);
    QCOMPARE(form.Image1->Canvas().image(), start);
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
