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

TImage::TImage(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    Impl().paint = [this, &widget] {
        const QImage& image = BitmapImage(picture);
        if (image.isNull())
            return;
        QPainter painter(&widget);
        if (!transparent) {
            painter.drawImage(0, 0, image);
            return;
        }
        QImage shown = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = image.pixel(0, image.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) & 0xFFFFFF) == key)
                    shown.setPixel(x, y, 0);
        painter.drawImage(0, 0, shown);
    };
    SetBounds(0, 0, 105, 105);
}

void TImage::SetTransparent(bool value)
{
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
