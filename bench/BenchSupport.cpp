#include "BenchSupport.h"

#include "platform/TCanvas.h"
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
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

bool sameBits(long double a, long double b)
{
    // The ten bytes of the x87 format; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The table of sines against the library, for every whole degree a sample,
// a harmonic and a phase in the boxes' ranges can give (and a margin beyond,
// where the degrees are brought into the table),
// then terms and sums for typed values far outside them, zero amplitudes and
// zero terms of either sign included.
int checkSines()
{
    int failures = 0;
    const int first = -plot::kLastHarmonic * 360 - 50, last = plot::kLastHarmonic * (plot::kLastDegree + 360) + 50;
    for (int n = first; n <= last; ++n)
        if (!sameBits(plot::sineOfWholeDegrees(n), reference::sineOfWholeDegrees(n))) {
            std::fprintf(stderr, "sine differs: %d degrees\n", n);
            ++failures;
        }

    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t phases[] = {kMin, kMin + 1, -2147483, -1000000, -541, -361, -360, -180, -179, 0,
                                   180, 181, 359, 360, 361, 541, 1000000, 2147483, kMax - 1, kMax};
    const std::int32_t percents[] = {0, 1, 5, 50, 100, 150, -5, -100, kMax, kMin};
    for (std::int32_t phase : phases)
        for (std::int32_t percent : percents) {
            const double amplitude = plot::amplitudeOfPercent(percent);
            for (std::int32_t d = 0; d <= plot::kLastDegree; ++d)
                for (std::int32_t k = 1; k <= plot::kLastHarmonic; ++k)
                    if (!sameBits(plot::harmonicValue(d, k, amplitude, phase),
                                  reference::harmonicValue(d, k, amplitude, phase))) {
                        std::fprintf(stderr, "term differs: degree %d, harmonic %d, percent %d, phase %d\n",
                                     d, k, percent, phase);
                        ++failures;
                    }
        }

    // Sums with terms of amplitude zero in every place, against all seven
    // terms added; phases chosen so that the skipped zeros come in both signs.
    std::mt19937 gen(8128);
    std::uniform_int_distribution<int> pickPhase(0, int(std::size(phases)) - 1), pickPercent(0, 3);
    for (int round = 0; round < 200; ++round) {
        plot::HarmonicTerms terms{{1.0}, {0}};
        for (int k = 2; k <= plot::kLastHarmonic; ++k) {
            const int choice = pickPercent(gen);
            terms.amplitude[k - 1] = choice == 0 ? plot::amplitudeOfPercent(std::int32_t(round % 101)) : 0.0;
            terms.phase[k - 1] = phases[pickPhase(gen)];
        }
        for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
            double want = 0.0;
            for (int k = 1; k <= plot::kLastHarmonic; ++k)
                want += reference::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]);
            if (!sameBits(plot::sumOfHarmonics(d, terms), want)) {
                std::fprintf(stderr, "sum differs: round %d, degree %d\n", round, d);
                ++failures;
            }
        }
    }
    return failures;
}

// The parameters the boxes hold now, as the sum reads them.
reference::Parameters boxParameters(const TForm1& form)
{
    reference::Parameters p;
    for (int k = 2; k <= 7; ++k) {
        p.amplitude[std::size_t(k - 2)] = form.AmplitudeBox(k)->Value();
        p.phase[std::size_t(k - 2)] = form.PhaseBox(k)->Value();
    }
    p.scale = form.SpinEdit1->Value();
    return p;
}

