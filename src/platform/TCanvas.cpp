#include "TCanvas.h"

#include "LineRaster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? kMax : kMin;
    return r;
}

int clampTo(std::int64_t v, int lo, int hi)
{
    return int(std::clamp<std::int64_t>(v, lo, hi));
}

} // namespace

TCanvas::TCanvas(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
    image_.fill(clWhite);
}

const QFont& TCanvas::textFont()
{
    // The surface's default font: a sans serif at 11 pixels of character
    // height, drawn in two colours only, so that every label pixel is either
    // the font colour or the white box behind it.
    static const QFont font = [] {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(11);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
        f.setHintingPreference(QFont::PreferFullHinting);
        return f;
    }();
    return font;
}

int TCanvas::textWidth(const QString& text) const
{
    return QFontMetrics(textFont()).horizontalAdvance(text);
}

int TCanvas::textHeight() const { return QFontMetrics(textFont()).height(); }

void TCanvas::changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::fillSpan(int y, int x1, int x2, TColor colour)
{
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + x1, row + x2, colour);
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) { PenPos = {x, y}; }

void TCanvas::LineTo(std::int64_t x, std::int64_t y)
{
    const int w = width(), h = height();
    const TColor colour = Pen.Color;
    if (y == PenPos.y) {
        // A horizontal line is one span; the rasteriser would visit the same pixels.
        if (y >= 0 && y < h) {
            // [from, to): the start pixel in, the end pixel out, either way round.
            const __int128 from = x >= PenPos.x ? PenPos.x : __int128(x) + 1;
            const __int128 to = x >= PenPos.x ? x : __int128(PenPos.x) + 1;
            const int a = int(std::clamp<__int128>(from, 0, w));
            const int b = int(std::clamp<__int128>(to, 0, w));
            if (a < b)
                fillSpan(int(y), a, b, colour);
        }
    } else {
        uchar* bits = image_.bits();
        const qsizetype stride = image_.bytesPerLine();
        raster::forEachLinePixel(PenPos.x, PenPos.y, x, y, w, h, [&](int px, int py) {
            reinterpret_cast<QRgb*>(bits + py * stride)[px] = colour;
        });
    }
    PenPos = {x, y};
    changed();
}

void TCanvas::Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    const int w = width(), h = height();
    // The outline covers (x1, y1) .. (x2 - 1, y2 - 1); the brush fills inside it.
    const int left = clampTo(x1, 0, w), right = clampTo(x2, 0, w);
    const int top = clampTo(y1, 0, h), bottom = clampTo(y2, 0, h);
    if (left >= right || top >= bottom)
        return;
    const TColor pen = Pen.Color;
    for (int y = top; y < bottom; ++y) {
        const bool edgeRow = y == y1 || y == y2 - 1;
        fillSpan(y, left, right, edgeRow ? pen : clWhite);
        if (!edgeRow) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            if (x1 >= 0)
                row[x1] = pen;               // x1 < w, since left < right
            if (x2 - 1 < w)
                row[x2 - 1] = pen;           // x2 - 1 >= 0, likewise
        }
    }
    changed();
}

void TCanvas::TextOut(std::int64_t x, std::int64_t y, const QString& text)
{
    const int tw = textWidth(text);
    const int th = textHeight();
    // Only a box that can reach the raster is drawn; QPainter takes ints.
    if (x > -std::int64_t(tw) && x < width() && y > -std::int64_t(th) && y < height() && tw > 0) {
        QPainter p(&image_);
        p.setFont(textFont());
        p.fillRect(int(x), int(y), tw, th, QColor::fromRgb(clWhite));
        p.setPen(QColor::fromRgb(Font.Color));
        p.drawText(int(x), int(y) + QFontMetrics(textFont()).ascent(), text);
    }
    PenPos = {saturatingAdd(x, tw), y};
    changed();
}
