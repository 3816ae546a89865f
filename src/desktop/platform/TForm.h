// A top-level window whose controls stand at fixed places of a design, drawn
// at a zoom: the zoom follows the window's size, keeping the design's
// proportions, and the spare band on the long side, if any, shows the
// form's colour around the controls. The window is never smaller than the
// design at the least zoom, so nothing needs scrolling.
#pragma once

#include "TColor.h"

#include <QScrollArea>

#include <functional>

class TForm : public QScrollArea {
public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const { return client_; }

    void SetColor(TColor colour);

    // The client area that the controls were laid out for, and what places
    // them at a zoom. Called once, after the controls exist at zoom 1.
    void SetDesign(QSize design, std::function<void(double zoom)> placeControls);
    QSize Design() const { return design_; }
    double Zoom() const { return zoom_; }

    // Puts the window's frame at frame, the client filling it less the
    // decorations expected around it. Where that frame does not lie inside
    // the available area of its screen (which leaves out panels and docks),
    // the window opens at the largest zoom at which it fits there, moved
    // into it, and is fitted once more when shown, with the frame that the
    // window manager really gives.
    void PlaceFrame(const QRect& frame, const QMargins& decorations);

    // The frame where it lies inside available; otherwise moved into it and
    // made no larger than it.
    static QRect FitFrame(const QRect& frame, const QRect& available);

    // Resizes the window to the design at zoom z, bounded by the range and by
    // what fits the available area with the window's frame, and keeps the
    // frame inside that area. A full-screen or maximized window keeps the
    // zoom its screen gives.
    void SetZoom(double z);
    // The largest zoom at which the window, with its frame, fits its screen's
    // available area.
    double LargestFittingZoom() const;
    // Full screen at the largest zoom that fills it, or back to the window
    // as it was.
    void ToggleFullScreen();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitShownFrame();
    // The zoom that the window's present size gives, and the controls placed at it.
    void followSize();
    void applyZoom(double z);
    // The frame around the client: the window manager's once shown, the
    // expected one before.
    QMargins frameMargins() const;

    QWidget* client_;
    QSize design_;
    std::function<void(double)> placeControls_;
    double zoom_ = 1.0;
    // The zoom of the window out of full screen, which it returns to.
    double normalZoom_ = 1.0;
    QMargins expectedFrame_;
    bool frameFitted_ = false;
    // The stored frame did not fit: the zoom is the largest that does.
    bool zoomedToFit_ = false;
};