// A random walk of box changes, as arrows and typing make them, with the
// curve buttons and erasing in between: after every step the surface, which
// puts back only the parts of the grid a curve covered, is the reference's,
// which erases and draws everything.
int checkBoxWalk()
{
    int failures = 0;
    TForm1 form;
    reference::Canvas ref(973, 600);
    reference::Reticula(ref);
    std::vector<TSpinEdit*> boxes = {form.SpinEdit1};
    for (int k = 2; k <= 7; ++k) {
        boxes.push_back(form.AmplitudeBox(k));
        boxes.push_back(form.PhaseBox(k));
    }
    std::mt19937 gen(600973);
    std::uniform_int_distribution<int> pickBox(0, int(boxes.size()) - 1), pickStep(0, 19);
    for (int step = 0; step < 400; ++step) {
        const int kind = pickStep(gen);
        TSpinEdit* box = boxes[std::size_t(pickBox(gen))];
        QString what;
        if (kind == 0) {
            form.BtDibuClick(nullptr);
            reference::Fundamental(ref);
            what = QStringLiteral("fundamental");
        } else if (kind == 1) {
            form.BtDibu2Click(nullptr);
            reference::Harmonics(ref);
            what = QStringLiteral("harmonics");
        } else if (kind == 2) {
            form.BtBorraClick(nullptr);
            reference::Borra(ref);
            what = QStringLiteral("erase");
        } else {
            if (kind == 3) {
                // Typed, anywhere a box's text can reach.
                const int typed = std::uniform_int_distribution<int>(-1000, 1000)(gen);
                box->SetValue(typed);
                what = QStringLiteral("%1 typed %2").arg(box->objectName()).arg(typed);
            } else if (kind == 4) {
                box->SetValue(std::uniform_int_distribution<int>(box->MinValue, box->MaxValue)(gen));
                what = QStringLiteral("%1 set to %2").arg(box->objectName()).arg(box->Value());
            } else {
                const int direction = kind % 2 == 0 ? 1 : -1;
                const std::int32_t before = box->Value();
                box->Step(direction);
                what = QStringLiteral("%1 stepped %2").arg(box->objectName()).arg(direction);
                if (box->Value() == before)
                    continue;   // at the edge: no change, no redraw
            }
            reference::Suma(ref, boxParameters(form));
        }
        if (compare("box walk", QStringLiteral("step %1, %2").arg(step).arg(what), form.Image1->Canvas().image(),
                    ref.image()) != 0)
            return failures + 1;   // every later step would differ as well
    }
    return failures;
}

// What box changes leave in the window's backing store is the surface, at a
// whole device pixel ratio enlarged pixel for pixel.
int checkPaintedWindow()
{
    TForm1 form;
    form.show();
    PaintCounter painted(form.Image1);
    if (!painted.waitBeyond(0)) {
        std::fprintf(stderr, "the plot was never painted\n");
        return 1;
    }
    const qreal dpr = form.devicePixelRatioF();
    if (dpr != std::floor(dpr))
        return 0;   // a fractional ratio is drawn whole every time, and tested in the suite
    const int factor = int(dpr);
    int failures = 0;
    std::mt19937 gen(35);
    std::uniform_int_distribution<int> pickBox(2, 7), pickStep(-1, 1);
    for (int change = 0; change < 40; ++change) {
        TSpinEdit* box = change % 2 == 0 ? form.AmplitudeBox(pickBox(gen)) : form.PhaseBox(pickBox(gen));
        const std::int32_t before = box->Value();
        if (change % 5 == 0)
            box->SetValue(before + 35 * pickStep(gen) + 5);
        else
            box->Step(change % 3 == 0 ? -1 : 1);
        if (box->Value() == before)
            continue;
        const int paints = painted.count();
        if (!painted.waitBeyond(paints)) {
            std::fprintf(stderr, "no paint after a box change\n");
            return failures + 1;
        }
        const QPoint at = form.Image1->mapTo(form.window(), QPoint(0, 0)) * factor;
        const QImage& surface = form.Image1->Canvas().image();
        // Enlarged, the window may reach beyond the screen: the part on it.
        const QImage window = form.screen()->grabWindow(form.winId()).toImage();
        const QRect shown = QRect(at, surface.size() * factor) & window.rect();
        const QImage want = surface.scaled(surface.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        failures += compare("painted window", QStringLiteral("%1 at %2").arg(box->objectName()).arg(box->Value()),
                            window.copy(shown), want.copy(shown.translated(-at)));
    }
    return failures;
}

} // namespace

int checkSurfaces()
{
    return checkSines() + checkWindow() + checkBoxWalk() + checkCanvasOperations() + checkPaintedWindow();
}

} // namespace bench
