/*
 * Works the preferences dialog against the live settings: ParamEcran for the display page,
 * ParamImp for the print page, Config for the general one, and the fonts held by the main window.
 * Run opens the dialog through RunPreferences, hands it to a callback and closes it with OK or
 * Cancel. Each page has a changed flag, and OK writes back the flagged pages alone. Until then
 * edits stay in the controls, except that the Look button and the preset-saving buttons write at
 * once. The screen and print settings are globals shared between tests, so TearDown puts them
 * back.
 */
#include "dialogs/DlgPref.h"
#include "platform/os/Help.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PreferencesTest : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        // A print margin between whole millimetres shows that an unchanged page is not rewritten.
        ParamImp.MargeHautePart = 12.6;
        // 120 is neither the default of 100 nor the fallback of 102, so a test can tell the live
        // value from both.
        ParamEcran.EspPortees = 120;
    }
    void TearDown() override
    {
        // The responder that Run leaves installed refers to the arguments of a finished call, so
        // it is removed before anything else could show a form.
        SetModalResponder(nullptr);
        ParamEcran = savedScreen;
        ParamImp = savedPrint;
        ParamEcran_US1 = savedScreenPresets[0];
        ParamEcran_US2 = savedScreenPresets[1];
        ParamImp_US1 = savedPrintPresets[0];
        ParamImp_US2 = savedPrintPresets[1];
        ScoreFixture::TearDown();
    }

    // Opens the preferences as the command does, lets the answer work the dialog, and closes it with
    // OK (clicked) or Cancel; true when it closed with OK.
    bool Run(const std::function<void(TFPref&)>& work, bool ok = true)
    {
        // The cast to a reference throws std::bad_cast if some other form is shown, so a wrong
        // dialog cannot pass for this one.
        SetModalResponder([&](TForm& form) {
            auto& dialog = dynamic_cast<TFPref&>(form);
            work(dialog);
            if (!ok)
                return mrCancel;
            // OK is clicked rather than just reported, so the dialog's own work for that button
            // runs and sets the result returned here.
            dialog.BT_OK->Click();
            return dialog.ModalResult();
        });
        // Reset before each run, so that a 1 found afterwards means this run asked for a new
        // layout.
        Affichage->RedrawAll = 0;
        return Score().RunPreferences();
    }

    // These copies are made when the fixture is constructed, before SetUp changes the margin and
    // the staff spacing, so TearDown brings back the values from before the test.
    const TParamEcran savedScreen = ParamEcran;
    const TZoneImpression savedPrint = ParamImp;
    const TParamEcran savedScreenPresets[2] = {ParamEcran_US1, ParamEcran_US2};
    const TZoneImpression savedPrintPresets[2] = {ParamImp_US1, ParamImp_US2};
};

// The font and style a holder or chooser keeps, as "Arial 9 bold italic".
std::string Described(const TFont& font)
{
    // The style is a set of bits, tested one by one, with bold named before italic. The colour is
    // left out, so a test that cares about it must check it separately.
    return font.Name() + " " + std::to_string(font.Size()) + ((font.Style() & fsBold) ? " bold" : "") +
           ((font.Style() & fsItalic) ? " italic" : "");
}

// Bold and in a face that none of the expected defaults use, so finding it in a holder shows that
// the chooser's font arrived there.
TFont Courier(int points)
{
    TFont font;
    font.SetName("Courier New");
    font.SetSize(points);
    font.SetStyle(fsBold);
    return font;
}

TEST_F(PreferencesTest, OkWritesOnlyThePagesThatChanged)
{
    const TParamEcran screen = ParamEcran;
    const TZoneImpression print = ParamImp;
    EXPECT_TRUE(Run([](TFPref& dialog) {
        // The edit shows whole millimetres, so 12.6 reads as 13. Writing the page back would store
        // 13, which is why the value 12.6 after OK proves that the page was skipped.
        EXPECT_EQ(dialog.MargeHautePart_Prt->Text(), "13");
        dialog.NoUndoRedo->SetChecked(true);
    }));
    EXPECT_TRUE(Config->NoUndoRedo);
    EXPECT_EQ(ParamEcran, screen);
    EXPECT_EQ(ParamImp.MargeHautePart, 12.6);
    EXPECT_EQ(Affichage->RedrawAll, 0) << "the score was laid out again";

    // A period the list lacks would be written back as no choice, were the page applied.
    Config->ZEDevorePeriod = 9;
    // One changed edit flags the display page: its value is written and a new layout is asked for,
    // while the print margin and the general page's period stay untouched.
    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.EspLignes->SetText("12"); }));
    EXPECT_EQ(ParamEcran.EspLignes, 12);
    EXPECT_EQ(ParamImp.MargeHautePart, 12.6);
    EXPECT_EQ(Config->ZEDevorePeriod, 9);
    EXPECT_EQ(Affichage->RedrawAll, 1);

    // The changed print page takes the margin as shown.
    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.MargeBassePart_Prt->SetText("11"); }));
    EXPECT_EQ(ParamImp.MargeHautePart, 13);
    EXPECT_EQ(ParamImp.MargeBassePart, 11);
    EXPECT_EQ(ParamEcran.EspLignes, 12);
}

