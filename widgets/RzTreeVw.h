#pragma once

#include "platform/vcl/ComCtrls.h"

// The kit's tree view. With AutoSelect a node that opens or closes by its button is selected as
// well. AutoSelect and AutoExpand, which selects by opening, are never on together: turning one on
// turns the other off.
class TRzCustomTreeView : public TTreeView
{
public:
    explicit TRzCustomTreeView(TComponent* AOwner);

    bool AutoSelect() const { return autoSelect; }
    void SetAutoSelect(bool value);
    void SetAutoExpand(bool value) override;

protected:
    // A node opening is selected after OnExpanded, a node closing before OnCollapsed.
    void Expanded(TTreeNode* Node) override;
    void Collapsed(TTreeNode* Node) override;

private:
    bool autoSelect = false;
};
