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
    : TForm(AOwner), GBNote(new TGroupBox(this)), Radio1(new TRadioButton(this)),
      Radio2(new TRadioButton(this)), NbFrets(new TEdit(this)), CTransition(new TRadioGroup(this)),
      GBDuration(new TGroupBox(this)), CDuration1(new TRadioButton(this)), CDuration2(new TRadioButton(this)),
      CDuration3(new TRadioButton(this)), GDyna(new TGroupBox(this)), BT_Clear(new TButton(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption("Grace Note");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 360, 244);

    GBNote->SetParent(this);
    GBNote->SetCaption(" Note ");
    GBNote->SetBounds(8, 8, 150, 78);
    Radio1->SetParent(GBNote);
    Radio1->SetCaption("Dead note : X");
    Radio1->SetBounds(10, 20, 130, 17);
    Radio2->SetParent(GBNote);
    Radio2->SetCaption("Fret :");
    Radio2->SetBounds(10, 46, 60, 17);
    Radio2->SetChecked(true);
    NbFrets->SetParent(GBNote);
    NbFrets->SetBounds(74, 44, 40, 21);
    NbFrets->OnChange = [this](TObject*) { WriteGraceNote(); };
    for (TRadioButton* kind : {Radio1, Radio2})
        kind->OnClick = [this](TObject*) { WriteGraceNote(); };

    CTransition->SetParent(this);
    CTransition->SetCaption(" Transition ");
    CTransition->SetBounds(166, 8, 180, 78);
    for (const char* transition : {"None", "Slide", "Bend", "Hammer"}) {
        CTransition->AddItem(transition);
    }
    CTransition->SetColumns(2);
    CTransition->SetItemIndex(0);
    CTransition->OnClick = [this](TObject*) { WriteGraceNote(); };

    GBDuration->SetParent(this);
    GBDuration->SetCaption(" Duration ");
    GBDuration->SetBounds(8, 92, 338, 46);
    int x = 10;
    for (TRadioButton* duration : durations()) {
        duration->SetParent(GBDuration);
        duration->SetBounds(x, 20, 90, 17);
        duration->OnClick = [this](TObject*) { WriteGraceNote(); };
        x += 110;
    }
    CDuration1->SetCaption("1/64");
    CDuration2->SetCaption("1/32");
    CDuration3->SetCaption("1/16");
    CDuration2->SetChecked(true);

    GDyna->SetParent(this);
    GDyna->SetCaption(" Dynamic ");
    GDyna->SetBounds(8, 144, 338, 50);
    static constexpr const char* dynamics[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
    static constexpr const char* hints[] = {"(very) pianissimo", "pianissimo",       "piano",
                                            "mezzo piano",       "mezzo forte",      "forte",
                                            "fortissimo",        "(very) fortissimo"};
    for (std::size_t i = 0; i < BT_DynaNote.size(); ++i) {
        TSpeedButton* button = new TSpeedButton(this);
        button->SetParent(GDyna);
        button->SetCaption(dynamics[i]);
        button->SetHint(hints[i]);
        button->SetGroupIndex(1);
        button->SetBounds(10 + static_cast<int>(i) * 40, 20, 38, 22);
        button->OnClick = [this, i](TObject*) {
            Dynamic = static_cast<int>(i) + 1;
            WriteGraceNote();
        };
        BT_DynaNote[i] = button;
    }
    BT_DynaNote[5]->SetDown(true);

    BT_Clear->SetParent(this);
    BT_Clear->SetCaption("&Clear");
    BT_Clear->SetModalResult(mrCancel);
    BT_Clear->SetBounds(16, 206, 75, 25);
    BT_Clear->OnClick = [this](TObject*) { ClearFlag = true; };
    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(176, 206, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(264, 206, 75, 25);
}

void TFEffetGraceNote::ShowDynamic(int dynamic)
{
    if (dynamic >= 1 && dynamic <= static_cast<int>(BT_DynaNote.size())) {
        BT_DynaNote[dynamic - 1]->SetDown(true);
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
    for (std::size_t duration = 0; duration < durations().size(); ++duration) {
        if (durations()[duration]->Checked()) {
            GraceNote->Duration = static_cast<uint8_t>(duration + 1);
        }
    }
    GraceNote->Dynamic = static_cast<uint8_t>(Dynamic);
}