TEST_F(PreferencesTest, EditsThatHoldNoNumberTakeTheirFallbacks)
{
    // A digit does not make a number by itself: "a1" starts with a letter and " 7" with a blank,
    // and both take the fallback just as empty text does.
    for (const char* text : {"", "abc", "a1", " 7"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_TRUE(Run([text](TFPref& dialog) {
            for (TEdit* edit :
                 {dialog.MargeGaucheLignes, dialog.MargeDroiteLignes, dialog.EspLignes, dialog.EspPortees,
                  dialog.EspDiagAc, dialog.EspNomAc, dialog.EspTexte, dialog.EpCroches,
                  dialog.MargeHautePart_Prt, dialog.MargeBassePart_Prt, dialog.MargeGaucheLignes_Prt,
                  dialog.MargeDroiteLignes_Prt, dialog.Largeur_Prt, dialog.Hauteur_Prt})
                edit->SetText(text);
        }));
        const int screen[] = {ParamEcran.MargeGaucheLignes, ParamEcran.MargeDroiteLignes,
                              ParamEcran.EspLignes,         ParamEcran.EspPortees,
                              ParamEcran.EspDiagAc,         ParamEcran.EspNomAc,
                              ParamEcran.EspTexte,          ParamEcran.EpCroches};
        // The fallbacks are listed in the order of the fields above. Some differ from what the
        // Default button shows: the side margins fall back to 25 instead of 15, EspPortees to 102
        // instead of 100 and EpCroches to 3 instead of 2.
        EXPECT_EQ(std::vector<int>(std::begin(screen), std::end(screen)),
                  (std::vector<int>{25, 25, 10, 102, 25, 18, 31, 3}));
        const double print[] = {ParamImp.MargeHautePart,    ParamImp.MargeBassePart,
                                ParamImp.MargeGaucheLignes, ParamImp.MargeDroiteLignes,
                                ParamImp.Largeur_Prt,       ParamImp.Hauteur_Prt};
        EXPECT_EQ(std::vector<double>(std::begin(print), std::end(print)),
                  (std::vector<double>{15, 10, 10, 10, 100, 100}));
        // Without this the next text would find the fallbacks already stored, and a run that wrote
        // nothing would still pass.
        ParamEcran = savedScreen;
        ParamImp = savedPrint;
    }
}

TEST_F(PreferencesTest, DefaultButtonsSetTheControlsOnly)
{
    // The values set from here on mostly differ from the defaults, so a control that a Default
    // button missed would show its old value below.
    ParamEcran.MargeGaucheLignes = 40;
    ParamEcran.EpCroches = 5;
    ParamEcran.AffRyt = false;
    ParamEcran.ColBackG = 0x123456;
    ParamEcran.CoefPImp = 1.2;
    ParamEcran.CoefEspAff = 9;
    ParamEcran.TypeDiag = 1;
    ParamImp.Largeur_Prt = 80;
    ParamImp.FullPage = false;
    ParamImp.AffRyt_Prt = false;
    ParamImp.ForcerNbMesuresParLigne = 3;
    ParamImp.GlobalProportions_Prt = 10;
    ParamImp.CoefPImp = 1.1;
    Config->StartingMusic = 2;
    Config->StartingFile = "intro.wav";
    Config->TypeScrolling = 2;
    Config->MetronomeVolume = 3;
    Config->PlayRepeats = false;
    Config->AlwaysAddBass = true;
    Config->ZEDevorePeriod = 0;
    Config->AutoBackup = false;
    Config->AutoBackupEvery = 50;
    // Gathers the general settings as whole numbers so that one comparison before and after the
    // cancelled run covers them all.
    const auto general = [] {
        return std::vector<int>{Config->StartingMusic, Config->TypeScrolling,  Config->MetronomeVolume,
                                Config->PlayRepeats,   Config->AlwaysAddBass,  Config->ZEDevorePeriod,
                                Config->AutoBackup,    Config->AutoBackupEvery};
    };
    const std::vector<int> before = general();
    const TParamEcran screen = ParamEcran;
    const TZoneImpression print = ParamImp;

    std::vector<std::string> screenTexts;
    std::vector<std::string> printTexts;
    std::vector<int> screenShown;
    EXPECT_FALSE(Run(
        [&](TFPref& dialog) {
            // The general page's defaults are set by calling the handler itself, those of the
            // other two pages by clicking their buttons.
            dialog.GeneralDefaultClick();
            dialog.DisplayDefault->Click();
            dialog.PrintDefault->Click();
            for (TEdit* edit :
                 {dialog.MargeGaucheLignes, dialog.MargeDroiteLignes, dialog.EspLignes, dialog.EspPortees,
                  dialog.EspDiagAc, dialog.EspNomAc, dialog.EspTexte, dialog.EpCroches})
                screenTexts.push_back(edit->Text());
            for (TEdit* edit :
                 {dialog.MargeHautePart_Prt, dialog.MargeBassePart_Prt, dialog.MargeGaucheLignes_Prt,
                  dialog.MargeDroiteLignes_Prt, dialog.Largeur_Prt, dialog.Hauteur_Prt})
                printTexts.push_back(edit->Text());
            for (TCheckBox* box : {dialog.AffNum, dialog.AffDiag, dialog.AffChordsName, dialog.AffTxt,
                                   dialog.AffEff, dialog.AffRyt, dialog.AffListChord})
                screenShown.push_back(box->Checked());
            // The seven colours follow the seven check boxes in screenShown, and two slider
            // positions and one radio button come last, which makes the seventeen values compared
            // below.
            for (const TFPref::ColourRow& row : dialog.Colours)
                screenShown.push_back(row.swatch->Brush().Color());
            screenShown.push_back(dialog.CoefPAff->Position());
            screenShown.push_back(dialog.CoefEspAff->Position());
            screenShown.push_back(dialog.TypeDiag3->Checked());
            EXPECT_TRUE(dialog.FullPage_Prt->Checked());
            // The default is a full page, which disables the width; its text is still set to 100,
            // as printTexts shows.
            EXPECT_FALSE(dialog.Largeur_Prt->Enabled());
            EXPECT_TRUE(dialog.AffRyt_Prt->Checked());
            EXPECT_EQ(dialog.ForceNbBars_Prt->ItemIndex(), 0);
            EXPECT_EQ(dialog.GlobalProportions_Prt->Position(), 0);
            EXPECT_EQ(dialog.CoefPAff_Prt->Position(), 15);
            EXPECT_TRUE(dialog.Music_FS->Checked());
            EXPECT_FALSE(dialog.Music_File->Enabled());
            EXPECT_FALSE(dialog.BT_Ouvrir->Enabled());
            // The default choice of music disables the file's edit but does not clear its name.
            EXPECT_EQ(dialog.Music_File->Text(), "intro.wav");
            EXPECT_TRUE(dialog.ScrollingScreen->Checked());
            EXPECT_FALSE(dialog.ScrollingLine->Checked());
            EXPECT_EQ(dialog.MetronomeVolume2->Position(), 16);
            for (TCheckBox* on :
                 {dialog.DifferentMetronomeFirstSound, dialog.PlayEffects, dialog.PlayRepeats,
                  dialog.ExportEffects, dialog.ExportRepeats, dialog.UseRMTF, dialog.NoteFollowingRectangle,
                  dialog.NoteFollowingTriangle, dialog.NoteFollowingColor, dialog.AutoBackup})
                EXPECT_TRUE(on->Checked()) << on->Caption();
            for (TCheckBox* off : {dialog.AlwaysAddBass, dialog.NoUndoRedo, dialog.ZEDevoreAuto})
                EXPECT_FALSE(off->Checked()) << off->Caption();
            EXPECT_EQ(dialog.ZEDevorePeriod->ItemIndex(), 3);
            EXPECT_EQ(dialog.AutoBackupEvery->Text(), "10");
            EXPECT_TRUE(dialog.AutoBackupEvery->Enabled());
            // Default counts as a change on every page, so closing with OK would have written the
            // values shown; here the dialog is cancelled.
            EXPECT_TRUE(dialog.GeneralChanged && dialog.DisplayChanged && dialog.PrintingChanged);
        },
        false));
    EXPECT_EQ(screenTexts, (std::vector<std::string>{"15", "15", "10", "100", "25", "18", "31", "2"}));
    EXPECT_EQ(screenShown,
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 8421504, 0, 0, 16777215, 255, 8421504, 15, 5, 1}));
    EXPECT_EQ(printTexts, (std::vector<std::string>{"15", "10", "10", "10", "100", "100"}));
    // Everything shown above lived in the controls alone, so the settings still hold the values
    // they had before the dialog opened.
    EXPECT_EQ(general(), before);
    EXPECT_EQ(Config->StartingFile, "intro.wav");
    EXPECT_EQ(ParamEcran, screen);
    EXPECT_EQ(ParamImp, print);
}

