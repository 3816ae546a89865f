// A static text on the form's background. It grows to fit its caption, as
// an auto-sized label does, and never takes the focus.
#pragma once

#include <QLabel>

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);
    void SetCaption(const QString& caption);
    // Grows to fit the caption in the present font, as after a zoom.
    void GrowToCaption();
};
