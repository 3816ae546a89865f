// The window for screen readers and the keyboard: Spanish names for the
// controls, the labels that name the boxes, the axis numbers as one group, a
// description of the plot that follows what has been drawn, and
// F1 and Esc for the information panel.
#pragma once

#include <QString>

class TForm1;

namespace a11y {

// What the plot shows, kept as Image1's content flags by the drawing
// handlers. Erasing and the sum replace them; the single curves add to them.
enum PlotContent : unsigned {
    kGridOnly = 0,
    kFundamental = 1u << 0,
    kHarmonics = 1u << 1,
    kSum = 1u << 2,
};

// Names the controls, gives the plot its description and binds F1 and Esc.
// Called once, after the controls exist.
void setUp(TForm1& form);

// The plot's description in words, from its content flags and, for a sum,
// the values the boxes read now, which are those it was drawn with: every
// change of a box redraws the sum.
QString describePlot(const TForm1& form, unsigned content);

} // namespace a11y
