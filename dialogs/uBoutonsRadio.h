#pragma once

#include "platform/vcl/StdCtrls.h"

#include <span>

// The dialogs' radio buttons are check boxes until the platform layer has radio buttons: these keep
// one box of a group checked.

// Checks the chosen box and clears the others of its group.
inline void CheckOnly(std::span<TCheckBox* const> group, TCheckBox* chosen)
{
    for (TCheckBox* box : group) {
        if (box != chosen && box->Checked()) {
            box->SetChecked(false);
        }
    }
    if (chosen && !chosen->Checked()) {
        chosen->SetChecked(true);
    }
}

// The 0-based index of the checked box of a group, -1 when none is.
inline int CheckedIndex(std::span<TCheckBox* const> group)
{
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i]->Checked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
