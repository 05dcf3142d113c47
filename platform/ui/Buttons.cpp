#include "platform/ui/Buttons.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/HoverWidget.h"

#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <qdrawutil.h>

namespace {
// A filled triangle centred in area, its tip up or down, one pixel wider on each side at each row
// so that its sides are true diagonals at any size.
void DrawArrow(QPainter& painter, const QRect& area, TButtonArrow arrow, const QColor& color)
{
    const int rows = std::max(2, std::min((area.width() - 3) / 3, (area.height() - 2) / 2));
    const int centre = area.left() + area.width() / 2;
    const int top = area.top() + (area.height() - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        const int half = arrow == baUp ? row : rows - 1 - row;
        painter.fillRect(centre - half, top + row, 2 * half + 1, 1, color);
    }
}

// Draws the button and turns a press and release of the left button over it into its click.
class SpeedButtonWidget : public HoverWidget
{
public:
    explicit SpeedButtonWidget(TSpeedButton& button) : button(button) {}

protected:
    void Clicked(QPoint) override { button.UserClick(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool sunken = button.Down() || Pressed();
        // Flat: the edge shows only while the button is down or the pointer is over it.
        if (sunken || (Hovered() && isEnabled()))
            qDrawShadePanel(&painter, rect(), palette(), sunken, 1);
        const int offset = sunken ? 1 : 0;
        if (!isEnabled())
            painter.setOpacity(0.4);
        if (button.Arrow() != baNone) {
            DrawArrow(painter, rect().translated(offset, offset), button.Arrow(),
                      palette().color(QPalette::ButtonText));
            return;
        }
        const QImage& glyph = BitmapImage(button.Glyph());
        if (glyph.isNull()) {
            painter.drawText(rect().translated(offset, offset), Qt::AlignCenter | Qt::TextShowMnemonic,
                             ToQString(button.Caption()));
            return;
        }
        painter.drawImage((width() - glyph.width()) / 2 + offset, (height() - glyph.height()) / 2 + offset,
                          WithoutBottomLeftColour(glyph));
    }

private:
    TSpeedButton& button;
};
} // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<TControlImpl>(*this, new SpeedButtonWidget(*this)))
{
    // The widget makes the click, after the control's OnMouseUp, as the toolkit did.
    Impl().clicksOnMouseUp = false;
    // The caption is painted with the button: a new one shows at the next paint.
    Impl().showCaption = [this](const QString&) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetArrow(TButtonArrow value)
{
    arrow = value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int value)
{
    groupIndex = value;
    if (groupIndex == 0)
        SetDown(false);
}

void TSpeedButton::SetDown(bool value)
{
    if (groupIndex == 0)
        value = false;
    if (value == down || (down && !allowAllUp))
        return;
    down = value;
    Invalidate();
    if (!down || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->groupIndex == groupIndex && other->down) {
            other->down = false;
            other->Invalidate();
        }
    }
}

void TSpeedButton::UserClick()
{
    if (groupIndex > 0)
        SetDown(!down);
    Click();
}

void TBitBtn::SetGlyph(const TBitmap& value)
{
    glyph.Assign(value);
    const QImage& image = BitmapImage(glyph);
    auto& button = Native<QPushButton>(*this);
    button.setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(WithoutBottomLeftColour(image))));
    button.setIconSize(image.size());
}
