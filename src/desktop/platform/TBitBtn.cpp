#include "TBitBtn.h"

#include "Zoom.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStyle>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Outside a dialog Qt clicks a focused button on Enter only when it is an
    // auto-default button.
    setAutoDefault(true);
    glyphSoon_.setSingleShot(true);
    glyphSoon_.setInterval(0);
    connect(&glyphSoon_, &QTimer::timeout, this, [this] { SetKind(kind_); });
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
    // The style's close glyph follows the desktop's icon theme, and the first
    // look-up of a themed icon reads the theme's whole index: a fifth of what
    // the program does before its first frame. The glyph comes just after
    // the button's first paint, unless that has already happened.
    glyphPending_ = kind == TBitBtnKind::bkClose && !painted_;
    if (kind == TBitBtnKind::bkClose && painted_)
        setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
}

void TBitBtn::SetZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // At zoom 1 the style's own size, which an invalid size asks for.
    const int side = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, this);
    setIconSize(zoom == 1.0 ? QSize() : QSize(zoom::scaled(side, zoom), zoom::scaled(side, zoom)));
}

void TBitBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    painted_ = true;
    if (glyphPending_) {
        glyphPending_ = false;
        // From the event loop: the frame this paint belongs to reaches the
        // screen first.
        glyphSoon_.start();
    }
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
