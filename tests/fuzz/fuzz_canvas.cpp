// Random sequences of MoveTo, LineTo, Rectangle and TextOut on a small
// canvas, with coordinates anywhere in the 64-bit range. After each call the
// surface is compared with what the call may change:
//   - a line: exactly the pixels of the line rule (start in, end out) that lie
//     on the surface, found by evaluating the rule at each column or row of
//     the surface rather than by walking or clipping the line;
//   - a rectangle: its outline in the pen colour and its inside in white;
//   - a text: a white box in its place, ink only outside it.
// Every other pixel must be untouched, and each call must return quickly
// whatever its coordinates.
#include "platform/TCanvas.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    std::uint8_t byte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    std::uint64_t bytes(int n)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | byte();
        return v;
    }
    // Mostly near the surface, where the clipping is decided, but also
    // anywhere and at both ends of the range.
    std::int64_t coordinate()
    {
        switch (byte() % 5) {
        case 0:
            return std::int8_t(byte());
        case 1:
            return std::int16_t(bytes(2));
        case 2:
            return std::int64_t(bytes(8));
        case 3:
            return std::numeric_limits<std::int64_t>::max() - std::int64_t(byte());
        default:
            return std::numeric_limits<std::int64_t>::min() + std::int64_t(byte());
        }
    }
    // Printable Latin-1, which the label font covers itself. Text that needs
    // a fallback font measures differently from one call to the next while
    // the font system loads and evicts that font, which would blur the
    // check of the pen position; the plot's labels are digits.
    QString text()
    {
        const int n = byte() % 24;
        QString s;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t b = byte();
            s += QChar(char16_t(b < 0x20 ? 0x20 + b : b >= 0x7f && b < 0xa0 ? b + 0x21 : b));
        }
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

const TColor kColours[] = {clGreen, clBlack, clBlue, clFuchsia, clRed, clNavy, clWhite};

// The pixels of the line from (x1, y1) to (x2, y2) that lie on a surface of
// width x height, as a mask. Pixel i, 0 <= i < the major length, lies at
//   major = start + step i,  minor = start + step floor((i minorLength + majorLength / 2) / majorLength)
// For each position of the major axis on the surface the one i there is
// solved for directly.
std::vector<bool> linePixels(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int w, int h)
{
    std::vector<bool> mask(std::size_t(w) * std::size_t(h), false);
    const u128 dx = x2 >= x1 ? u128(i128(x2) - x1) : u128(i128(x1) - x2);
    const u128 dy = y2 >= y1 ? u128(i128(y2) - y1) : u128(i128(y1) - y2);
    if (dx == 0 && dy == 0)
        return mask;
    const bool xMajor = dx >= dy;
    const u128 majorLength = xMajor ? dx : dy, minorLength = xMajor ? dy : dx;
    const i128 majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const int majorStep = (xMajor ? x2 < x1 : y2 < y1) ? -1 : 1;
    const int minorStep = (xMajor ? y2 < y1 : x2 < x1) ? -1 : 1;
    const int majorExtent = xMajor ? w : h, minorExtent = xMajor ? h : w;

    for (int m = 0; m < majorExtent; ++m) {
        const i128 i = (i128(m) - majorStart) * majorStep;
        if (i < 0 || u128(i) >= majorLength)
            continue;
        const u128 offset = (u128(i) * minorLength + majorLength / 2) / majorLength;
        const i128 minor = minorStart + minorStep * i128(offset);
        if (minor < 0 || minor >= minorExtent)
            continue;
        const int px = xMajor ? m : int(minor), py = xMajor ? int(minor) : m;
        mask[std::size_t(py) * std::size_t(w) + std::size_t(px)] = true;
    }
    return mask;
}

