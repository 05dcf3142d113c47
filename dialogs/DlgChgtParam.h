#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "score/uTableMixageEvent.h"

#include <array>
#include <memory>

// The mix-table change dialog: for each setting of the channel whether the beat changes it, to what
// value, over how many beats and on which tracks. It fills itself from the cursor beat's change when
// it is created; its opener attaches what BuildMixEvent makes of it.
class TFChgtParam : public TForm
{
public:
    // One check box per row: whether the change sets that value.
    TCheckBox* CB_Instrument;
    TCheckBox* CB_Volume;
    TCheckBox* CB_Pan;
    TCheckBox* CB_Chorus;
    TCheckBox* CB_Reverb;
    TCheckBox* CB_Phaser;
    TCheckBox* CB_Tremolo;
    TCheckBox* CB_Tempo;
    TButton* BT_OK;
    TButton* BT_Annuler;

    // What the rows show: values, transitions and all-tracks flags, whether their row is checked or
    // not.
    cTableMixEvent Rows;

    explicit TFChgtParam(TComponent* AOwner);

    // The change the checked rows make, or none when no row is checked.
    std::unique_ptr<cTableMixEvent> BuildMixEvent() const;

private:
    std::array<TCheckBox*, 8> rowBoxes() const
    {
        return {CB_Instrument, CB_Volume, CB_Pan, CB_Chorus, CB_Reverb, CB_Phaser, CB_Tremolo, CB_Tempo};
    }
};
