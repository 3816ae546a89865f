#include "TForm.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include <algorithm>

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

QRect TForm::FitFrame(const QRect& frame, const QRect& available)
{
    if (available.isEmpty() || available.contains(frame))
        return frame;
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.x(), available.x() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.y(), available.y() + available.height() - size.height());
    return {QPoint(x, y), size};
}

void TForm::PlaceFrame(const QRect& frame, const QMargins& decorations)
{
    // The screen the window opens on.
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect fitted = screen ? FitFrame(frame, screen->availableGeometry()) : frame;
    move(fitted.topLeft());
    resize(fitted.size().shrunkBy(decorations));
}

void TForm::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // The window manager's frame is known once the window is on the screen.
    if (!frameFitted_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        fitShownFrame();
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm::fitShownFrame()
{
    frameFitted_ = true;
    const QRect frame = frameGeometry();
    const QRect available = screen()->availableGeometry();
    if (available.contains(frame))
        return;
    const QRect fitted = FitFrame(frame, available);
    move(fitted.topLeft());
    resize(fitted.size() - (frame.size() - size()));
}
