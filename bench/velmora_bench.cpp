// Timings of the plot's redraw against the least the work needs, measured in
// the same process: see bench/run for the table they make. Before timing, the
// program's surfaces are compared with the straightforward drawing.
//
//   velmora_bench --check         only the surface comparison
//   velmora_bench --box-change    only the box change (for a scaled run)
//   velmora_bench [benchmark flags]
#include "BenchSupport.h"

#include "plot/Harmonic.h"
#include "window/Unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The least a sum can cost: every pixel of the surface written once, and the
// 2527 extended-precision sines of 361 samples of 7 terms.
void floorWork(QImage& surface, std::int32_t phase)
{
    // Qt's own fill, with the widest stores the processor has.
    surface.fill(clWhite);
    benchmark::ClobberMemory();
    long double acc = 0;
    for (std::int32_t d = 0; d <= 360; ++d)
        for (std::int32_t k = 1; k <= 7; ++k) {
            const long double n = static_cast<long double>(std::int64_t(d) + phase) * k;
            acc += std::sin((n * plot::kPi) / 180.0L);
        }
    benchmark::DoNotOptimize(acc);
}

void BM_FloorRaster(benchmark::State& state)
{
    QImage surface(973, 600, QImage::Format_RGB32);
    std::int32_t phase = 0;
    for (auto _ : state)
        floorWork(surface, phase++ % 360);
}

void BM_Suma(benchmark::State& state, reference::Parameters p)
{
    TForm1 form;
    bench::setBoxes(form, p);
    for (auto _ : state) {
        form.BtSumaClick(nullptr);
        benchmark::ClobberMemory();
    }
}

// The 361 values and rows of the sum at amplitudes 100, the extended
// products done one way or the other: what the choice between the FPU and
// the integers costs where the FPU is the x87.
template <double (*sum)(std::int32_t, const plot::HarmonicTerms&), std::int64_t (*row)(std::int64_t, double)>
void BM_SumValues(benchmark::State& state)
{
    const std::array<std::int32_t, 6> amplitude{100, 100, 100, 100, 100, 100};
    std::array<std::int32_t, 6> phase{};
    std::int32_t turn = 0;
    for (auto _ : state) {
        phase.fill(turn++ % 360 - 179);
        const plot::HarmonicTerms terms = plot::termsOfBoxes(amplitude, phase);
        std::int64_t rows = 0;
        for (std::int32_t d = 0; d <= 360; ++d)
            rows += row(290, sum(d, terms));
        benchmark::DoNotOptimize(rows);
    }
}

// A widget that only shows a picture, as plainly as Qt allows.
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(const QImage& image) : image_(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.drawImage(event->rect().topLeft(), image_, event->rect());
    }

private:
    const QImage& image_;
};

void BM_FloorPaint(benchmark::State& state)
{
    QImage surface(973, 600, QImage::Format_RGB32);
    surface.fill(clWhite);
    PictureWidget widget(surface);
    widget.show();
    bench::PaintCounter painted(&widget);
    if (!painted.waitBeyond(0)) {
        state.SkipWithError("the picture was never painted");
        return;
    }
    std::int32_t phase = 0;
    for (auto _ : state) {
        const int before = painted.count();
        floorWork(surface, phase++ % 360);
        widget.update();
        if (!painted.waitBeyond(before)) {
            state.SkipWithError("no paint after an update");
            return;
        }
    }
}

// The zoom the box change is measured at; 1 unless --zoom says otherwise.
double gZoom = 1.0;

// A box stepped as a held arrow steps it, and the window repainted.
void BM_BoxChange(benchmark::State& state)
{
    TForm1 form;
    form.show();
    form.SetZoom(gZoom);
    if (form.Zoom() != gZoom) {
        state.SkipWithError("the zoom does not fit the screen");
        return;
    }
    bench::PaintCounter painted(form.Image1);
    if (!painted.waitBeyond(0)) {
        state.SkipWithError("the plot was never painted");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        const int before = painted.count();
        value = (value + 5) % 105;
        form.SpEd3A->SetValue(value);
        if (!painted.waitBeyond(before)) {
            state.SkipWithError("no paint after a box change");
            return;
        }
    }
}

// Keeps the median of each benchmark's repetitions and says nothing.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
                failed = true;
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> medians;
    bool failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    // The timings are of drawing, not of a display server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    bool checkOnly = false, boxChangeOnly = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            checkOnly = true;
        else if (std::strcmp(argv[i], "--box-change") == 0)
            boxChangeOnly = true;
        else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc)
            gZoom = std::atof(argv[++i]);
        else
            args.push_back(argv[i]);
    }

    // Timings of a wrong picture are worth nothing.
    if (!boxChangeOnly) {
        const int failures = bench::checkSurfaces();
        std::fprintf(stderr, "surface check: %d of the compared cases differ\n", failures);
        if (failures != 0 || checkOnly)
            return failures == 0 ? 0 : 1;
    }

    if (boxChangeOnly) {
        benchmark::RegisterBenchmark("box_change", BM_BoxChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
    } else {
        benchmark::RegisterBenchmark("floor_raster", BM_FloorRaster)->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("suma_start", BM_Suma, reference::Parameters{})
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("suma_all100", BM_Suma,
                                     reference::Parameters{{100, 100, 100, 100, 100, 100}, {}, 100})
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
#if VELMORA_X87
        benchmark::RegisterBenchmark("sum_fpu", BM_SumValues<plot::x87::sumOfHarmonics, plot::x87::rowOfValue>)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("sum_integers", BM_SumValues<plot::exact::sumOfHarmonics, plot::exact::rowOfValue>)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
#endif
        benchmark::RegisterBenchmark("floor_paint", BM_FloorPaint)->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("box_change", BM_BoxChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
    }

    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, us] : reporter.medians)
        std::printf("%s %.3f\n", name.c_str(), us);
    return reporter.failed ? 1 : 0;
}
