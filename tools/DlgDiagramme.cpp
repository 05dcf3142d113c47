#include "tools/DlgDiagramme.h"

#include "dialogs/uDialogueValide.h"
#include "render/uDiagramme2.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <memory>

TFDiagramme::TFDiagramme(TComponent* AOwner)
    : TForm(AOwner), AddDiag(new TCheckBox(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Chord Diagram", 300, 200);
    AddDiag->SetParent(this);
    AddDiag->SetBounds(16, 16, 160, 17);
    AddDiag->SetChecked(true);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 160);
    BT_OK->OnClick = [this](TObject*) { BT_OKClick(); };
    Config->ChordEditorOpen = true;
}

TFDiagramme::~TFDiagramme()
{
    Config->ChordEditorOpen = false;
}

void TFDiagramme::ResetEditor()
{
    const cAccord& beat = *CurrentScore->CursorBeat;
    if (beat.Diagram) {
        CurrentChord = beat.Diagram->Chord;
    } else {
        ResetCurrentChordDiagram();
    }
}

void TFDiagramme::BT_OKClick()
{
    cAccord& beat = *CurrentScore->CursorBeat;
    const auto& frets = CurrentChord.Frets;
    const bool fingered =
        std::any_of(frets.begin() + 1, frets.end(), [](int32_t fret) { return fret != -1; });
    if (CurrentChord.Name.empty() && (!fingered || !AddDiag->Checked())) {
        beat.Diagram.reset();
        return;
    }
    if (!beat.Diagram) {
        beat.Diagram = std::make_unique<cDiagramme>();
    }
    beat.Diagram->Chord = CurrentChord;
}
