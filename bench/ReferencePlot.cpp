/*
 * Draws the grid and the curves into an RGB32 image that can be compared pixel by pixel with
 * another surface. Lines and rectangles reach the raster through one clipped pixel write, while
 * text goes through a QPainter. The drawing functions set the canvas's colours and pen as they go
 * and leave them changed, so each sets its own colour before drawing. A sum erases and redraws the
 * grid first; the fundamental and the harmonics go over whatever is there.
 */
#include "ReferencePlot.h"

#include "platform/TCanvas.h"
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "plot/SineTable.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace reference {

Canvas::Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(clWhite);
}

void Canvas::plot(std::int64_t x, std::int64_t y, TColor colour)
{
    // Clips in 64 bits before narrowing, so callers may pass points far off the raster.
    if (x >= 0 && x < image_.width() && y >= 0 && y < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(int(y)))[x] = colour;
}

void Canvas::MoveTo(std::int64_t x, std::int64_t y)
{
    penX = x;
    penY = y;
}

void Canvas::LineTo(std::int64_t x, std::int64_t y)
{
    // Pixel i of count along the major axis, its minor offset rounded with
    // ties away from the start; the end pixel is left out.
    const std::int64_t dx = std::llabs(x - penX), dy = std::llabs(y - penY);
    const int sx = x < penX ? -1 : 1, sy = y < penY ? -1 : 1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    for (std::int64_t i = 0; i < major; ++i) {
        // A line from (0, 0) to (4, 2) gets offsets 0, 1, 1, 2. With major zero the loop never
        // runs, so nothing is divided by zero.
        const std::int64_t m = (i * minor + major / 2) / major;
        if (xMajor)
            plot(penX + sx * i, penY + sy * m, penColour);
        else
            plot(penX + sx * m, penY + sy * i, penColour);
    }
    // The undrawn end pixel becomes the first pixel of the next chained segment.
    MoveTo(x, y);
}

void Canvas::Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    for (std::int64_t y = y1; y < y2; ++y)
        for (std::int64_t x = x1; x < x2; ++x) {
            // x2 and y2 are exclusive: a width of 973 from 0 has its right edge in column 972.
            const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
            plot(x, y, edge ? penColour : clWhite);
        }
}

void Canvas::TextOut(std::int64_t x, std::int64_t y, const QString& text)
{
    const QFont& font = TCanvas::textFont();
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text), h = metrics.height();
    if (w > 0 && x > -w && x < image_.width() && y > -h && y < image_.height()) {
        QPainter p(&image_);
        p.setFont(font);
        p.fillRect(int(x), int(y), w, h, QColor::fromRgb(clWhite));
        p.setPen(QColor::fromRgb(fontColour));
        p.drawText(int(x), int(y) + metrics.ascent(), text);
    }
    // The pen advances even when the text was empty or wholly off the raster.
    MoveTo(x + w, y);
}

long double sineOfWholeDegrees(__int128 n)
{
    // The remainder keeps the sign of n, hence the added 360: -1000000 gives -280, then 80.
    if (n < plot::kFirstTableDegree || n > plot::kLastTableDegree)
        n = (n % 360 + 360) % 360;
    return plot::sineOfDegreesByLibrary(static_cast<long double>(n));
}

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    // The phase is shifted before multiplying: degree 10, phase 90, harmonic 2 gives 200. The
    // wider types keep extreme phases from overflowing.
    const __int128 n = __int128(std::int64_t(degree) + phase) * harmonic;
    return double(sineOfWholeDegrees(n) * static_cast<long double>(amplitude));
}

namespace {

void line(Canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

template <typename Value>
void trace(Canvas& c, std::int64_t pixelScale, Value value)
{
    // A first sample off row 300 is joined to the axis by a stroke.
    c.MoveTo(0, 300);
    for (std::int32_t d = 0; d <= 360; ++d)
        c.LineTo(plot::xOfDegree(d), plot::rowOfValue(pixelScale, value(d)));
}

} // namespace

void Reticula(Canvas& c)
{
    c.penColour = clGreen;
    c.Rectangle(0, 0, 973, 600);
    c.penColour = clBlack;
    line(c, 0, 300, 973, 300);
    c.penColour = clBlue;
    for (int k = 1; k <= 10; ++k) {
        line(c, 0, 300 - 29 * k, 973, 300 - 29 * k);
        line(c, 0, 300 + 29 * k, 973, 300 + 29 * k);
    }
    c.penColour = clGreen;
    // Drawn after the horizontals, these take the crossings; the last stands at column 945.
    for (int k = 1; k <= 35; ++k)
        line(c, 27 * k, 0, 27 * k, 600);
    c.fontColour = clFuchsia;
    for (const plot::DegreeLabel& l : plot::kDegreeLabels)
        c.TextOut(l.x, plot::kLabelRow, QString::fromLatin1(l.text));
}

void Borra(Canvas& c)
{
    c.penColour = clWhite;
    for (int y = 0; y <= 600; ++y)
        line(c, 0, y, 973, y);
    Reticula(c);
}

void Suma(Canvas& c, const Parameters& p)
{
    double amplitude[7] = {1.0};
    std::int32_t phase[7] = {0};
    for (int k = 2; k <= 7; ++k) {
        amplitude[k - 1] = plot::amplitudeOfPercent(p.amplitude[k - 2]);
        phase[k - 1] = p.phase[k - 2];
    }
    const std::int64_t s = plot::pixelScaleOfPercent(p.scale);
    Borra(c);
    c.penColour = clNavy;
    trace(c, s, [&](std::int32_t d) {
        // Adding in ascending order matters, since floating-point rounding depends on it.
        double sum = 0.0;
        for (int k = 1; k <= 7; ++k)
            sum += harmonicValue(d, k, amplitude[k - 1], phase[k - 1]);
        return sum;
    });
}

void Fundamental(Canvas& c)
{
    c.penColour = clRed;
    // 290 is ten grid spacings of 29 rows, independent of the scale box.
    trace(c, 290, [](std::int32_t d) { return harmonicValue(d, 1, 1.0, 0); });
}

void Harmonics(Canvas& c)
{
    constexpr TColor colour[] = {clFuchsia, clGreen, clBlue, clFuchsia, clGreen, clBlue};
    for (int k = 2; k <= 7; ++k) {
        c.penColour = colour[k - 2];
        trace(c, 290, [k](std::int32_t d) { return harmonicValue(d, k, 1.0, 0); });
    }
}

} // namespace reference
