#include "TImage.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <cmath>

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

bool TImage::showsSurfaceAsIs() const
{
    const qreal dpr = devicePixelRatioF();
    return size() == canvas_->image().size() && dpr == std::floor(dpr);
}

void TImage::repaintChanged()
{
    // Where the widget's pixels are the surface's, only the changed part
    // needs copying to the screen; otherwise the whole is repainted.
    const QRegion changed = canvas_->TakeChangedRegion();
    if (showsSurfaceAsIs())
        update(changed);
    else
        update();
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
    if (showsSurfaceAsIs()) {
        // Logical pixels are the surface's: copy the parts asked for, each
        // enlarged by the whole ratio, pixel for pixel.
        for (const QRect& r : event->region())
            p.drawImage(r, image, r);
        return;
    }

    // Work in device pixels: the largest whole factor that fits, centred on
    // each axis where the surface fits, at the top or left where it does not.
    // drawImage samples the nearest pixel as long as SmoothPixmapTransform
    // stays off. The device size rounds as the backing store and grab() do.
    const QSize device = size() * dpr;
    const int factor = std::max(1, std::min(device.width() / image.width(), device.height() / image.height()));
    const QSize shown = image.size() * factor;
    const QRect target(QPoint(std::max(0, (device.width() - shown.width()) / 2),
                              std::max(0, (device.height() - shown.height()) / 2)),
                       shown);
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    for (const QRect& margin : QRegion(QRect(QPoint(0, 0), device)).subtracted(target))
        p.fillRect(margin, palette().window());
    p.drawImage(target, image);
}
