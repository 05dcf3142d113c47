#include "platform/ui/FrameBand.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ControlImpl.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

// Paints the band over the toolkit's border: the band is the scroll area's own area around its
// viewport.
class TFrameBand::Painter : public QObject
{
public:
    Painter(TFrameBand& band, QObject* parent) : QObject(parent), band(band) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget& widget = band.control.Impl().Widget();
        if (event->type() != QEvent::Paint || band.width == 0 || watched != &widget)
            return false;
        QPainter painter(&widget);
        const CanvasBinding binding(band.canvas, painter);
        band.painter(band.canvas);
        return true;
    }

private:
    TFrameBand& band;
};

TFrameBand::TFrameBand(TWinControl& control, std::function<void(TCanvas& Canvas)> painter)
    : control(control), filter(new Painter(*this, &Native<QAbstractScrollArea>(control))),
      painter(std::move(painter))
{
    QAbstractScrollArea& area = Native<QAbstractScrollArea>(control);
    area.installEventFilter(filter);
    toolkitFrameStyle = area.frameStyle();
}

TFrameBand::~TFrameBand()
{
    delete filter;
}

void TFrameBand::SetWidth(int value)
{
    width = value;
    QAbstractScrollArea& area = Native<QAbstractScrollArea>(control);
    // The band takes the place of the toolkit's border, which keeps the viewport inside it; the
    // band's own painting covers the border's.
    if (value > 0) {
        area.setFrameStyle(QFrame::Box | QFrame::Plain);
        area.setLineWidth(value);
    } else {
        area.setFrameStyle(toolkitFrameStyle);
        area.setLineWidth(1);
    }
    Repaint();
}

void TFrameBand::Repaint()
{
    Native<QAbstractScrollArea>(control).update();
}
