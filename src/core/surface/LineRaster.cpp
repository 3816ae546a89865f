#include "LineRaster.h"

#include <algorithm>

namespace raster {

namespace {

using i128 = __int128;

u64 distance(std::int64_t from, std::int64_t to)
{
    return from <= to ? u64(to) - u64(from) : u64(from) - u64(to);
}

int direction(std::int64_t from, std::int64_t to) { return to < from ? -1 : 1; }

// The indices i in [0, count) for which start + step * i lies in [0, extent).
VisibleRun majorRange(std::int64_t start, int step, u64 count, int extent)
{
    i128 lo, hi;   // i in [lo, hi)
    if (step > 0) {
        lo = -i128(start);
        hi = i128(extent) - start;
    } else {
        lo = i128(start) - extent + 1;
        hi = i128(start) + 1;
    }
    lo = std::max<i128>(lo, 0);
    hi = std::min<i128>(hi, i128(count));
    if (lo >= hi)
        return {};
    return {u64(lo), u64(hi)};
}

// The smallest i >= 0 whose minor offset is at least t, or count when no
// pixel of the line gets that far. Offsets never exceed minorLength.
u64 firstReaching(const LineWalk& w, i128 t)
{
    if (t <= 0)
        return 0;
    if (t > i128(w.minorLength))
        return w.count();
    // offset(i) >= t  <=>  i * minor + major / 2 >= t * major
    const u128 need = u128(t) * w.majorLength - w.majorLength / 2;
    const u128 i = (need + w.minorLength - 1) / w.minorLength;
    return i >= w.count() ? w.count() : u64(i);
}

} // namespace

LineWalk walkOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const u64 dx = distance(x1, x2), dy = distance(y1, y2);
    if (dx >= dy)
        return {true, x1, y1, direction(x1, x2), direction(y1, y2), dx, dy};
    return {false, y1, x1, direction(y1, y2), direction(x1, x2), dy, dx};
}

VisibleRun clipWalk(const LineWalk& w, int width, int height)
{
    const int majorExtent = w.xMajor ? width : height;
    const int minorExtent = w.xMajor ? height : width;
    VisibleRun run = majorRange(w.majorStart, w.majorStep, w.count(), majorExtent);
    if (run.empty())
        return {};

    // The minor offsets that land on the raster form [tLo, tHi).
    i128 tLo, tHi;
    if (w.minorStep > 0) {
        tLo = -i128(w.minorStart);
        tHi = i128(minorExtent) - w.minorStart;
    } else {
        tLo = i128(w.minorStart) - minorExtent + 1;
        tHi = i128(w.minorStart) + 1;
    }
    run.first = std::max(run.first, firstReaching(w, tLo));
    run.last = std::min(run.last, firstReaching(w, tHi));
    return run;
}

} // namespace raster
