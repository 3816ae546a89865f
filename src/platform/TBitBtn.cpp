#include "TBitBtn.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStyle>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Outside a dialog Qt clicks a focused button on Enter only when it is an
    // auto-default button.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
        if (kind_ == TBitBtnKind::bkClose)
            window()->close();
    });
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    if (kind == TBitBtnKind::bkClose)
        setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    // A bare letter while a button has the focus works as Alt plus that letter.
    const bool bare = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (bare && !event->text().isEmpty() && event->text()[0].isLetter()) {
        const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
        for (TBitBtn* b : window()->findChildren<TBitBtn*>()) {
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == withAlt) {
                b->animateClick();
                return;
            }
        }
    }
    QPushButton::keyPressEvent(event);
}
