/*
 * Draws the plot in layers on a canvas, where later strokes cover earlier ones: white rows, grid,
 * axis numbers, then curves. Both kinds of curve go through traceCurve, which differs only in the
 * scale and the function giving each degree's value. renderSum runs the whole sequence on a
 * surface of its own.
 */
#include "Plot.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

#include <cassert>
#include <iterator>

namespace surface {

namespace {

// The pen colour of harmonic k, at index k - 1.
constexpr Colour kHarmonicColour[plot::kLastHarmonic] = {kRed, kFuchsia, kGreen, kBlue, kFuchsia, kGreen, kBlue};

void line(Canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

// One curve of 361 samples from a move to the zero line; value gives each
// degree's value, pixelScale the pixels per unit.
template <typename Value>
void traceCurve(Canvas& c, std::int64_t pixelScale, Value&& value)
{
    // The first lineTo starts here, so a curve that is not zero at degree 0 begins with a stroke
    // from the zero line.
    c.moveTo(0, plot::kZeroRow);
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d)
        c.lineTo(plot::xOfDegree(d), plot::rowOfValue(pixelScale, value(d)));
}

} // namespace

void drawGrid(Canvas& c, AxisStamps labels)
{
    using namespace plot;
    assert(labels.size() == std::size(kDegreeLabels));

    c.setPenColour(kGreen);
    c.rectangle(0, 0, kWidth, kHeight);

    c.setPenColour(kBlack);
    line(c, 0, kZeroRow, kWidth, kZeroRow);

    c.setPenColour(kBlue);
    for (int k = 1; k <= 10; ++k) {
        line(c, 0, kZeroRow - kGridStep * k, kWidth, kZeroRow - kGridStep * k);
        line(c, 0, kZeroRow + kGridStep * k, kWidth, kZeroRow + kGridStep * k);
    }

    c.setPenColour(kGreen);
    // Degrees 10 to 350; the frame drawn above stands at the two ends.
    for (int k = 1; k <= 35; ++k)
        line(c, xOfDegree(10 * k), 0, xOfDegree(10 * k), kHeight);

    // Stamped last, so that no grid line crosses the numbers. The second bound keeps the table
    // index valid where assert is compiled out.
    for (std::size_t i = 0; i < labels.size() && i < std::size(kDegreeLabels); ++i)
        c.stamp(kDegreeLabels[i].x, kLabelRow, labels[i]);
}

void drawErased(Canvas& c, AxisStamps labels)
{
    c.setPenColour(kWhite);
    for (int y = 0; y <= plot::kHeight; ++y)
        line(c, 0, y, plot::kWidth, y);
    drawGrid(c, labels);
}

void drawHarmonic(Canvas& c, int harmonic)
{
    // harmonic must be 1 to 7, since it indexes the table unchecked.
    c.setPenColour(kHarmonicColour[harmonic - 1]);
    traceCurve(c, plot::kPixelsPerUnit, [&](std::int32_t d) { return plot::harmonicValue(d, harmonic, 1.0, 0); });
}

void drawSum(Canvas& c, const setup::Setup& s)
{
    // Worked out once, as the terms are the same for all 361 degrees.
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    c.setPenColour(kNavy);
    traceCurve(c, plot::pixelScaleOfPercent(s.scale), [&](std::int32_t d) { return plot::sumOfHarmonics(d, terms); });
}

Surface renderSum(const setup::Setup& s, AxisStamps labels)
{
    Surface surface(plot::kWidth, plot::kHeight);
    drawErased(surface, labels);
    drawSum(surface, s);
    return surface;
}

} // namespace surface
