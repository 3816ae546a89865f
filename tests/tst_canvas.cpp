// The canvas's drawing operations on small surfaces, every pixel checked.
#include "surface/LineRaster.h"
#include "platform/TCanvas.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <limits>

namespace {

// Rows run top to bottom and each ends in a newline, the last one too, so a 5 x 3 surface gives 18
// characters. A colour that is none of the three shows as '?' and fails the comparison.
QString picture(const TCanvas& c)
{
    // One character a pixel: '.' white, 'R' red, 'G' green, '?' anything else.
    QString s;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const QRgb p = c.pixel(x, y);
            s += p == clWhite ? u'.' : p == clRed ? u'R' : p == clGreen ? u'G' : u'?';
        }
        s += u'\n';
    }
    return s;
}

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void lineToMovesThePen();
    void rectangleOutlinesAndFills();
    void rectangleClippedAndDegenerate();
    void linesMatchTheRasteriser();
    void textOutBoxAndPosition();
    void textOutAtExtremes();
    void aHeldCopyKeepsItsPixels_data();
    void aHeldCopyKeepsItsPixels();
    void backgroundIsPutBack_data();
    void backgroundIsPutBack();
    void partialBackgroundIsDrawnEveryTime();
};

void TestCanvas::lineToMovesThePen()
{
    TCanvas c(5, 3);
    c.Pen.Color = clRed;
    c.MoveTo(1, 1);
    QCOMPARE(picture(c), QStringLiteral(".....\n.....\n.....\n"));   // a move draws nothing
    // The end point is left out: from (1, 1) to (4, 1) the line colours x = 1, 2 and 3, and the
    // pen then stands on (4, 1).
    c.LineTo(4, 1);
    c.LineTo(4, 1);                                                 // zero length: nothing
    // Colours its start (4, 1) and then (4, 0). The pen keeps the true end (4, -1); it is not
    // pulled back to the surface.
    c.LineTo(4, -1);
    QCOMPARE(c.PenPos, (TPoint{4, -1}));
    QCOMPARE(picture(c), QStringLiteral("....R\n.RRRR\n.....\n"));
}

void TestCanvas::rectangleOutlinesAndFills()
{
    TCanvas c(6, 5);
    c.Pen.Color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(6, 0);
    c.LineTo(6, 5);   // off the right edge: nothing visible
    c.MoveTo(0, 2);
    c.LineTo(6, 2);
    c.Pen.Color = clGreen;
    // Inside the coming rectangle, so that a Rectangle drawing from the pen or moving it would
    // show.
    c.PenPos = {3, 3};
    // Right and bottom are exclusive: columns 1 to 4 and rows 1 to 3 are covered. The frame takes
    // the pen's green and the inside is filled white, wiping the red of row 2 at columns 2 and 3.
    c.Rectangle(1, 1, 5, 4);
    QCOMPARE(picture(c), QStringLiteral("RRRRRR\n"
                                        ".GGGG.\n"
                                        "RG..GR\n"
                                        ".GGGG.\n"
                                        "......\n"));
    QCOMPARE(c.PenPos, (TPoint{3, 3}));   // neither used nor moved
}

void TestCanvas::rectangleClippedAndDegenerate()
{
    TCanvas c(4, 3);
    c.Pen.Color = clGreen;
    c.Rectangle(2, 1, 2, 3);   // no width: nothing
    c.Rectangle(-5, -5, -1, 9);
    QCOMPARE(picture(c), QStringLiteral("....\n....\n....\n"));
    // The top edge lies above the surface and the right edge far beyond it, so row 0 shows just
    // the left edge, and row 1 is the bottom edge. Cut to 32 bits, 1LL << 40 would be 0.
    c.Rectangle(1, -1, 1LL << 40, 2);
    QCOMPARE(picture(c), QStringLiteral(".G..\n.GGG\n....\n"));
    // Means the same as (0, 0, 3, 2), which at two rows high is all frame. The last G of row 1 is
    // left from the rectangle before.
    c.Rectangle(3, 2, 0, 0);   // given corner to corner the other way
    QCOMPARE(picture(c), QStringLiteral("GGG.\nGGGG\n....\n"));
}

