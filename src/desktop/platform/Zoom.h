// The arithmetic of drawing a stored layout at another size: the largest
// zoom that fits a room, the zoom a frame's size gives, the steps that the
// zoom items take, and lengths and rectangles times a zoom. It knows nothing
// of widgets; the form and the layout's applying code call it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace zoom {

// The range that the items and a dragged frame keep to: below half size the
// texts are no longer readable, and four times the stored window already
// fills a 3840 x 2160 screen.
inline constexpr double kMinimum = 0.5;
inline constexpr double kMaximum = 4.0;

// A length of the stored layout at zoom z, rounded to the nearest pixel, and
// never below one pixel where it was one or more.
int scaled(int length, double z);

// A rectangle at zoom z. Its edges are rounded, not its size, so that
// controls that touch in the layout touch at every zoom and the spare band
// between two controls never closes or opens by a pixel of rounding. At
// zoom 1 every rectangle is itself.
QRect scaled(const QRect& r, double z);

// The size of a layout of size design at zoom z, by the same rule.
QSize scaled(QSize design, double z);

// The largest zoom at which design fits into room, keeping its proportions,
// within the range. Where room is empty the zoom is the minimum.
double fitting(QSize design, QSize room);

// The largest zoom at which design, with a frame of the given margins
// around it, fits into available, and no larger than 1: a layout that fits
// stays at its stored size.
double fittingAtMostOne(QSize design, const QMargins& frame, QSize available);

// The next step of the items from z: up for direction +1, down for -1. A
// zoom between steps goes to the nearest step that way; the range bounds it.
double stepped(double z, int direction);

} // namespace zoom
