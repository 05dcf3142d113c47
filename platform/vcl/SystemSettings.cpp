#include "platform/vcl/SystemSettings.h"

#include <QApplication>
#include <QStyle>

TSystemSettings& SystemSettings()
{
    static TSystemSettings settings = [] {
        TSystemSettings read;
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            read.KeyboardCues = QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut) != 0;
        return read;
    }();
    return settings;
}

void PaintOffScreen(TCanvas& target, const TRect& area, const std::function<void(TCanvas&)>& background,
                    const std::function<void(TCanvas&)>& paint)
{
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    TBitmap bitmap;
    bitmap.SetSize(area.Width(), area.Height());
    background(bitmap.Canvas());
    paint(bitmap.Canvas());
    target.CopyRect(area, bitmap.Canvas(), Rect(0, 0, area.Width(), area.Height()));
}