void TestCanvas::linesMatchTheRasteriser()
{
    // The canvas draws horizontal lines by spans; they and every other line
    // must cover exactly the rasteriser's pixels.
    QRandomGenerator rng(7);
    for (int n = 0; n < 3000; ++n) {
        TCanvas c(30, 20);
        c.Pen.Color = clRed;
        const int x1 = rng.bounded(-40, 70), y1 = rng.bounded(-30, 50);
        const int x2 = rng.bounded(-40, 70);
        // Random ends would seldom agree in y, so each third line is made horizontal to exercise
        // the spans.
        const int y2 = n % 3 == 0 ? y1 : rng.bounded(-30, 50);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        TCanvas want(30, 20);
        // The wanted picture is built pixel by pixel: a line from x to x + 1 colours x alone,
        // because its end is left out.
        raster::forEachLinePixel(x1, y1, x2, y2, 30, 20, [&](int x, int y) {
            want.Pen.Color = clRed;
            want.MoveTo(x, y);
            want.LineTo(x + 1, y);
        });
        if (c.image() != want.image())
            QFAIL(qPrintable(QStringLiteral("(%1, %2) to (%3, %4)").arg(x1).arg(y1).arg(x2).arg(y2)));
    }
}

void TestCanvas::textOutBoxAndPosition()
{
    TCanvas c(120, 40);
    c.Pen.Color = clRed;
    for (int y = 0; y < 40; ++y) {
        c.MoveTo(0, y);
        c.LineTo(120, y);
    }
    c.Font.Color = clFuchsia;
    const QString text = QStringLiteral("330");
    const int w = c.textWidth(text), h = c.textHeight();
    QVERIFY(w > 0);
    QVERIFY(h >= 11);
    c.TextOut(10, 5, text);
    QCOMPARE(c.PenPos, (TPoint{10 + w, 5}));

    int fuchsia = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb p = c.pixel(x, y);
            const bool inBox = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
            if (!inBox) {
                QCOMPARE(p, clRed);
            } else {
                // The text's box is opaque: no red may show between the strokes, and a smoothed
                // edge, a mix of white and fuchsia, fails as well.
                QVERIFY2(p == clWhite || p == clFuchsia, qPrintable(QString::number(p, 16)));
                fuchsia += p == clFuchsia;
            }
        }
    }
    // A box of plain white without a glyph would pass the loop above.
    QVERIFY(fuchsia > 10);
}

void TestCanvas::textOutAtExtremes()
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    TCanvas c(20, 10);
    c.Font.Color = clFuchsia;
    const QImage before = c.image();
    c.TextOut(kMax, 0, QStringLiteral("90"));
    QCOMPARE(c.PenPos, (TPoint{kMax, 0}));   // saturates rather than wrapping
    c.TextOut(-(1LL << 40), -3, QStringLiteral("90"));
    c.TextOut(5, 1LL << 40, QStringLiteral("90"));
    QCOMPARE(c.image(), before);
    c.TextOut(-3, -2, QStringLiteral("90"));   // partly visible: clipped, drawn
    QVERIFY(c.image() != before);
}

void TestCanvas::aHeldCopyKeepsItsPixels_data()
{
    // Each way of writing pixels, drawn after a copy of the surface was taken.
    QTest::addColumn<std::function<void(TCanvas&)>>("draw");
    // std::function deduces the column's exact type from the lambda; Qt Test does not accept a row
    // value of another type, which a bare lambda would be.
    QTest::newRow("horizontal") << std::function([](TCanvas& c) { c.MoveTo(0, 2), c.LineTo(6, 2); });
    QTest::newRow("vertical") << std::function([](TCanvas& c) { c.MoveTo(2, 0), c.LineTo(2, 5); });
    QTest::newRow("slanted") << std::function([](TCanvas& c) { c.MoveTo(0, 0), c.LineTo(5, 4); });
    QTest::newRow("rectangle") << std::function([](TCanvas& c) { c.Rectangle(1, 1, 5, 4); });
    QTest::newRow("text") << std::function([](TCanvas& c) { c.TextOut(0, 0, QStringLiteral("30")); });
}

void TestCanvas::aHeldCopyKeepsItsPixels()
{
    QFETCH(std::function<void(TCanvas&)>, draw);
    TCanvas c(6, 5);
    c.Pen.Color = clRed;
    c.Font.Color = clRed;
    // QImage copies share their pixels until one of them detaches, so a canvas writing straight
    // into shared memory would change this copy too.
    const QImage copy = c.image();
    const QString blank = picture(c);
    draw(c);
    QVERIFY(picture(c) != blank);
    QImage expected(6, 5, QImage::Format_RGB32);
    expected.fill(clWhite);
    QCOMPARE(copy, expected);
}

