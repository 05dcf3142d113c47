// The bar and marker dialogs take their texts from the language patch: the shared "DLG_000" first, then their
// own section, and automatic accelerators only when every section was found.
#include "DialogTextsFixture.h"
#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCopier.h"
#include "dialogs/DlgMesureCouper.h"
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureMarker.h"
#include "dialogs/DlgMesureRepet.h"
#include "dialogs/DlgMesureSignature.h"
#include "dialogs/DlgTempo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A section is its key followed by its texts, each still in quotation marks, which the dialogs are
// expected to strip. The order counts, since the texts carry no names of their own. The last two
// here become one label, joined by a space: "Cuts every track. Use Copy for one."
const std::vector<std::string> CutSection{"DLG_CUT_000", "\"Cut bars\"",          "\"Bars:\"",
                                          "\"to\"",      "\"Cuts every track.\"", "\"Use Copy for one.\""};
// The first two texts are alternative captions for the same dialog: mode 0 shows "Copy bars", mode
// 1 "Clear bars".
const std::vector<std::string> CopySection{"DLG_COPY_000", "\"Copy bars\"",  "\"Clear bars\"",   "\"Bars:\"",
                                           "\"to\"",       "\"All tracks\"", "\"Current track\""};
const std::vector<std::string> PasteSection{"DLG_PASTE_000",
                                            "\"Paste\"",
                                            "\"Paste %s bars of one track?\"",
                                            "\"Paste %s bars of all tracks?\"",
                                            "\"Place here\"",
                                            "\"Insert before\"",
                                            "\"Add at the end\"",
                                            "\"Number of pastings:\""};

// One section serves two dialogs: the marker list takes its caption, buttons and removal question
// from it, the marker dialog its two captions, its labels and the default name "Flag". Moving an
// entry can therefore break either dialog.
const std::vector<std::string> MarkersSection{
    "DLG300_MARKERS_000", "\"Marker list\"", "\"Bar\"",     "\"Title\"",      "\"Add\"",
    "\"Change\"",         "\"Remove\"",      "\"Go to\"",   "\"Remove %s?\"", "\"New marker\"",
    "\"Change marker\"",  "\"Bar:\"",        "\"Colour:\"", "\"Title:\"",     "\"Flag\""};

// Adds nothing to the shared fixture. Each test calls UsePatch before it builds a dialog, because
// the constructor already takes the texts; a patch set afterwards would come too late for the
// captions checked here.
class BarDialogTextsTest : public DialogTextsFixture
{
};

TEST_F(BarDialogTextsTest, WithoutTheSharedSectionEveryCaptionIsBuiltIn)
{
    // The cut section is there, yet "Cut bars" must not appear: without the shared section a
    // dialog's own section is not used either, so the texts never mix two languages.
    UsePatch({CutSection});
    TFMesureCouper cut(nullptr);
    EXPECT_EQ(cut.Caption(), "Cut");
    EXPECT_EQ(cut.BT_OK->Caption(), "&OK");
    EXPECT_EQ(cut.BT_Annuler->Caption(), "&Annuler");
    EXPECT_EQ(cut.Lab_Mesure->Caption(), "&Mesures :");
    EXPECT_EQ(cut.Lab_a->Caption(), "\u00E0");
}

TEST_F(BarDialogTextsTest, WithoutItsOwnSectionADialogKeepsItsTextsAndGetsNoAccelerators)
{
    UsePatch({SharedSection});
    TFMesureCouper cut(nullptr);
    // The built-in caption is "&OK", so a plain "OK" shows that the shared text replaced it and
    // that no letter was assigned. The ampersand in "&Mesures :" below belongs to the built-in
    // text.
    EXPECT_EQ(cut.BT_OK->Caption(), "OK");
    EXPECT_EQ(cut.BT_Annuler->Caption(), "Cancel");
    EXPECT_EQ(cut.BT_Aide->Hint(), "Help");
    EXPECT_EQ(cut.Caption(), "Cut");
    EXPECT_EQ(cut.Lab_Mesure->Caption(), "&Mesures :");
}

