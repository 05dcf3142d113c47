#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The chord diagram editor. It edits the chord of the cursor beat in CurrentChord, so that the score
// draws what the editor shows, and writes it back into the beat when OK is pressed. While it exists the
// settings say so (ChordEditorOpen).
class TFDiagramme : public TForm
{
public:
    // Whether a chord with a fingering but no name still goes into the beat as a diagram.
    TCheckBox* AddDiag;
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFDiagramme(TComponent* AOwner);
    ~TFDiagramme() override;

    // Starts the editor on the cursor beat's chord, or on the empty chord when the beat has none.
    void ResetEditor();
    // Writes the edited chord into the cursor beat, or takes the beat's chord away when the editor
    // holds neither a name nor (with AddDiag) a fingering.
    void BT_OKClick();
};
