#include "TImage.h"

#include <QPainter>
#include <QPaintEvent>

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

void TImage::paintEvent(QPaintEvent* event)
{
    repaintPending_ = false;
    if (!canvas_)
        return;
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), canvas_->image(), r);
}
