#include "platform/vcl/Graphics.h"

#include "platform/vcl/ColorConversion.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

namespace {

// a * b / c rounded to the nearest, halves away from zero, as the platform's fonts convert
// between points and pixels.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    const long long magnitude = (std::llabs(product) + half) / c;
    return int(product < 0 ? -magnitude : magnitude);
}

} // namespace

TColor ColorToRGB(TColor color)
{
    // The palette is asked each time: the desktop's colours may change while the program runs.
    const auto role = [](TColor system) {
        switch (system) {
        case clBtnFace:
            return QPalette::Button;
        case clBtnShadow:
            return QPalette::Dark;
        case clBtnHighlight:
            return QPalette::Light;
        case clWindowText:
            return QPalette::WindowText;
        case clHighlight:
            return QPalette::Highlight;
        default:
            return QPalette::NoRole;
        }
    }(color);
    if (role == QPalette::NoRole)
        return color;
    return FromQRgb(QGuiApplication::palette().color(role).rgb());
}

int TFont::Size() const
{
    return -MulDiv(height, 72, pixelsPerInch);
}

void TFont::SetSize(int points)
{
    height = -MulDiv(points, pixelsPerInch, 72);
}

void TFont::SetPixelsPerInch(int value)
{
    // A resolution of zero would make every size conversion divide by zero.
    pixelsPerInch = std::max(1, value);
}
