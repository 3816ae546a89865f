// A picture control that owns a retained plot surface. The surface is made
// on first access, at the control's size then, and painting only copies its
// stored pixels to the screen: nothing is redrawn on repaint.
#pragma once

#include "TCanvas.h"

#include <QWidget>

#include <memory>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);
    ~TImage() override;

    TCanvas& Canvas();
    bool hasCanvas() const { return canvas_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<TCanvas> canvas_;
    bool repaintPending_ = false;
};
