// The plot on screens of other densities. The suite runs this under several
// QT_SCALE_FACTOR values: the surface keeps its 973 × 600 pixels and its
// drawing coordinates, and is shown enlarged by the largest whole factor that
// fits, centred, each surface pixel a square block of one colour.
#include "window/Unit1.h"

#include <QTest>

#include <cmath>

namespace {

qreal requestedScale()
{
    bool ok = false;
    const qreal s = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? s : 1.0;
}

// The first device pixel of a grab that is not what the surface, enlarged by
// factor at offset, or the margin colour around it, should give; empty when
// all are.
QString firstMismatch(const QImage& grabbed, const QImage& surface, int factor, QPoint offset, QRgb margin)
{
    const QImage shown = grabbed.convertToFormat(QImage::Format_RGB32);
    const QImage source = surface.convertToFormat(QImage::Format_RGB32);
    const QRect target(offset, source.size() * factor);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inside = target.contains(x, y);
            const QRgb want = inside ? source.pixel((x - offset.x()) / factor, (y - offset.y()) / factor) : margin;
            if (shown.pixel(x, y) != want)
                return QStringLiteral("device pixel (%1, %2)%3: shown #%4, expected #%5")
                    .arg(x).arg(y)
                    .arg(inside ? QStringLiteral(" of the plot") : QStringLiteral(" of the margin"))
                    .arg(shown.pixel(x, y) & 0xFFFFFF, 6, 16, QChar(u'0'))
                    .arg(want & 0xFFFFFF, 6, 16, QChar(u'0'));
        }
    }
    return {};
}

// A picture that shows any misplaced, dropped or blended pixel: a frame, both
// diagonals and text.
void drawTestPattern(TCanvas& c)
{
    c.Pen.Color = clGreen;
    c.Rectangle(0, 0, c.width(), c.height());
    c.Pen.Color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(c.width(), c.height());
    c.Pen.Color = clNavy;
    c.MoveTo(c.width() - 1, 0);
    c.LineTo(-1, c.height());
    c.Font.Color = clFuchsia;
    c.TextOut(300, 100, QStringLiteral("270"));
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void plotIsTheSurfaceByTheWholeFactor_data();
    void plotIsTheSurfaceByTheWholeFactor();
    void largestWholeFactorThatFits_data();
    void largestWholeFactorThatFits();
};

void TestHiDpi::initTestCase()
{
    // Without this every comparison below would test 1:1 only.
    QCOMPARE(qApp->devicePixelRatio(), requestedScale());
}

void TestHiDpi::plotIsTheSurfaceByTheWholeFactor_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("grid at start") << "";
    QTest::newRow("fundamental and harmonics") << "curves";
    QTest::newRow("sum redrawn by a box") << "sum";
}

void TestHiDpi::plotIsTheSurfaceByTheWholeFactor()
{
    QFETCH(QString, action);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (action == "curves") {
        form.BtDibuClick(form.BtDibu);
        form.BtDibu2Click(form.BtDibu2);
    } else if (action == "sum") {
        form.SpEd3A->setText(QStringLiteral("60"));
        form.SpEd3F->setText(QStringLiteral("45"));
        form.SpinEdit1->setText(QStringLiteral("70"));
    }

    // The layout's fixed logical size: 973 × 600 at any density, and so is the surface.
    QCOMPARE(form.Image1->size(), QSize(973, 600));
    QCOMPARE(form.Image1->Canvas().image().size(), QSize(973, 600));

    const qreal scale = requestedScale();
    const QImage grabbed = form.Image1->grab().toImage();
    QCOMPARE(grabbed.size(), QSize(qRound(973 * scale), qRound(600 * scale)));
    const int factor = int(std::floor(scale));
    const QSize spare = grabbed.size() - QSize(973, 600) * factor;
    const QString mismatch = firstMismatch(grabbed, form.Image1->Canvas().image(), factor,
                                           QPoint(spare.width() / 2, spare.height() / 2),
                                           form.palette().color(QPalette::Window).rgb());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestHiDpi::largestWholeFactorThatFits_data()
{
    // The room the control gives, in device pixels, whatever the scale; each
    // is a size that scales 1, 1.5 and 2 can all give.
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("odd spare pixels go right and below") << QSize(980, 602) << 1 << QPoint(3, 1);
    QTest::newRow("just short of twice") << QSize(1944, 1298) << 1 << QPoint(485, 349);
    QTest::newRow("exactly twice") << QSize(1946, 1200) << 2 << QPoint(0, 0);
    QTest::newRow("twice, centred") << QSize(2100, 1298) << 2 << QPoint(77, 49);
    QTest::newRow("the height decides") << QSize(3998, 1250) << 2 << QPoint(1026, 25);
    QTest::newRow("three times") << QSize(2922, 1802) << 3 << QPoint(1, 1);
    QTest::newRow("too small: the top-left part") << QSize(900, 500) << 1 << QPoint(0, 0);
}

void TestHiDpi::largestWholeFactorThatFits()
{
    QFETCH(QSize, room);
    QFETCH(int, factor);
    QFETCH(QPoint, offset);

    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(192, 220, 192));
    parent.setPalette(palette);
    auto* image = new TImage(&parent);
    image->resize(973, 600);
    drawTestPattern(image->Canvas());

    // The logical size that the scale turns into that room, rounded as the
    // grab and the backing store round it.
    const qreal scale = requestedScale();
    auto logical = [scale](int device) {
        for (int n = int(device / scale) - 1;; ++n)
            if (qRound(n * scale) >= device)
                return n;
    };
    image->resize(logical(room.width()), logical(room.height()));
    parent.resize(image->size());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage grabbed = image->grab().toImage();
    QCOMPARE(grabbed.size(), room);

    // Resizing the control never resizes the surface.
    QCOMPARE(image->Canvas().image().size(), QSize(973, 600));
    const QString mismatch =
        firstMismatch(grabbed, image->Canvas().image(), factor, offset, QColor(192, 220, 192).rgb());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
