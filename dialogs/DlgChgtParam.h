#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"
#include "midi/FS_Jauge.h"
#include "score/uTableMixageEvent.h"

#include <array>
#include <memory>

// The mix-table change dialog: for each setting of the channel whether the beat changes it, to what
// value, over how many beats and on which tracks. Each time it shows it fills itself from the cursor
// track's channel, the score tempo and the cursor beat's change; its opener attaches what
// BuildMixEvent makes of it.
class TFChgtParam : public TOkCancelForm
{
public:
    static constexpr int LevelRows = 6;
    static constexpr int MaxTempo = 999;

    TLabel* Intro;
    TLabel* Lab_NewValue;
    TLabel* Lab_Transition;
    TLabel* Label1; // hidden: lends its caption to the all-tracks boxes

    // One check box per row: whether the change sets that value; a row's other controls show only
    // while it is checked.
    TCheckBox* CB_Instrument;
    TComboBox* L_Instrument; // the names of the cursor track's port, item = instrument

    // The six levels: gauges 0..48 showing thirds, each with its transition in beats (item 0
    // immediately, item n n beats) and whether it goes to every track.
    TCheckBox* CB_Volume;
    TFS_Jauge* J_Volume;
    TComboBox* L_Volume;
    TCheckBox* CB_Volume_All;
    TCheckBox* CB_Pan;
    TFS_Jauge* J_Pan; // shows -8..8
    TComboBox* L_Pan;
    TCheckBox* CB_Pan_All;
    TCheckBox* CB_Chorus;
    TFS_Jauge* J_Chorus;
    TComboBox* L_Chorus;
    TCheckBox* CB_Chorus_All;
    TCheckBox* CB_Reverb;
    TFS_Jauge* J_Reverb;
    TComboBox* L_Reverb;
    TCheckBox* CB_Reverb_All;
    TCheckBox* CB_Phaser;
    TFS_Jauge* J_Phaser;
    TComboBox* L_Phaser;
    TCheckBox* CB_Phaser_All;
    TCheckBox* CB_Tremolo;
    TFS_Jauge* J_Tremolo;
    TComboBox* L_Tremolo;
    TCheckBox* CB_Tremolo_All;

    // The tempo, in beats per minute; it always goes to every track.
    TCheckBox* CB_Tempo;
    TEdit* J_Tempo;
    TSpeedButton* BT_TempoUp;
    TSpeedButton* BT_TempoDown;
    TTimer* Timer2;
    TComboBox* L_Tempo;
    TCheckBox* CB_Tempo_All; // checked and disabled

    TButton* BT_Clear;
    TImage* BT_Aide;
    TSpinEdit TempoSpin;

    explicit TFChgtParam(TComponent* AOwner);

    void TranslateCaptions();
    // The rows from the cursor track's channel and the score tempo, then from the cursor beat's change.
    void FillValues();
    // Shows the controls of the checked rows, and the column labels while a row with a transition is.
    void UpdateVisibility();
    // Unchecks every row and every all-tracks box the user can change.
    void BT_ClearClick();
    // The tempo must be a whole number from 1 to MaxTempo, whether its row is checked or not.
    bool ValidateInput() override;

    // The change the checked rows make, or none when no row is checked.
    std::unique_ptr<cTableMixEvent> BuildMixEvent() const;

private:
    // The controls of a level row, in the order of the change's levels.
    struct TLevelRow
    {
        TCheckBox* Box;
        TFS_Jauge* Gauge;
        TComboBox* Transition;
        TCheckBox* AllTracks;
    };
    std::array<TLevelRow, LevelRows> levelRows() const;
    // Every row's check box, the instrument's first and the tempo's last.
    std::array<TCheckBox*, LevelRows + 2> rowBoxes() const;
    // The seven transition lists, the tempo's last.
    std::array<TComboBox*, LevelRows + 1> transitionLists() const;
};
