// The grid of the plot and its erasing, drawn by the core on the window's canvas.
#include "window/Unit1.h"
#include "window/Accessibility.h"

#include "surface/Plot.h"

void TForm1::Reticula() { surface::drawGrid(Image1->Canvas(), TCanvas::AxisStamps()); }

void TForm1::Borra()
{
    // The erased grid is the canvas's background: drawn once, then put back
    // where a curve has been.
    Image1->Canvas().DrawBackground([this] { surface::drawErased(Image1->Canvas(), TCanvas::AxisStamps()); });
    Image1->SetContent(a11y::kGridOnly);
}
