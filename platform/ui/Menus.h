#pragma once

#include "platform/ui/ActnList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

#include <functional>
#include <string>
#include <vector>

// The shortcut of a key pressed with the modifiers held.
constexpr TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    return static_cast<TShortCut>(Key | ((Shift & ssShift) ? scShift : 0) | ((Shift & ssCtrl) ? scCtrl : 0) |
                                  ((Shift & ssAlt) ? scAlt : 0));
}

// The text of a shortcut as menus show it beside their entries: the modifiers in the order Ctrl,
// Alt, Shift, then the key ("Ctrl+Shift+Ins", "F11", "Num +"); empty for a key without a name.
std::string ShortCutToText(TShortCut ShortCut);

// One entry of a menu as it goes on screen.
struct TMenuEntry
{
    // '&' marks the access key that follows it; "&&" shows one '&'.
    std::string Caption;
    // Shown right-aligned after the caption.
    std::string ShortCutText;
    // Shown beside the caption, greyed when the entry is disabled; not owned, and kept alive by
    // the caller while the menu is up.
    const TBitmap* Image = nullptr;
    bool Separator = false;
    bool Enabled = true;
    bool Checked = false;
    // Checked radio entries show a dot instead of a tick.
    bool RadioItem = false;
    // The entries of a submenu: an entry that has any opens them instead of being chosen.
    std::vector<TMenuEntry> Entries;
};

// The chosen entry as its index in the top menu followed by the indices down through the
// submenus; empty when the menu closed without a choice.
using TMenuPath = std::vector<int>;

// Shows the entries as a menu with its top-left corner at the screen point, and returns once the
// menu has closed.
TMenuPath PopupMenuAt(const std::vector<TMenuEntry>& Entries, TPoint At);

// While set, PopupMenuAt hands the menu as built to the responder instead of showing it, so that
// tests see the entries and choose one without a menu loop. An empty responder restores the user.
using TPopupMenuResponder = std::function<TMenuPath(const std::vector<TMenuEntry>& Entries, TPoint At)>;
void SetPopupMenuResponder(TPopupMenuResponder Responder);
