#pragma once

// Keys the user types into a window shown modally in its own message loop, as they meet it.

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"

#include <vector>

struct TQueuedKey
{
    WORD Key;
    TShiftState Shift = 0;
};

// The modal result of a loop that the keys left running.
inline constexpr TModalResult mrKeysIgnored = 100;

// Queues Keys for the control that has the focus in Form's window, then shows Form modally in the
// toolkit's loop (no modal responder may be set). Once the keys are handled, a form they left open
// ends its loop with mrKeysIgnored, so that a key that closes nothing fails a test, not hangs it.
inline TModalResult ShowModalWithKeys(TForm& Form, const std::vector<TQueuedKey>& Keys)
{
    for (const TQueuedKey& key : Keys)
        QueueKey(Form, key.Key, key.Shift);
    const HWND sentinel = AllocateHWnd([&Form](TMessage&) {
        if (Form.ModalResult() == mrNone)
            Form.SetModalResult(mrKeysIgnored);
    });
    PostMessage(sentinel, WM_USER, 0, 0);
    const TModalResult result = Form.ShowModal();
    DeallocateHWnd(sentinel);
    return result;
}
