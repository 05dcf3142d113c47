#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

// Shows form at (100, 50), 400 x 300, with an edit that takes the keyboard focus: a window that
// must leave the focus where it was is tried against it. None when the edit never got the focus.
inline TEdit* ShowWithFocusedEdit(TForm& form)
{
    form.SetBounds(100, 50, 400, 300);
    auto* edit = PlaceControl<TEdit>(form, 10, 10, 100, 24);
    form.Show();
    edit->SetFocus();
    return PumpMessagesUntil([&] { return edit->Focused(); }) ? edit : nullptr;
}
