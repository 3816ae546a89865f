#include "TCanvas.h"

#include "surface/LineRaster.h"

#include "plot/PlotConstants.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Four pixels a store: the compiler at our optimisation level keeps a plain
// fill loop scalar, and erasing the plot is most of a redraw's writing.
void fillPixels(QRgb* p, qsizetype n, QRgb colour)
{
    using Quad = std::uint32_t __attribute__((vector_size(16)));
    const Quad quad = {colour, colour, colour, colour};
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        std::memcpy(p + i, &quad, sizeof quad);
    for (; i < n; ++i)
        p[i] = colour;
}

} // namespace

TCanvas::TCanvas(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32),
      rowColour_(std::size_t(std::max(height, 0)), clWhite),
      tileColumns_((std::max(width, 0) + kTile - 1) / kTile),
      tiles_(std::size_t(tileColumns_) * std::size_t((std::max(height, 0) + kTile - 1) / kTile), 0)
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

int TCanvas::textHeight() const
{
    static const int cellHeight = QFontMetrics(textFont()).height();
    return cellHeight;
}

void TCanvas::changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::beginWrite()
{
    // Unshares the raster if a copy of it is held, once per operation.
    bits_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
}

void TCanvas::markWritten(int y, int x1, int x2)
{
    unsigned char* tile = tiles_.data() + std::size_t(y / kTile) * tileColumns_;
    for (int t = x1 / kTile, last = (x2 - 1) / kTile; t <= last; ++t)
        tile[t] = kChanged | kOffBackground;
}

void TCanvas::fillSpan(int y, int x1, int x2, TColor colour)
{
    const bool whole = x1 == 0 && x2 == width();
    if (recording_ && whole)
        rowWritten_[std::size_t(y)] = true;
    if (rowIs(y, colour))
        return;
    fillPixels(row(y) + x1, x2 - x1, colour);
    rowColour_[y] = whole ? colour : kMixedRow;
    markWritten(y, x1, x2);
}

void TCanvas::setPixel(int x, int y, TColor colour)
{
    if (rowIs(y, colour))
        return;
    row(y)[x] = colour;
    rowColour_[y] = kMixedRow;
    tiles_[std::size_t(y / kTile) * tileColumns_ + x / kTile] = kChanged | kOffBackground;
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) { PenPos = {x, y}; }

void TCanvas::LineTo(std::int64_t x, std::int64_t y)
{
    beginWrite();
    const int w = width(), h = height();
    const TColor colour = Pen.Color;
    // Axis-parallel lines skip the general walk, which would visit the same
    // pixels: a horizontal one is one span, a vertical one a pixel a row.
    if (y == PenPos.y) {
        if (y >= 0 && y < h) {
            const auto [a, b] = raster::axisRun(PenPos.x, x, w);
            if (a < b)
                fillSpan(int(y), a, b, colour);
        }
    } else if (x == PenPos.x) {
        if (x >= 0 && x < w) {
            const auto [a, b] = raster::axisRun(PenPos.y, y, h);
            for (int py = a; py < b; ++py)
                setPixel(int(x), py, colour);
        }
    } else {
        raster::forEachLinePixel(PenPos.x, PenPos.y, x, y, w, h,
                                 [&](int px, int py) { setPixel(px, py, colour); });
    }
    PenPos = {x, y};
    changed();
}

void TCanvas::Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    beginWrite();
    const TColor pen = Pen.Color;
    bool drawn = false;
    raster::forEachRectanglePart(
        x1, y1, x2, y2, width(), height(),
        [&](int y, int a, int b, bool edge) { fillSpan(y, a, b, edge ? pen : clWhite), drawn = true; },
        [&](int x, int y) { setPixel(x, y, pen); });
    if (drawn)
        changed();
}

