// A retained raster with a pen, a white brush and a font, drawn on by
// MoveTo, LineTo, Rectangle and TextOut, and by the core's plot drawing
// through the canvas interface. It writes the window's plot pixels by the
// core's pixel rules, keeps track of what changed for the repaint, and drops
// every pixel that falls outside the raster, so callers may pass any 64-bit
// coordinate.
#pragma once

#include "TColor.h"

#include "surface/Surface.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct TPoint {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

class TCanvas final : public surface::Canvas {
public:
    struct TPen {
        TColor Color = clBlack;
    };
    struct TFont {
        TColor Color = clBlack;
    };

    explicit TCanvas(int width, int height);

    TPen Pen;
    TFont Font;
    TPoint PenPos;

    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);
    void Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void TextOut(std::int64_t x, std::int64_t y, const QString& text);

    // The plot's drawing calls, as the core draws the grid and the curves.
    void setPenColour(surface::Colour c) override { Pen.Color = c; }
    void moveTo(std::int64_t x, std::int64_t y) override { MoveTo(x, y); }
    void lineTo(std::int64_t x, std::int64_t y) override { LineTo(x, y); }
    void rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override { Rectangle(x1, y1, x2, y2); }
    void stamp(std::int64_t x, std::int64_t y, const surface::Stamp& s) override;

    // The plot's degree numbers as stamps in their colour, one per
    // plot::kDegreeLabels entry, made once with the surface's font: the
    // pixels TextOut leaves for them.
    static std::span<const surface::Stamp> AxisStamps();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QRgb pixel(int x, int y) const { return image_.pixel(x, y); }
    const QImage& image() const { return image_; }

    // The font that text is drawn in, and its metrics' cell height.
    static const QFont& textFont();
    int textWidth(const QString& text) const;
    int textHeight() const;

    // Draws the background that the owner clears to, often: draw must write
    // every pixel, through full-width spans, read nothing the raster held and
    // leave the same pixels, pen and font each time. The first call runs it
    // and keeps what it left; later calls put that back, copying only the
    // parts of the raster written since.
    void DrawBackground(const std::function<void()>& draw);

    // Called after every drawing operation, so the owner can schedule a repaint.
    std::function<void()> OnChange;
    // The parts of the raster written since the last call: tiles of kTile
    // pixels, cut at the raster's edges.
    QRegion TakeChangedRegion();
    static constexpr int kTile = 16;

private:
    // The pixels a text leaves, taken once per text and colour from the
    // painter's own output and copied from then on: the same pixels, without
    // a painter, a font lookup and a glyph layout per label.
    struct TextStamp {
        QString text;
        TColor colour = 0;
        bool copyable = false;    // false: the painter draws this text each time
        surface::Stamp stamp;
    };

    // Every drawing operation begins with beginWrite; the row pointers it
    // hands out are good until the operation ends.
    void beginWrite();
    QRgb* row(int y) const { return bits_ + y * stride_; }
    void fillSpan(int y, int x1, int x2, TColor colour);   // [x1, x2) on row y
    void setPixel(int x, int y, TColor colour);
    // Whether row y is known to be colour all over, so writing it changes nothing.
    bool rowIs(int y, TColor colour) const { return colour != kMixedRow && rowColour_[y] == colour; }
    const TextStamp& stampOf(const QString& text, TColor colour);
    static TextStamp makeStamp(const QString& text, TColor colour);
    void paintText(int x, int y, const QString& text);
    void copyStamp(std::int64_t x, std::int64_t y, const surface::Stamp& s);
    void changed();
    // Marks [x1, x2) of row y as written: changed, and no longer the background.
    void markWritten(int y, int x1, int x2);
    void restoreBackground();

    QImage image_;
    QRgb* bits_ = nullptr;
    qsizetype stride_ = 0;
    // Per row, the one colour all its pixels have, or kMixedRow. A fill of a
    // row with the colour it already has all over is skipped: erasing the
    // plot and then filling the grid's white frame writes each pixel once.
    static constexpr TColor kMixedRow = 0;
    std::vector<TColor> rowColour_;
    std::vector<TextStamp> stamps_;

    // Per tile, row by row: kChanged until TakeChangedRegion reports it,
    // kOffBackground until the background is put back over it.
    enum : unsigned char { kChanged = 1, kOffBackground = 2 };
    int tileColumns_ = 0;
    std::vector<unsigned char> tiles_;

    // What DrawBackground keeps, once its first run has shown that it wrote
    // every row whole and drew no text through the painter.
    struct Background {
        QImage pixels;
        std::vector<TColor> rowColour;
        TPen pen;
        TFont font;
        TPoint penPos;
    };
    std::unique_ptr<Background> background_;
    bool recording_ = false;
    bool recordedWhole_ = false;    // whether the drawing being recorded still qualifies
    std::vector<bool> rowWritten_;  // during the recording: rows filled whole
};
