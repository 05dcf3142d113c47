#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/PlaceControl.h"

// A dialog that runs its real modal loop and tells whether it got the Escape key queued for it:
// its Cancel button, which Escape presses, answers Abort. Should the key go elsewhere, a message
// queued behind it ends the dialog with Cancel, so that the test never hangs.
class TEscapeDialog : public TForm
{
public:
    TEscapeDialog() : TForm(nullptr)
    {
        SetBounds(150, 150, 200, 100);
        auto* cancel = PlaceControl<TButton>(*this, 10, 10, 80, 24);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrAbort);
        SetMessageHandler(WM_GIVE_UP, [this](TMessage&) {
            if (ModalResult() == mrNone)
                SetModalResult(mrCancel);
        });
    }

    // Queues Escape, shows the dialog and gives its answer.
    TModalResult RunWithEscape()
    {
        QueueKey(*this, VK_ESCAPE, 0);
        PostMessage(Handle(), WM_GIVE_UP, 0, 0);
        return ShowModal();
    }

private:
    static constexpr UINT WM_GIVE_UP = WM_USER + 1;
};
