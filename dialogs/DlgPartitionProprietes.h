#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// The score-information dialog: the texts of the score, their template for new scores and the five
// lyric lines with their track and start bars. Its opener fills the controls and writes them back on
// OK; the lyrics it lays onto the track itself while it is open, so the user sees them as they are
// typed, and the opener puts back the stored ones on Cancel.
class TFPartitionProprietes : public TForm
{
public:
    static constexpr int LyricLines = 5;

    TEdit* Title;
    TEdit* SubTitle;
    TEdit* Artist;
    TEdit* Album;
    TEdit* Author; // of the words
    TEdit* Copyright;
    TEdit* Tab; // who wrote the tablature
    TEdit* Instructions;
    TMemo* Notice;
    TCheckBox* TripletFeel;

    // The template of new scores, which has no title and no subtitle.
    TEdit* Artist_Def;
    TEdit* Album_Def;
    TEdit* Author_Def;
    TEdit* Copyright_Def;
    TEdit* Tab_Def;
    TEdit* Instructions_Def;
    TMemo* Notice_Def;
    TCheckBox* TripletFeel_Def;

    // The lyrics track: item 0 none, then the track numbers.
    TListBox* Ed_TrackNumber;
    // Of each lyric line, the bar numbers it may start from and its text; index 0 is line 1.
    std::array<TListBox*, LyricLines> Start;
    std::array<TMemo*, LyricLines> Lyrics;
    TCheckBox* CB_AutoApplyLyrics;
    TButton* BT_ApplyLyrics; // hidden: the events below click it
    TButton* BT_OK;
    TButton* BT_Annuler;

    // Set while a lyric line has changed since it was last laid onto the track; index 0 is line 1.
    std::array<bool, LyricLines> LineChanged{};
    // The Ed_TrackNumber index the lyrics were last laid onto.
    int AppliedTrackIndex = 0;

    explicit TFPartitionProprietes(TComponent* AOwner);

    // Lays the changed lines onto the chosen track, after clearing the lyrics of the track they were on
    // when the choice changed, and repaints the score view when it shows that track.
    void BT_ApplyLyricsClick();
};