TCanvas::TextStamp TCanvas::makeStamp(const QString& text, TColor colour)
{
    TextStamp t;
    t.text = text;
    t.colour = colour;
    surface::Stamp& s = t.stamp;
    const QFontMetrics metrics(textFont());
    s.advance = metrics.horizontalAdvance(text);
    const int th = metrics.height();
    if (s.advance <= 0)
        return t;

    // Paint the text as TextOut always has, twice, over two backgrounds and
    // with room around the box for glyphs that reach out of it. A pixel that
    // differs from its background in either picture is written, and it must
    // come out the same in both, or the text is not copied but painted.
    const int margin = 2 * th;
    const QSize size(s.advance + 2 * margin, th + 2 * margin);
    constexpr QRgb kBackground[2] = {0xff010203u, 0xfffefdfcu};
    QImage picture[2];
    for (int k = 0; k < 2; ++k) {
        picture[k] = QImage(size, QImage::Format_RGB32);
        picture[k].fill(kBackground[k]);
        QPainter p(&picture[k]);
        p.setFont(textFont());
        p.fillRect(margin, margin, s.advance, th, QColor::fromRgb(clWhite));
        p.setPen(QColor::fromRgb(colour));
        p.drawText(margin, margin + metrics.ascent(), text);
    }
    const QRgb* const bits[2] = {reinterpret_cast<const QRgb*>(picture[0].constBits()),
                                 reinterpret_cast<const QRgb*>(picture[1].constBits())};
    const qsizetype stride = picture[0].bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto at = [&](int k, int x, int y) { return 0xff000000u | bits[k][y * stride + x]; };
    const auto writtenAt = [&](int x, int y) { return at(0, x, y) != kBackground[0] || at(1, x, y) != kBackground[1]; };
    int x0 = size.width(), y0 = size.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (writtenAt(x, y)) {
                if (at(0, x, y) != at(1, x, y))
                    return t;   // blended with what lay beneath
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0 || x0 == 0 || y0 == 0 || x1 == size.width() - 1 || y1 == size.height() - 1)
        return t;   // nothing written, or reaching the picture's edge: maybe beyond it
    s.left = x0 - margin, s.top = y0 - margin;
    s.width = x1 - x0 + 1, s.height = y1 - y0 + 1;
    s.pixels.resize(std::size_t(s.width) * s.height);
    s.written.resize(s.pixels.size());
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::size_t i = std::size_t(y) * s.width + x;
            s.written[i] = writtenAt(x0 + x, y0 + y);
            s.pixels[i] = at(0, x0 + x, y0 + y);
        }
    t.copyable = true;
    return t;
}

std::span<const surface::Stamp> TCanvas::AxisStamps()
{
    static const std::vector<surface::Stamp> stamps = [] {
        std::vector<surface::Stamp> all;
        for (const plot::DegreeLabel& label : plot::kDegreeLabels)
            all.push_back(makeStamp(QString::fromLatin1(label.text), clFuchsia).stamp);
        return all;
    }();
    return stamps;
}

const TCanvas::TextStamp& TCanvas::stampOf(const QString& text, TColor colour)
{
    for (const TextStamp& s : stamps_)
        if (s.colour == colour && s.text == text)
            return s;
    // The plot has eleven labels in one colour; anything beyond a few dozen
    // texts is not worth keeping.
    if (stamps_.size() >= 64)
        stamps_.clear();
    stamps_.push_back(makeStamp(text, colour));
    return stamps_.back();
}

void TCanvas::paintText(int x, int y, const QString& text)
{
    QPainter p(&image_);
    p.setFont(textFont());
    p.fillRect(x, y, textWidth(text), textHeight(), QColor::fromRgb(clWhite));
    p.setPen(QColor::fromRgb(Font.Color));
    p.drawText(x, y + QFontMetrics(textFont()).ascent(), text);
    // Where the glyphs went is the painter's business: no row stays plain,
    // no tile is known to be unchanged, and no recording qualifies.
    std::fill(rowColour_.begin(), rowColour_.end(), kMixedRow);
    std::fill(tiles_.begin(), tiles_.end(), kChanged | kOffBackground);
    recordedWhole_ = false;
}

void TCanvas::TextOut(std::int64_t x, std::int64_t y, const QString& text)
{
    const TextStamp& t = stampOf(text, Font.Color);
    beginWrite();
    const int tw = t.stamp.advance;
    const int th = textHeight();
    // Only a box that can reach the raster is drawn; QPainter takes ints.
    if (x > -std::int64_t(tw) && x < width() && y > -std::int64_t(th) && y < height() && tw > 0) {
        if (!t.copyable)
            paintText(int(x), int(y), text);
        else
            copyStamp(x, y, t.stamp);
    }
    PenPos = {raster::saturatingAdd(x, tw), y};
    changed();
}

