#include "TImage.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>

#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(width(), height());
        // Many drawing calls make one repaint: ask once until it has happened.
        canvas_->OnChange = [this] {
            if (!repaintPending_) {
                repaintPending_ = true;
                update();
            }
        };
    }
    return *canvas_;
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
    repaintPending_ = false;
    if (!canvas_)
        return;
    QPainter p(this);
    const QImage& image = canvas_->image();
    const qreal dpr = devicePixelRatioF();
    if (dpr == 1.0 && size() == image.size()) {
        const QRect r = event->rect();
        p.drawImage(r.topLeft(), image, r);
        return;
    }

    // Work in device pixels: the surface covers the control's top-left area
    // of its own logical size, which is the whole control as the layout has
    // it, so that whatever stands beside the plot lines up with it at every
    // scale factor. At a whole factor each surface pixel becomes a square
    // block of its colour: drawImage samples the nearest pixel while
    // SmoothPixmapTransform is off. At a fractional factor the nearest pixel
    // would make the one-pixel grid lines one or two device pixels thick by
    // turns, so that every other line reads as a heavier one; the smooth
    // filter keeps every line the same weight at its true place. The device
    // size rounds as the backing store and grab() do.
    const QSize device = size() * dpr;
    const QRect target(QPoint(0, 0), image.size() * dpr);
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    for (const QRect& margin : QRegion(QRect(QPoint(0, 0), device)).subtracted(target))
        p.fillRect(margin, palette().window());
    p.setRenderHint(QPainter::SmoothPixmapTransform, dpr != std::floor(dpr));
    p.drawImage(target, image);
}
