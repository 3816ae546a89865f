// The pixel rule of a 1-pixel line and its clipping to a raster, as plain
// functions over 64-bit coordinates. The canvas is their only caller in the
// program; tests and fuzzers call them directly.
#pragma once

#include <cstdint>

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

} // namespace raster