// The same for an axis-parallel line, from the plainest reading of the rule:
// a pixel on the line's row (or column) is drawn when it lies from the start
// inclusive to the end exclusive.
std::vector<bool> axisLinePixels(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int w, int h)
{
    std::vector<bool> mask(std::size_t(w) * std::size_t(h), false);
    auto between = [](i128 from, i128 to, i128 p) { return from <= to ? from <= p && p < to : to < p && p <= from; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((y1 == y2 && y == y1 && between(x1, x2, x)) || (x1 == x2 && x == x1 && between(y1, y2, y)))
                mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
    return mask;
}

// Calls stay well inside this however far their coordinates lie; it is far
// above what any call takes, so that a loaded machine does not trip it.
constexpr auto kCallBound = std::chrono::milliseconds(500);

template <typename Call>
void timed(Call&& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    check(std::chrono::steady_clock::now() - start < kCallBound);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // TextOut needs the application's font database; the application lives
    // until the process ends.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    // The first text loads the fonts, which is no drawing call's own time.
    TCanvas warm(8, 8);
    warm.TextOut(0, 0, QStringLiteral("30"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const int askedWidth = in.byte() % 40, askedHeight = in.byte() % 40;
    TCanvas c(askedWidth, askedHeight);
    // A surface without pixels in one direction has none at all.
    if (askedWidth > 0 && askedHeight > 0)
        check(c.width() == askedWidth && c.height() == askedHeight);
    else
        check(c.width() == 0 && c.height() == 0);
    const int w = c.width(), h = c.height();

    for (int op = 0; op < 64 && !in.empty(); ++op) {
        const QImage before = c.image();
        std::vector<bool> mask;   // the pixels the call sets; empty for a text
        TColor expect = 0;
        bool rectangle = false;
        std::int64_t rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;

        switch (in.byte() % 5) {
        case 0: {
            const std::int64_t x = in.coordinate(), y = in.coordinate();
            timed([&] { c.MoveTo(x, y); });
            check(c.PenPos == (TPoint{x, y}));
            check(c.image() == before);
            continue;
        }
        case 1:
        case 2: {
            const TPoint from = c.PenPos;
            const std::int64_t x = in.coordinate(), y = in.coordinate();
            c.Pen.Color = expect = kColours[in.byte() % 7];
            mask = from.x == x || from.y == y ? axisLinePixels(from.x, from.y, x, y, w, h)
                                              : linePixels(from.x, from.y, x, y, w, h);
            timed([&] { c.LineTo(x, y); });
            check(c.PenPos == (TPoint{x, y}));
            break;
        }
        case 3: {
            rx1 = in.coordinate(), ry1 = in.coordinate(), rx2 = in.coordinate(), ry2 = in.coordinate();
            c.Pen.Color = expect = kColours[in.byte() % 7];
            const TPoint pen = c.PenPos;
            timed([&] { c.Rectangle(rx1, ry1, rx2, ry2); });
            check(c.PenPos == pen);
            rectangle = true;
            break;
        }
        default: {
            const std::int64_t x = in.coordinate(), y = in.coordinate();
            const QString text = in.text();
            const TColor ink = kColours[in.byte() % 7];
            c.Font.Color = ink;
            timed([&] { c.TextOut(x, y, text); });
            const int tw = c.textWidth(text), th = c.textHeight();
            const i128 end = i128(x) + tw;
            const std::int64_t endX = end > std::numeric_limits<std::int64_t>::max()
                                          ? std::numeric_limits<std::int64_t>::max()
                                          : std::int64_t(end);
            check(c.PenPos == (TPoint{endX, y}));
            // The box is white under the glyphs. Accents and marks may reach
            // past the box, as glyphs do on any raster, but only in the ink:
            // the text is drawn in two colours, never blended.
            for (int py = 0; py < h; ++py) {
                for (int px = 0; px < w; ++px) {
                    const QRgb now = c.pixel(px, py);
                    if (px >= x && px < end && py >= y && py < i128(y) + th)
                        check(now == clWhite || now == ink);
                    else
                        check(now == before.pixel(px, py) || now == ink);
                }
            }
            continue;
        }
        }

        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                const QRgb now = c.pixel(px, py);
                if (rectangle) {
                    const i128 left = std::min(rx1, rx2), right = std::max(rx1, rx2);
                    const i128 top = std::min(ry1, ry2), bottom = std::max(ry1, ry2);
                    const bool inside = px >= left && px < right && py >= top && py < bottom;
                    const bool edge = px == left || px == right - 1 || py == top || py == bottom - 1;
                    check(now == (!inside ? before.pixel(px, py) : edge ? expect : clWhite));
                } else {
                    const bool set = mask[std::size_t(py) * std::size_t(w) + std::size_t(px)];
                    check(now == (set ? expect : before.pixel(px, py)));
                }
            }
        }
    }
    return 0;
}
