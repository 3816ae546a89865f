// A push button that may carry a glyph. Enter and Space click it while it has
// the focus, and so does its mnemonic letter, with or without Alt (and in
// either case), as long as a button holds the focus. The close kind closes the window it stands in,
// and shows the style's close glyph from just after its first paint.
#pragma once

#include "TControl.h"

#include <QPushButton>
#include <QTimer>

enum class TBitBtnKind { bkCustom, bkClose };

class TBitBtn : public QPushButton {
public:
    explicit TBitBtn(QWidget* parent);

    void SetKind(TBitBtnKind kind);
    TBitBtnKind Kind() const { return kind_; }
    // The glyph's size at a zoom; the text follows the button's font.
    void SetZoom(double zoom);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TBitBtnKind kind_ = TBitBtnKind::bkCustom;
    bool painted_ = false;
    bool glyphPending_ = false;
    double zoom_ = 1.0;
    QTimer glyphSoon_;
};
