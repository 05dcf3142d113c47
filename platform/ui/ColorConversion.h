#pragma once

// Inside the layer only: the program's colours (red + 256 x green + 65536 x blue) and Qt's. A
// system colour is drawn as the colour it stands for now.

#include "platform/ui/Graphics.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor ToQColor(TColor color)
{
    color = ColorToRGB(color);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The same colour as an opaque RGB32 pixel, for writing straight into an image.
inline QRgb ToQRgb(TColor color)
{
    color = ColorToRGB(color);
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline TColor FromQRgb(QRgb rgb)
{
    return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qBlue(rgb);
}

// The colour behind the entries of a list or a tree.
inline void SetEntriesColor(QWidget& widget, TColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    widget.setPalette(palette);
}
