/*
 * Shows plain text from its top left corner, enlarging itself for captions that need more room.
 */
#include "TLabel.h"

#include "AccessibleControls.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    platform::installAccessibleControls();
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    GrowToCaption();
}

void TLabel::GrowToCaption()
{
    // A shorter caption leaves the size as it was.
    const QSize hint = sizeHint();
    resize(std::max(width(), hint.width()), std::max(height(), hint.height()));
}