TEST_F(PreferencesTest, PresetsReachTheLiveValuesOnlyThroughOk)
{
    // Index 1 of the dialog's preset buttons stands for the US2 values, so these two lines prepare
    // what loadSecond must show.
    ParamEcran_US2.EspLignes = 14;
    ParamImp_US2.MargeGaucheLignes = 22;
    const TParamEcran screen = ParamEcran;

    const auto loadSecond = [](TFPref& dialog) {
        dialog.DisplayUser[1]->Click();
        dialog.PrintUser[1]->Click();
        EXPECT_EQ(dialog.EspLignes->Text(), "14");
        EXPECT_EQ(dialog.MargeGaucheLignes_Prt->Text(), "22");
    };
    // The same steps run twice, first cancelled and then confirmed; only OK may carry the loaded
    // preset into the live settings.
    EXPECT_FALSE(Run(loadSecond, false));
    EXPECT_EQ(ParamEcran, screen);
    EXPECT_EQ(ParamImp.MargeGaucheLignes, savedPrint.MargeGaucheLignes);

    EXPECT_TRUE(Run(loadSecond));
    EXPECT_EQ(ParamEcran.EspLignes, 14);
    EXPECT_EQ(ParamImp.MargeGaucheLignes, 22);
}

TEST_F(PreferencesTest, SavingAPresetLeavesThePageUnchanged)
{
    const TParamEcran screen = ParamEcran;
    EXPECT_TRUE(Run([](TFPref& dialog) {
        dialog.SaveDisplayUser[0]->Click();
        dialog.SavePrintUser[0]->Click();
        EXPECT_FALSE(dialog.DisplayChanged);
        EXPECT_FALSE(dialog.PrintingChanged);
    }));
    EXPECT_EQ(ParamEcran_US1.EspPortees, 120);
    // The preset is filled from the controls, so it takes the margin as shown, 13, while the live
    // value stays at 12.6.
    EXPECT_EQ(ParamImp_US1.MargeHautePart, 13);
    EXPECT_EQ(ParamEcran, screen);
    EXPECT_EQ(ParamImp.MargeHautePart, 12.6);
    EXPECT_EQ(Affichage->RedrawAll, 0) << "the score was laid out again";

    // An empty edit gives the preset its fallback.
    EXPECT_FALSE(Run(
        [](TFPref& dialog) {
            dialog.EspTexte->SetText("");
            dialog.SaveDisplayUser[0]->Click();
        },
        false));
    // The dialog was cancelled, yet the preset keeps what was saved: saving does not wait for OK.
    // The empty edit became 31, the same fallback that OK would use.
    EXPECT_EQ(ParamEcran_US1.EspTexte, 31);
    EXPECT_EQ(ParamEcran.EspTexte, screen.EspTexte);
}

