// The chord editor's three lists: the user's library, the score's print list and the chords the score
// uses. They behave alike and differ only in their store, their limit and where they persist.
#include "dialogs/uDialogueValide.h"
#include "render/uDiagramme2.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/DlgDiagramme.h"

#include <algorithm>

namespace {

constexpr int ButtonCount = 5;
// The order must match the handlers CreateLists assigns by index: add, delete, replace, move up,
// move down.
constexpr const char* ButtonCaptions[ButtonCount] = {"+", "\xc3\x97", "=", "\xe2\x96\xb2", "\xe2\x96\xbc"};
constexpr int PopupWidth = 65;
constexpr int PopupHeight = 63;

// Whether a chord written into the score is one the used list holds already. Barres, fingers and the
// show-fingering flag do not count; a name without chord compares only its name, sharps and shape.
bool SameUsedChord(const ChordRecord& a, const ChordRecord& b)
{
    if (a.Name != b.Name || a.Sharps != b.Sharps || a.Root != b.Root || a.BaseFret != b.BaseFret ||
        a.Frets != b.Frets) {
        return false;
    }
    // Roots 0 to 11 must also agree in type, bass and alterations. From 12 up, the fields compared
    // above are enough and the rest is not looked at.
    return a.Root >= 12 ||
           (a.ChordType == b.ChordType && a.Extension == b.Extension && a.Bass == b.Bass &&
            a.ExtensionAlteration == b.ExtensionAlteration && a.Add == b.Add &&
            a.FifthAlteration == b.FifthAlteration && a.NinthAlteration == b.NinthAlteration &&
            a.EleventhAlteration == b.EleventhAlteration && a.Omitted == b.Omitted);
}

} // namespace

// Builds the controls of all three lists in one pass. The lists themselves must exist before the
// loop, since ListBox hands them out there to be given their handlers.
void TFDiagramme::CreateLists()
{
    Lab_DiffNames = AddControl<TLabel>(this, "Names", 448, 8, 200, 15);
    DifferentsNoms = AddControl<TListBox>(this, "", 448, 24, 204, 68);
    DifferentsNoms->OnClick = [this](TObject*) { DifferentsNomsClick(); };
    Lab_DejaUsed = AddControl<TLabel>(this, "Used", 448, 98, 106, 15);
    DejaUtilises = AddControl<TListBox>(this, "", 448, 114, 106, 150);
    Lab_OnTop = AddControl<TLabel>(this, "On top", 448, 292, 106, 15);
    Imprimer = AddControl<TListBox>(this, "", 448, 308, 106, 110);
    Lab_Library = AddControl<TLabel>(this, "Library", 562, 98, 90, 15);
    Librairie = AddControl<TListBox>(this, "", 562, 114, 90, 304);
    struct Row
    {
        TListKind Kind;
        std::array<TSpeedButton*, ButtonCount>* Buttons;
        int Left;
        int Top;
        int Width;
    };
    for (const Row& row : {Row{lkUsed, &UsedButtons, 448, 266, 21}, Row{lkPrint, &PrintButtons, 448, 420, 21},
                           Row{lkLibrary, &LibraryButtons, 562, 420, 18}}) {
        // The handlers capture this value, not the row, which is gone once the loop ends.
        const TListKind kind = row.Kind;
        for (int action = 0; action < ButtonCount; ++action) {
            auto* button = new TSpeedButton(this);
            button->SetParent(this);
            button->SetCaption(ButtonCaptions[action]);
            // The buttons stand side by side: in a row starting at 448 with width 21, the fifth
            // begins at 532.
            button->SetBounds(row.Left + action * row.Width, row.Top, row.Width, 20);
            (*row.Buttons)[std::size_t(action)] = button;
        }
        (*row.Buttons)[0]->OnClick = [this, kind](TObject*) { ListAddClick(kind); };
        (*row.Buttons)[1]->OnClick = [this, kind](TObject*) { ListDeleteClick(kind); };
        (*row.Buttons)[2]->OnClick = [this, kind](TObject*) { ListUpdateClick(kind); };
        (*row.Buttons)[3]->OnClick = [this, kind](TObject*) { ListMoveClick(kind, -1); };
        (*row.Buttons)[4]->OnClick = [this, kind](TObject*) { ListMoveClick(kind, 1); };
        TListBox* list = ListBox(kind);
        list->OnClick = [this, kind](TObject*) { ListClick(kind); };
        list->OnMouseMove = [this, kind](TObject*, TShiftState, int x, int y) {
            ListMouseMove(kind, {x, y});
        };
    }
    // Waits hidden and off the form until ListMouseMove places it beside a list; HidePreview puts
    // it back there.
    PanelImagePopup = AddControl<TPanel>(this, "", -500, 0, PopupWidth, PopupHeight);
    PanelImagePopup->SetVisible(false);
    PopupDiag = AddControl<TImage>(PanelImagePopup, "", 0, 0, PopupWidth, PopupHeight);
    PopupDiag->Picture().SetSize(PopupWidth, PopupHeight);
}

