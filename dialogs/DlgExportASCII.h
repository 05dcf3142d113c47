#pragma once

#include "dialogs/uSpinEdit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

// The ASCII tablature export dialog. Its opener gives it the cursor track's string count and has it
// render the tablature before showing it; the user may re-render it at another width, print it or
// save it, and a successful save closes the dialog with OK.
class TFExportASCII : public TForm
{
public:
    TMemo* MemoASCII;
    TLabel* Lab_Colonne;
    TEdit* NbCol;
    TSpeedButton* CVBUp;
    TSpeedButton* CVBD;
    TTimer* Timer1;
    TButton* BT_Imprimer;
    TButton* BT_Repaginer;
    TButton* BT_Enregistrer;
    TButton* BT_Annuler;
    TImage* BT_Aide;
    TPrintDialog* PrintDialog1;
    // Takes Enter away from the save button, so that Enter in the width edit does nothing.
    TButton* Default;

    // Whether the next close request may succeed: a cancelled or failed save keeps the dialog open.
    uint8_t CanCloseFlag = 1;

    explicit TFExportASCII(TComponent* AOwner);
    void SetStringCount(int count);
    int StringCount() const;

    // Fills the memo with the cursor track at the width of the setting "NbColASCII".
    void RenderTablature();
    // Writes the memo's lines to the file as Windows-1252 with CR LF; true when written. A failure is
    // reported and leaves any old file as it was.
    bool SaveToFile(const std::string& fileName);

    void BT_RepaginerClick();
    void BT_EnregistrerClick();
    // Prints the memo in a job titled with the score's title.
    void BT_ImprimerClick();

private:
    void TranslateCaptions();

    int FStringCount = 0;
    std::unique_ptr<TSpinEdit> widthSpin;
};
