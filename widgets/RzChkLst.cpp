#include "widgets/RzChkLst.h"

TRzCheckList::TRzCheckList(TComponent* AOwner) : TScrollBox(AOwner) {}

std::string TRzCheckList::Items(int index) const
{
    return index >= 0 && index < Count() ? boxes[std::size_t(index)]->Caption() : std::string();
}

bool TRzCheckList::Checked(int index) const
{
    return index >= 0 && index < Count() && boxes[std::size_t(index)]->Checked();
}

void TRzCheckList::SetChecked(int index, bool value)
{
    if (index >= 0 && index < Count())
        boxes[std::size_t(index)]->SetChecked(value);
}

void TRzCheckList::Add(const std::string& text, bool checked)
{
    auto* box = new TCheckBox(this);
    box->SetParent(this);
    box->SetCaption(text);
    box->SetChecked(checked);
    // Children are placed in the visible area, so a list scrolled down places its new row back by
    // how far it scrolled. The row leaves room for the vertical bar, which shows once rows overflow.
    box->SetBounds(0, Count() * ItemHeight - VertScrollBar().Position(), Width() - BarSize, ItemHeight);
    boxes.push_back(box);
    VertScrollBar().SetRange(Count() * ItemHeight);
}

void TRzCheckList::Clear()
{
    for (TCheckBox* box : boxes)
        delete box;
    boxes.clear();
    VertScrollBar().SetRange(0);
}