// Returns the store itself, so callers change the real list through the reference. The stores are
// not members, which is why a const method can hand them out for writing.
std::vector<ChordRecord>& TFDiagramme::Store(TListKind kind) const
{
    return kind == lkUsed ? UsedChordList : kind == lkPrint ? ChordTable : ChordLibrary;
}

TListBox* TFDiagramme::ListBox(TListKind kind) const
{
    return kind == lkUsed ? DejaUtilises : kind == lkPrint ? Imprimer : Librairie;
}

int TFDiagramme::Limit(TListKind kind) const
{
    return kind == lkUsed ? MaxUsedChords : kind == lkPrint ? MaxChordTable : MaxChordLibrary;
}

// Rebuilds the rows from the store, so that row and store index stay equal. Clearing loses the
// selection: callers that need one set it afterwards.
void TFDiagramme::FillList(TListKind kind)
{
    TListBox* list = ListBox(kind);
    list->ClearItems();
    for (const ChordRecord& chord : Store(kind)) {
        list->AddItem(chord.Name);
    }
}

void TFDiagramme::ListChanged(TListKind kind)
{
    // The print list is saved with the score: a change must not be lost at exit without the question.
    if (kind == lkPrint) {
        CurrentScore->SetModified(false);
    }
}

void TFDiagramme::ErrorMessage(const char* key)
{
    ShowMessageBox(Translate("Dlg-Erreur"), Translate(key), MsgIconError, false, MsgDefaultOk, MsgButtonOk);
}

// Appends the current chord, completed with the builder's fields, and selects it. A full list
// ignores the click without a message, while a missing name is reported.
void TFDiagramme::ListAddClick(TListKind kind)
{
    std::vector<ChordRecord>& store = Store(kind);
    if (int(store.size()) >= Limit(kind)) {
        return;
    }
    if (Ed_Accord->Text().empty()) {
        ErrorMessage("Accord-DonnerUnNom");
        return;
    }
    store.push_back(WithBuilderFields(CurrentChord));
    FillList(kind);
    ListBox(kind)->SetItemIndex(int(store.size()) - 1);
    ListChanged(kind);
}

// Gives the selected index, or -1 when there is nothing to act on. An empty list stays silent,
// since there is nothing the user could have selected; a list with entries but no selection shows
// the message.
int TFDiagramme::SelectedEntry(TListKind kind, const char* missingMessage) const
{
    if (Store(kind).empty()) {
        return -1;
    }
    const int selected = ListBox(kind)->ItemIndex();
    if (selected < 0) {
        ErrorMessage(missingMessage);
    }
    return selected;
}

// Removes the selected entry after a confirmation and loads its neighbour into the builder, or
// clears the builder when the list has become empty.
void TFDiagramme::ListDeleteClick(TListKind kind)
{
    std::vector<ChordRecord>& store = Store(kind);
    TListBox* list = ListBox(kind);
    const int selected = SelectedEntry(kind, "Accord-SelectionnerSuppr");
    if (selected < 0) {
        return;
    }
    const std::string question = FillPlaceholder(Translate("Accord-ConfirmerSuppr"), list->Items(selected));
    // Anything but an explicit yes keeps the entry, including closing the box.
    if (ShowMessageBox(Translate("Dlg-Confirmation"), question, MsgIconConfirmation, false, MsgDefaultYes,
                       MsgButtonYes | MsgButtonNo) != mrYes) {
        return;
    }
    store.erase(store.begin() + selected);
    FillList(kind);
    ListChanged(kind);
    if (store.empty()) {
        list->SetItemIndex(-1);
        BT_ClearClick();
        return;
    }
    // The following entry has moved into the freed row and is selected. When the last was deleted
    // the selection steps back: deleting index 4 of five entries leaves four, and min(4, 3)
    // selects 3.
    list->SetItemIndex(std::min(selected, int(store.size()) - 1));
    ListClick(kind);
}

