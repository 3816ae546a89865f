// An integer edit field with an up/down arrow pair at its right end. Its text
// is the only store of the value; Value() reads it afresh each time. OnChange
// follows every change of the text, whatever made it.
#pragma once

#include "TControl.h"

#include <QLineEdit>

#include <QStringView>

#include <cstdint>

class QToolButton;

class TSpinEdit : public QLineEdit {
public:
    explicit TSpinEdit(QWidget* parent);

    std::int32_t Value() const;
    void SetValue(std::int32_t value);

    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 100;
    std::int32_t Increment = 1;
    TNotifyEvent OnChange;

    // One step as the arrows and the cursor keys take it: +1 up, -1 down.
    void Step(int direction);

    // The arrows' width and glyphs at a zoom; the frame stays one pixel.
    void SetZoom(double zoom);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeText(const QString& text);
    void showCursorNow(QKeyEvent* event);
    // Whether every character typed is one a box takes; beeps when not.
    bool acceptsTyped(const QString& typed) const;
    void placeArrows();

    QToolButton* up_;
    QToolButton* down_;
    // What a smooth wheel has turned short of a notch.
    int wheelRest_ = 0;
    double zoom_ = 1.0;
};

namespace spin {

// The reading rule of window/SpinText.h over a box's own text.
std::int32_t readValue(QStringView text, std::int32_t fallback);

} // namespace spin
