#include "dialogs/DlgTempo.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

constexpr int TempoHelpTopic = 1048;
constexpr int MaxTempo = 400;
constexpr int PictureSize = 16;

// The edit's label, the tempo's unit: a quarter note and an equals sign, "♩ =", as a tempo stands
// over a score.
void DrawQuarterEquals(TBitmap& picture)
{
    picture.SetSize(PictureSize, PictureSize);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect{0, 0, PictureSize, PictureSize});
    canvas.Brush().SetColor(clBlack);
    canvas.Pen().SetColor(clBlack);
    canvas.Ellipse(0, 11, 7, 16);
    canvas.MoveTo(6, 13);
    canvas.LineTo(6, 0);
    for (int row : {6, 7, 10, 11}) {
        canvas.MoveTo(10, row);
        canvas.LineTo(16, row);
    }
}

} // namespace

TFTempo::TFTempo(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Tempo", 220, 120), Image1(new TImage(this)),
      Ed_NbRenv(MakeNumberEdit(this, 80, 16, 3)), RenvUp(MakeSpinButton(this, 1, 121, 16)),
      RenvDown(MakeSpinButton(this, -1, 121, 27)), Timer1(new TTimer(this)),
      BT_Aide(MakeHelpButton(this, 196, 58, 0, TempoHelpTopic)),
      TempoSpin(
          Ed_NbRenv, RenvUp, RenvDown, Timer1, [] { return MaxTempo; }, TSpinPace::Accelerating)
{
    Image1->SetParent(this);
    Image1->SetBounds(56, 18, PictureSize, PictureSize);
    DrawQuarterEquals(Image1->Picture());
    Ed_NbRenv->SetText("1");
    TranslateCaptions();
}

void TFTempo::TranslateCaptions()
{
    // The tempo has no texts of its own: only its buttons follow the patch.
    if (TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        AddAccelerators({BT_OK, BT_Annuler});
}

bool TFTempo::ReadTempo(int& tempo) const
{
    return ReadWholeNumber(Ed_NbRenv->Text(), tempo) && tempo >= 1 && tempo <= MaxTempo;
}

bool TFTempo::ValidateInput()
{
    int tempo = 0;
    return ReadTempo(tempo) || Refuse(Ed_NbRenv, NumberRangeText(1, MaxTempo));
}
