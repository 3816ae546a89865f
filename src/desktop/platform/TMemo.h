// A multi-line text box: wrapped at its width, without scroll bars, and
// editable. A left click inside it (press and release) raises OnClick.
#pragma once

#include "TControl.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <span>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);

    void SetLines(const QStringList& lines);
    // UTF-8 lines as the box holds them.
    static QStringList LinesOf(std::span<const char* const> utf8Lines);
    QStringList Lines() const;

    TNotifyEvent OnClick;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // A press and a release of the left button anywhere in the box, its
    // frame included, make a click; offset maps the event into the box.
    void trackClick(QEvent* event, QPoint offset);

    bool pressedInside_ = false;
};
