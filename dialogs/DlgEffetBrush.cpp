#include "dialogs/DlgEffetBrush.h"

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <string>

TFEffetBrush::TFEffetBrush(TComponent* AOwner)
    : TForm(AOwner), GBDuration(new TGroupBox(this)), CDuration1(new TRadioButton(this)),
      CDuration2(new TRadioButton(this)), CDuration3(new TRadioButton(this)),
      CDuration4(new TRadioButton(this)), CDuration5(new TRadioButton(this)),
      CDuration6(new TRadioButton(this)), CB_Rasgueado(new TCheckBox(this)), Ecouter(new TSpeedButton(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption("Brush");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 300, 170);

    GBDuration->SetParent(this);
    GBDuration->SetCaption(" Brush Duration ");
    GBDuration->SetBounds(8, 8, 280, 50);
    int x = 10;
    int speed = 1;
    for (TRadioButton* button : speeds()) {
        button->SetParent(GBDuration);
        button->SetCaption(std::to_string(speed));
        button->SetBounds(x, 22, 40, 17);
        button->OnClick = [this, speed](TObject*) {
            Speed = speed;
            WriteToBeat();
        };
        x += 45;
        ++speed;
    }
    CDuration4->SetChecked(true);
    CB_Rasgueado->SetParent(this);
    CB_Rasgueado->SetCaption("Rasgueado");
    CB_Rasgueado->SetBounds(16, 68, 110, 17);
    CB_Rasgueado->OnClick = [this](TObject*) { WriteToBeat(); };
    // A button of its own group that may be raised: it stays down while listening is on.
    Ecouter->SetParent(this);
    Ecouter->SetCaption("Listen");
    Ecouter->SetBounds(200, 64, 80, 24);
    Ecouter->SetGroupIndex(1);
    Ecouter->SetAllowAllUp(true);
    Ecouter->SetDown(Config->EcouterBrush);

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(60, 104, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(150, 104, 75, 25);

    OnShow = [this](TObject*) {
        if (Speed >= 1 && Speed <= static_cast<int>(speeds().size())) {
            speeds()[Speed - 1]->SetChecked(true);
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
    if (Ecouter->Down()) {
        Midi->PlayBeat(CurrentScore);
    }
}
