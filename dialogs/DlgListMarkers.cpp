/*
 * Lists the score's markers and changes them directly in the score. FillList walks the bars and
 * stores each marker's pointer in its row; the edit and delete buttons get their marker back from
 * the selected row. Adding and editing share EditThroughDialog, which tells them apart by a null
 * marker. A change runs between StoreCursor and PushSnapshot, which bracket it as one undo step,
 * and the rows must be brought up to date after it because they hold plain pointers.
 */
#include "dialogs/DlgListMarkers.h"

#include "dialogs/DlgMesureMarker.h"
#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uDialogueValide.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <memory>

namespace {

TButton* MakeMarkerButton(TForm* form, const char* caption, int top)
{
    return AddControl<TButton>(form, caption, 300, top, 90, 25);
}

} // namespace

TFListMarkers::TFListMarkers(TComponent* AOwner)
    : TForm(AOwner), ListMarkers(new TListView(this)), BT_Add(MakeMarkerButton(this, "Add...", 16)),
      BT_Edit(MakeMarkerButton(this, "Edit...", 48)), BT_Delete(MakeMarkerButton(this, "Delete", 80)),
      BT_Go2(MakeMarkerButton(this, "Go", 112)), BT_Close(MakeMarkerButton(this, "&Close", 200)),
      BT_Aide(MakeHelpButton(this, 374, 236, MarkerHelpContext, MarkerHelpTopic)),
      DeleteConfirmText("Delete the marker \"%s\"?")
{
    ShapeDialog(this, "Markers List", 410, 270);
    ListMarkers->SetParent(this);
    ListMarkers->SetBounds(16, 16, 270, 210);
    ListMarkers->AddColumn("Pos", 60);
    ListMarkers->AddColumn("Name", 170);
    BT_Close->SetCancel(true);
    BT_Close->SetModalResult(mrOk);
    BT_Add->OnClick = [this](TObject*) { BT_AddClick(); };
    BT_Edit->OnClick = [this](TObject*) { BT_EditClick(); };
    BT_Delete->OnClick = [this](TObject*) { BT_DeleteClick(); };
    BT_Go2->OnClick = [this](TObject*) { BT_Go2Click(); };
    // Filling on activation, not in the constructor, makes the rows follow the score as it stands
    // when the dialog comes up.
    OnActivate = [this](TObject*) { FillList(); };
    TranslateCaptions();
}

void TFListMarkers::TranslateCaptions()
{
    // The form has neither an OK nor a Cancel button, and Close takes its caption from the shared
    // section just below.
    if (!TranslateDialogButtons(nullptr, nullptr, BT_Aide))
        return;
    BT_Close->SetCaption(PatchSection("DLG_000").Item(7));
    const PatchSection section("DLG300_MARKERS_000");
    if (!section.Found())
        return;
    SetCaption(section.Item(1));
    ListMarkers->SetColumnCaption(0, section.Item(2));
    ListMarkers->SetColumnCaption(1, section.Item(3));
    BT_Add->SetCaption(section.Item(4) + "...");
    BT_Edit->SetCaption(section.Item(5) + "...");
    BT_Delete->SetCaption(section.Item(6));
    BT_Go2->SetCaption(section.Item(7));
    DeleteConfirmText = section.Item(8);
    AddAccelerators({BT_Close, BT_Add, BT_Edit, BT_Delete, BT_Go2});
}

void TFListMarkers::FillList()
{
    ListMarkers->ClearItems();
    // The number advances on unmarked bars too, so markers on bars 3 and 7 give two rows reading 3
    // and 7.
    int number = 1;
    for (cMesure* bar = CurrentScore->FirstBar; bar; bar = bar->Next, ++number) {
        if (bar->Marker) {
            TListItem* row = ListMarkers->AddItem();
            row->SetCaption(std::to_string(number));
            row->AddSubItem(bar->Marker->Name);
            // The row does not own the marker. Once the marker is deleted, the row has to be
            // removed or the list refilled before the selection is used again.
            row->SetData(bar->Marker);
        }
    }
    // Names run to 100 characters: their column widens to show the longest whole, the list
    // scrolling sideways when it must.
    ListMarkers->SetColumnWidth(1, std::max(ListMarkers->ColumnWidth(1), ListMarkers->ColumnFitWidth(1)));
}

cMarker* TFListMarkers::SelectedMarker() const
{
    const TListItem* row = ListMarkers->Selected();
    return row ? static_cast<cMarker*>(row->Data()) : nullptr;
}

void TFListMarkers::BT_AddClick()
{
    EditThroughDialog(CurrentScore->CursorBarNumber, nullptr);
}

void TFListMarkers::BT_EditClick()
{
    if (cMarker* marker = SelectedMarker()) {
        EditThroughDialog(marker->Bar->Number, marker);
    }
}

void TFListMarkers::EditThroughDialog(int barNumber, cMarker* edited)
{
    cPartition& score = *CurrentScore;
    const auto dialog = std::make_unique<TFMesureMarker>(this);
    // The marker's own bar is proposed when editing, the cursor's bar when adding.
    dialog->ShowMarker(barNumber, edited, score.MarkerCount);
    dialog->BarCount = score.BarCount;
    int target = 0;
    // The bar number is read and checked again here, before anything in the score changes, so a
    // refusal leaves no undo step behind.
    if (dialog->ShowModal() != mrOk || !ReadWholeNumber(dialog->MesDeb->Text(), target) || target < 1 ||
        target > score.BarCount) {
        return;
    }
    UndoRedo->StoreCursor();
    // Moving a marker onto a bar that has one replaces that bar's marker.
    if (edited) {
        // Without this, moving a marker from bar 5 to bar 9 would leave a copy on bar 5. The
        // pointer must not be used afterwards; the name and colour set below come from the dialog.
        score.DeleteMarker(edited);
    }
    score.SetBarMarker(score.BarByNumber(target), dialog->NameMarker->Text(),
                       dialog->Couleur->SelectedColor());
    RefreshOverviewHeader();
    // The refill replaces rows that may still point to a deleted marker.
    FillList();
    score.SetModified(false);
    UndoRedo->PushSnapshot(false, ccMarked);
}

void TFListMarkers::BT_DeleteClick()
{
    cMarker* marker = SelectedMarker();
    // Without a selection the question is not asked, and any answer other than Yes keeps the
    // marker.
    if (!marker ||
        ShowMessageBox(Translate("Dlg-Confirmation"), ReplaceFirst(DeleteConfirmText, "%s", marker->Name),
                       MsgIconConfirmation, false, MsgDefaultYes, MsgButtonYes | MsgButtonNo) != mrYes) {
        return;
    }
    cPartition& score = *CurrentScore;
    UndoRedo->StoreCursor();
    score.DeleteMarker(marker);
    // The row goes right after its marker, while it is still the selected one.
    ListMarkers->DeleteItem(ListMarkers->ItemIndex());
    RefreshOverviewHeader();
    score.SetModified(false);
    // Markers are part of the bars' headers, not of the cells.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void TFListMarkers::BT_Go2Click()
{
    // Rows count from 0 and GoToMarker is given a number from 1: the third row, index 2, asks for
    // marker 3.
    if (SelectedMarker()) {
        // The rows stand in the order of the marker chain.
        CurrentScore->GoToMarker(ListMarkers->ItemIndex() + 1);
    }
}