TEST_F(PreferencesTest, TheFileAndTheIntervalAreEnabledByTheirChoices)
{
    Config->StartingMusic = 2;
    Config->StartingFile = "intro.wav";
    Config->AutoBackup = false;
    EXPECT_FALSE(Run(
        [](TFPref& dialog) {
            EXPECT_TRUE(dialog.Music_File->Enabled());
            EXPECT_TRUE(dialog.BT_Ouvrir->Enabled());
            EXPECT_FALSE(dialog.AutoBackupEvery->Enabled());
            // Filling the controls from the settings must not raise the flag, or every OK would
            // rewrite the page.
            EXPECT_FALSE(dialog.GeneralChanged);
            for (TRadioButton* other : {dialog.Music_FS, dialog.Music_Rien}) {
                other->SetChecked(true);
                EXPECT_FALSE(dialog.Music_File->Enabled());
                EXPECT_FALSE(dialog.BT_Ouvrir->Enabled());
                EXPECT_EQ(dialog.Music_File->Text(), "intro.wav");
                // Going back to the file choice between the two others makes each of them start
                // from an enabled edit.
                dialog.Music_WAV->SetChecked(true);
                EXPECT_TRUE(dialog.Music_File->Enabled());
                EXPECT_TRUE(dialog.BT_Ouvrir->Enabled());
            }
            dialog.AutoBackup->SetChecked(true);
            EXPECT_TRUE(dialog.AutoBackupEvery->Enabled());
            dialog.AutoBackup->SetChecked(false);
            EXPECT_FALSE(dialog.AutoBackupEvery->Enabled());
            EXPECT_TRUE(dialog.GeneralChanged);
        },
        false));
}

// The start-up sound's chooser lists the WAVE files and, as a second choice, every file; it opens
// beside the score.
TEST_F(PreferencesTest, TheStartSoundChooserOffersEveryFileBesideTheScore)
{
    TempFolder folder;
    // The chooser's starting folder is taken from the score's path, so the score is placed in a
    // folder known to the test.
    Score().FilePath = folder.File("song.fs4");
    SetTranslation("Fichier-TousLesFichiers", "All files");
    std::string filter, start;
    SetOpenDialogResponder([&](TOpenDialog& chooser) {
        filter = chooser.Filter;
        start = chooser.InitialDir;
        chooser.FileName = folder.File("intro.WAV");
        return true;
    });
    EXPECT_FALSE(Run([](TFPref& dialog) { dialog.BT_OuvrirClick(); }, false));
    // The responder refers to locals of this test, so it must not stay installed after them.
    SetOpenDialogResponder(nullptr);
    // A filter is a list of text and pattern pairs divided by bars. The first text is fixed, the
    // second comes from the translation set above with its pattern added in brackets.
    EXPECT_EQ(filter, "WAVE Files (*.wav)|*.wav|All files (*.*)|*.*");
    EXPECT_EQ(start, folder.Path());
}

TEST_F(PreferencesTest, OkWritesTheScrollingChosen)
{
    struct Case
    {
        int stored;
        bool line; // Staff per staff chosen, else Screen per screen
        int written;
    };
    // Stored 1 means screen per screen and 2 staff per staff. Two cases switch from one to the
    // other, and two choose what is already stored and must leave it so.
    for (const Case& c : {Case{1, true, 2}, Case{2, false, 1}, Case{1, false, 1}, Case{2, true, 2}}) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.line ? " line" : " screen"));
        Config->TypeScrolling = c.stored;
        EXPECT_TRUE(Run([&c](TFPref& dialog) {
            (c.line ? dialog.ScrollingLine : dialog.ScrollingScreen)->SetChecked(true);
        }));
        EXPECT_EQ(Config->TypeScrolling, c.written);
    }
    // A stored value with no button of its own checks neither, and stays when another choice is made.
    Config->TypeScrolling = 3;
    EXPECT_TRUE(Run([](TFPref& dialog) {
        EXPECT_FALSE(dialog.ScrollingScreen->Checked());
        EXPECT_FALSE(dialog.ScrollingLine->Checked());
        dialog.NoUndoRedo->SetChecked(true);
    }));
    // The general page was written, because NoUndoRedo changed, but with neither button checked
    // the stored 3 is left alone.
    EXPECT_EQ(Config->TypeScrolling, 3);
}

TEST_F(PreferencesTest, AnIntervalTheListLacksIsKeptUntilOneIsChosen)
{
    Config->AutoBackupEvery = 7;
    EXPECT_TRUE(Run([](TFPref& dialog) {
        // An interval missing from the list selects nothing. The page is still written because of
        // NoUndoRedo, and the 7 must survive that, not turn into an empty choice.
        EXPECT_EQ(dialog.AutoBackupEvery->ItemIndex(), -1);
        dialog.NoUndoRedo->SetChecked(true);
    }));
    EXPECT_EQ(Config->AutoBackupEvery, 7);
    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.AutoBackupEvery->SetText("25"); }));
    EXPECT_EQ(Config->AutoBackupEvery, 25);
}

