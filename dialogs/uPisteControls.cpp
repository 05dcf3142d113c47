/*
 * Builds the dialogs' colour box and passes a chosen colour on: the track stores it first, so that
 * the overview refresh that follows finds the new one.
 */
#include "dialogs/uPisteControls.h"

#include "render/uDessinOrchestreDroite.h"
#include "score/uPiste.h"

TRzColorComboBox* MakeColourBox(TForm* form, int left, int top)
{
    auto* box = new TRzColorComboBox(form);
    box->SetParent(form);
    box->SetShowSysColors(false);
    box->SetShowColorNames(false);
    box->SetLeft(left);
    box->SetTop(top);
    return box;
}

void ShowChosenColour(const TRzColorComboBox& couleur, cPiste* editedTrack)
{
    if (editedTrack) {
        editedTrack->Colour = couleur.SelectedColor();
        RefreshOverview(editedTrack, editedTrack->Number, 1);
    }
}
