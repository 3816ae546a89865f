/*
 * Shows plain text in a wrapped box and turns a completed left click into a notification.
 * viewportEvent lets the text box act first, remembers a left press in pressedInside_, and raises
 * OnClick on the release that follows it. SetLines and Lines treat one text block as one line.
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

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QChar(u'\n'))); }

QStringList TMemo::Lines() const
{
    QStringList lines;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

bool TMemo::viewportEvent(QEvent* event)
{
    const bool handled = QPlainTextEdit::viewportEvent(event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        pressedInside_ = me->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool click = pressedInside_ && me->button() == Qt::LeftButton
                           && viewport()->rect().contains(me->position().toPoint());
        // Cleared before the callback runs, so a press yields at most one click; a release outside
        // the viewport raises nothing.
        pressedInside_ = false;
        if (click && OnClick)
            OnClick(this);
    }
    return handled;
}
