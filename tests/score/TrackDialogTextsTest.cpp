// The track dialogs take their texts from the language patch: the shared "DLG_000", then their own
// sections, and automatic accelerators only when every section was found.
#include "dialogs/DlgNewTuning.h"
#include "dialogs/DlgPisteInserer.h"
#include "dialogs/DlgPisteProprietes.h"
#include "dialogs/DlgPisteProprietesBat.h"
#include "shell/uTraduction.h"
#include "tests/support/Translations.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The sections below are the fake language patch from which each test picks a subset, installs it
// with UsePatch and then builds real dialogs with no owner. Captions, hints and messages are read
// straight after construction, so the patch has to be in place before the dialog is declared. The
// fixture saves and restores the global patch lines and accelerator switch that the tests depend
// on. Leaving a section out of the list is how a test shows what its absence changes.
const std::vector<std::string> Shared = Section("DLG_000", {{1, "OK"}, {2, "Cancel"}, {5, "Help"}});
// The numbers are positions within the section and may have gaps. There is no capo text here,
// which the first test relies on.
const std::vector<std::string> Prop =
    Section("DLG_PROP_000",
            {{7, "Name"}, {10, "Presets"}, {11, "Strings"}, {12, "Tuning"}, {13, "Frets"}, {17, "Twelve"}});
const std::vector<std::string> Info = Section("DLG300_TRACK_INFO_000", {{1, "New track"},
                                                                        {2, "Kind"},
                                                                        {3, "Guitar"},
                                                                        {4, "Where"},
                                                                        {5, "Top"},
                                                                        {6, "Bottom"},
                                                                        {7, "Above"},
                                                                        {8, "Below"},
                                                                        {9, "Track"},
                                                                        {10, "Colour"},
                                                                        {11, "Banjo"},
                                                                        {12, "Refret?"}});
// Only the instrument track's properties are tested with this section; the other dialogs get their
// accelerators without it.
const std::vector<std::string> Library = Section("DLG400_TRACK_INFO_000", {{1, "Add"},
                                                                           {2, "Remove"},
                                                                           {3, "None chosen"},
                                                                           {4, "Remove %s?"},
                                                                           {5, "Known"},
                                                                           {6, "Empty"},
                                                                           {7, "Taken"}});
const std::vector<std::string> NewTune =
    Section("DLG400_NEWTUNE_000", {{1, "Name it"}, {2, "Define a name:"}});

// Dialogs are locals of each test, so they are destroyed before TearDown puts the globals back.
class TrackDialogTextsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SavedLines = PatchLines;
        SavedShortcuts = AutoShortcuts;
        // Switched on for every test, so a caption without "&" comes from the patch's content and
        // not from the setting.
        AutoShortcuts = true;
        // Supplies the second track kind, which is looked up in the dictionary: the Info section
        // holds only "Guitar".
        SetTranslation("Gene-Percussions", "Drums");
    }
    void TearDown() override
    {
        PatchLines = SavedLines;
        AutoShortcuts = SavedShortcuts;
        // Empties the whole dictionary instead of restoring it, so entries made before the test do
        // not survive it.
        LanguageDictionary.Clear();
    }

    TStringList SavedLines;
    bool SavedShortcuts = false;
};

TEST_F(TrackDialogTextsTest, TheInstrumentTrackPropertiesTakeTheirTextsAndMessages)
{
    UsePatch({Shared, Prop, Info, Library});
    TFPisteProprietes dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Track");
    EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(dialog.BT_Aide->Hint(), "Help");
    EXPECT_EQ(dialog.Lab_NomPiste->Caption(), "Name");
    EXPECT_EQ(dialog.Lab_Biblio->Caption(), "Presets");
    EXPECT_EQ(dialog.LabNbCordes->Caption(), "Strings");
    // The patch says "Tuning" without spaces. The padding appears here but not in the next test,
    // where no accelerators are added.
    EXPECT_EQ(dialog.LabAccordage->Caption(), " Tuning ");
    EXPECT_EQ(dialog.Lab_NbFrets->Caption(), "Frets");
    // No section above supplies this text, so the label must show "Capo" without help from the
    // patch.
    EXPECT_EQ(dialog.Lab_Capo->Caption(), "Capo");
    EXPECT_EQ(dialog.DouzeStrings->Caption(), "Twelve");
    EXPECT_EQ(dialog.Lab_Couleur->Caption(), "Colour");
    EXPECT_EQ(dialog.Banjo5Cordes->Caption(), "Banjo");
    EXPECT_EQ(dialog.Add_Lib->Hint(), "Add");
    EXPECT_EQ(dialog.Suppr_Lib->Hint(), "Remove");
    // The order matters: text 12 of Info comes first, then texts 3 to 7 of Library. "%s" is still
    // unfilled at this point.
    EXPECT_EQ(dialog.MessageTexts, (std::array<std::string, 6>{"Refret?", "None chosen", "Remove %s?",
                                                               "Known", "Empty", "Taken"}));
}

TEST_F(TrackDialogTextsTest, WithoutTheLibrarySectionNoAcceleratorIsAdded)
{
    // The sections that are present still give their texts, as "Track" from Info shows; only the
    // accelerators and the padding go.
    UsePatch({Shared, Prop, Info});
    TFPisteProprietes dialog(nullptr);
    EXPECT_EQ(dialog.BT_OK->Caption(), "OK");
    EXPECT_EQ(dialog.LabAccordage->Caption(), "Tuning");
    EXPECT_EQ(dialog.Caption(), "Track");
}

TEST_F(TrackDialogTextsTest, TheOtherTrackDialogsTakeTheirTexts)
{
    // Library is left out on purpose: "&OK" and "&Cancel" below show that these dialogs do not
    // wait for it.
    UsePatch({Shared, Prop, Info, NewTune});
    TFPisteInserer add(nullptr);
    EXPECT_EQ(add.Caption(), "New track");
    EXPECT_EQ(add.BT_OK->Caption(), "&OK");
    // K is free because OK and Cancel use O and C; the spaces are added around the patch's plain
    // "Kind".
    EXPECT_EQ(add.TypeI->Caption(), " &Kind ");
    EXPECT_EQ(add.TypeI->Items(0), "Guitar");
    EXPECT_EQ(add.TypeI->Items(1), "Drums");
    EXPECT_EQ(add.TypeI->ItemIndex(), 0);
    EXPECT_EQ(add.Position->Caption(), " &Where ");
    // Text 8 of Info is item 3, counting from 0.
    EXPECT_EQ(add.Position->Items(3), "Below");
    EXPECT_EQ(add.Position->ItemIndex(), 1);

    TFPisteProprietesBat drums(nullptr);
    EXPECT_EQ(drums.Caption(), "Track");
    // Name and Colour stay unmarked even though Cancel has its accelerator in the same dialog.
    EXPECT_EQ(drums.Lab_NomPiste->Caption(), "Name");
    EXPECT_EQ(drums.Lab_Couleur->Caption(), "Colour");
    EXPECT_EQ(drums.BT_Annuler->Caption(), "&Cancel");

    TFNewTuning name(nullptr);
    EXPECT_EQ(name.Caption(), "Name it");
    // OK and Cancel took O and C; the label's first letter is free.
    EXPECT_EQ(name.Texte->Caption(), "&Define a name:");
}

} // namespace
