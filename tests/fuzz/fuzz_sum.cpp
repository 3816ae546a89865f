// The sum on thirteen arbitrary 32-bit box values, typed into the real
// window's boxes: no undefined behaviour (the sanitizers abort on any),
// bounded time, the surface keeps its size, and each box reads back what was
// typed. The rest of the input goes to the rounding of a value to a row, with
// any double (NaN and infinities included) and any pixel scale.
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QSignalBlocker>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

TForm1* form = nullptr;

// One sum takes a few milliseconds; this is far above that.
constexpr auto kSumBound = std::chrono::milliseconds(1000);

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application and the window live until the process ends.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    form = new TForm1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t value[13] = {};
    std::memcpy(value, data, std::min(size, sizeof value));

    TSpinEdit* const boxes[13] = {form->SpinEdit1, form->SpEd2A, form->SpEd3A, form->SpEd4A, form->SpEd5A,
                                  form->SpEd6A,    form->SpEd7A, form->SpEd2F, form->SpEd3F, form->SpEd4F,
                                  form->SpEd5F,    form->SpEd6F, form->SpEd7F};
    // Twelve boxes take their text quietly; the last one's change, or the
    // button when its text is unchanged, draws the sum once.
    for (int i = 0; i < 12; ++i) {
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setText(QString::number(value[i]));
    }
    const auto start = std::chrono::steady_clock::now();
    const QString last = QString::number(value[12]);
    if (boxes[12]->text() != last)
        boxes[12]->setText(last);
    else
        form->BtSuma->click();
    check(std::chrono::steady_clock::now() - start < kSumBound);

    for (int i = 0; i < 13; ++i)
        check(boxes[i]->Value() == value[i]);
    const TCanvas& canvas = form->Image1->Canvas();
    check(canvas.width() == plot::kWidth && canvas.height() == plot::kHeight);

    if (size >= sizeof value + 16) {
        double v;
        std::int64_t scale;
        std::memcpy(&v, data + sizeof value, 8);
        std::memcpy(&scale, data + sizeof value + 8, 8);
        const std::int64_t row = plot::rowOfValue(scale, v);
        // However large the product, the row stays within the bound that
        // keeps a later line's arithmetic exact.
        check(row >= plot::kZeroRow - (std::int64_t(1) << 62) && row <= plot::kZeroRow + (std::int64_t(1) << 62));
    }
    return 0;
}
