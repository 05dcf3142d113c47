#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/CanvasBackend.h"
#include "platform/vcl/ControlImpl.h"

#include <QPainter>
#include <QTimer>

class TTimerClock : public QTimer
{
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock(std::make_unique<TTimerClock>())
{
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
    Impl().paint = [this, &widget] {
        QPainter painter(&widget);
        CanvasBinding binding(canvas, painter);
        if (OnPaint)
            OnPaint(this);
    };
    SetBounds(0, 0, 105, 105);
}
