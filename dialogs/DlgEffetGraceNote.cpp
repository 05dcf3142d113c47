#include "dialogs/DlgEffetGraceNote.h"

#include "dialogs/uBoutonsRadio.h"
#include "score/uEffets_Note.h"

#include <string>

namespace {

// The fret typed in the edit; false unless it is a whole number a note can hold.
bool ReadFret(const std::string& text, int& fret)
{
    return ReadWholeNumber(text, fret) && fret >= 0 && fret <= 127;
}

} // namespace

TFEffetGraceNote::TFEffetGraceNote(TComponent* AOwner)
    : TForm(AOwner), NbFrets(new TEdit(this)), Radio1(new TCheckBox(this)), Radio2(new TCheckBox(this)),
      CTransition(new TListBox(this)), CDuration1(new TCheckBox(this)), CDuration2(new TCheckBox(this)),
      CDuration3(new TCheckBox(this)), BT_Clear(new TButton(this)), BT_OK(new TButton(this)),
      BT_Annuler(new TButton(this))
{
    SetCaption("Grace Note");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 360, 260);

    Radio1->SetParent(this);
    Radio1->SetCaption("Dead note : X");
    Radio1->SetBounds(16, 16, 120, 17);
    Radio2->SetParent(this);
    Radio2->SetCaption("Fret :");
    Radio2->SetBounds(16, 40, 60, 17);
    Radio2->SetChecked(true);
    NbFrets->SetParent(this);
    NbFrets->SetBounds(80, 38, 40, 21);
    NbFrets->OnChange = [this](TObject*) { WriteGraceNote(); };
    LinkGroup(kinds(), [this] { WriteGraceNote(); });

    CTransition->SetParent(this);
    CTransition->SetBounds(160, 16, 180, 70);
    for (const char* transition : {"None", "Slide", "Bend", "Hammer"}) {
        CTransition->AddItem(transition);
    }
    CTransition->SetItemIndex(0);
    CTransition->OnClick = [this](TObject*) { WriteGraceNote(); };

    int x = 16;
    for (TCheckBox* box : durations()) {
        box->SetParent(this);
        box->SetBounds(x, 100, 90, 17);
        x += 100;
    }
    CDuration1->SetChecked(true);
    LinkGroup(durations(), [this] { WriteGraceNote(); });

    static constexpr const char* dynamics[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
    for (std::size_t i = 0; i < BT_DynaNote.size(); ++i) {
        BT_DynaNote[i] = new TCheckBox(this);
        BT_DynaNote[i]->SetParent(this);
        BT_DynaNote[i]->SetCaption(dynamics[i]);
        BT_DynaNote[i]->SetBounds(16 + static_cast<int>(i) * 40, 136, 38, 17);
    }
    LinkGroup(BT_DynaNote, [this] {
        Dynamic = CheckedIndex(BT_DynaNote) + 1;
        WriteGraceNote();
    });

    BT_Clear->SetParent(this);
    BT_Clear->SetCaption("Clear");
    BT_Clear->SetModalResult(mrCancel);
    BT_Clear->SetBounds(16, 196, 75, 25);
    BT_Clear->OnClick = [this](TObject*) { ClearFlag = true; };
    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(176, 196, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(264, 196, 75, 25);
}

void TFEffetGraceNote::ShowDynamic(int dynamic)
{
    if (dynamic >= 1 && dynamic <= static_cast<int>(BT_DynaNote.size())) {
        CheckOnly(BT_DynaNote, BT_DynaNote[dynamic - 1]);
    }
}

void TFEffetGraceNote::WriteGraceNote() const
{
    if (!WriteThrough || !GraceNote) {
        return;
    }
    int fret = 0;
    if (Radio1->Checked()) {
        GraceNote->Fret = -1;
    } else if (ReadFret(NbFrets->Text(), fret)) {
        GraceNote->Fret = static_cast<int8_t>(fret);
    }
    if (CTransition->ItemIndex() >= 0) {
        GraceNote->Transition = static_cast<uint8_t>(CTransition->ItemIndex());
    }
    const int duration = CheckedIndex(durations());
    if (duration >= 0) {
        GraceNote->Duration = static_cast<uint8_t>(duration + 1);
    }
    GraceNote->Dynamic = static_cast<uint8_t>(Dynamic);
}
