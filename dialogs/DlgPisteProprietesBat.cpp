/*
 * Builds a small dialog for a track's name and colour, wires its handlers and then replaces the
 * built-in captions with translated ones. TrackDialogOpen is true for as long as the object lives.
 */
#include "dialogs/DlgPisteProprietesBat.h"

#include "dialogs/uDialogueValide.h"
#include "dialogs/uPisteControls.h"
#include "score/Variables.h"
#include "shell/uTraduction.h"

TFPisteProprietesBat::TFPisteProprietesBat(TComponent* AOwner)
    : TForm(AOwner), Lab_NomPiste(AddControl<TLabel>(this, "Track name", 12, 14, 95, 13)),
      Name(AddControl<TEdit>(this, "", 110, 10, 272, 21)),
      Lab_Couleur(AddControl<TLabel>(this, "Color", 12, 44, 95, 13)), Couleur(MakeColourBox(this, 110, 42)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this)), BT_Aide(MakeHelpButton(this, 370, 84, 0, 0))
{
    ShapeDialog(this, "Properties of the track", 400, 150);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 80);
    BT_Aide->SetVisible(false);
    // The help cannot be reached: F1 does nothing either.
    OnKeyDown = nullptr;
    TrackDialogOpen = true;
    // EditedTrack is read at the click, not here, where it is still null, so the opener can set it
    // after construction.
    Couleur->OnClick = [this](TObject*) { ShowChosenColour(*Couleur, EditedTrack); };
    OnActivate = [this](TObject*) {
        Name->SetFocus();
        Name->SelectAll();
    };

    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection prop("DLG_PROP_000");
    const PatchSection info("DLG300_TRACK_INFO_000");
    // Both sections are needed: without either one, the captions set below keep their built-in
    // English.
    if (!prop.Found() || !info.Found())
        return;
    Lab_NomPiste->SetCaption(prop.Item(7));
    SetCaption(info.Item(9));
    Lab_Couleur->SetCaption(info.Item(10));
    AddAccelerators({BT_OK, BT_Annuler});
}

TFPisteProprietesBat::~TFPisteProprietesBat()
{
    TrackDialogOpen = false;
}
