#include "TForm.h"

#include "Zoom.h"

#include <QGuiApplication>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

TForm::TForm() : QScrollArea(nullptr), client_(new QWidget)
{
    // A frame would count against the client and leave a band around the
    // controls even when the window is exactly the design's size.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The spare band of a window wider or higher than the design shares
    // itself out on both sides; at the design's own size there is none.
    setAlignment(Qt::AlignCenter);
    viewport()->setBackgroundRole(QPalette::Window);
    setWidget(client_);
}

void TForm::SetColor(TColor colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    setPalette(p);
}

void TForm::SetDesign(QSize design, std::function<void(double zoom)> placeControls)
{
    design_ = design;
    placeControls_ = std::move(placeControls);
    client_->setFixedSize(zoom::scaled(design_, zoom_));
    setMinimumSize(zoom::scaled(design_, zoom::kMinimum));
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
    expectedFrame_ = decorations;
    // The screen the window opens on.
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isEmpty() || available.contains(frame)) {
        move(frame.topLeft());
        resize(frame.size().shrunkBy(decorations));
        followSize();
        return;
    }
    const double z = zoom::fittingAtMostOne(design_, decorations, available.size());
    const QSize client = zoom::scaled(design_, z);
    zoomedToFit_ = true;
    applyZoom(z);
    move(FitFrame(QRect(frame.topLeft(), client.grownBy(decorations)), available).topLeft());
    resize(client);
}

QMargins TForm::frameMargins() const
{
    if (!isVisible())
        return expectedFrame_;
    const QRect outer = frameGeometry(), inner = geometry();
    QMargins m(inner.x() - outer.x(), inner.y() - outer.y(), outer.x() + outer.width() - inner.x() - inner.width(),
               outer.y() + outer.height() - inner.y() - inner.height());
    // At a fractional scale factor these are device pixels rounded to
    // logical ones, and a frame rounded down would end a device pixel past
    // the screen: count one logical pixel more.
    const qreal dpr = devicePixelRatioF();
    if (dpr != std::floor(dpr))
        m += QMargins(0, 0, 1, 1);
    return m;
}

double TForm::LargestFittingZoom() const
{
    const QScreen* s = screen();
    if (!s)
        return zoom::kMaximum;
    return zoom::fitting(design_, s->availableGeometry().size().shrunkBy(frameMargins()));
}

void TForm::SetZoom(double z)
{
    if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
        return;
    z = std::clamp(std::min(z, LargestFittingZoom()), zoom::kMinimum, zoom::kMaximum);
    const QSize client = zoom::scaled(design_, z);
    applyZoom(z);
    const QMargins margins = frameMargins();
    const QRect frame(frameGeometry().topLeft(), client.grownBy(margins));
    const QRect fitted = screen() ? FitFrame(frame, screen()->availableGeometry()) : frame;
    resize(client);
    if (fitted.topLeft() != frame.topLeft())
        move(fitted.topLeft());
}

void TForm::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TForm::applyZoom(double z)
{
    if (!isFullScreen())
        normalZoom_ = z;
    if (z == zoom_)
        return;
    zoom_ = z;
    client_->setFixedSize(zoom::scaled(design_, z));
    if (placeControls_)
        placeControls_(z);
}

void TForm::followSize()
{
    if (design_.isEmpty())
        return;
    // A size that a zoom of its own made keeps that zoom exactly: read back
    // from whole pixels it would come out a little off.
    const QSize now = size();
    double z = zoom::fitting(design_, now);
    if (now == zoom::scaled(design_, zoom_))
        z = zoom_;
    else if (!isFullScreen() && now == zoom::scaled(design_, normalZoom_))
        z = normalZoom_;
    applyZoom(z);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    // The client at its new zoom first, so that the scroll area centres it
    // at once.
    followSize();
    QScrollArea::resizeEvent(event);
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
    if (isFullScreen() || isMaximized())
        return;
    const QRect frame = frameGeometry();
    const QRect available = screen()->availableGeometry();
    // A window that was zoomed out to fit takes the largest zoom that the
    // real frame leaves room for, which may be larger or smaller than the
    // expected frame gave; any other only ever shrinks, and only if it must.
    if (!zoomedToFit_ && available.contains(frame))
        return;
    double z = zoom::fittingAtMostOne(design_, frameMargins(), available.size());
    if (!zoomedToFit_)
        z = std::min(zoom_, z);
    const QSize client = zoom::scaled(design_, z);
    applyZoom(z);
    move(FitFrame(QRect(frame.topLeft(), client.grownBy(frameMargins())), available).topLeft());
    resize(client);
}
