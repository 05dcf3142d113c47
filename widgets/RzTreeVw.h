#pragma once

#include "platform/ui/ComCtrls.h"
#include "widgets/RzFramed.h"

// The kit's tree view. With AutoSelect a node that opens or closes by its button is selected as
// well. AutoSelect and AutoExpand, which selects by opening, are never on together: turning one on
// turns the other off. With HideSelection off, the selected node of a tree that has lost the focus
// shows, besides the platform's colours of a selection, an outline around its text in
// SelectionPen, so that it stands out in a dialog where another control has the focus. It takes the
// kit's frames as its list boxes do.
class TRzCustomTreeView : public TRzFramed<TTreeView>
{
public:
    explicit TRzCustomTreeView(TComponent* AOwner);

    bool AutoSelect() const { return autoSelect; }
    void SetAutoSelect(bool value);
    void SetAutoExpand(bool value) override;

    // At first solid, in the colour of button shadows.
    const TPen& SelectionPen() const { return selectionPen; }
    void SetSelectionPen(const TPen& value);

protected:
    // A node opening is selected after OnExpanded, a node closing before OnCollapsed.
    void Expanded(TTreeNode* Node) override;
    void Collapsed(TTreeNode* Node) override;
    void PaintOver(TCanvas& Canvas) override;

private:
    bool autoSelect = false;
    TPen selectionPen;
};
