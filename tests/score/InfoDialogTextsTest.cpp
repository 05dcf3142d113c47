// The score-information and mix-table dialogs take their texts from three patch sections each, and
// their automatic accelerators only when all three were found.
#include "DialogTextsFixture.h"
#include "dialogs/DlgChgtParam.h"
#include "dialogs/DlgPartitionProprietes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A section is its name followed by its quoted texts. The texts carry no key, so only their order
// ties them to a control: adding or dropping one in the middle shifts those after it. The quotes
// are delimiters, so "\"Level\"" is expected on screen as Level.
const std::vector<std::string> MixSection{
    "DLG_MIX_000", "\"Mix change\"", "\"Pick the rows:\"", "\"Program\"",    "\"Level\"",
    "\"Balance\"", "\"Choir\"",      "\"Hall\"",           "\"Speed\"",      "\"At once\"",
    "\"A beat\"",  "\"Over %s\"",    "\"Value\"",          "\"Change time\""};
// One text serves the box of several rows; the reverb and tempo boxes are both checked against it.
// It stands apart from MixSection so that a test can leave it out of the patch.
const std::vector<std::string> MixAllSection{"DLG400_MIX_000", "\"Everywhere\""};
// Some texts land in more than one place: "About" is both the dialog's caption and its first tab,
// and "Band:" labels the artist on two pages.
const std::vector<std::string> InfoSection{"DLG300_SCORE_INFO_000",
                                           "\"About\"",
                                           "\"Defaults\"",
                                           "\"Name:\"",
                                           "\"Under:\"",
                                           "\"Band:\"",
                                           "\"Record:\"",
                                           "\"Lyricist:\"",
                                           "\"(c):\"",
                                           "\"Tabber:\"",
                                           "\"Notes:\"",
                                           "\"Remark:\"",
                                           "\"Swing\"",
                                           "\"For new scores\""};
// "Verse %s" is a pattern filled in with the number of the lyrics line, while the other texts are
// used as they stand.
const std::vector<std::string> LyricsSection{
    "DLG400_SCORE_INFO_000", "\"Words\"", "\"Track:\"", "\"Click OK.\"", "\"Verse %s\"",
    "\"From bar:\"",         "\"Hint\"",  "\"Cut it\"", "\"Copy it\"",   "\"Paste it\""};

class InfoDialogTextsTest : public DialogTextsFixture
{
};

TEST_F(InfoDialogTextsTest, MixDialogTakesItsRowsAndTransitionsFromThePatch)
{
    // The patch must be in place before the dialog is built, because the captions are read
    // straight after construction with no further call.
    UsePatch({SharedSection, MixSection, MixAllSection});
    TFChgtParam dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Mix change");
    EXPECT_EQ(dialog.Intro->Caption(), "Pick the rows:");
    // Neither mix section has a text for Phaser or Tremolo, so these two rows are expected under
    // their own names among the patched ones.
    const std::vector<std::pair<TControl*, std::string>> captions{
        {dialog.CB_Instrument, "Program"},    {dialog.CB_Volume, "Level"},
        {dialog.CB_Pan, "Balance"},           {dialog.CB_Chorus, "Choir"},
        {dialog.CB_Reverb, "Hall"},           {dialog.CB_Tempo, "Speed"},
        {dialog.CB_Phaser, "Phaser"},         {dialog.CB_Tremolo, "Tremolo"},
        {dialog.Lab_NewValue, "Value"},       {dialog.Lab_Transition, "Change time"},
        {dialog.CB_Reverb_All, "Everywhere"}, {dialog.CB_Tempo_All, "Everywhere"}};
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->Caption(), caption);
    }
    // Both lists have 17 entries: two fixed texts, then the "Over %s" pattern for 2 to 16. The
    // entry's index is also the number shown, so Items(2) reads "Over 2" and Items(16) "Over 16".
    for (TComboBox* list : {dialog.L_Volume, dialog.L_Tempo}) {
        // ASSERT rather than EXPECT, so that a list of the wrong length ends the test before the
        // entries are read by index.
        ASSERT_EQ(list->ItemCount(), 17);
        EXPECT_EQ(list->Items(0), "At once");
        EXPECT_EQ(list->Items(1), "A beat");
        EXPECT_EQ(list->Items(2), "Over 2");
        EXPECT_EQ(list->Items(16), "Over 16");
    }
    // OK, Cancel, then Clear, whose C Cancel has taken.
    EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
    // O and C are gone by now, so the accelerator falls on the next free letter, the l.
    EXPECT_EQ(dialog.BT_Clear->Caption(), "C&lear");
    EXPECT_EQ(dialog.BT_Aide->Hint(), "Help");
}

