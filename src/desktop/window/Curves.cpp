// The harmonic formula, the single curves at full scale, and the sum, drawn
// by the core on the window's canvas.
#include "window/Unit1.h"
#include "window/Accessibility.h"
#include "window/SetupBoxes.h"

#include "plot/Harmonic.h"
#include "surface/Plot.h"

double TForm1::Armonico(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return plot::harmonicValue(degree, harmonic, amplitude, phase);
}

void TForm1::BtDibuClick(TObject*)
{
    surface::drawHarmonic(Image1->Canvas(), 1);
    Image1->SetContent(Image1->Content() | a11y::kFundamental);
}

void TForm1::BtDibu2Click(TObject*)
{
    for (int k = 2; k <= plot::kLastHarmonic; ++k)
        surface::drawHarmonic(Image1->Canvas(), k);
    Image1->SetContent(Image1->Content() | a11y::kHarmonics);
}

void TForm1::Suma()
{
    const setup::Setup s = readSetup(*this);
    Borra();
    surface::drawSum(Image1->Canvas(), s);
    Image1->SetContent(a11y::kSum);
}
