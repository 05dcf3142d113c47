#include "dialogs/DlgEffetBrush.h"

#include "dialogs/uBoutonsRadio.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <string>

TFEffetBrush::TFEffetBrush(TComponent* AOwner)
    : TForm(AOwner), CB_Rasgueado(new TCheckBox(this)), CDuration1(new TCheckBox(this)),
      CDuration2(new TCheckBox(this)), CDuration3(new TCheckBox(this)), CDuration4(new TCheckBox(this)),
      CDuration5(new TCheckBox(this)), CDuration6(new TCheckBox(this)), Ecouter(new TCheckBox(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption("Stroke");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 260, 250);

    int y = 16;
    int speed = 1;
    for (TCheckBox* box : speeds()) {
        box->SetParent(this);
        box->SetCaption(std::to_string(speed));
        box->SetBounds(16, y, 100, 17);
        y += 22;
        ++speed;
    }
    LinkGroup(speeds(), [this] {
        Speed = CheckedIndex(speeds()) + 1;
        WriteToBeat();
    });
    CB_Rasgueado->SetParent(this);
    CB_Rasgueado->SetCaption("Rasgueado");
    CB_Rasgueado->SetBounds(128, 16, 110, 17);
    CB_Rasgueado->OnClick = [this](TObject*) { WriteToBeat(); };
    Ecouter->SetParent(this);
    Ecouter->SetCaption("Listen");
    Ecouter->SetBounds(128, 40, 110, 17);
    Ecouter->SetChecked(Config->EcouterBrush);

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(40, 184, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(128, 184, 75, 25);

    OnShow = [this](TObject*) {
        if (Speed >= 1 && Speed <= static_cast<int>(speeds().size())) {
            CheckOnly(speeds(), speeds()[Speed - 1]);
        }
        filling = false;
    };
}

void TFEffetBrush::WriteToBeat() const
{
    cEffets_Accord* effects = CurrentScore->CursorBeat->Effects.get();
    if (filling || !effects) {
        return;
    }
    (Direction == 1 ? effects->StrokeDown : effects->StrokeUp) = static_cast<uint8_t>(Speed);
    effects->Rasgueado = CB_Rasgueado->Checked();
    if (Ecouter->Checked()) {
        Midi->PlayBeat(CurrentScore);
    }
}
