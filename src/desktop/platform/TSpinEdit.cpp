#include "TSpinEdit.h"

#include "AccessibleControls.h"
#include "Beep.h"
#include "window/SpinText.h"
#include "Zoom.h"

#include <QAccessible>
#include <QAction>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace {

constexpr int kArrowWidth = 15;
constexpr QSize kGlyph(7, 4);

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    // A held arrow steps after the delay, then at every interval, and the
    // release on the arrow adds its own step; a release off it adds none.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(TSpinEdit::kRepeatDelayMs);
    b->setAutoRepeatInterval(TSpinEdit::kRepeatIntervalMs);
    b->setIconSize(kGlyph);
    return b;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(makeArrow(this, Qt::UpArrow)), down_(makeArrow(this, Qt::DownArrow))
{
    platform::installAccessibleControls();
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // The edit field tells of its text; a spin button tells of its value
        // too. Without an assistive technology the news goes nowhere.
        QAccessibleValueChangeEvent changed(this, Value());
        QAccessible::updateAccessibility(&changed);
        if (OnChange)
            OnChange(this);
    });
    for (auto [button, direction] : {std::pair{up_, +1}, std::pair{down_, -1}}) {
        button->installEventFilter(this);
        connect(button, &QToolButton::pressed, this, [this] {
            if (!hasFocus())
                setFocus(Qt::MouseFocusReason);
        });
        // An init-capture: clang 14, which builds the fuzz targets, cannot
        // capture a structured binding.
        connect(button, &QToolButton::clicked, this, [this, d = direction] { Step(d); });
    }
}

std::int32_t TSpinEdit::Value() const { return spin::readValue(QStringView(text()), MinValue); }

namespace spin {

std::int32_t readValue(QStringView text, std::int32_t fallback)
{
    const QByteArray utf8 = text.toUtf8();
    return readValue(std::string_view(utf8.constData(), std::size_t(utf8.size())), fallback);
}

} // namespace spin

void TSpinEdit::SetValue(std::int32_t value) { writeText(QString::number(value)); }

void TSpinEdit::writeText(const QString& text)
{
    if (text != this->text())
        setText(text);
}

void TSpinEdit::Step(int direction)
{
    SetValue(spin::stepValue(Value(), direction, Increment, MinValue, MaxValue));
}

bool TSpinEdit::event(QEvent* event)
{
    // A line edit claims its editing keys before the window's shortcuts see
    // them, Ctrl+E (the end of the line) among them. A key that is one of the
    // window's shortcuts is left to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : window()->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 eighths of a degree and one step, as an arrow's click;
    // a smooth wheel steps once its turns add up to a notch. Like a click on
    // an arrow, it brings the focus to the box. A sideways turn is left to
    // the window, which may scroll.
    if (event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    wheelRest_ += event->angleDelta().y();
    while (wheelRest_ >= 120) {
        wheelRest_ -= 120;
        Step(+1);
    }
    while (wheelRest_ <= -120) {
        wheelRest_ += 120;
        Step(-1);
    }
    event->accept();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        Step(+1);
        showCursorNow(event);
        return;
    case Qt::Key_Down:
        Step(-1);
        showCursorNow(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        platform::Beep();
        return;
    default:
        break;
    }
    // Only typed characters are filtered. A line edit types the text of
    // every chord but Ctrl and Ctrl+Shift, which are its editing keys (Ctrl+V
    // pastes): the letter of Alt+Z, Super+Z or AltGr (Ctrl+Alt) is typed
    // text. The window's shortcuts, Alt+S among them, have taken their keys
    // before they get here, and keys like Home type nothing.
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool editingKey = held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!editingKey && !acceptsTyped(event->text()))
        return;
    QLineEdit::keyPressEvent(event);
}

void TSpinEdit::showCursorNow(QKeyEvent* event)
{
    // The line edit shows the cursor and restarts its blink on every key
    // release. Done at the step, it joins the step's repaint, and the release
    // of a cursor key need not paint the box a second time.
    QLineEdit::keyReleaseEvent(event);
    event->accept();
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        return;
    QLineEdit::keyReleaseEvent(event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method commits is typed text too.
    if (!acceptsTyped(event->commitString()))
        return;
    QLineEdit::inputMethodEvent(event);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A button ignores a middle click, which may then go on to the edit
    // field beneath, where it pastes the X selection: the arrows take it
    // themselves and do nothing.
    switch (event->type()) {
    case QEvent::Wheel:
        // The wheel over an arrow steps the box as over its text.
        if (watched == up_ || watched == down_) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if ((watched == up_ || watched == down_) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    default:
        break;
    }
    return QLineEdit::eventFilter(watched, event);
}

bool TSpinEdit::acceptsTyped(const QString& typed) const
{
    const QChar separator = QLocale().decimalPoint().front();
    for (QChar c : typed) {
        if (!spin::acceptsTyped(c.unicode(), separator.unicode())) {
            platform::Beep();
            return false;
        }
    }
    return true;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Only a move to another control clamps: not another program taking over
    // and not a popup such as the context menu.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        const std::int32_t v = Value();
        const std::int32_t c = spin::clampValue(v, MinValue, MaxValue);
        if (c != v)
            SetValue(c);
    }
    QLineEdit::focusOutEvent(event);
}

void TSpinEdit::SetZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    for (QToolButton* b : {up_, down_})
        b->setIconSize(QSize(zoom::scaled(kGlyph.width(), zoom), zoom::scaled(kGlyph.height(), zoom)));
    placeArrows();
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeArrows();
}

void TSpinEdit::placeArrows()
{
    const int w = zoom::scaled(kArrowWidth, zoom_);
    const int frame = 1;
    const int inner = height() - 2 * frame;
    const int half = inner / 2;
    up_->setGeometry(width() - w - frame, frame, w, half);
    down_->setGeometry(width() - w - frame, frame + half, w, inner - half);
    setTextMargins(0, 0, w, 0);
}
