#pragma once

// Desktop settings that menus and toolbars follow. They are read from the toolkit's style once,
// when first asked for; tests may change them.

#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

#include <functional>
#include <optional>

struct TSystemSettings
{
    // Menus drawn flat, with their own highlight colour: never on this desktop.
    bool FlatMenus = false;
    // Accelerators are always underlined; when false, menu bars show them only once the keyboard
    // is used.
    bool KeyboardCues = true;
    // The size of a menu check mark, which also sizes a menu's submenu arrow.
    TSize MenuCheck{13, 13};
    // The font of menu entries: the desktop's interface font.
    TFont MenuFont;
    // How long the pointer rests on a submenu item before its submenu opens, in milliseconds;
    // none when the desktop does not say.
    std::optional<int> MenuShowDelay;
    // Menus open animated, faded in with MenuFade, else slid in: the toolkit's menu effects, which
    // a desktop that animates its menus turns on. Off where the desktop says nothing: menus just
    // appear.
    bool MenuAnimation = false;
    bool MenuFade = false;
    // Captions shade from their colour at the left to their gradient colour at the right. No
    // desktop this layer runs on tells the toolkit such a thing, so it stays off: captions are of
    // one colour.
    bool GradientCaptions = false;
    // The height of a tool window's small caption, the line below it included.
    int SmallCaptionHeight = 16;
    // The width of a window's frame on each side: one that sizes the window, and a fixed one.
    TSize FrameSize{4, 4};
    TSize FixedFrameSize{3, 3};
    // The width of a vertical scroll bar, which is also that of a combo box's drop-down button.
    int VScrollWidth = 16;
};

TSystemSettings& SystemSettings();

// Told when the desktop's fonts or metrics change, once SystemSettings has read again what it reads
// from the desktop. The listener leaves under its key.
void AddSystemSettingsListener(const void* key, std::function<void()> listener);
void RemoveSystemSettingsListener(const void* key);

// The work area (the screen less its panels) of the monitor holding point, or of the nearest
// monitor when none holds it; empty when there is no screen at all.
TRect MonitorWorkAreaAt(TPoint point);

// Paints a part of a window without flicker: a bitmap the size of area first receives what the
// window shows behind it (background, called with the area's top-left as the bitmap's origin,
// that is with coordinates relative to the area), then paint draws over it, and the bitmap is
// copied to target at area in one transfer.
void PaintOffScreen(TCanvas& target, const TRect& area, const std::function<void(TCanvas&)>& background,
                    const std::function<void(TCanvas&)>& paint);
