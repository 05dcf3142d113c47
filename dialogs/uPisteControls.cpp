#include "dialogs/uPisteControls.h"

#include "render/uDessinOrchestreDroite.h"
#include "score/uPiste.h"

void ShowChosenColour(const TRzColorComboBox& couleur, cPiste* editedTrack)
{
    if (editedTrack) {
        editedTrack->Colour = couleur.SelectedColor();
        RefreshOverview(editedTrack, editedTrack->Number, 1);
    }
}
