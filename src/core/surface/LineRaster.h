// The pixel rules of the surface as plain functions over 64-bit
// coordinates: a 1-pixel line and its clipping to a raster, a rectangle, a
// stamp's clipping. The canvases are their only callers in the program;
// tests and fuzzers call them directly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace raster {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A line from (x1, y1) to (x2, y2) seen along its major axis: the axis with
// the larger distance. Pixel i (0 <= i < count) lies at
//     major = majorStart + majorStep * i
//     minor = minorStart + minorStep * floor((i * minorLength + majorLength / 2) / majorLength)
// so the start pixel is i = 0 and the end pixel (i = count) is left out; a
// line of length zero has no pixels. Ties between two minor positions go away
// from the start.
struct LineWalk {
    bool xMajor;
    std::int64_t majorStart, minorStart;
    int majorStep, minorStep;   // -1 or +1
    u64 majorLength, minorLength;
    u64 count() const { return majorLength; }
    // Offset along the minor axis of pixel i, 0 <= i <= count().
    u64 minorOffset(u64 i) const
    {
        return u64((u128(i) * minorLength + majorLength / 2) / majorLength);
    }
};

LineWalk walkOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

// The pixels [first, last) of a walk that lie inside [0, width) x [0, height).
// Because both coordinates are monotone in i, the visible pixels form one run.
struct VisibleRun {
    u64 first = 0, last = 0;
    bool empty() const { return first >= last; }
};

VisibleRun clipWalk(const LineWalk& w, int width, int height);

// Calls plot(x, y) for each visible pixel of the line, in order from the
// start. The work is proportional to the visible part, whatever the length.
template <typename Plot>
void forEachLinePixel(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      int width, int height, Plot&& plot)
{
    const LineWalk w = walkOf(x1, y1, x2, y2);
    const VisibleRun run = clipWalk(w, width, height);
    if (run.empty())
        return;

    // Inside the run both coordinates are on the raster, so they fit an int.
    const u128 start = u128(run.first) * w.minorLength + w.majorLength / 2;
    u64 rem = u64(start % w.majorLength);
    int major = int(w.majorStart + w.majorStep * static_cast<__int128>(run.first));
    int minor = int(w.minorStart + w.minorStep * static_cast<__int128>(start / w.majorLength));
    const u64 keep = w.majorLength - w.minorLength;   // rem + minorLength < majorLength

    for (u64 i = run.first; i < run.last; ++i) {
        if (w.xMajor)
            plot(major, minor);
        else
            plot(minor, major);
        major += w.majorStep;
        if (rem >= keep) {
            rem -= keep;
            minor += w.minorStep;
        } else {
            rem += w.minorLength;
        }
    }
}

// a + b, held at the int64 range's ends instead of overflowing.
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

// The pixels an axis-parallel line covers along its axis, clipped to
// [0, extent): the start pixel in, the end pixel out, either way round. The
// general walk visits the same pixels.
inline std::pair<int, int> axisRun(std::int64_t start, std::int64_t end, int extent)
{
    const __int128 from = end >= start ? start : __int128(end) + 1;
    const __int128 to = end >= start ? end : __int128(start) + 1;
    return {int(std::clamp<__int128>(from, 0, extent)), int(std::clamp<__int128>(to, 0, extent))};
}

// A rectangle with a pen and a white brush: its outline covers (x1, y1) ..
// (x2 - 1, y2 - 1), either corner first. Calls span(y, a, b, edge) for the
// clipped [a, b) of each row, edge rows in the pen's colour and the others
// white, then pixel(x, y) for the outline's sides on the inner rows.
template <typename Span, typename Pixel>
void forEachRectanglePart(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                          int width, int height, Span&& span, Pixel&& pixel)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    const int left = int(std::clamp<std::int64_t>(x1, 0, width)), right = int(std::clamp<std::int64_t>(x2, 0, width));
    const int top = int(std::clamp<std::int64_t>(y1, 0, height)), bottom = int(std::clamp<std::int64_t>(y2, 0, height));
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        const bool edgeRow = y == y1 || y == y2 - 1;
        span(y, left, right, edgeRow);
        if (!edgeRow) {
            if (x1 >= 0)
                pixel(int(x1), y);       // x1 < width, since left < right
            if (x2 - 1 < width)
                pixel(int(x2 - 1), y);   // x2 - 1 >= 0, likewise
        }
    }
}

// A stamp (left, top, width, height from its origin) at (x, y), clipped to
// the raster: row(py, x0, x1, at, left) for each row it reaches, with [x0, x1)
// the columns on the raster, at the index of the row's first stamp pixel and
// left the raster column of the stamp's column 0.
template <typename StampShape, typename Row>
void forEachStampRow(std::int64_t x, std::int64_t y, const StampShape& s, int width, int height, Row&& row)
{
    if (s.width <= 0 || s.height <= 0)
        return;
    const __int128 l = __int128(x) + s.left, t = __int128(y) + s.top;
    if (l >= width || t >= height || l + s.width <= 0 || t + s.height <= 0)
        return;
    // From here the stamp overlaps the raster, so its corners fit an int.
    const int left = int(x + s.left), top = int(y + s.top);
    const int cx0 = std::max(left, 0), cx1 = std::min(left + s.width, width);
    const int cy0 = std::max(top, 0), cy1 = std::min(top + s.height, height);
    for (int py = cy0; py < cy1; ++py)
        row(py, cx0, cx1, std::size_t(py - top) * std::size_t(s.width), left);
}

} // namespace raster
