/*
 * Draws by passing coordinates to the raster helpers, whose callbacks write words into one
 * row-by-row vector. The callbacks index it directly, so the helpers must yield only positions
 * inside the width and height they are given. Lines start from a pen position that moveTo, lineTo
 * and stamp update and rectangle leaves alone.
 */
#include "Surface.h"

#include "LineRaster.h"

#include <algorithm>

namespace surface {

Surface::Surface(int width, int height, WordOrder order)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), order_(order),
      pixels_(std::size_t(width_) * std::size_t(height_), kWhite)
{
}

void Surface::moveTo(std::int64_t x, std::int64_t y)
{
    penX_ = x;
    penY_ = y;
}

void Surface::lineTo(std::int64_t x, std::int64_t y)
{
    raster::forEachLinePixel(penX_, penY_, x, y, width_, height_, [&](int px, int py) { set(px, py, pen_); });
    moveTo(x, y);
}

void Surface::rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    raster::forEachRectanglePart(
        x1, y1, x2, y2, width_, height_,
        [&](int y, int a, int b, bool edge) { std::fill_n(&pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(a)], b - a, edge ? pen_ : kWhite); },
        [&](int x, int y) { set(x, y, pen_); });
}

void Surface::stamp(std::int64_t x, std::int64_t y, const Stamp& s)
{
    // Stamp pixels are 0xAARRGGBB and need converting one by one; pen_ was already converted when
    // it was set.
    raster::forEachStampRow(x, y, s, width_, height_, [&](int py, int x0, int x1, std::size_t at, int left) {
        for (int px = x0; px < x1; ++px)
            if (s.written[at + std::size_t(px - left)])
                set(px, py, stored(s.pixels[at + std::size_t(px - left)]));
    });
    moveTo(raster::saturatingAdd(x, s.advance), y);
}

} // namespace surface
