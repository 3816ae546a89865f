// What the plot is drawn on: a canvas with a pen, a white brush and stamps,
// and the plain pixel surface that implements it without any toolkit. The
// desktop's window draws on its own canvas through the same calls, so both
// hold the same pixels for the same drawing.
#pragma once

#include "Colour.h"

#include <cstdint>
#include <span>
#include <vector>

namespace surface {

// The pixels a text leaves, as a stamp: drawn by a font once, elsewhere, and
// copied from then on. Pixels outside the mask keep what lay beneath.
struct Stamp {
    int advance = 0;          // the pen's move, and the width of the text's box
    int left = 0, top = 0;    // of the pixels, from the text's origin
    int width = 0, height = 0;
    std::vector<Colour> pixels;        // width x height, row by row
    std::vector<std::uint8_t> written; // 1 where the stamp writes its pixel

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// The drawing operations the plot uses. Coordinates may be any 64-bit
// value: what falls outside the canvas is dropped.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setPenColour(Colour c) = 0;
    virtual void moveTo(std::int64_t x, std::int64_t y) = 0;
    // A 1-pixel line from the pen to (x, y), its end pixel left out.
    virtual void lineTo(std::int64_t x, std::int64_t y) = 0;
    // The outline in the pen's colour over (x1, y1) .. (x2 - 1, y2 - 1), white inside.
    virtual void rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) = 0;
    // The stamp with its text's origin at (x, y); the pen moves on by its advance.
    virtual void stamp(std::int64_t x, std::int64_t y, const Stamp& s) = 0;
};

// How a surface keeps its words: as the colours are written (0xAARRGGBB),
// or with red and blue swapped, so that a browser can show the memory as it
// is, with no conversion a frame.
enum class WordOrder { Argb, Abgr };

class Surface final : public Canvas {
public:
    Surface(int width, int height, WordOrder order = WordOrder::Argb);

    int width() const { return width_; }
    int height() const { return height_; }
    WordOrder order() const { return order_; }
    // The colour at (x, y), 0xAARRGGBB whatever the order.
    Colour pixel(int x, int y) const { return stored(pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]); }
    // The words as kept, in the surface's order.
    std::span<const Colour> pixels() const { return pixels_; }

    void setPenColour(Colour c) override { pen_ = stored(c); }
    void moveTo(std::int64_t x, std::int64_t y) override;
    void lineTo(std::int64_t x, std::int64_t y) override;
    void rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override;
    void stamp(std::int64_t x, std::int64_t y, const Stamp& s) override;

private:
    void set(int x, int y, Colour c) { pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = c; }

    // From the colour to the kept word and back: the same swap both ways.
    Colour stored(Colour c) const { return order_ == WordOrder::Abgr ? swappedRedBlue(c) : c; }

    int width_, height_;
    WordOrder order_;
    std::vector<Colour> pixels_;
    Colour pen_ = kBlack;   // kept in the surface's order
    std::int64_t penX_ = 0, penY_ = 0;
};

} // namespace surface
