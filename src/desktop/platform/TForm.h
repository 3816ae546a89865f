// A top-level window whose client area scrolls: controls stand at fixed
// places in the client, and when the window is made smaller than their
// extent, scroll bars appear instead of anything moving.
#pragma once

#include "TColor.h"

#include <QScrollArea>

class TForm : public QScrollArea {
public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const { return client_; }

    void SetColor(TColor colour);
    // Fits the scrollable client to the extent of the controls, after they
    // have been placed.
    void FitClientToControls();

    // Puts the window's frame at frame, the client filling it less the
    // decorations expected around it. Where that frame does not lie inside
    // the available area of its screen (which leaves out panels and docks),
    // it is moved into that area and made no larger than it, and fitted once
    // more when shown, with the frame that the window manager really gives.
    void PlaceFrame(const QRect& frame, const QMargins& decorations);

    // The frame where it lies inside available; otherwise moved into it and
    // made no larger than it.
    static QRect FitFrame(const QRect& frame, const QRect& available);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitShownFrame();

    QWidget* client_;
    bool frameFitted_ = false;
};
