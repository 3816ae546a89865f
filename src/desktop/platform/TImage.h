// A picture control that owns a retained plot surface. The surface is made
// on first access, at the control's size then, which is its size at zoom 1,
// and painting only copies its stored pixels to the screen: nothing is
// redrawn on repaint. On a screen of higher density, and at a zoom, the
// surface keeps its size and is shown enlarged by the scale factor times
// the zoom over the control's area: pixel for pixel where that product is
// whole, smoothly filtered where it is fractional.
#pragma once

#include "TCanvas.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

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

    // The zoom the control is shown at; its surface stays as it was made.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Called once the drawing calls of one event are done, by a timer that
    // the first of them starts: one repaint of what they changed.
    void repaintChanged();
    // Whether the widget is the surface's size times a whole zoom at a
    // whole device pixel ratio, so that each surface pixel is a whole
    // block of its device pixels.
    bool showsSurfaceInBlocks() const;

    std::unique_ptr<TCanvas> canvas_;
    QTimer repaintSoon_;
    unsigned content_ = 0;
    double zoom_ = 1.0;
    // Where the parts are enlarged above a factor of 1.
    std::vector<QRgb> scratch_;
};
