// The straightforward way to draw the plot, kept beside the program to hold
// its fast paths to account: every line walked pixel by pixel by the plain
// definition of the line rule, every rectangle pixel by pixel, a fresh
// QPainter and font metrics for every text, and the grid, erase and sum done
// exactly in the documented order, with no step skipped.
#pragma once

#include "platform/TColor.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace reference {

class Canvas {
public:
    Canvas(int width, int height);

    TColor penColour = clBlack;
    TColor fontColour = clBlack;
    std::int64_t penX = 0, penY = 0;

    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);
    void Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void TextOut(std::int64_t x, std::int64_t y, const QString& text);

    const QImage& image() const { return image_; }

private:
    void plot(std::int64_t x, std::int64_t y, TColor colour);
    QImage image_;
};

// What the thirteen boxes hold: percent amplitudes and degree phases of
// harmonics 2 to 7, and the scale in percent.
struct Parameters {
    std::array<std::int32_t, 6> amplitude{};
    std::array<std::int32_t, 6> phase{};
    std::int32_t scale = 100;
};

// The library's extended sine of n degrees, taken afresh every time, of n
// brought into 0 to 359 where it lies beyond the program's table.
long double sineOfWholeDegrees(__int128 n);

// One term as the program defines it, by that sine; the sum adds all seven
// terms, those of amplitude zero included.
double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase);

void Reticula(Canvas& c);
void Borra(Canvas& c);
void Suma(Canvas& c, const Parameters& p);
void Fundamental(Canvas& c);
void Harmonics(Canvas& c);

} // namespace reference
