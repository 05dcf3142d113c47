#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

#include <string>

// The paste dialog: how many times the clipboard is pasted, and where: over the bars from the cursor
// bar on (the default), inserted before it, or after the last bar.
class TFMesureColler : public TValidatedForm
{
public:
    TImage* Image_Conf;
    TLabel* Confirm;
    TRadioButton* OpAtSel;
    TRadioButton* OpInsert;
    TRadioButton* OpEnd;
    TLabel* LibNbFois;
    TEdit* NbPasting;
    TSpeedButton* NbPasteUp;
    TSpeedButton* NbPasteDown;
    TTimer* Timer1;
    TButton* BT_Oui; // OK
    TButton* BT_Non; // answers No
    TImage* BT_Aide;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TBevel* Bevel3;

    // From the language patch, for the opener: what Confirm says of a one-track clipboard and of an
    // all-tracks one, "#1" standing for its bar count.
    std::string OneTrackText;
    std::string AllTracksText;
    // The count's spin buttons: 1 to 2048, never faster than every 130 ms.
    TSpinEdit CountSpin;

    explicit TFMesureColler(TComponent* AOwner);

    void TranslateCaptions();
    // The repeat count; false unless NbPasting holds an integer above 0.
    bool ReadCount(int& count) const;
    // 1 at the cursor bar, 2 inserted before it, 3 at the end.
    int Mode() const;
    bool ValidateInput() override;
};