TEST_F(PreferencesTest, CaptionsStopAtTheFirstMissingSection)
{
    const SavedPatch saved;
    AutoShortcuts = true;
    const auto shared = Section("DLG_000", {{1, "Yes"}, {2, "No"}, {5, "Help me"}});
    // The numbers are the places of the texts in a section: text 25 here, for instance, becomes
    // the caption of the print page's default button.
    const auto pref = Section("DLG_PREF_000", {{1, "Settings"},
                                               {3, "Start"},
                                               {25, "Reset"},
                                               {27, "Left"},
                                               {40, "Endings"},
                                               {59, "Second"},
                                               {63, "Top"},
                                               {89, "Grids"},
                                               {107, "Bars"}});
    const auto following = Section("DLG300_PREF_000", {{1, "Following"}});
    const auto online = Section("DLG300_ZEDEVORE_000", {{1, "Online"}, {3, "No"}, {7, "Half"}, {8, "Auto"}});
    const auto backup = Section("DLG400_PREF_000", {{1, "Copies"}, {3, "steps"}, {4, "Words"}});

    // The section DLG300_PREF_000 is left out. The online and backup sections that come after it
    // are present, but reading stops at the gap and their texts are not used.
    UsePatch({shared, pref, online, backup});
    {
        TFPref dialog(nullptr);
        EXPECT_EQ(dialog.Caption(), "Settings");
        // AutoShortcuts is on, yet there is no & here: the shortcut marks, like the blanks around
        // group captions, appear only when every section was found.
        EXPECT_EQ(dialog.BT_OK->Caption(), "Yes");
        EXPECT_EQ(dialog.BT_Aide3->Hint(), "Help me");
        EXPECT_EQ(dialog.StartingMusic->Caption(), "Start");
        EXPECT_EQ(dialog.PrintDefault->Caption(), "Reset");
        EXPECT_EQ(dialog.MargeGaucheLignes_Lab->Caption(), "Left");
        EXPECT_EQ(dialog.ScreenFonts[5].label->Caption(), "Endings");
        EXPECT_EQ(dialog.PrintFonts[8].label->Caption(), "Grids");
        EXPECT_EQ(dialog.PrintUser[1]->Caption(), "Second");
        EXPECT_EQ(dialog.MargeHautePart_Prt_Lab->Caption(), "Top");
        // From the missing section on, the built-in texts stay.
        EXPECT_EQ(dialog.GroupZEDevore->Caption(), "FS Online");
        EXPECT_EQ(dialog.GroupBackup->Caption(), "Backup");
        EXPECT_EQ(dialog.ScreenFonts[6].label->Caption(), "Lyrics font");
        EXPECT_EQ(dialog.ZEDevorePeriod->ItemCount(), 5);
        EXPECT_EQ(dialog.ZEDevorePeriod->Items(0), "Never");
    }

    // With all sections present the reading runs to its end, so the same texts now come out with
    // blanks around the group captions and with shortcut marks on the buttons.
    UsePatch({shared, pref, following, online, backup});
    TFPref dialog(nullptr);
    EXPECT_EQ(dialog.GroupNoteFollowing->Caption(), " Following ");
    EXPECT_EQ(dialog.StartingMusic->Caption(), " Start ");
    EXPECT_EQ(dialog.GroupUndoRedo->Caption(), "") << "no blanks around this group's caption";
    EXPECT_EQ(dialog.GroupZEDevore->Caption(), " Online ");
    EXPECT_EQ(dialog.ZEDevoreGo->Caption(), "Online");
    EXPECT_EQ(dialog.ZEDevorePeriod->Items(0), "No");
    EXPECT_EQ(dialog.ZEDevorePeriod->Items(4), "Half");
    EXPECT_EQ(dialog.ZEDevoreAuto->Caption(), "Auto");
    EXPECT_EQ(dialog.Lab_actions->Caption(), "steps");
    // One text of the backup section labels the lyrics font in both lists, at index 6 for the
    // screen and 10 for print.
    EXPECT_EQ(dialog.ScreenFonts[6].label->Caption(), "Words");
    EXPECT_EQ(dialog.PrintFonts[10].label->Caption(), "Words");
    EXPECT_EQ(dialog.BT_OK->Caption(), "&Yes");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&No");
}

} // namespace

