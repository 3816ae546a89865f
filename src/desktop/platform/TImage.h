// A picture control that owns a retained plot surface. The surface is made
// on first access, at the control's size then, and painting only copies its
// stored pixels to the screen: nothing is redrawn on repaint. On a screen of
// higher density the surface keeps its size and is shown enlarged by the
// scale factor over the control's area: pixel for pixel at a whole factor,
// smoothly filtered at a fractional one.
#pragma once

#include "TCanvas.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);
    ~TImage() override;

    TCanvas& Canvas();

    // What the picture shows, for screen readers: flags whose meaning the
    // drawing code gives. They are cheap to set on every redraw; Describe
    // turns them into words only when an assistive technology asks.
    unsigned Content() const { return content_; }
    void SetContent(unsigned content);
    std::function<QString(unsigned content)> Describe;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Called once the drawing calls of one event are done, by a timer that
    // the first of them starts: one repaint of what they changed.
    void repaintChanged();
    // Whether the widget is the surface's size at a whole device pixel
    // ratio, so that its logical pixels are the surface's.
    bool showsSurfaceAsIs() const;

    std::unique_ptr<TCanvas> canvas_;
    QTimer repaintSoon_;
    unsigned content_ = 0;
};
