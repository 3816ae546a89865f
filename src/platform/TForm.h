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

private:
    QWidget* client_;
};
