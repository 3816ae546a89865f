// A multi-line text box: wrapped at its width, without scroll bars, and
// editable. A left click inside it (press and release) raises OnClick.
#pragma once

#include "TControl.h"

#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);

    void SetLines(const QStringList& lines);
    QStringList Lines() const;

    TNotifyEvent OnClick;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    bool pressedInside_ = false;
};
