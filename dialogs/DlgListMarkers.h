#pragma once

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <string>

class cMarker;

// The marker list: every marker of the current score, in bar order, with buttons that add, edit,
// delete and go to markers. It works on the score itself, each change one undo step; its opener
// rebuilds the marker menus once it is closed.
class TFListMarkers : public TForm
{
public:
    // One row per marked bar: the bar number, the marker's name, and the marker as the row's data.
    TListView* ListMarkers;
    TButton* BT_Add;
    TButton* BT_Edit;
    TButton* BT_Delete;
    TButton* BT_Go2;
    TButton* BT_Close;
    TImage* BT_Aide;

    // The question before a marker is deleted; "%s" stands for its name.
    std::string DeleteConfirmText;

    explicit TFListMarkers(TComponent* AOwner);

    void BT_AddClick();
    void BT_EditClick();
    void BT_DeleteClick();
    void BT_Go2Click();

private:
    void TranslateCaptions();
    // Refills the rows from the score's bars.
    void FillList();
    // The marker of the selected row, or nil without a selection.
    cMarker* SelectedMarker() const;
    // Shows the marker dialog for the bar; on OK removes the edited marker (if any), gives the bar
    // the dialog's bar number its marker and takes one undo step.
    void EditThroughDialog(int barNumber, cMarker* edited);
};