void TCanvas::copyStamp(std::int64_t x, std::int64_t y, const surface::Stamp& s)
{
    raster::forEachStampRow(x, y, s, width(), height(), [&](int py, int x0, int x1, std::size_t at, int left) {
        QRgb* pixels = row(py);
        for (int px = x0; px < x1; ++px)
            if (s.written[at + std::size_t(px - left)])
                pixels[px] = s.pixels[at + std::size_t(px - left)];
        rowColour_[py] = kMixedRow;
        if (x0 < x1)
            markWritten(py, x0, x1);
    });
}

void TCanvas::stamp(std::int64_t x, std::int64_t y, const surface::Stamp& s)
{
    beginWrite();
    copyStamp(x, y, s);
    PenPos = {raster::saturatingAdd(x, s.advance), y};
    changed();
}

void TCanvas::DrawBackground(const std::function<void()>& draw)
{
    if (background_) {
        restoreBackground();
        changed();
        return;
    }
    recording_ = true;
    recordedWhole_ = true;
    rowWritten_.assign(std::size_t(height()), false);
    draw();
    recording_ = false;
    // Every pixel written, and by our own rules: the result is the same
    // whatever the raster held before.
    if (recordedWhole_ && std::all_of(rowWritten_.begin(), rowWritten_.end(), [](bool w) { return w; })) {
        background_ = std::make_unique<Background>(Background{image_.copy(), rowColour_, Pen, Font, PenPos});
        for (unsigned char& t : tiles_)
            t &= ~kOffBackground;
    }
    rowWritten_.clear();
}

void TCanvas::restoreBackground()
{
    beginWrite();
    const Background& b = *background_;
    const QRgb* from = reinterpret_cast<const QRgb*>(b.pixels.constBits());
    const qsizetype fromStride = b.pixels.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int w = width(), h = height();
    for (int ty = 0; ty * kTile < h; ++ty) {
        unsigned char* tile = tiles_.data() + std::size_t(ty) * tileColumns_;
        for (int tx = 0; tx < tileColumns_; ++tx) {
            if (!(tile[tx] & kOffBackground))
                continue;
            // The run of tiles to put back on this tile row.
            int end = tx;
            while (end < tileColumns_ && (tile[end] & kOffBackground))
                tile[end++] = kChanged;
            const int x1 = tx * kTile, x2 = std::min(end * kTile, w);
            for (int y = ty * kTile, y2 = std::min(y + kTile, h); y < y2; ++y)
                std::memcpy(row(y) + x1, from + y * fromStride + x1, std::size_t(x2 - x1) * sizeof(QRgb));
            tx = end;
        }
    }
    rowColour_ = b.rowColour;
    Pen = b.pen;
    Font = b.font;
    PenPos = b.penPos;
}

QRegion TCanvas::TakeChangedRegion()
{
    // Runs of changed tiles, a band per tile row, and a band that repeats the
    // runs of the one above merged into it: the order and shape that
    // QRegion::setRects asks for.
    std::vector<QRect> rects;
    const int w = width(), h = height();
    std::size_t band = 0;   // where the last band begins
    for (int ty = 0; ty * kTile < h; ++ty) {
        unsigned char* tile = tiles_.data() + std::size_t(ty) * tileColumns_;
        const int top = ty * kTile, bandHeight = std::min(kTile, h - top);
        const std::size_t start = rects.size();
        for (int tx = 0; tx < tileColumns_; ++tx) {
            if (!(tile[tx] & kChanged))
                continue;
            int end = tx;
            while (end < tileColumns_ && (tile[end] & kChanged))
                tile[end++] &= ~kChanged;
            rects.emplace_back(tx * kTile, top, std::min(end * kTile, w) - tx * kTile, bandHeight);
            tx = end;
        }
        const std::size_t count = rects.size() - start;
        const bool continues = count > 0 && band < start && start - band == count
                               && rects[band].y() + rects[band].height() == top
                               && std::equal(rects.begin() + qsizetype(band), rects.begin() + qsizetype(start),
                                             rects.begin() + qsizetype(start), [](const QRect& a, const QRect& b) {
                                                 return a.x() == b.x() && a.width() == b.width();
                                             });
        if (continues) {
            for (std::size_t i = band; i < start; ++i)
                rects[i].setHeight(rects[i].height() + bandHeight);
            rects.resize(start);
        } else if (count > 0) {
            band = start;
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}
