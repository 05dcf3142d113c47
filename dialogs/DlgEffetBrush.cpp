/*
 * Edits the stroke of the cursor beat live: a click on a speed, on rasgueado or on the listen
 * toggle runs ApplyToBeat, which copies the controls into the beat's effects and plays the beat
 * while the toggle is down. The filling flag holds these writes back until the dialog is first
 * activated. Activation then selects the button for StrokeSpeed and applies it once, so
 * StrokeSpeed and StrokeDown must be set beforehand.
 */
#include "dialogs/DlgEffetBrush.h"

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

namespace {

constexpr int BrushHelpTopic = 1007;
constexpr int OptionPitch = 60;

} // namespace

// Members are initialised in the order the class declares them, so the group box and radio buttons
// must stay declared before the images, which are built from them.
TFEffetBrush::TFEffetBrush(TComponent* AOwner)
    : TForm(AOwner), GBDuration(AddControl<TGroupBox>(this, " Brush Duration ", 8, 8, 376, 56)),
      CDuration1(new TRadioButton(GBDuration)), CDuration2(new TRadioButton(GBDuration)),
      CDuration3(new TRadioButton(GBDuration)), CDuration4(new TRadioButton(GBDuration)),
      CDuration5(new TRadioButton(GBDuration)), CDuration6(new TRadioButton(GBDuration)),
      // Speed s spreads the strings over a note with 6 - s flags.
      Image6(PlaceNoteValueOption(GBDuration, CDuration1, 5, 16, 24)),
      Image1(PlaceNoteValueOption(GBDuration, CDuration2, 4, 16 + OptionPitch, 24)),
      Image2(PlaceNoteValueOption(GBDuration, CDuration3, 3, 16 + 2 * OptionPitch, 24)),
      Image3(PlaceNoteValueOption(GBDuration, CDuration4, 2, 16 + 3 * OptionPitch, 24)),
      Image4(PlaceNoteValueOption(GBDuration, CDuration5, 1, 16 + 4 * OptionPitch, 24)),
      Image5(PlaceNoteValueOption(GBDuration, CDuration6, 0, 16 + 5 * OptionPitch, 24)),
      CB_Rasgueado(AddControl<TCheckBox>(this, "Rasgueado", 16, 74, 150, 17)),
      Ecouter(MakeListenButton(this, 16, 104)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this)),
      BT_Aide(MakeHelpButton(this, 54, 108, 0, BrushHelpTopic))
{
    ShapeDialog(this, "Brush", 400, 170);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 104);
    BT_OK->SetLeft(224);
    BT_Annuler->SetLeft(308);
    // Agrees with the initial StrokeSpeed of 4, and comes before the click handlers are attached.
    CDuration4->SetChecked(true);
    for (TRadioButton* button : speeds())
        button->OnClick = [this](TObject*) { ApplyToBeat(); };
    CB_Rasgueado->OnClick = [this](TObject*) { ApplyToBeat(); };
    Ecouter->OnClick = [this](TObject*) { ApplyToBeat(); };

    OnActivate = [this](TObject*) {
        // Speed s belongs to button s - 1. A speed outside 1..6 leaves the checked button as it
        // is, and ApplyToBeat then takes the speed from that button.
        if (StrokeSpeed >= 1 && StrokeSpeed <= static_cast<int>(speeds().size()))
            speeds()[std::size_t(StrokeSpeed) - 1]->SetChecked(true);
        Ecouter->SetDown(Config->EcouterBrush);
        filling = false;
        ApplyToBeat();
    };
    OnClose = [this](TObject*, TCloseAction&) { RememberListening(Ecouter, Config->EcouterBrush); };
    TranslateCaptions();
}

// Needs a current score with a cursor beat; a beat without an effects object is left alone.
// StrokeDown picks which of the two speeds is written, and the other keeps its value.
void TFEffetBrush::ApplyToBeat()
{
    cEffets_Accord* effects = CurrentScore->CursorBeat->Effects().get();
    if (filling || !effects)
        return;
    for (std::size_t i = 0; i < speeds().size(); ++i)
        if (speeds()[i]->Checked())
            StrokeSpeed = static_cast<int>(i) + 1;
    (StrokeDown ? effects->StrokeDown : effects->StrokeUp) = static_cast<uint8_t>(StrokeSpeed);
    effects->Rasgueado = CB_Rasgueado->Checked();
    if (Ecouter->Down())
        Midi->PlayBeat(CurrentScore);
}

void TFEffetBrush::TranslateCaptions()
{
    // A missing section ends the translation at that point, and the captions not yet reached keep
    // their built-in text.
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection brush("DLG_BRUSH_000");
    if (!brush.Found())
        return;
    SetCaption(brush.Item(1));
    GBDuration->SetCaption(brush.Item(2));
    const PatchSection rasgueado("DLG400_BRUSH_000");
    if (!rasgueado.Found())
        return;
    CB_Rasgueado->SetCaption(rasgueado.Item(1));
    AddAccelerators({BT_OK, BT_Annuler});
    PadCaptions({GBDuration});
}
