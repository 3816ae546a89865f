#include "TForm.h"

#include <QPalette>

TForm::TForm() : QScrollArea(nullptr), client_(new QWidget)
{
    // A frame would count against the client and show scroll bars even when
    // the controls fit exactly.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setBackgroundRole(QPalette::Window);
    setWidget(client_);
}

void TForm::SetColor(TColor colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    setPalette(p);
}

void TForm::FitClientToControls()
{
    QRect extent;
    for (QWidget* w : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        extent |= w->geometry();
    client_->setFixedSize(extent.x() + extent.width(), extent.y() + extent.height());
}
