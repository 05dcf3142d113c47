#include "dialogs/DlgEffetTrill.h"

#include "dialogs/uBoutonsRadio.h"

#include <string>

int LastTrillPeriod = 1;

TFEffetTrill::TFEffetTrill(TComponent* AOwner)
    : TForm(AOwner), GBNote(new TGroupBox(this)), Lab_Fret(new TLabel(this)), NbFrets(new TEdit(this)),
      GBDuration(new TGroupBox(this)), CDuration1(new TRadioButton(this)), CDuration2(new TRadioButton(this)),
      CDuration3(new TRadioButton(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption("Trill");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 260, 190);

    GBNote->SetParent(this);
    GBNote->SetCaption(" Trill Note ");
    GBNote->SetBounds(8, 8, 240, 50);
    Lab_Fret->SetParent(GBNote);
    Lab_Fret->SetCaption("Fret:");
    Lab_Fret->SetFocusControl(NbFrets);
    Lab_Fret->SetBounds(10, 24, 40, 13);
    NbFrets->SetParent(GBNote);
    NbFrets->SetBounds(54, 20, 40, 21);
    NbFrets->SetText("0");

    GBDuration->SetParent(this);
    GBDuration->SetCaption(" Period ");
    GBDuration->SetBounds(8, 64, 240, 50);
    int x = 10;
    for (TRadioButton* period : {CDuration1, CDuration2, CDuration3}) {
        period->SetParent(GBDuration);
        period->SetBounds(x, 22, 70, 17);
        x += 76;
    }
    CDuration1->SetCaption("1/32");
    CDuration2->SetCaption("1/16");
    CDuration3->SetCaption("1/8");
    CDuration3->SetChecked(true);

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(40, 124, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(130, 124, 75, 25);
}

void TFEffetTrill::ShowPeriod(int period)
{
    if (period >= 1 && period <= static_cast<int>(periods().size())) {
        periods()[period - 1]->SetChecked(true);
    }
}

int TFEffetTrill::Period() const
{
    for (std::size_t i = 0; i < periods().size(); ++i) {
        if (periods()[i]->Checked())
            return static_cast<int>(i) + 1;
    }
    return 1;
}

bool TFEffetTrill::ReadTrillFret(int& fret) const
{
    const std::string text = NbFrets->Text();
    return ReadWholeNumber(text, fret) && fret >= 0 && fret <= FretCount && fret <= 127;
}