// F1 picks a help page by the active tab. The test runs the key handler on a dialog that is never
// shown, so no modal responder is needed.
TEST_F(PreferencesTest, F1OpensTheHelpOfTheActivePage)
{
    TempFolder help;
    for (const char* page : {"index", "44", "1031", "1032"})
        WriteTestFile(help.File(std::string(page) + ".html"), "x");
    const std::string savedPath = HelpFilePath;
    // The page files are expected beside the index file, so pointing the path at the temporary
    // folder is enough to redirect all three pages.
    HelpFilePath = help.File("index.html");
    std::vector<std::string> opened;
    // The hook records each path and reports success.
    SetHelpHook([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    {
        TFPref dialog(nullptr);
        // The pages are visited in the order of the expected files: 44 for General, 1031 for
        // Display and 1032 for Printing.
        for (TTabSheet* page : {dialog.General, dialog.Display, dialog.Printing}) {
            dialog.PageControle->SetActivePage(page);
            WORD key = VK_F1;
            dialog.OnKeyDown(&dialog, key, 0);
        }
    }
    SetHelpHook(nullptr);
    HelpFilePath = savedPath;
    EXPECT_EQ(opened, (std::vector<std::string>{help.File("44.html"), help.File("1031.html"),
                                                help.File("1032.html")}));
}

TEST_F(PreferencesTest, AColourIsChangedOnlyWhenItsChooserIsConfirmed)
{
    ParamEcran.ColLines = 0x808080;
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        TColor offered = 0;
        SetColorDialogResponder([&](TColorDialog& chooser) {
            offered = chooser.Color;
            // The colour is changed even when the answer will be false, so a dialog that ignored
            // the answer would be caught.
            chooser.Color = 0x00FF00;
            return confirm;
        });
        EXPECT_TRUE(Run([&](TFPref& dialog) {
            // Another change of the page, which a cancelled chooser must not lose.
            dialog.AffEff->SetChecked(false);
            dialog.Colours[1].button->Click();
            // The flag is set in both passes, by the check box if not by the colour. OK therefore
            // writes the page even after a cancelled chooser, and the colour must still be
            // 0x808080.
            EXPECT_TRUE(dialog.DisplayChanged);
            EXPECT_EQ(dialog.Colours[1].swatch->Brush().Color(), confirm ? 0x00FF00 : 0x808080);
        }));
        SetColorDialogResponder(nullptr);
        EXPECT_EQ(offered, 0x808080);
        EXPECT_FALSE(ParamEcran.AffEff);
        EXPECT_EQ(ParamEcran.ColLines, confirm ? 0x00FF00 : 0x808080);
        // Both values are set back so that the second pass starts like the first.
        ParamEcran.ColLines = 0x808080;
        ParamEcran.AffEff = true;
    }
    // Confirmed alone, the chooser marks the page changed.
    SetColorDialogResponder([](TColorDialog& chooser) {
        chooser.Color = 0x0000FF;
        return true;
    });
    // No other control is touched here, so ColSelect could not be written if confirming the
    // chooser did not flag the page.
    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.Colours[6].button->Click(); }));
    SetColorDialogResponder(nullptr);
    EXPECT_EQ(ParamEcran.ColSelect, 0x0000FF);
}

