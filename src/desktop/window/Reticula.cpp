// The grid of the plot and its erasing.
#include "window/Unit1.h"
#include "window/Accessibility.h"

#include "PlotConstants.h"

void TForm1::Linea(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    TCanvas& c = Image1->Canvas();
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

void TForm1::Reticula()
{
    using namespace plot;
    TCanvas& c = Image1->Canvas();

    c.Pen.Color = clGreen;
    c.Rectangle(0, 0, kWidth, kHeight);

    c.Pen.Color = clBlack;
    Linea(0, kZeroRow, kWidth, kZeroRow);

    c.Pen.Color = clBlue;
    for (int k = 1; k <= 10; ++k) {
        Linea(0, kZeroRow - kGridStep * k, kWidth, kZeroRow - kGridStep * k);
        Linea(0, kZeroRow + kGridStep * k, kWidth, kZeroRow + kGridStep * k);
    }

    c.Pen.Color = clGreen;
    for (int k = 1; k <= 35; ++k)
        Linea(xOfDegree(10 * k), 0, xOfDegree(10 * k), kHeight);

    c.Font.Color = clFuchsia;
    for (const DegreeLabel& label : kDegreeLabels)
        c.TextOut(label.x, kLabelRow, QString::fromLatin1(label.text));
}

void TForm1::Borra()
{
    // The erased grid is the canvas's background: drawn once, then put back
    // where a curve has been.
    Image1->Canvas().DrawBackground([this] {
        Image1->Canvas().Pen.Color = clWhite;
        for (int y = 0; y <= plot::kHeight; ++y)
            Linea(0, y, plot::kWidth, y);
        Reticula();
    });
    Image1->SetContent(a11y::kGridOnly);
}