namespace {

// A background over all of a 40 x 20 surface, three tiles by two: white rows,
// a green frame, a red column; it ends with a red pen at (20, 20).
void drawBackground(TCanvas& c)
{
    c.Pen.Color = clWhite;
    // These rows reach each pixel, so nothing from before can show through. That wholeness is what
    // lets the background be kept and put back.
    for (int y = 0; y < 20; ++y)
        c.MoveTo(0, y), c.LineTo(40, y);
    c.Pen.Color = clGreen;
    c.Rectangle(0, 0, 40, 20);
    c.Pen.Color = clRed;
    c.MoveTo(20, 0), c.LineTo(20, 20);
}

} // namespace

void TestCanvas::backgroundIsPutBack_data()
{
    // Each way of writing pixels over the background, and the tiles it touches.
    QTest::addColumn<std::function<void(TCanvas&)>>("draw");
    QTest::addColumn<QRegion>("written");
    // Tiles are 16 x 16, cut off at the surface's edge: columns start at 0, 16 and 32, rows at 0
    // and 16. Row 3 touches the three upper tiles, hence 40 x 16.
    QTest::newRow("horizontal") << std::function([](TCanvas& c) { c.MoveTo(0, 3), c.LineTo(40, 3); })
                                << QRegion(0, 0, 40, 16);
    QTest::newRow("vertical") << std::function([](TCanvas& c) { c.MoveTo(35, 0), c.LineTo(35, 20); })
                              << QRegion(32, 0, 8, 20);
    QTest::newRow("slanted") << std::function([](TCanvas& c) { c.MoveTo(2, 2), c.LineTo(12, 19); })
                             << QRegion(0, 0, 16, 20);
    // Columns 18 to 29 lie in the middle tile column, and rows 14 to 17 cross the border at 16, so
    // both its tiles count.
    QTest::newRow("rectangle") << std::function([](TCanvas& c) { c.Rectangle(18, 14, 30, 18); })
                               << QRegion(16, 0, 16, 20);
    QTest::newRow("text") << std::function([](TCanvas& c) { c.TextOut(2, 2, QStringLiteral("30")); })
                          << QRegion(0, 0, 16, 16);
    QTest::newRow("nothing") << std::function([](TCanvas& c) { c.MoveTo(5, 5); }) << QRegion();
}

void TestCanvas::backgroundIsPutBack()
{
    QFETCH(std::function<void(TCanvas&)>, draw);
    QFETCH(QRegion, written);
    TCanvas c(40, 20);
    int runs = 0;
    c.DrawBackground([&] { ++runs, drawBackground(c); });
    const QImage background = c.image().copy();
    // Taking the region also empties it, so the next call reports just what was written since.
    QCOMPARE(c.TakeChangedRegion(), QRegion(0, 0, 40, 20));

    c.Pen.Color = clBlue;
    c.Font.Color = clBlue;
    draw(c);
    QCOMPARE(c.TakeChangedRegion(), written);
    // Values unlike those the background leaves, so the checks below can tell that pen, font and
    // position were put back.
    c.Pen.Color = clGreen;
    c.Font.Color = clGreen;
    c.MoveTo(-7, 3);
    c.DrawBackground([&] { ++runs, drawBackground(c); });
    // The second call did not run the callback: the pixels came from the kept background.
    QCOMPARE(runs, 1);
    QCOMPARE(c.image(), background);
    QCOMPARE(c.TakeChangedRegion(), written);   // what was put back
    QCOMPARE(c.Pen.Color, clRed);
    QCOMPARE(c.Font.Color, clBlack);
    QCOMPARE(c.PenPos, (TPoint{20, 20}));

    // Drawn over again, and put back again.
    c.MoveTo(0, 0), c.LineTo(39, 19);
    c.DrawBackground([&] { ++runs, drawBackground(c); });
    QCOMPARE(c.image(), background);
    QCOMPARE(runs, 1);
}

void TestCanvas::partialBackgroundIsDrawnEveryTime()
{
    // Without its last row whole, the background would keep what lay there.
    TCanvas c(40, 20);
    int runs = 0;
    const auto partial = [&] {
        ++runs;
        c.Pen.Color = clGreen;
        for (int y = 0; y < 19; ++y)
            c.MoveTo(0, y), c.LineTo(40, y);
        // Stops before x = 39, so (39, 19) is the one pixel left unwritten.
        c.MoveTo(0, 19), c.LineTo(39, 19);
    };
    c.DrawBackground(partial);
    c.Pen.Color = clRed;
    c.MoveTo(39, 0), c.LineTo(39, 20);
    c.DrawBackground(partial);
    QCOMPARE(runs, 2);
    // The red pixel outlives the second run because the callback does not write it, while the one
    // above it is green again.
    QCOMPARE(c.pixel(39, 19), clRed);
    QCOMPARE(c.pixel(39, 18), clGreen);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
