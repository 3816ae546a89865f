// The window for screen readers and the keyboard: Spanish names for the
// controls, the labels that name the boxes, the axis numbers as one group, a
// description of the plot that follows what has been drawn, and
// F1 and Esc for the information panel.
#pragma once

#include "window/PlotDescription.h"

#include <QString>

class TForm1;

namespace a11y {

// What the plot shows, kept as Image1's content flags by the drawing
// handlers; the words are the core's.
using describe::PlotContent;
using describe::kGridOnly;
using describe::kFundamental;
using describe::kHarmonics;
using describe::kSum;

// Names the controls, gives the plot its description and binds F1 and Esc.
// Called once, after the controls exist.
void setUp(TForm1& form);

// The plot's description in words, from its content flags and, for a sum,
// the values the boxes read now, which are those it was drawn with: every
// change of a box redraws the sum.
QString describePlot(const TForm1& form, unsigned content);

} // namespace a11y