TEST_F(PreferencesTest, AFontIsChangedOnlyWhenItsChooserIsConfirmedAndTheDialogClosedWithOk)
{
    // A reference to the holder's own font, so the later checks read whatever has been applied to
    // it by then.
    TFont& live = *MainFormLink.FontHolder("FontRenv");
    ASSERT_EQ(Described(live), "Arial 9 bold italic");
    // The sample follows the chooser's answer alone, while the applied font needs both the
    // confirmed chooser and OK. In the middle case the sample therefore shows Courier New and the
    // holder keeps Arial.
    const struct
    {
        bool confirm;
        bool ok;
        const char* sample;
        const char* applied;
    } cases[] = {
        {false, true, "Arial (0123456789)", "Arial 9 bold italic"},
        {true, false, "Courier New (0123456789)", "Arial 9 bold italic"},
        {true, true, "Courier New (0123456789)", "Courier New 11 bold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + std::to_string(c.ok));
        std::string offered;
        SetFontDialogResponder([&](TFontDialog& chooser) {
            offered = Described(chooser.Font);
            // The chooser's font is replaced before the answer is given, so a cancelled chooser
            // also carries a font that must be ignored.
            chooser.Font = Courier(11);
            return c.confirm;
        });
        EXPECT_EQ(Run(
                      [&](TFPref& dialog) {
                          // Another change of the page, which a cancelled chooser must not lose.
                          dialog.AffEff->SetChecked(false);
                          dialog.ScreenFonts[5].button->Click();
                          EXPECT_EQ(dialog.ScreenFonts[5].sample->Caption(), c.sample);
                          EXPECT_EQ(dialog.ScreenFonts[5].sample->Font().Name(),
                                    c.confirm ? "Courier New" : "Arial");
                          EXPECT_EQ(Described(live), "Arial 9 bold italic") << "applied before OK";
                      },
                      c.ok),
                  c.ok);
        SetFontDialogResponder(nullptr);
        // The chooser starts from the live font in every case, because neither of the first two
        // cases may have applied anything.
        EXPECT_EQ(offered, "Arial 9 bold italic");
        EXPECT_EQ(Described(live), c.applied);
        EXPECT_EQ(ParamEcran.FontRenv.Name, c.confirm && c.ok ? "Courier New" : "Arial");
        // The check box is cleared in each case, so the setting is false exactly when the dialog
        // closed with OK, whatever the chooser answered.
        EXPECT_EQ(ParamEcran.AffEff, !c.ok);
        ParamEcran.AffEff = true;
    }

    // Confirmed alone, the chooser marks the page changed.
    SetFontDialogResponder([](TFontDialog& chooser) {
        chooser.Font = Courier(10);
        return true;
    });
    EXPECT_TRUE(Run([](TFPref& dialog) {
        dialog.ScreenFonts[0].button->Click();
        EXPECT_TRUE(dialog.DisplayChanged);
        // The flags are separate: a screen font must not cause the print page to be rewritten.
        EXPECT_FALSE(dialog.PrintingChanged);
        dialog.PrintFonts[0].button->Click();
        EXPECT_TRUE(dialog.PrintingChanged);
        EXPECT_EQ(dialog.PrintFonts[0].sample->Caption(), "Courier New (ABCDEabcde)");
    }));
    SetFontDialogResponder(nullptr);
    // An applied font has to land in two places, the window's font holder and the font record of
    // the settings.
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontNotes")), "Courier New 10 bold");
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontTitle_Prt")), "Courier New 10 bold");
    EXPECT_EQ(ParamImp.FontTitle_Prt, (TMyFont{"Courier New", 10, true, false, 0}));
}

// The largest default font, the printed title's Arial of 20 points in bold, shows its sample whole
// and a margin short of the page's edge; the bars-per-line choice that forces nothing says so.
TEST_F(PreferencesTest, PrintingSamplesAndChoicesReadWhole)
{
    TFont title;
    title.SetName("Arial");
    title.SetSize(20);
    title.SetStyle(fsBold);
    SetFontDialogResponder([&title](TFontDialog& chooser) {
        chooser.Font = title;
        return true;
    });
    // The dialog is cancelled, so the title font chosen here is measured in the sample without
    // being applied.
    Run(
        [](TFPref& dialog) {
            dialog.PrintFonts[0].button->Click();
            const TLabel& sample = *dialog.PrintFonts[0].sample;
            ASSERT_EQ(sample.Caption(), "Arial (ABCDEabcde)");
            // A bitmap's canvas is used for measuring because it can be given the sample's font
            // without the label being painted.
            TBitmap measure;
            measure.Canvas().Font().Assign(sample.Font());
            EXPECT_LE(measure.Canvas().TextWidth(sample.Caption()), sample.Width());
            // The page's own frame, then a margin as wide as the one on the left.
            EXPECT_LE(sample.Left() + sample.Width(), dialog.PageControle->Width() - 16);
            EXPECT_EQ(dialog.ForceNbBars_Prt->Items(0), "Auto");
            // An item's index equals the number of bars it stands for, from 20 at index 20 down;
            // index 0 forces nothing.
            EXPECT_EQ(dialog.ForceNbBars_Prt->Items(20), "20");
        },
        false);
    SetFontDialogResponder(nullptr);
}

TEST_F(PreferencesTest, FontsFollowDefaultAndThePresets)
{
    // One font goes into a holder of the second preset and one into a live holder, so the list can
    // show which source each button reads.
    MainFormLink.FontHolder("FontTxt_US2")->Assign(Courier(12));
    MainFormLink.FontHolder("FontSign")->Assign(Courier(14));
    // A generic lambda, so that it can take both lists of rows. A row without a sample label is
    // described from its font dialog and put in brackets to set it apart.
    const auto samples = [](const auto& rows) {
        std::vector<std::string> shown;
        for (const auto& row : rows)
            shown.push_back(row.sample ? row.sample->Caption() + " " + Described(row.sample->Font())
                                       : "(" + Described(row.dialog->Font) + ")");
        return shown;
    };
    EXPECT_FALSE(Run(
        [&](TFPref& dialog) {
            EXPECT_EQ(samples(dialog.ScreenFonts)[3], "(Courier New 14 bold)");
            dialog.DisplayUser[1]->Click();
            EXPECT_EQ(samples(dialog.ScreenFonts)[2], "Courier New (ABCDEabcde) Courier New 12 bold");
            dialog.DisplayDefault->Click();
            EXPECT_EQ(samples(dialog.ScreenFonts), (std::vector<std::string>{
                                                       "Arial (0123456789) Arial 8 bold",
                                                       "Arial (ABCDEabcde) Arial 8 bold",
                                                       "Arial (ABCDEabcde) Arial 8 italic",
                                                       "(Arial 12 bold)",
                                                       "Small Fonts (0123456789) Small Fonts 7",
                                                       "Arial (0123456789) Arial 9 bold italic",
                                                       "Small Fonts (ABCDEabcde) Small Fonts 7",
                                                   }));
            // 255 is red in TColor's byte order. It is checked here because Described does not
            // name the colour.
            EXPECT_EQ(dialog.ScreenFonts[4].sample->Font().Color(), 255);
            dialog.PrintDefault->Click();
            EXPECT_EQ(samples(dialog.PrintFonts), (std::vector<std::string>{
                                                      "Arial (ABCDEabcde) Arial 20 bold",
                                                      "Arial (ABCDEabcde) Arial 10 bold",
                                                      "Arial (ABCDEabcde) Arial 10 italic",
                                                      "Arial (0123456789) Arial 8 bold italic",
                                                      "Arial (0123456789) Arial 9 bold",
                                                      "Arial (ABCDEabcde) Arial 8 bold",
                                                      "Arial (ABCDEabcde) Arial 8 italic",
                                                      "(Arial 12 bold)",
                                                      "Arial (0123456789) Arial 7",
                                                      "Arial (0123456789) Arial 9 bold italic",
                                                      "Arial (ABCDEabcde) Arial 8",
                                                  }));
        },
        false));
    // The run was cancelled, so the default Arial seen in the list did not reach the holder.
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontSign")), "Courier New 14 bold");

    // The signs' font, which has no button, is applied with the others.
    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.DisplayDefault->Click(); }));
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontSign")), "Arial 12 bold");

    EXPECT_TRUE(Run([](TFPref& dialog) { dialog.DisplayUser[1]->Click(); }));
    // Loading a preset and confirming copies the font from the preset's holder to the live one.
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontTxt")), "Courier New 12 bold");
    EXPECT_EQ(ParamEcran.FontTxt, (TMyFont{"Courier New", 12, true, false, 0}));

    // Saving a preset writes its holders, which the settings file keeps.
    SetFontDialogResponder([](TFontDialog& chooser) {
        chooser.Font = Courier(9);
        return true;
    });
    // The run is cancelled, but both presets are saved before that. The preset holders must
    // therefore have the new font while the live ones keep theirs.
    EXPECT_FALSE(Run(
        [](TFPref& dialog) {
            dialog.ScreenFonts[6].button->Click();
            dialog.SaveDisplayUser[0]->Click();
            dialog.PrintFonts[4].button->Click();
            dialog.SavePrintUser[0]->Click();
        },
        false));
    SetFontDialogResponder(nullptr);
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontLyrics_US1")), "Courier New 9 bold");
    EXPECT_EQ(ParamEcran_US1.FontLyrics.Name, "Courier New");
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontLyrics")), "Small Fonts 7");
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontNotes_Prt_US1")), "Courier New 9 bold");
    EXPECT_EQ(Described(*MainFormLink.FontHolder("FontNotes_Prt")), "Arial 9 bold");

    // A print preset's fonts come from its holders.
    EXPECT_FALSE(Run(
        [](TFPref& dialog) {
            dialog.PrintUser[0]->Click();
            // This is the font saved in the cancelled run above, now read back from the holder of
            // the first print preset.
            EXPECT_EQ(dialog.PrintFonts[4].sample->Caption(), "Courier New (0123456789)");
        },
        false));
}

