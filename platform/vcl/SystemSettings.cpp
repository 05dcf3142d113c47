/*
 * Answers what the desktop looks like, from the style's hints and the screens' areas, and paints
 * through a bitmap so that the target receives a finished picture in one copy.
 */
#include "platform/vcl/SystemSettings.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <limits>

TSystemSettings& SystemSettings()
{
    // Filled at the first call only: without a QApplication by then, the style is not read later
    // either.
    static TSystemSettings settings = [] {
        TSystemSettings read;
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            const QStyle* style = QApplication::style();
            read.KeyboardCues = style->styleHint(QStyle::SH_UnderlineShortcut) != 0;
            read.MenuShowDelay = style->styleHint(QStyle::SH_Menu_SubMenuPopupDelay);
            read.VScrollWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
        }
        return read;
    }();
    return settings;
}

TRect MonitorWorkAreaAt(TPoint point)
{
    const QPoint at(point.X, point.Y);
    const QScreen* nearest = nullptr;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // Qt's right() is the last pixel inside: on a screen from 0 to 1919, x = 1925 gives 6 and
        // x = 1919 gives 0.
        const long long dx = at.x() < area.left() ? area.left() - at.x() : std::max(0, at.x() - area.right());
        const long long dy = at.y() < area.top() ? area.top() - at.y() : std::max(0, at.y() - area.bottom());
        if (dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    if (!nearest)
        return {};
    const QRect work = nearest->availableGeometry();
    // Built from the width and height, so the right and bottom edges lie one past the last pixel.
    return Rect(work.left(), work.top(), work.left() + work.width(), work.top() + work.height());
}

void PaintOffScreen(TCanvas& target, const TRect& area, const std::function<void(TCanvas&)>& background,
                    const std::function<void(TCanvas&)>& paint)
{
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    TBitmap bitmap;
    bitmap.SetSize(area.Width(), area.Height());
    // Both draw with the area's corner at 0, 0, the background first.
    background(bitmap.Canvas());
    paint(bitmap.Canvas());
    target.CopyRect(area, bitmap.Canvas(), Rect(0, 0, area.Width(), area.Height()));
}
