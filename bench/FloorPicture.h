// The plot as the floors of start-up show it: a widget that paints a white
// 973 x 600 image, as plainly as Qt allows.
#pragma once

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

class FloorPicture : public QWidget {
public:
    explicit FloorPicture(QWidget* parent = nullptr) : QWidget(parent), image_(973, 600, QImage::Format_RGB32)
    {
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.drawImage(event->rect().topLeft(), image_, event->rect());
    }

private:
    QImage image_;
};
