#include "widgets/RzTreeVw.h"

TRzCustomTreeView::TRzCustomTreeView(TComponent* AOwner) : TTreeView(AOwner) {}

void TRzCustomTreeView::SetAutoSelect(bool value)
{
    autoSelect = value;
    if (value)
        TTreeView::SetAutoExpand(false);
}

void TRzCustomTreeView::SetAutoExpand(bool value)
{
    TTreeView::SetAutoExpand(value);
    if (value)
        autoSelect = false;
}

void TRzCustomTreeView::Expanded(TTreeNode* Node)
{
    TTreeView::Expanded(Node);
    if (autoSelect)
        SetSelected(Node);
}

void TRzCustomTreeView::Collapsed(TTreeNode* Node)
{
    if (autoSelect)
        SetSelected(Node);
    TTreeView::Collapsed(Node);
}
