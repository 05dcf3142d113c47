/*
 * Adds selection by opening and closing to the platform's tree, and an outline drawn over its
 * painting. The two automatic modes switch each other off through their setters.
 */
#include "widgets/RzTreeVw.h"

TRzCustomTreeView::TRzCustomTreeView(TComponent* AOwner) : TRzFramed(AOwner)
{
    selectionPen.SetColor(clBtnShadow);
}

void TRzCustomTreeView::SetSelectionPen(const TPen& value)
{
    selectionPen = value;
    Invalidate();
}

// The outline needs all three: selection kept visible, focus elsewhere, and a selected node.
void TRzCustomTreeView::PaintOver(TCanvas& Canvas)
{
    const TTreeNode* node = Selected();
    if (HideSelection() || Focused() || !node)
        return;
    Canvas.Pen() = selectionPen;
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Rectangle(node->DisplayRect(true));
}

void TRzCustomTreeView::SetAutoSelect(bool value)
{
    autoSelect = value;
    if (value)
        TTreeView::SetAutoExpand(false);
}

void TRzCustomTreeView::SetAutoExpand(bool value)
{
    // Only turning this on touches autoSelect; turning it off leaves both modes off or AutoSelect
    // as it was.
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