// Overwrites the selected entry in place. The limit is not tested as in ListAddClick, because the
// size does not change.
void TFDiagramme::ListUpdateClick(TListKind kind)
{
    const int selected = SelectedEntry(kind, "Accord-SelectionnerRempl");
    if (selected < 0) {
        return;
    }
    if (Ed_Accord->Text().empty()) {
        ErrorMessage("Accord-DonnerUnNom");
        return;
    }
    Store(kind)[std::size_t(selected)] = WithBuilderFields(CurrentChord);
    FillList(kind);
    // FillList has cleared the rows, so the selection is put back on the replaced entry.
    ListBox(kind)->SetItemIndex(selected);
    ListChanged(kind);
}

// Swaps the selected entry with its neighbour; direction is -1 for up and 1 for down. The
// selection follows the entry, so repeated clicks carry it further.
void TFDiagramme::ListMoveClick(TListKind kind, int direction)
{
    std::vector<ChordRecord>& store = Store(kind);
    TListBox* list = ListBox(kind);
    // The first entry cannot go up nor the last down: no message then.
    const int target = list->ItemIndex() + direction;
    // With nothing selected ItemIndex is -1 and target is -2 or 0. The first test lets that case
    // through to SelectedEntry, which gives the message.
    if (list->ItemIndex() >= 0 && (target < 0 || target >= int(store.size()))) {
        return;
    }
    const int selected = SelectedEntry(kind, "Accord-SelectionnerDepl");
    if (selected < 0) {
        return;
    }
    std::swap(store[std::size_t(selected)], store[std::size_t(target)]);
    FillList(kind);
    list->SetItemIndex(target);
    ListChanged(kind);
}

// Loads the entry into the builder. Also called by ListDeleteClick after it has moved the
// selection; an index outside the store is ignored.
void TFDiagramme::ListClick(TListKind kind)
{
    const std::vector<ChordRecord>& store = Store(kind);
    const int selected = ListBox(kind)->ItemIndex();
    if (selected >= 0 && selected < int(store.size())) {
        LoadStoredChord(store[std::size_t(selected)]);
    }
}

void TFDiagramme::ListMouseMove(TListKind kind, TPoint point)
{
    const std::vector<ChordRecord>& store = Store(kind);
    TListBox* list = ListBox(kind);
    // Row under the pointer plus the rows scrolled away above. With a row height of 13 and
    // TopIndex 4, a Y of 30 gives 2 + 4, entry 6.
    const int entry = point.Y / list->ItemHeight() + list->TopIndex();
    if (entry >= int(store.size())) {
        HidePreview();
        return;
    }
    const int row = entry - list->TopIndex();
    const int width = PanelImagePopup->Width();
    const int height = PanelImagePopup->Height();
    // The library is the rightmost list, so its preview opens to the left; the others open to the
    // right.
    const int left = kind == lkLibrary ? list->Left() - width : list->Left() + list->Width();
    // The print list sits low on the form. Its preview is aligned by its lower edge and extends
    // upwards from the row, where the others extend downwards.
    const int top = kind == lkPrint ? (row + 1) * list->ItemHeight() + list->Top() - height + 2
                                    : row * list->ItemHeight() + list->Top() + 2;
    PanelImagePopup->SetBounds(left, top, width, height);
    // The panel has already been moved by now, since scrolling can change the row of the same
    // entry. Only the drawing is skipped while list and entry stay the same.
    if (PanelImagePopup->Visible() && PreviewList == kind && PreviewEntry == entry) {
        return;
    }
    PreviewList = kind;
    PreviewEntry = entry;
    TCanvas& canvas = PopupDiag->Picture().Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect({0, 0, PopupWidth, PopupHeight});
    DrawChordDiagramLarge(store[std::size_t(entry)], canvas, 20, StringCount(), clBlack, false, true, 16);
    PopupDiag->Invalidate();
    PanelImagePopup->SetVisible(true);
}

void TFDiagramme::HidePreview()
{
    PanelImagePopup->SetVisible(false);
    PanelImagePopup->SetLeft(-500);
    // Forgets the entry shown, so that the next hover draws afresh.
    PreviewList = PreviewEntry = -1;
}

// Adds a chord written into the score to the used list, at its end. A full list or a chord that
// SameUsedChord finds there already leaves it unchanged, without a message.
void TFDiagramme::AddToUsedChords(const ChordRecord& chord)
{
    if (int(UsedChordList.size()) >= MaxUsedChords ||
        std::any_of(UsedChordList.begin(), UsedChordList.end(),
                    [&chord](const ChordRecord& used) { return SameUsedChord(used, chord); })) {
        return;
    }
    UsedChordList.push_back(chord);
}
