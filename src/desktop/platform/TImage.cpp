#include "TImage.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The part r of an RGB32 image, each pixel a factor x factor block, in
// scratch's memory: one buffer for every part keeps a paint of many small
// parts in the cache and off the allocator.
QImage enlargedPart(const QImage& image, const QRect& r, int factor, std::vector<QRgb>& scratch)
{
    const QSize size = r.size() * factor;
    scratch.resize(std::max(scratch.size(), std::size_t(size.width()) * std::size_t(size.height())));
    QImage out(reinterpret_cast<uchar*>(scratch.data()), size.width(), size.height(),
               qsizetype(size.width()) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
    const std::size_t rowBytes = std::size_t(out.width()) * sizeof(QRgb);
    for (int y = 0; y < r.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(r.y() + y)) + r.x();
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y * factor));
        if (factor == 2) {
            // The common ratio: both rows of each block in one pass, as
            // pairs of pixels, rather than a row and then a copy of it.
            QRgb* below = to + out.bytesPerLine() / qsizetype(sizeof(QRgb));
            for (qsizetype x = 0; x < r.width(); ++x) {
                const quint64 pair = quint64(from[x]) * 0x100000001ull;
                std::memcpy(to + 2 * x, &pair, sizeof pair);
                std::memcpy(below + 2 * x, &pair, sizeof pair);
            }
            continue;
        }
        for (qsizetype x = 0; x < r.width(); ++x)
            std::fill_n(to + x * factor, factor, from[x]);
        for (int k = 1; k < factor; ++k)
            std::memcpy(out.scanLine(y * factor + k), to, rowBytes);
    }
    return out;
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    repaintSoon_.setSingleShot(true);
    repaintSoon_.setInterval(0);
    connect(&repaintSoon_, &QTimer::timeout, this, &TImage::repaintChanged);
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(width(), height());
        // Many drawing calls make one repaint: ask once until it has happened.
        canvas_->OnChange = [this] {
            if (!repaintSoon_.isActive())
                repaintSoon_.start();
        };
    }
    return *canvas_;
}

void TImage::SetZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    // The surface is the control's size at zoom 1: made now if not yet.
    Canvas();
    zoom_ = zoom;
    update();
}

bool TImage::showsSurfaceInBlocks() const
{
    const qreal factor = devicePixelRatioF() * zoom_;
    return QSizeF(canvas_->image().size()) * zoom_ == QSizeF(size()) && factor == std::floor(factor);
}

void TImage::repaintChanged()
{
    // Where each surface pixel is a block of the widget's, only the changed
    // part needs copying to the screen; otherwise the whole is repainted.
    const QRegion changed = canvas_->TakeChangedRegion();
    if (!showsSurfaceInBlocks()) {
        update();
    } else if (zoom_ == 1.0) {
        update(changed);
    } else {
        const int z = int(zoom_);
        QRegion zoomed;
        for (const QRect& r : changed)
            zoomed += QRect(r.topLeft() * z, r.size() * z);
        update(zoomed);
    }
}

void TImage::SetContent(unsigned content)
{
    content_ = content;
    // Only the news that it changed: the words are made if a screen reader
    // asks for them.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TImage::paintEvent(QPaintEvent* event)
{
    if (!canvas_)
        return;
    QPainter p(this);
    const QImage& image = canvas_->image();
    const qreal dpr = devicePixelRatioF();
    const qreal scale = dpr * zoom_;
    if (showsSurfaceInBlocks()) {
        // Copy the parts asked for, above a factor of 1 enlarged here, pixel
        // for pixel. Qt's own enlarging of an image, clipped to the many
        // rectangles of a curve's tiles, costs several times the rest of a
        // redraw.
        const int factor = int(scale);
        if (factor == 1) {
            for (const QRect& r : event->region())
                p.drawImage(r, image, r);
        } else {
            // The surface pixels under each logical rectangle asked for.
            const int z = int(zoom_);
            p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
            for (const QRect& r : event->region()) {
                const QRect part = QRect(QPoint(r.x() / z, r.y() / z),
                                         QPoint((r.x() + r.width() - 1) / z, (r.y() + r.height() - 1) / z))
                                       .intersected(image.rect());
                p.drawImage(part.topLeft() * factor, enlargedPart(image, part, factor, scratch_));
            }
        }
        return;
    }

    // Work in device pixels: the surface covers the control's top-left area
    // of its own logical size times the zoom, which is the whole control as
    // the layout has it, so that whatever stands beside the plot lines up
    // with it at every scale factor and zoom. At a whole factor each surface
    // pixel becomes a square block of its colour: drawImage samples the
    // nearest pixel while SmoothPixmapTransform is off. At a fractional factor the nearest pixel
    // would make the one-pixel grid lines one or two device pixels thick by
    // turns, so that every other line reads as a heavier one; the smooth
    // filter keeps every line the same weight at its true place. The device
    // size rounds as the backing store and grab() do.
    const QSize device = size() * dpr;
    const QRect target(QPoint(0, 0), image.size() * scale);
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    for (const QRect& margin : QRegion(QRect(QPoint(0, 0), device)).subtracted(target))
        p.fillRect(margin, palette().window());
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
    p.drawImage(target, image);
}
