// The plot on screens of other densities. The suite runs this under several
// QT_SCALE_FACTOR values: the surface keeps its 973 × 600 pixels and its
// drawing coordinates, and is shown enlarged by the scale factor over its
// control's area; at a whole factor each surface pixel is a square block of
// one colour.
#include "window/Unit1.h"

#include <QTest>

#include <cmath>

namespace {

qreal requestedScale()
{
    // One factor for all screens, or the one screen's own.
    bool ok = false;
    const qreal s = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (ok)
        return s;
    const qreal screen = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").toDouble(&ok);
    return ok ? screen : 1.0;
}

bool wholeScale() { return requestedScale() == std::floor(requestedScale()); }

// The first device pixel of a grab that is not what the surface, enlarged by
// the scale factor from the top-left corner, or the margin colour beyond it,
// should give; empty when all are. At a fractional factor only the margin is
// compared, and that the surface's area shows none of its colour.
QString firstMismatch(const QImage& grabbed, const QImage& surface, QRgb margin)
{
    const QImage shown = grabbed.convertToFormat(QImage::Format_RGB32);
    const QImage source = surface.convertToFormat(QImage::Format_RGB32);
    // Read once: the environment lookup costs more than the comparison itself.
    const qreal scale = requestedScale();
    const bool whole = wholeScale();
    const int factor = int(scale);
    const QRect target(QPoint(0, 0), source.size() * scale);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inside = target.contains(x, y);
            if (inside && !whole) {
                if (shown.pixel(x, y) == margin)
                    return QStringLiteral("device pixel (%1, %2) of the plot shows the margin").arg(x).arg(y);
                continue;
            }
            const QRgb want = inside ? source.pixel(x / factor, y / factor) : margin;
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
    void plotFillsItsControl_data();
    void plotFillsItsControl();
    void controlOfAnotherSize_data();
    void controlOfAnotherSize();
};

void TestHiDpi::initTestCase()
{
    // Without this every comparison below would test 1:1 only.
    QCOMPARE(qApp->devicePixelRatio(), requestedScale());
}

void TestHiDpi::plotFillsItsControl_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("grid at start") << "";
    QTest::newRow("fundamental and harmonics") << "curves";
    QTest::newRow("sum redrawn by a box") << "sum";
}

void TestHiDpi::plotFillsItsControl()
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

    // At zoom 1, where the stored window fits its screen, the layout's
    // logical size: 973 × 600 at any density, and so is the surface.
    QCOMPARE(form.Image1->size(), QSize(973, 600));
    QCOMPARE(form.Image1->Canvas().image().size(), QSize(973, 600));

    const qreal scale = requestedScale();
    const QImage grabbed = form.Image1->grab().toImage();
    QCOMPARE(grabbed.size(), QSize(qRound(973 * scale), qRound(600 * scale)));
    const QString mismatch = firstMismatch(grabbed, form.Image1->Canvas().image(),
                                           form.palette().color(QPalette::Window).rgb());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The frame's green reaches the control's last device column and row.
    const QImage shown = grabbed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(shown.pixel(shown.width() - 1, shown.height() / 3)), QColor(0, 128, 0));
    QCOMPARE(QColor(shown.pixel(shown.width() / 3, shown.height() - 1)), QColor(0, 128, 0));
}

void TestHiDpi::controlOfAnotherSize_data()
{
    // The layout never resizes the plot's control; where a control of
    // another size shows the surface, the surface keeps its scaled size at
    // the top-left corner.
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider and higher: margins right and below") << QSize(980, 610);
    QTest::newRow("the surface's own size") << QSize(973, 600);
    QTest::newRow("too small: the top-left part") << QSize(900, 500);
}

void TestHiDpi::controlOfAnotherSize()
{
    QFETCH(QSize, size);
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(192, 220, 192));
    parent.setPalette(palette);
    auto* image = new TImage(&parent);
    image->resize(973, 600);
    drawTestPattern(image->Canvas());
    image->resize(size);
    parent.resize(size);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage grabbed = image->grab().toImage();
    QCOMPARE(grabbed.size(), size * requestedScale());

    // Resizing the control never resizes the surface.
    QCOMPARE(image->Canvas().image().size(), QSize(973, 600));
    const QString mismatch = firstMismatch(grabbed, image->Canvas().image(), QColor(192, 220, 192).rgb());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
