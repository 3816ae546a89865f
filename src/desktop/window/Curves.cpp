// The harmonic formula, the single curves at full scale, and the sum.
#include "window/Unit1.h"
#include "window/Accessibility.h"
#include "window/SetupBoxes.h"

#include "Harmonic.h"
#include "PlotConstants.h"

namespace {

// The pen colour of harmonic k, at index k - 1.
constexpr TColor kHarmonicColour[] = {clRed, clFuchsia, clGreen, clBlue, clFuchsia, clGreen, clBlue};

} // namespace

double TForm1::Armonico(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return plot::harmonicValue(degree, harmonic, amplitude, phase);
}

template <typename Value>
void TForm1::TraceCurve(std::int64_t pixelScale, Value&& value)
{
    TCanvas& c = Image1->Canvas();
    c.MoveTo(0, plot::kZeroRow);
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d)
        c.LineTo(plot::xOfDegree(d), plot::rowOfValue(pixelScale, value(d)));
}

void TForm1::TraceHarmonic(std::int32_t harmonic)
{
    Image1->Canvas().Pen.Color = kHarmonicColour[harmonic - 1];
    TraceCurve(plot::kPixelsPerUnit, [&](std::int32_t d) { return Armonico(d, harmonic, 1.0, 0); });
}

void TForm1::BtDibuClick(TObject*)
{
    TraceHarmonic(1);
    Image1->SetContent(Image1->Content() | a11y::kFundamental);
}

void TForm1::BtDibu2Click(TObject*)
{
    for (std::int32_t k = 2; k <= 7; ++k)
        TraceHarmonic(k);
    Image1->SetContent(Image1->Content() | a11y::kHarmonics);
}

void TForm1::Suma()
{
    const setup::Setup s = readSetup(*this);
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);

    Borra();
    Image1->Canvas().Pen.Color = clNavy;
    TraceCurve(pixelScale, [&](std::int32_t d) { return plot::sumOfHarmonics(d, terms); });
    Image1->SetContent(a11y::kSum);
}
