/*
 * Holds one process-wide settings object, filled from the Qt style on first use and refreshed when
 * the application font changes. An event filter on the application object does the refresh and
 * then calls the listeners; it is installed when a listener is added. Two helpers stand apart from
 * this: one finds a monitor's work area, the other paints through a bitmap.
 */
#include "platform/ui/SystemSettings.h"

#include "platform/ui/Listeners.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
// What the toolkit's style tells of the desktop; the rest keeps its defaults.
void ReadDesktop(TSystemSettings& settings)
{
    // Without a QApplication there is no style to ask, so the defaults stay.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QStyle* style = QApplication::style();
    settings.KeyboardCues = style->styleHint(QStyle::SH_UnderlineShortcut) != 0;
    settings.MenuShowDelay = style->styleHint(QStyle::SH_Menu_SubMenuPopupDelay);
    settings.MenuAnimation = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    settings.MenuFade = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
    settings.VScrollWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
}

TListeners<>& SettingsListeners()
{
    static TListeners<> listeners;
    return listeners;
}

// The toolkit tells the application object when the desktop's font changes.
class TDesktopWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object sees the events of other objects as well, hence the
        // test of watched.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationFontChange) {
            // Must come before the listeners are called, as they read the new values from
            // SystemSettings.
            ReadDesktop(SystemSettings());
            SettingsListeners().Call();
        }
        // The event still goes on to its receiver.
        return false;
    }
};

void WatchDesktop()
{
    static bool watching = false;
    QCoreApplication* application = QCoreApplication::instance();
    // The flag stays false while there is no application, so a later call tries again.
    if (watching || !application)
        return;
    watching = true;
    auto* watch = new TDesktopWatch;
    // The application owns the filter and deletes it.
    watch->setParent(application);
    application->installEventFilter(watch);
}
} // namespace

TSystemSettings& SystemSettings()
{
    // Read once: a first call before the QApplication exists keeps the defaults until a font
    // change is seen.
    static TSystemSettings settings = [] {
        TSystemSettings read;
        ReadDesktop(read);
        return read;
    }();
    return settings;
}

void AddSystemSettingsListener(const void* key, std::function<void()> listener)
{
    WatchDesktop();
    SettingsListeners().Add(key, std::move(listener));
}

void RemoveSystemSettingsListener(const void* key)
{
    SettingsListeners().Remove(key);
}

TRect MonitorWorkAreaAt(TPoint point)
{
    const QPoint at(point.X, point.Y);
    const QScreen* nearest = nullptr;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The full geometry, so that a point over a panel still belongs to its monitor.
        const QRect area = screen->geometry();
        // Zero inside the screen's span. right() is the last column: for a screen 1920 wide at 0
        // it is 1919, so x = 1930 gives 11.
        const long long dx = at.x() < area.left() ? area.left() - at.x() : std::max(0, at.x() - area.right());
        const long long dy = at.y() < area.top() ? area.top() - at.y() : std::max(0, at.y() - area.bottom());
        // Squared distances are enough to compare; on a tie the earlier screen stays.
        if (dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    if (!nearest)
        return {};
    const QRect work = nearest->availableGeometry();
    // Adds the width and height to get edges one past the last pixel, which right() and bottom()
    // would not give.
    return Rect(work.left(), work.top(), work.left() + work.width(), work.top() + work.height());
}

void PaintOffScreen(TCanvas& target, const TRect& area, const std::function<void(TCanvas&)>& background,
                    const std::function<void(TCanvas&)>& paint)
{
    // An empty area returns before either callback runs.
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    TBitmap bitmap;
    bitmap.SetSize(area.Width(), area.Height());
    background(bitmap.Canvas());
    paint(bitmap.Canvas());
    target.CopyRect(area, bitmap.Canvas(), Rect(0, 0, area.Width(), area.Height()));
}
