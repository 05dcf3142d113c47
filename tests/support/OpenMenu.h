#pragma once

#include "platform/ui/Messages.h"
#include "platform/ui/Tracking.h"
#include "toolbars/TB2Popup.h"
#include "toolbars/TB2Toolbar.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Runs steps once the menu about to pop up is tracking, with its window: each step queues the
// user's input, and the next runs once the loop has handled it.
class TWhenMenuOpens
{
public:
    using TStep = std::function<void(TTBPopupWindow& Menu)>;

    explicit TWhenMenuOpens(std::vector<TStep> steps) : steps(std::move(steps))
    {
        handle = AllocateHWnd([this](TMessage&) { RunStep(); });
        PostMessage(handle, WM_USER, 0, 0);
    }
    explicit TWhenMenuOpens(TStep step) : TWhenMenuOpens(std::vector<TStep>{std::move(step)}) {}
    ~TWhenMenuOpens() { DeallocateHWnd(handle); }
    TWhenMenuOpens(const TWhenMenuOpens&) = delete;
    TWhenMenuOpens& operator=(const TWhenMenuOpens&) = delete;

    // Whether every step ran with a menu open.
    bool Ran() const { return done == steps.size(); }

private:
    // The menu the running loop shows. A popup menu's loop holds the mouse on the menu's client;
    // a toolbar's loop holds it on the toolbar, whose view has the menu open.
    static TTBPopupWindow* TrackedMenu()
    {
        TWinControl* holder = FindControl(GetCapture());
        if (auto* toolbar = dynamic_cast<TTBCustomToolbar*>(holder))
            return toolbar->View().OpenPopup();
        return holder ? dynamic_cast<TTBPopupWindow*>(holder->Parent()) : nullptr;
    }

    void RunStep()
    {
        TTBPopupWindow* menu = TrackedMenu();
        if (!menu)
            return;
        steps[done++](*menu);
        if (done < steps.size())
            PostMessage(handle, WM_USER, 0, 0);
    }

    std::vector<TStep> steps;
    std::size_t done = 0;
    HWND handle = 0;
};
