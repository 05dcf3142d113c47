#pragma once

// Inside the layer only: the widget of a flat button, which shows its edge while the pointer is
// over it and is clicked by a left press released over it.

#include "platform/ui/Reporting.h"

#include <QMouseEvent>
#include <QWidget>

class HoverWidget : public QWidget
{
protected:
    bool Hovered() const { return hovered; }
    // Down between a left press and its release.
    bool Pressed() const { return pressed; }

    // The button's click, on a left release over the point.
    virtual void Clicked(QPoint at) = 0;

    void enterEvent(QEnterEvent*) override { SetHovered(true); }
    void leaveEvent(QEvent*) override { SetHovered(false); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        pressed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !pressed)
            return;
        pressed = false;
        update();
        const QPoint at = event->position().toPoint();
        if (rect().contains(at))
            RunReporting([&] { Clicked(at); });
    }

private:
    void SetHovered(bool value)
    {
        hovered = value;
        update();
    }

    bool hovered = false;
    bool pressed = false;
};
