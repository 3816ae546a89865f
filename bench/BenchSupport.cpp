#include "BenchSupport.h"

#include "platform/TCanvas.h"
#include "window/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <random>
#include <vector>

namespace bench {

void setBoxes(TForm1& form, const reference::Parameters& p)
{
    TSpinEdit* const amplitude[] = {form.SpEd2A, form.SpEd3A, form.SpEd4A, form.SpEd5A, form.SpEd6A, form.SpEd7A};
    TSpinEdit* const phase[] = {form.SpEd2F, form.SpEd3F, form.SpEd4F, form.SpEd5F, form.SpEd6F, form.SpEd7F};
    for (int i = 0; i < 6; ++i) {
        amplitude[i]->SetValue(p.amplitude[i]);
        phase[i]->SetValue(p.phase[i]);
    }
    form.SpinEdit1->SetValue(p.scale);
}

PaintCounter::PaintCounter(QWidget* target) : target_(target) { target->installEventFilter(this); }

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && event->type() == QEvent::Paint)
        ++count_;
    return false;
}

bool PaintCounter::waitBeyond(int before) const
{
    QElapsedTimer timer;
    timer.start();
    while (count_ == before) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The paint event has been delivered; let the flush that follows it run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

const std::vector<reference::Parameters>& parameterTable()
{
    static const std::vector<reference::Parameters> table = [] {
        using P = reference::Parameters;
        std::vector<P> t = {
            P{},                                                               // start values
            P{{100, 100, 100, 100, 100, 100}, {}, 100},                        // off the surface above and below
            P{{}, {}, 50},                                                     // peak on row 155
            P{{100, 0, 0, 0, 0, 0}, {90, 0, 0, 0, 0, 0}, 100},                 // term 2 inverted
            P{{100, 100, 100, 100, 100, 100}, {}, 10},                         // smallest step of the scale
            P{{40, 30, 20, 10, 5, 1}, {-360, 360, 45, -45, 359, -1}, 95},      // first sample off row 300
            P{{}, {}, 0},                                                      // flat line on row 300
            P{{100, 0, 100, 0, 100, 0}, {0, 0, 0, 0, 0, 0}, -5},               // upside down
            P{{150, 0, 0, 0, 0, 150}, {30, 0, 0, 0, 0, 90}, 100},              // typed above the maximum
            P{{100, 100, 100, 100, 100, 100}, {90, 90, 90, 90, 90, 90}, 200},  // far off the surface
        };
        std::mt19937 gen(20240601);
        std::uniform_int_distribution<int> amp(0, 100), ph(-360, 360), sc(2, 20);
        for (int n = 0; n < 20; ++n) {
            P p;
            for (int i = 0; i < 6; ++i) {
                p.amplitude[i] = amp(gen);
                p.phase[i] = ph(gen);
            }
            p.scale = 5 * sc(gen);
            t.push_back(p);
        }
        return t;
    }();
    return table;
}

namespace {

QString describe(const reference::Parameters& p)
{
    QString s = QStringLiteral("amplitudes");
    for (int a : p.amplitude)
        s += QStringLiteral(" %1").arg(a);
    s += QStringLiteral(", phases");
    for (int f : p.phase)
        s += QStringLiteral(" %1").arg(f);
    return s + QStringLiteral(", scale %1").arg(p.scale);
}

// The first differing pixel, for the report.
QString firstDifference(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return QStringLiteral("size %1x%2, want %3x%4")
            .arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("(%1, %2) is %3, want %4")
                    .arg(x).arg(y).arg(got.pixel(x, y), 8, 16).arg(want.pixel(x, y), 8, 16);
    return {};
}

int compare(const char* what, const QString& detail, const QImage& got, const QImage& want)
{
    // Compare as RGB32 pixels: a grab may come in another format.
    const QImage g = got.convertToFormat(QImage::Format_RGB32), w = want.convertToFormat(QImage::Format_RGB32);
    if (g == w)
        return 0;
    std::fprintf(stderr, "surface differs: %s %s: %s\n", what, qPrintable(detail),
                 qPrintable(firstDifference(g, w)));
    return 1;
}

// The window's drawing commands against the reference, case by case.
int checkWindow()
{
    int failures = 0;
    TForm1 form;
    reference::Canvas ref(973, 600);
    reference::Reticula(ref);
    failures += compare("start-up", {}, form.Image1->Canvas().image(), ref.image());

    form.BtDibuClick(nullptr);
    form.BtDibu2Click(nullptr);
    reference::Fundamental(ref);
    reference::Harmonics(ref);
    failures += compare("curves over the grid", {}, form.Image1->Canvas().image(), ref.image());

    form.BtBorraClick(nullptr);
    reference::Borra(ref);
    failures += compare("erase", {}, form.Image1->Canvas().image(), ref.image());

    for (const reference::Parameters& p : parameterTable()) {
        setBoxes(form, p);
        form.BtSumaClick(nullptr);
        reference::Suma(ref, p);
        failures += compare("sum", describe(p), form.Image1->Canvas().image(), ref.image());

        // Curves drawn over a sum share rows with it: the canvas must not
        // take any of them for plain.
        form.BtDibuClick(nullptr);
        reference::Fundamental(ref);
        failures += compare("fundamental over the sum", describe(p), form.Image1->Canvas().image(), ref.image());
    }
    return failures;
}

// Random operations on the canvas and on the reference, including lines and
// text that leave the raster, spans over plain rows and boxes over curves.
int checkCanvasOperations()
{
    int failures = 0;
    const QString texts[] = {QStringLiteral("30"), QStringLiteral("330"), QStringLiteral("180"),
                             QStringLiteral("jy|Q"), QStringLiteral("\u00c1g_"), QString()};
    const TColor colours[] = {clGreen, clBlack, clBlue, clFuchsia, clRed, clNavy, clWhite};
    std::mt19937 gen(973600);
    for (const QSize size : {QSize(973, 600), QSize(41, 17), QSize(3, 2)}) {
        for (int round = 0; round < 40; ++round) {
            TCanvas c(size.width(), size.height());
            reference::Canvas r(size.width(), size.height());
            const int w = size.width(), h = size.height();
            std::uniform_int_distribution<int> xs(-30, w + 30), ys(-30, h + 30), pick(0, 9);
            std::uniform_int_distribution<int> colour(0, 6), text(0, 5);
            for (int op = 0; op < 120; ++op) {
                const int kind = pick(gen);
                const TColor pen = colours[colour(gen)];
                c.Pen.Color = r.penColour = pen;
                if (kind <= 1) {                      // a full-width or partial span
                    const int y = ys(gen);
                    const int x1 = kind == 0 ? 0 : xs(gen), x2 = kind == 0 ? w : xs(gen);
                    c.MoveTo(x1, y), r.MoveTo(x1, y);
                    c.LineTo(x2, y), r.LineTo(x2, y);
                } else if (kind <= 4) {               // any line from the pen position
                    const int x = xs(gen), y = ys(gen);
                    c.LineTo(x, y), r.LineTo(x, y);
                } else if (kind == 5) {
                    const int x = xs(gen), y = ys(gen);
                    c.MoveTo(x, y), r.MoveTo(x, y);
                } else if (kind == 6) {
                    const int x1 = xs(gen), y1 = ys(gen), x2 = xs(gen), y2 = ys(gen);
                    c.Rectangle(x1, y1, x2, y2), r.Rectangle(x1, y1, x2, y2);
                } else if (kind == 7) {               // the whole raster
                    c.Rectangle(0, 0, w, h), r.Rectangle(0, 0, w, h);
                } else if (kind == 9) {               // a vertical line from the pen position
                    const int y = ys(gen);
                    c.LineTo(c.PenPos.x, y), r.LineTo(r.penX, y);
                } else {
                    const int x = xs(gen), y = ys(gen);
                    const QString& t = texts[text(gen)];
                    c.Font.Color = r.fontColour = colours[colour(gen)];
                    c.TextOut(x, y, t), r.TextOut(x, y, t);
                }
                if (c.PenPos.x != r.penX || c.PenPos.y != r.penY) {
                    std::fprintf(stderr, "pen position differs: %dx%d, round %d, operation %d\n", w, h, round, op);
                    return failures + 1;
                }
            }
            failures += compare("canvas operations", QStringLiteral("%1x%2, round %3").arg(w).arg(h).arg(round),
                                c.image(), r.image());
        }
    }
    return failures;
}

// What a box change leaves in the window's backing store is the surface.
int checkPaintedWindow()
{
    TForm1 form;
    form.show();
    PaintCounter painted(form.Image1);
    if (!painted.waitBeyond(0)) {
        std::fprintf(stderr, "the plot was never painted\n");
        return 1;
    }
    if (form.devicePixelRatio() != 1.0)
        return 0;   // the scaled picture is the window's business, not the surface's
    int failures = 0;
    for (int value : {5, 100, 35}) {
        const int before = painted.count();
        form.SpEd4A->SetValue(value);
        if (!painted.waitBeyond(before)) {
            std::fprintf(stderr, "no paint after a box change\n");
            return failures + 1;
        }
        const QPoint at = form.Image1->mapTo(form.window(), QPoint(0, 0));
        const QImage shown = form.screen()->grabWindow(form.winId()).toImage()
                                 .copy(QRect(at, form.Image1->size()));
        failures += compare("painted window", QStringLiteral("amplitude 4 at %1").arg(value),
                            shown, form.Image1->Canvas().image());
    }
    return failures;
}

} // namespace

int checkSurfaces()
{
    return checkWindow() + checkCanvasOperations() + checkPaintedWindow();
}

} // namespace bench