TEST_F(InfoDialogTextsTest, MixDialogWithoutItsSecondSectionHasNoAccelerators)
{
    // Leaving out MixAllSection gives two of the three sections. Those found still supply their
    // texts, hence "Level" below, while the box from the absent section keeps "All Tracks".
    UsePatch({SharedSection, MixSection});
    TFChgtParam dialog(nullptr);
    EXPECT_EQ(dialog.CB_Volume->Caption(), "Level");
    EXPECT_EQ(dialog.CB_Volume_All->Caption(), "All Tracks");
    // With one section absent no button gets an ampersand, not even OK, whose letter nobody else
    // claims.
    EXPECT_EQ(dialog.BT_OK->Caption(), "OK");
    EXPECT_EQ(dialog.BT_Clear->Caption(), "Clear");
}

TEST_F(InfoDialogTextsTest, ScoreInformationTakesItsPagesAndLinesFromThePatch)
{
    UsePatch({SharedSection, InfoSection, LyricsSection});
    TFPartitionProprietes dialog(nullptr);
    // The dialog itself can stand in this list because a form is a control too, so its title is
    // compared in the same loop as the labels. Line[2] expects "Verse 3" because the array counts
    // from 0 and the pattern from 1.
    const std::vector<std::pair<TControl*, std::string>> captions{{&dialog, "About"},
                                                                  {dialog.TabSheet1, "About"},
                                                                  {dialog.TabSheet2, "Defaults"},
                                                                  {dialog.TabSheet3, "Words"},
                                                                  {dialog.Lab_Titre, "Name:"},
                                                                  {dialog.Lab_SousTitre, "Under:"},
                                                                  {dialog.Lab_Artiste, "Band:"},
                                                                  {dialog.Lab_Artiste2, "Band:"},
                                                                  {dialog.Lab_Instructions2, "Notes:"},
                                                                  {dialog.Lab_Notice, "Remark:"},
                                                                  {dialog.TripletFeel_Def, "Swing"},
                                                                  {dialog.Label_Defaut, "For new scores"},
                                                                  {dialog.Lab_ApplyOn, "Track:"},
                                                                  {dialog.Lab_ClickOK, "Click OK."},
                                                                  {dialog.Line[2], "Verse 3"},
                                                                  {dialog.Lab_StartFrom[4], "From bar:"},
                                                                  {dialog.Lab_UseHelp[0], "Hint"},
                                                                  {dialog.BT_OK, "&OK"},
                                                                  {dialog.BT_Annuler, "&Cancel"}};
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->Caption(), caption);
    }
    // The editing buttons show their texts as hints, not captions. Different indexes are sampled
    // to show that the one text reaches the buttons of several lyrics lines.
    EXPECT_EQ(dialog.Edition_Couper[1]->Hint(), "Cut it");
    EXPECT_EQ(dialog.Edition_Coller[4]->Hint(), "Paste it");
    EXPECT_EQ(dialog.BT_Aide2->Hint(), "Help");
}

TEST_F(InfoDialogTextsTest, ScoreInformationWithoutItsLyricsSectionKeepsTheLyricsTextsAndHasNoAccelerators)
{
    UsePatch({SharedSection, InfoSection});
    TFPartitionProprietes dialog(nullptr);
    EXPECT_EQ(dialog.Lab_Titre->Caption(), "Name:");
    EXPECT_EQ(dialog.Line[0]->Caption(), "Line 1");
    EXPECT_EQ(dialog.BT_OK->Caption(), "OK");
}

} // namespace
