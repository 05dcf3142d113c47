#include "dialogs/DlgEffetTrill.h"

#include "dialogs/uBoutonsRadio.h"

#include <algorithm>
#include <string>

int LastTrillPeriod = 1;

TFEffetTrill::TFEffetTrill(TComponent* AOwner)
    : TForm(AOwner), NbFrets(new TEdit(this)), CDuration1(new TCheckBox(this)),
      CDuration2(new TCheckBox(this)), CDuration3(new TCheckBox(this)), BT_OK(new TButton(this)),
      BT_Annuler(new TButton(this))
{
    SetCaption("Trill");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 240, 180);

    NbFrets->SetParent(this);
    NbFrets->SetBounds(16, 16, 60, 21);
    int y = 48;
    for (TCheckBox* box : {CDuration1, CDuration2, CDuration3}) {
        box->SetParent(this);
        box->SetBounds(16, y, 120, 17);
        y += 22;
    }
    LinkGroup(periods());

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(32, 120, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(120, 120, 75, 25);
}

void TFEffetTrill::ShowPeriod(int period)
{
    if (period >= 1 && period <= static_cast<int>(periods().size())) {
        CheckOnly(periods(), periods()[period - 1]);
    }
}

int TFEffetTrill::Period() const
{
    return std::max(1, CheckedIndex(periods()) + 1);
}

bool TFEffetTrill::ReadTrillFret(int& fret) const
{
    const std::string text = NbFrets->Text();
    return ReadWholeNumber(text, fret) && fret >= 0 && fret <= FretCount && fret <= 127;
}
