#include "dialogs/DlgPisteInserer.h"

#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uPisteControls.h"

TFPisteInserer::TFPisteInserer(TComponent* AOwner)
    : TForm(AOwner), TypeI{MakeCheck(this, "Instrument", 16), MakeCheck(this, "Percussions", 36)},
      Position{MakeCheck(this, "First", 72), MakeCheck(this, "Last", 92), MakeCheck(this, "Before", 112),
               MakeCheck(this, "After", 132)}
{
    SetCaption("Add a track");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 300, 210);
    std::tie(BT_OK, BT_Annuler) = MakeOkCancel(this, 164);
    LinkGroup(TypeI);
    LinkGroup(Position);
    CheckOnly(TypeI, TypeI[0]);
    CheckOnly(Position, Position[1]);
}
