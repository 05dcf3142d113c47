#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <vector>

// A list with a check box before each item. Items stand one under the other, ItemHeight pixels
// apart, and scroll when they overflow; a click on an item toggles its mark.
class TRzCheckList : public TScrollBox
{
public:
    static constexpr int ItemHeight = 15;

    explicit TRzCheckList(TComponent* AOwner);

    int Count() const { return int(boxes.size()); }
    // Items count from 0; an index outside the list reads as an empty, unchecked item.
    std::string Items(int index) const;
    bool Checked(int index) const;
    void SetChecked(int index, bool value);
    void Add(const std::string& text, bool checked);
    void Clear();

private:
    std::vector<TCheckBox*> boxes;
};
