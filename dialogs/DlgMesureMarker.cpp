/*
 * Gathers the bar, colour and name of a marker, which the opener reads back from the controls. The
 * opener sets BarCount, fills the controls through ShowMarker and calls LockBar when the bar is
 * already given. From then on the enabled state of the bar edit steers both the check on OK and
 * the first focus.
 */
#include "dialogs/DlgMesureMarker.h"

#include "dialogs/uPisteControls.h"
#include "shell/uTraduction.h"

namespace {

TLabel* MakeLabel(TForm* form, const char* caption, int top)
{
    return AddControl<TLabel>(form, caption, 16, top + 4, 60, 13);
}

} // namespace

// BarSpin uses the edit, the arrows and the timer, so these must stay declared before it: members
// are built in the order of their declaration. Its limit is passed as a function because BarCount
// is still 0 here and gets its value later.
TFMesureMarker::TFMesureMarker(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Insert/Edit a Marker", 380, 186), Lab_Mesure(MakeLabel(this, "Bar:", 16)),
      MesDeb(new TEdit(this)), MesDebUp(MakeSpinButton(this, 1, 141, 16)),
      MesDebDown(MakeSpinButton(this, -1, 141, 27)), Timer1(new TTimer(this)),
      Lab_Couleur(MakeLabel(this, "Color:", 48)), Couleur(MakeColourBox(this, 84, 50)),
      Lab_Nom(MakeLabel(this, "Name:", 80)), NameMarker(new TEdit(this)),
      BT_Aide(MakeHelpButton(this, 350, 186 - 62, MarkerHelpContext, MarkerHelpTopic)),
      InsertCaption("Insert/Edit a Marker"), EditCaption("Insert/Edit a Marker"), DefaultNamePrefix("Marker"),
      BarSpin(
          MesDeb, MesDebUp, MesDebDown, Timer1, [this] { return BarCount; }, TSpinPace::Accelerating)
{
    Lab_Mesure->SetFocusControl(MesDeb);
    MesDeb->SetParent(this);
    MesDeb->SetBounds(84, 16, 56, 21);
    MesDeb->SetMaxLength(3);
    NameMarker->SetParent(this);
    NameMarker->SetBounds(84, 80, 272, 21);
    TranslateCaptions();
}

void TFMesureMarker::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection section("DLG300_MARKERS_000");
    if (!section.Found())
        return;
    InsertCaption = section.Item(9);
    EditCaption = section.Item(10);
    Lab_Mesure->SetCaption(section.Item(11));
    Lab_Couleur->SetCaption(section.Item(12));
    Lab_Nom->SetCaption(section.Item(13));
    DefaultNamePrefix = section.Item(14);
    AddAccelerators({BT_OK, BT_Annuler});
}

void TFMesureMarker::ShowMarker(int barNumber, const cMarker* marker, int markerCount)
{
    MesDeb->SetText(std::to_string(barNumber));
    if (marker) {
        SetCaption(EditCaption);
        NameMarker->SetText(marker->Name);
        Couleur->SetSelectedColor(marker->Colour);
    } else {
        SetCaption(InsertCaption);
        // With two markers in the score and the English prefix, the name proposed is "Marker 3".
        NameMarker->SetText(DefaultNamePrefix + " " + std::to_string(markerCount + 1));
        Couleur->SetSelectedColor(clRed);
    }
}

bool TFMesureMarker::ValidateInput()
{
    return !MesDeb->Enabled() || ValidateBarNumber(MesDeb, BarCount);
}

TEdit* TFMesureMarker::FirstEdit() const
{
    TEdit* first = MesDeb->Enabled() ? MesDeb : NameMarker;
    return first->CanFocus() ? first : nullptr;
}

void TFMesureMarker::LockBar()
{
    // The disabled edit is the only record of the lock, and ValidateInput and FirstEdit both read
    // it: enabling MesDeb again would bring the check of the bar number back.
    for (TControl* control : {static_cast<TControl*>(MesDeb), static_cast<TControl*>(MesDebUp),
                              static_cast<TControl*>(MesDebDown)}) {
        control->SetEnabled(false);
    }
}