TEST_F(BarDialogTextsTest, TheCutDialogTakesItsTextsAndAccelerators)
{
    UsePatch({SharedSection, CutSection});
    TFMesureCouper cut(nullptr);
    EXPECT_EQ(cut.Caption(), "Cut bars");
    EXPECT_EQ(cut.BT_OK->Caption(), "&OK");
    EXPECT_EQ(cut.BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(cut.Lab_Mesure->Caption(), "&Bars:");
    EXPECT_EQ(cut.Lab_a->Caption(), "to");
    EXPECT_EQ(cut.Texte->Caption(), "Cuts every track. Use Copy for one.");

    // The switch has to change before the second dialog is built, as accelerators are assigned
    // during construction. The patch still holds both sections, so only the switch can account for
    // the missing ampersand.
    AutoShortcuts = false;
    TFMesureCouper plain(nullptr);
    EXPECT_EQ(plain.BT_OK->Caption(), "OK");
}

TEST_F(BarDialogTextsTest, TheCopyDialogNamesItsModeAndGivesEachCaptionItsOwnLetter)
{
    UsePatch({SharedSection, CopySection});
    for (const uint8_t mode : {0, 1}) {
        TFMesureCopier copy(nullptr);
        // The mode is set after construction, so TranslateCaptions has to run after it for the
        // caption to follow. The letters must come out the same in both modes.
        copy.CopyMode = mode;
        copy.TranslateCaptions();
        EXPECT_EQ(copy.Caption(), mode == 0 ? "Copy bars" : "Clear bars");
        // "Current track" begins with the C that "Cancel" took: it gets its next free letter.
        EXPECT_EQ(copy.ToutesPistes->Caption(), "&All tracks");
        EXPECT_EQ(copy.PisteEnCours->Caption(), "C&urrent track");
        EXPECT_TRUE(copy.PisteEnCours->Checked());
    }
}

TEST_F(BarDialogTextsTest, ThePasteDialogKeepsItsQuestionsWithAPlaceholder)
{
    UsePatch({SharedSection, PasteSection});
    TFMesureColler paste(nullptr);
    EXPECT_EQ(paste.Caption(), "Paste");
    // The patch's "%s" is turned into "#1" in both questions, while the marker list's removal
    // question keeps its "%s".
    EXPECT_EQ(paste.OneTrackText, "Paste #1 bars of one track?");
    EXPECT_EQ(paste.AllTracksText, "Paste #1 bars of all tracks?");
    EXPECT_EQ(paste.BT_Oui->Caption(), "&Yes");
    EXPECT_EQ(paste.BT_Non->Caption(), "&No");
    EXPECT_EQ(paste.OpAtSel->Caption(), "&Place here");
    EXPECT_EQ(paste.OpInsert->Caption(), "&Insert before");
    EXPECT_EQ(paste.OpEnd->Caption(), "&Add at the end");
    // The N went to "&No", so the label falls back to its second letter, u, which no other caption
    // here has taken.
    EXPECT_EQ(paste.LibNbFois->Caption(), "N&umber of pastings:");
    // A new dialog starts in mode 1. Checking OpEnd moves it to 3 and must also clear OpAtSel, as
    // the options exclude each other.
    EXPECT_EQ(paste.Mode(), 1);
    paste.OpEnd->SetChecked(true);
    EXPECT_EQ(paste.Mode(), 3);
    EXPECT_FALSE(paste.OpAtSel->Checked());
}

TEST_F(BarDialogTextsTest, TheMarkerDialogTakesItsTextsAndAcceleratesOnlyItsButtons)
{
    UsePatch({SharedSection, MarkersSection});
    TFMesureMarker dialog(nullptr);
    EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(dialog.BT_Aide->Hint(), "Help");
    EXPECT_EQ(dialog.Lab_Mesure->Caption(), "Bar:");
    EXPECT_EQ(dialog.Lab_Couleur->Caption(), "Colour:");
    EXPECT_EQ(dialog.Lab_Nom->Caption(), "Title:");
    // A null marker means a new one. Its default name is the patch's word followed by the last
    // argument plus one: 4 gives "Flag 5".
    dialog.ShowMarker(2, nullptr, 4);
    EXPECT_EQ(dialog.Caption(), "New marker");
    EXPECT_EQ(dialog.NameMarker->Text(), "Flag 5");
    cMarker marker;
    marker.Name = "Intro";
    // Passing an existing marker switches the same dialog to its other caption, so ShowMarker has
    // to set the caption on every call.
    dialog.ShowMarker(2, &marker, 4);
    EXPECT_EQ(dialog.Caption(), "Change marker");
}

TEST_F(BarDialogTextsTest, TheMarkerListTakesItsTextsWithTheCloseButtonsLetterFirst)
{
    UsePatch({SharedSection, MarkersSection});
    TFListMarkers list(nullptr);
    EXPECT_EQ(list.Caption(), "Marker list");
    EXPECT_EQ(list.BT_Aide->Hint(), "Help");
    // Close takes the C before "Change" can.
    EXPECT_EQ(list.BT_Close->Caption(), "&Close");
    // The dots are not in the patch: the dialog appends them to "Add" and "Change", but not to
    // "Remove" or "Go to".
    EXPECT_EQ(list.BT_Add->Caption(), "&Add...");
    EXPECT_EQ(list.BT_Edit->Caption(), "C&hange...");
    EXPECT_EQ(list.BT_Delete->Caption(), "&Remove");
    EXPECT_EQ(list.BT_Go2->Caption(), "&Go to");
    EXPECT_EQ(list.DeleteConfirmText, "Remove %s?");
}

TEST_F(BarDialogTextsTest, WithoutThePatchTheMarkerDialogsKeepTheirBuiltInTexts)
{
    UsePatch({});
    TFMesureMarker dialog(nullptr);
    EXPECT_EQ(dialog.Lab_Mesure->Caption(), "Bar:");
    dialog.ShowMarker(1, nullptr, 0);
    // The built-in caption covers both inserting and editing, unlike the patch's separate texts.
    // The default name still counts from one: 0 gives "Marker 1".
    EXPECT_EQ(dialog.Caption(), "Insert/Edit a Marker");
    EXPECT_EQ(dialog.NameMarker->Text(), "Marker 1");
    TFListMarkers list(nullptr);
    EXPECT_EQ(list.Caption(), "Markers List");
    EXPECT_EQ(list.BT_Close->Caption(), "&Close");
    // No accelerators are assigned without the patch; the ampersand in "&Close" is part of the
    // built-in caption.
    EXPECT_EQ(list.BT_Add->Caption(), "Add...");
    EXPECT_EQ(list.BT_Go2->Caption(), "Go");
}

// The key dialog has no help, so no hint, and its mode group takes its two entries from the patch;
// the alternate ending gives its "to" no letter; the tempo, without a section, still gives its buttons
// theirs.
TEST_F(BarDialogTextsTest, TheBarPropertyDialogsTakeTheirSections)
{
    UsePatch({SharedSection,
              {"DLG_TIMES_000", "\"Metre\"", "\"Up to the last bar\""},
              {"DLG400_KEYSIGN_000", "\"Key\"", "\"Cancel key changes after\"", "\"Scale\"", "\"Dur\"",
               "\"Moll\""},
              {"DLG_DIFE_000", "\"Ending\"", "\"to\""}});
    TFMesureSignature signature(nullptr);
    EXPECT_EQ(signature.Caption(), "Metre");
    EXPECT_EQ(signature.ApplyAll->Caption(), "&Up to the last bar");
    EXPECT_EQ(signature.BT_Aide->Hint(), "Help");

    TFMesureKeySignature key(nullptr);
    EXPECT_EQ(key.Caption(), "Key");
    EXPECT_EQ(key.BT_Annuler->Caption(), "&Cancel");
    // "Cancel" took the C.
    EXPECT_EQ(key.ApplyAll->Caption(), "C&ancel key changes after");
    // The dialog puts a space on either side of the group's caption, so "Scale" becomes " Scale ".
    EXPECT_EQ(key.Ed_TonaliteMode->Caption(), " Scale ");
    ASSERT_EQ(key.Ed_TonaliteMode->ItemCount(), 2);
    EXPECT_EQ(key.Ed_TonaliteMode->Items(0), "Dur");
    EXPECT_EQ(key.Ed_TonaliteMode->Items(1), "Moll");
    // Replacing the entries must leave the first one selected, so that the dialog still opens with
    // a mode chosen.
    EXPECT_EQ(key.Ed_TonaliteMode->ItemIndex(), 0);

    TFMesureRepet ending(nullptr);
    EXPECT_EQ(ending.Caption(), "Ending");
    EXPECT_EQ(ending.Lab_a->Caption(), "to");
    EXPECT_EQ(ending.BT_OK->Caption(), "&OK");

    TFTempo tempo(nullptr);
    // The caption stays built in, yet the buttons get letters, unlike the cut dialog's when its
    // own section is missing.
    EXPECT_EQ(tempo.Caption(), "Tempo");
    EXPECT_EQ(tempo.BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(tempo.BT_Aide->Hint(), "Help");
}

} // namespace
