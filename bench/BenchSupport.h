// Pieces shared by the surface check and the timings: setting the boxes of
// the window, and waiting until a widget has been painted.
#pragma once

#include "ReferencePlot.h"

#include <QObject>

class TForm1;
class QWidget;

namespace bench {

// Writes the parameters into the thirteen boxes; each change of a box text
// redraws the sum, as a user's typing would.
void setBoxes(TForm1& form, const reference::Parameters& p);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* target);
    int count() const { return count_; }
    // Runs the event loop until the widget has been painted since `before`;
    // false when that has not happened within a few seconds.
    bool waitBeyond(int before) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* target_;
    int count_ = 0;
};

// The table of box settings the surfaces are compared for.
const std::vector<reference::Parameters>& parameterTable();

// Compares the program's surfaces with the reference drawing; prints each
// difference to stderr and returns how many cases differed.
int checkSurfaces();

} // namespace bench
