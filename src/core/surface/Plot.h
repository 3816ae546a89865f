// The plot as drawing over a canvas: the grid with its axis numbers, the
// single harmonics at full scale and the sum of a set-up. It knows nothing
// of windows: the axis numbers arrive as stamps, drawn by whichever shell
// has the fonts, one per plot::kDegreeLabels entry.
#pragma once

#include "Surface.h"

#include "setup/Setup.h"

#include <span>

namespace surface {

using AxisStamps = std::span<const Stamp>;

// The grid: its frame, the zero line, the lines every 0.1 and every 10
// degrees, and the degree numbers under the zero line.
void drawGrid(Canvas& c, AxisStamps labels);

// The whole surface white, then the grid: the plot erased.
void drawErased(Canvas& c, AxisStamps labels);

// Harmonic k (1 to 7) alone at amplitude 1 and phase 0, at full scale, in its colour.
void drawHarmonic(Canvas& c, int harmonic);

// The sum of the set-up's terms in navy, at its scale, over what is drawn.
void drawSum(Canvas& c, const setup::Setup& s);

// The surface as the window shows it after the sum of s is drawn.
Surface renderSum(const setup::Setup& s, AxisStamps labels);

} // namespace surface
