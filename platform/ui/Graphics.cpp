#include "platform/ui/Graphics.h"

#include "platform/ui/ColorConversion.h"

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

namespace {

// Where each system colour comes from in the toolkit's palette, by index. Index 25 names no
// colour and stays black, as the platform leaves it.
struct PaletteSource
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // A colour the palette has no role for lies halfway between role and this one.
    QPalette::ColorRole halfwayTo = QPalette::NoRole;
};

constexpr int SystemColourCount = 31;
constexpr PaletteSource SystemColourSources[SystemColourCount] = {
    {QPalette::Active, QPalette::Button},          // scroll bar
    {QPalette::Active, QPalette::Window},          // desktop background
    {QPalette::Active, QPalette::Highlight},       // active caption
    {QPalette::Inactive, QPalette::Mid},           // inactive caption
    {QPalette::Active, QPalette::Window},          // menu
    {QPalette::Active, QPalette::Base},            // window
    {QPalette::Active, QPalette::Shadow},          // window frame
    {QPalette::Active, QPalette::WindowText},      // menu text
    {QPalette::Active, QPalette::WindowText},      // window text
    {QPalette::Active, QPalette::HighlightedText}, // caption text
    {QPalette::Active, QPalette::Button},          // active border
    {QPalette::Inactive, QPalette::Button},        // inactive border
    {QPalette::Active, QPalette::Mid},             // application workspace
    {QPalette::Active, QPalette::Highlight},       // highlight
    {QPalette::Active, QPalette::HighlightedText}, // highlight text
    {QPalette::Active, QPalette::Button},          // button face
    {QPalette::Active, QPalette::Dark},            // button shadow
    {QPalette::Disabled, QPalette::WindowText},    // gray text
    {QPalette::Active, QPalette::ButtonText},      // button text
    {QPalette::Inactive, QPalette::WindowText},    // inactive caption text
    {QPalette::Active, QPalette::Light},           // button highlight
    {QPalette::Active, QPalette::Shadow},          // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // tooltip background
    {QPalette::Active, QPalette::NoRole},          // unused
    {QPalette::Active, QPalette::Link},            // hot-tracked item
    // A caption's gradient shades it towards the window's colour, as the desktops that draw
    // gradient captions shade them.
    {QPalette::Active, QPalette::Highlight, QPalette::Base}, // active caption gradient
    {QPalette::Inactive, QPalette::Mid, QPalette::Base},     // inactive caption gradient
    {QPalette::Active, QPalette::Highlight},                 // flat menu highlight
    {QPalette::Active, QPalette::Window},                    // flat menu bar
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if ((static_cast<unsigned>(color) & 0xFF000000u) != 0xFF000000u)
        return color;
    const unsigned index = static_cast<unsigned>(color) & 0x00FFFFFFu;
    if (index >= SystemColourCount)
        return color;
    const PaletteSource source = SystemColourSources[index];
    if (source.role == QPalette::NoRole)
        return clBlack;
    // The palette is asked each time: the desktop's colours may change while the program runs.
    const QPalette palette = QGuiApplication::palette();
    const QColor colour = palette.color(source.group, source.role);
    if (source.halfwayTo == QPalette::NoRole)
        return FromQRgb(colour.rgb());
    const QColor other = palette.color(source.group, source.halfwayTo);
    return FromQRgb(qRgb((colour.red() + other.red()) / 2, (colour.green() + other.green()) / 2,
                         (colour.blue() + other.blue()) / 2));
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
