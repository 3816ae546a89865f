/*
 * Holds text as one paragraph per line and turns raw mouse events into clicks. Frame and text area
 * report through separate handlers. Each lets the base class act first, then passes the event to
 * one tracker, which remembers the press between calls.
 */
#include "TMemo.h"

#include <QMouseEvent>
#include <QTextBlock>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
}

QStringList TMemo::LinesOf(std::span<const char* const> utf8Lines)
{
    QStringList lines;
    for (const char* line : utf8Lines)
        lines << QString::fromUtf8(line);
    return lines;
}

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QChar(u'\n'))); }

QStringList TMemo::Lines() const
{
    QStringList lines;
    // A wrapped line is still one block, and an empty box yields one empty string.
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

bool TMemo::event(QEvent* event)
{
    // Mouse events here are those on the frame; the text area's come to
    // viewportEvent.
    const bool handled = QPlainTextEdit::event(event);
    trackClick(event, QPoint(0, 0));
    return handled;
}

bool TMemo::viewportEvent(QEvent* event)
{
    const bool handled = QPlainTextEdit::viewportEvent(event);
    // With the viewport at (1, 1), a release at (-1, 0) maps to (0, 1), still inside the box.
    trackClick(event, viewport()->pos());
    return handled;
}

void TMemo::trackClick(QEvent* event, QPoint offset)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Pressing another button clears the flag, so a left release after it makes no click.
        pressedInside_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool click = pressedInside_ && me->button() == Qt::LeftButton
                           && rect().contains(me->position().toPoint() + offset);
        pressedInside_ = false;
        if (click && OnClick)
            OnClick(this);
    }
}
