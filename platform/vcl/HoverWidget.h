#pragma once

// Inside the layer only: the widget of a flat button, which shows its edge while the pointer is
// over it.

#include <QWidget>

class HoverWidget : public QWidget
{
protected:
    bool Hovered() const { return hovered; }

    void enterEvent(QEnterEvent*) override { SetHovered(true); }
    void leaveEvent(QEvent*) override { SetHovered(false); }

private:
    void SetHovered(bool value)
    {
        hovered = value;
        update();
    }

    bool hovered = false;
};
