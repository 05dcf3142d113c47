/*
 * Backs a timer, a self-painted area, a picture and a raised panel with Qt objects. The timer's
 * setters store their value and then go through one common restart. The paint box keeps its
 * drawing in an off-screen surface: a paint event runs OnPaint only when needsPaint is set, and
 * otherwise just copies the surface to the widget.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/CanvasBackend.h"
#include "platform/vcl/ControlImpl.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QTimer>

class TTimerClock : public QTimer
{
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock(std::make_unique<TTimerClock>())
{
    // The clock is also the connection's context, so the captured this is dropped together with
    // the clock.
    QObject::connect(clock.get(), &QTimer::timeout, clock.get(), [this] {
        if (OnTimer)
            OnTimer(this);
    });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value)
{
    enabled = value;
    Restart();
}

void TTimer::SetInterval(int value)
{
    interval = value;
    Restart();
}

void TTimer::Restart()
{
    clock->stop();
    if (enabled && interval > 0)
        clock->start(interval);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    // Drawing between paint events asks for one update of the screen, however many calls it makes.
    WatchCanvasDrawing(surface.Canvas(), [this, &widget] {
        if (!updatePending) {
            updatePending = true;
            widget.update();
        }
    });
    Impl().invalidated = [this] { needsPaint = true; };
    Impl().paint = [this, &widget] {
        // Comes before the needsPaint test because a changed size sets that flag.
        FitSurface();
        // What OnPaint draws now is shown by this very event.
        updatePending = true;
        // The flag is cleared before the call, so an invalidation made inside OnPaint still counts
        // for the next event.
        if (needsPaint && OnPaint) {
            needsPaint = false;
            OnPaint(this);
        }
        QPainter painter(&widget);
        painter.drawImage(0, 0, BitmapImage(surface));
        updatePending = false;
    };
    SetBounds(0, 0, 105, 105);
}

TCanvas& TPaintBox::Canvas()
{
    FitSurface();
    return surface.Canvas();
}

void TPaintBox::FitSurface()
{
    if (surface.Width() == Width() && surface.Height() == Height())
        return;
    surface.SetSize(Width(), Height());
    needsPaint = true;
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    Impl().paint = [this, &widget] {
        const QImage& image = BitmapImage(picture);
        if (image.isNull())
            return;
        QPainter painter(&widget);
        painter.drawImage(0, 0, transparent ? WithoutBottomLeftColour(image) : image);
    };
    SetBounds(0, 0, 105, 105);
}

void TImage::SetTransparent(bool value)
{
    // The picture itself keeps its pixels; the colour is left out only while painting, so this can
    // be switched back.
    transparent = value;
    Invalidate();
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QFrame))
{
    auto& frame = Native<QFrame>(*this);
    frame.setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame.setLineWidth(1);
    SetBounds(0, 0, 185, 41);
}
