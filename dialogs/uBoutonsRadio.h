#pragma once

#include "platform/ui/StdCtrls.h"

#include <array>
#include <charconv>
#include <functional>
#include <span>
#include <string>

// The dialogs' radio buttons are check boxes until the platform layer has radio buttons: these keep
// one box of a group checked. The dialogs' number edits are read here too.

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

// Makes the boxes of a group act as radio buttons; choosing one then calls `chosen` when given.
template <std::size_t N>
void LinkGroup(const std::array<TCheckBox*, N>& group, const std::function<void()>& chosen = {})
{
    for (TCheckBox* box : group) {
        box->OnClick = [group, box, chosen](TObject*) {
            if (box->Checked()) {
                CheckOnly(group, box);
                if (chosen) {
                    chosen();
                }
            }
        };
    }
}

// The text of an edit as a whole number; false unless all of it is one.
inline bool ReadWholeNumber(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}