TEST_F(PreferencesTest, LookAppliesTheDisplayPageAtOnceAndCancelKeepsIt)
{
    EXPECT_FALSE(Run(
        [](TFPref& dialog) {
            dialog.EspPortees->SetText("140");
            dialog.CoefPAff->SetPosition(18);
            dialog.TypeDiag1->SetChecked(true);
            // Look applies the page while the dialog is still open, which the two checks inside
            // the callback confirm. Cancelling afterwards does not take the values back.
            dialog.BT_Look->Click();
            EXPECT_EQ(ParamEcran.EspPortees, 140);
            EXPECT_EQ(Affichage->RedrawAll, 1);
        },
        false));
    EXPECT_EQ(ParamEcran.EspPortees, 140);
    // The slider counts in tenths, so position 18 is stored as 1.8.
    EXPECT_DOUBLE_EQ(ParamEcran.CoefPImp, 1.8);
    EXPECT_EQ(ParamEcran.TypeDiag, 1);
}

TEST_F(PreferencesTest, ExtremeSpacingsLayTheScoreOut)
{
    // Both texts are valid numbers, so they are stored as typed and no fallback steps in. The
    // score then has to be laid out with spacings of nothing and of 999.
    for (const char* text : {"0", "999"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Run([text](TFPref& dialog) {
            for (TEdit* edit :
                 {dialog.MargeGaucheLignes, dialog.MargeDroiteLignes, dialog.EspLignes, dialog.EspPortees,
                  dialog.EspDiagAc, dialog.EspNomAc, dialog.EspTexte, dialog.EpCroches})
                edit->SetText(text);
            // The slider goes to 0 as well, so the first pass lays the score out with no spacing
            // left anywhere on the page.
            dialog.CoefEspAff->SetPosition(0);
        }));
        EXPECT_EQ(ParamEcran.MargeGaucheLignes, std::stoi(text));
        EXPECT_EQ(Affichage->RedrawAll, 1);
    }
}

TEST_F(PreferencesTest, AFullPageDisablesTheAreaControlsAndKeepsTheirValues)
{
    ParamImp.FullPage = false;
    ParamImp.Largeur_Prt = 80;
    ParamImp.Center_Prt = false;
    EXPECT_TRUE(Run([](TFPref& dialog) {
        const std::vector<TWinControl*> area{dialog.Largeur_Prt, dialog.Hauteur_Prt, dialog.Center_Prt,
                                             dialog.TracerCadre_Prt};
        for (TWinControl* control : area)
            EXPECT_TRUE(control->Enabled());
        dialog.FullPage_Prt->SetChecked(true);
        for (TWinControl* control : area)
            EXPECT_FALSE(control->Enabled());
        // Disabling a control does not clear it, so OK writes the width of 80 and the unchecked
        // centring back as they were.
        EXPECT_EQ(dialog.Largeur_Prt->Text(), "80");
        EXPECT_TRUE(dialog.PrintingChanged);
    }));
    EXPECT_TRUE(ParamImp.FullPage);
    EXPECT_EQ(ParamImp.Largeur_Prt, 80);
    EXPECT_FALSE(ParamImp.Center_Prt);
}

TEST_F(PreferencesTest, PreviewInADialogOpenedByThePreviewActsAsOk)
{
    // Puts the dialog in the situation of having been opened from the print preview, where the
    // preview button closes it instead of opening another one.
    Config->PrintPreviewOpen = true;
    TModalResult closedWith = mrNone;
    // Run is not used here because it would click OK; the preview button must close the dialog by
    // itself.
    SetModalResponder([&](TForm& form) {
        auto& dialog = dynamic_cast<TFPref&>(form);
        dialog.NoUndoRedo->SetChecked(true);
        dialog.MargeBassePart_Prt->SetText("20");
        dialog.ForceNbBars_Prt->SetItemIndex(4);
        dialog.BT_Look_Prt->Click();
        // The result is read straight after the click, so mrOk can only have been set by the
        // preview button.
        closedWith = dialog.ModalResult();
        return closedWith;
    });
    EXPECT_TRUE(Score().RunPreferences());
    Config->PrintPreviewOpen = false;
    EXPECT_EQ(closedWith, mrOk);
    EXPECT_EQ(ParamImp.MargeBassePart, 20);
    // Item 4 of the list is stored as 4 bars per line.
    EXPECT_EQ(ParamImp.ForcerNbMesuresParLigne, 4);
    // OK's own work: the changed General page too.
    EXPECT_TRUE(Config->NoUndoRedo);
}
