#pragma once

#include "platform/vcl/Messages.h"
#include "platform/vcl/Tracking.h"
#include "toolbars/TB2Popup.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Runs steps once the menu about to pop up is tracking, with its window (the loop holds the mouse
// for it): each step queues the user's input, and the next runs once the loop has handled it.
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
    void RunStep()
    {
        TWinControl* client = FindControl(GetCapture());
        auto* menu = client ? dynamic_cast<TTBPopupWindow*>(client->Parent()) : nullptr;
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
