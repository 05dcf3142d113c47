#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <array>
#include <cstdint>

// The score-information dialog: the texts of the score, their template for new scores and the five
// lyric lines with their track and start bars, on three pages. Its opener fills the controls and
// writes them back on OK; the lyrics it lays onto the track itself while it is open, so the user sees
// them as they are typed, and the opener puts back the stored ones on Cancel.
class TFPartitionProprietes : public TForm
{
public:
    static constexpr int LyricLines = 5;

    TPageControl* PageControl1;
    TTabSheet* TabSheet1; // the score's texts
    TTabSheet* TabSheet3; // the lyrics
    TTabSheet* TabSheet2; // the template

    TLabel* Lab_Titre;
    TEdit* Title;
    TLabel* Lab_SousTitre;
    TEdit* SubTitle;
    TLabel* Lab_Artiste;
    TEdit* Artist;
    TLabel* Lab_Album;
    TEdit* Album;
    TLabel* Lab_Auteur;
    TEdit* Author; // of the words
    TLabel* Lab_Copyright;
    TEdit* Copyright;
    TLabel* Lab_Tab;
    TEdit* Tab; // who wrote the tablature
    TLabel* Lab_Instructions;
    TEdit* Instructions;
    TLabel* Lab_Notice;
    TMemo* Notice;
    TCheckBox* TripletFeel;
    // Two eighths and the swung pair they are played as; a click on either toggles TripletFeel.
    TImage* TripletIm1;
    TImage* TripletIm2;
    TImage* BT_Aide;

    // The template of new scores, which has no title and no subtitle.
    TLabel* Label_Defaut;
    TLabel* Lab_Artiste2;
    TEdit* Artist_Def;
    TLabel* Lab_Album2;
    TEdit* Album_Def;
    TLabel* Lab_Auteur2;
    TEdit* Author_Def;
    TLabel* Lab_Copyright2;
    TEdit* Copyright_Def;
    TLabel* Lab_Tab2;
    TEdit* Tab_Def;
    TLabel* Lab_Instructions2;
    TEdit* Instructions_Def;
    TLabel* Lab_Notice2;
    TMemo* Notice_Def;
    TCheckBox* TripletFeel_Def;
    TImage* Image3;
    TImage* Image4;

    // The lyrics track: item 0 none, then the track numbers.
    TLabel* Lab_ApplyOn;
    TComboBox* Ed_TrackNumber;
    TLabel* Lab_ClickOK;
    TSpeedButton* BT_ApplyLyrics;  // hidden: the events below click it
    TCheckBox* CB_AutoApplyLyrics; // hidden, and checked on every showing
    TPageControl* PageControl_Lyrics;
    // Of each lyric line (index 0 is line 1): its page, its text, the bar numbers it may start from,
    // and the buttons that move its selection through the clipboard.
    std::array<TTabSheet*, LyricLines> Line;
    std::array<TMemo*, LyricLines> Lyrics;
    std::array<TLabel*, LyricLines> Lab_StartFrom;
    std::array<TComboBox*, LyricLines> Start;
    std::array<TLabel*, LyricLines> Lab_UseHelp;
    std::array<TSpeedButton*, LyricLines> Edition_Couper;
    std::array<TSpeedButton*, LyricLines> Edition_Copier;
    std::array<TSpeedButton*, LyricLines> Edition_Coller;
    TImage* BT_Aide2; // on the first line's page

    TButton* BT_OK;
    TButton* BT_Annuler;

    // The key last pressed in a lyrics memo: a word ends with it when it is Enter, Space, 6 or the
    // keypad's minus.
    int16_t LastLyricsKey = 0;
    // Set while a lyric line has changed since it was last laid onto the track; index 0 is line 1.
    std::array<bool, LyricLines> LineChanged{};
    // The Ed_TrackNumber index the lyrics were last laid onto.
    int AppliedTrackIndex = 0;

    explicit TFPartitionProprietes(TComponent* AOwner);

    void TranslateCaptions();
    // Lays the changed lines onto the chosen track, after clearing the lyrics of the track they were on
    // when the choice changed, and repaints the score view when it shows that track.
    void BT_ApplyLyricsClick();
    // Another lyrics track chosen: the cursor goes to it (or stays, for none) and every line is laid
    // onto it.
    void Ed_TrackNumberChange();
    // The lyrics page shown: the cursor goes to the lyrics track, so that the lines appear as typed.
    void TabSheet3Enter();

private:
    // Lays the cursor track out again and repaints the score.
    void RelayoutCursorTrack();
};
