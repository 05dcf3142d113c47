/*
 * Checks how a language patch reaches the main window and what the language and help entries do
 * afterwards. Made-up patches, whose texts spell out their own section and item number, go into
 * PatchLines, BuildLanguageDictionary indexes them, and TranslateMainWindow spreads them over
 * actions, submenus, mixer and dialog filters, where the tests read them back. The shared state is
 * global (PatchLines, CurrentLanguage, HelpLanguage, HelpFilePath, MainForm), so the order counts:
 * load the patch, add single translations, then translate. Hooks stand in for the browser and a
 * responder for modal windows, which lets a test see what would have opened.
 */
#include "shell/MainTranslation.h"

#include "midi/FS_MixTable.h"
#include "platform/os/Help.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "shell/DlgApropos.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/Translations.h"
#include "toolbars/TB2Item.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// First line of the patches MainPatch builds, ahead of the author line and the sections.
const std::string Header = "### PATCH CONFIGURATION ###";

// The main window's sections, each item holding "<prefix><section> #<item>", so that every text
// tells where it came from.
std::vector<std::string> Section(const std::string& prefix, const std::string& name, int items)
{
    // The section's name stands alone and unquoted, while its items are indented and quoted.
    // Section("old ", "MN_000", 2) gives the lines MN_000, then "old MN_000 #1" and "old MN_000
    // #2" in their quotes.
    std::vector<std::string> lines{name};
    // Items count from 1, and the numbers in the expected tables below follow this count.
    for (int i = 1; i <= items; ++i)
        lines.push_back("  \"" + prefix + name + " #" + std::to_string(i) + "\"");
    return lines;
}

// A section's name with the number of items a complete patch holds for it.
struct SectionSize
{
    // Compared with a std::string in MainPatch, so the match is by content and not by pointer.
    const char* name;
    int items;
};

// In the order MainPatch writes them, 301 items in all. The counts must reach the highest item a
// test expects: MN_000 #117 is the caption of Aide_APropos, MN300_000 #75 the hint of
// Lecture_PasAPas_Av, MN400_000 #62 the hint of Tempo_Coef. The 26 of MIXT300_000 is also the
// number of texts expected of the mixer.
constexpr SectionSize MainSections[] = {
    {"DLG_DYNA_000", 5},         {"MN_000", 117},   {"MIXT300_000", 26},           {"MN300_000", 75},
    {"DLG300_ZEDEVORE_000", 13}, {"MN400_000", 62}, {"DLG400_SEARCHONWEB_000", 1}, {"MI410_000", 2},
};

// A patch of the main window's sections, without the one named by missing.
std::vector<std::string> MainPatch(const std::string& prefix, const std::string& missing = "")
{
    // Two lines precede the sections, the header and a quoted author, so a complete patch has 311
    // lines: these 2, 8 section names and 301 items.
    std::vector<std::string> lines{Header, "\"" + prefix + "author\""};
    for (const SectionSize& section : MainSections) {
        // The default empty name equals no section, which is how a call without the second
        // argument gives the complete patch. A left-out section loses its name line as well as its
        // items.
        if (section.name == missing)
            continue;
        const std::vector<std::string> part = Section(prefix, section.name, section.items);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

// Makes the given lines the current patch and indexes them, without touching the window: a test
// calls TranslateMainWindow itself. Rebuilding the dictionary also drops what an earlier
// translation added to it, as the missing-section test expects of Gene-CannotOpenMidiIn, so single
// texts are set after Load and not before.
void Load(const std::vector<std::string>& lines)
{
    // Lines of the patch before would otherwise stay ahead of the new ones, and a section missing
    // from the new patch would still be found.
    PatchLines.Clear();
    for (const std::string& line : lines)
        PatchLines.Add(line);
    BuildLanguageDictionary();
}

// Finds an action by its component name, for the tables that hold names as text. The result is
// null when no component has that name or when it is something other than an action, so callers
// check it before use.
TAction* Action(const std::string& name)
{
    return dynamic_cast<TAction*>(MainForm->FindComponent(name));
}

// Finds an action by its enumerator through MainFormLink, where a misspelt name fails to compile
// instead of giving null at run time.
TAction* Action(TMainAction action)
{
    return MainFormLink.Action(action);
}

// The main window of a program folder with the English patch.
class MainTranslationTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the patch and the settings below belong in the
        // program folder it provides.
        SettingsFixture::SetUp();
        InstallPatch("English");
        ASSERT_TRUE(LoadSettings());
        // Each test starts without a chosen help. The test of the web site entry relies on it when
        // it expects the entry to be disabled before any help is installed.
        HelpFilePath.clear();
        // The window is made without an owner, which leaves its deletion to TearDown.
        MainForm = new TMainForm(nullptr);
        MainForm->AttachHelpCommands();
    }
    void TearDown() override
    {
        // The hooks set by the tests capture local variables of the test body by reference. Those
        // are gone by now, so the hook goes before anything else can call it.
        SetHelpHook(nullptr);
        // The window is deleted before the base fixture's own clean-up, the reverse of the order
        // in SetUp.
        delete MainForm;
        HelpFilePath.clear();
        SettingsFixture::TearDown();
    }

    // Saves a patch where the program looks for its languages. The file name without its extension
    // is the language's name: WritePatch("Italiano", ...) writes fsl/Italiano.fsl, and the
    // language menu then shows Italiano.
    void WritePatch(const std::string& language, const std::vector<std::string>& lines)
    {
        TStringList patch;
        for (const std::string& line : lines)
            patch.Add(line);
        // A failed ASSERT in a helper returns from the helper alone; the test that called it is
        // marked as failed but goes on.
        ASSERT_TRUE(patch.SaveToFile(Folder.File("fsl/" + language + ".fsl")));
    }
    // Installs the smallest help the tests need, a folder with an index page. The folder's ending
    // tells the language: Fretscript_EN, Fretscript_FR or Fretscript_DE. Tests that need a further
    // page write it into the folder afterwards.
    void InstallHelp(const std::string& folder)
    {
        ASSERT_TRUE(ForceDirectories(Folder.File("Help/" + folder)));
        WriteTestFile(Folder.File("Help/" + folder + "/index.html"), "<html></html>");
    }
};

// Each action's caption and hint after a complete patch; a nil hint is the built-in one, which no
// row of the translation touches.
struct ActionTexts
{
    // The component name, as FindComponent takes it.
    const char* name;
    const char* caption;
    const char* hint;
};

// The patch texts carry no dots, so a caption such as "MN_000 #2..." shows that the translation
// adds them, while the hint keeps the bare text. An item may serve several actions: MN_000 #42
// captions both whole-note durations. Hints may be put together from parts: "MN300_000 #20: MN_000
// #42 (Ctrl+'+/-')" is the toolbar's item, the duration's item and the keys. Captions without a
// section name, such as "-3-", "T" or "Go to the Beginning", do not come from the patch; in those
// rows only the hint does.
const ActionTexts ExpectedActions[] = {
    {"Dynamic_SetDefault", "DLG_DYNA_000 #2", "DLG_DYNA_000 #3"},
    {"Dynamic_Accord", "DLG_DYNA_000 #4", "DLG_DYNA_000 #5"},
    {"Fichier_Nouveau", "MN_000 #2...", "MN_000 #2"},
    {"Fichier_Ouvrir", "MN_000 #3...", "MN_000 #3"},
    {"Fichier_Parcourir", "MN_000 #4...", nullptr},
    {"Fichier_Enregistrer", "MN_000 #5", "MN_000 #5"},
    {"Fichier_EnregistrerSous", "MN_000 #6...", nullptr},
    {"Options_Preferences", "MN_000 #8...", "MN_000 #8"},
    {"Fichier_Import_MIDI", "MN_000 #11...", nullptr},
    {"Fichier_Export_MIDI", "MN_000 #11...", nullptr},
    {"Fichier_Import_ASCII", "MN_000 #12...", nullptr},
    {"Fichier_Export_ASCII", "MN_000 #12...", nullptr},
    {"Fichier_Imprimer", "MN_000 #13...", "MN_000 #13"},
    {"Fichier_Imp_Apercu", "MN_000 #14...", "MN_000 #14"},
    {"Fichier_Imp_Config", "MN_000 #15...", nullptr},
    {"Fichier_Quitter", "MN_000 #16", nullptr},
    {"Edition_Couper", "MN_000 #18", "MN400_000 #5"},
    {"Edition_Copier", "MN_000 #19", "MN400_000 #6"},
    {"Edition_Coller", "MN_000 #20", "MN400_000 #7"},
    {"Bar_Insert", "MN_000 #21", "MN400_000 #4"},
    {"Bar_Clear", "MN_000 #22...", "MN400_000 #8"},
    {"Edition_Inserer_MixTableChange", "MN_000 #23...", "MN_000 #23"},
    {"Bar_First", "MN_000 #26", nullptr},
    {"Bar_Previous", "MN_000 #28", nullptr},
    {"Bar_Next", "MN_000 #32", nullptr},
    {"Bar_Last", "MN_000 #34", nullptr},
    {"Mesure_Signature", "MN_000 #36...", "MN_000 #36"},
    {"Mesure_RenvDeb", "MN_000 #38", "MN_000 #38"},
    {"Mesure_RenvFin", "MN_000 #39...", "MN_000 #39"},
    {"Mesure_Repet", "MN_000 #40...", "MN_000 #40"},
    {"Duree_Note_Ronde", "MN_000 #42", "MN300_000 #20: MN_000 #42 (Ctrl+'+/-')"},
    {"Duree_Note_Blanche", "MN_000 #43", "MN300_000 #20: MN_000 #43 (Ctrl+'+/-')"},
    {"Duree_Note_Noire", "MN_000 #44", "MN300_000 #20: MN_000 #44 (Ctrl+'+/-')"},
    {"Duree_Note_Croche", "MN_000 #45", "MN300_000 #20: MN_000 #45 (Ctrl+'+/-')"},
    {"Duree_Note_DCroche", "MN_000 #46", "MN300_000 #20: MN_000 #46 (Ctrl+'+/-')"},
    {"Duree_Note_TCroche", "MN_000 #47", "MN300_000 #20: MN_000 #47 (Ctrl+'+/-')"},
    {"Duree_Note_QCroche", "MN_000 #48", "MN300_000 #20: MN_000 #48 (Ctrl+'+/-')"},
    {"Duree_Accord_Ronde", "MN_000 #42", "MN300_000 #19: MN_000 #42 (+/-)"},
    {"Duree_Accord_Blanche", "MN_000 #43", "MN300_000 #19: MN_000 #43 (+/-)"},
    {"Duree_Accord_Noire", "MN_000 #44", "MN300_000 #19: MN_000 #44 (+/-)"},
    {"Duree_Accord_Croche", "MN_000 #45", "MN300_000 #19: MN_000 #45 (+/-)"},
    {"Duree_Accord_DCroche", "MN_000 #46", "MN300_000 #19: MN_000 #46 (+/-)"},
    {"Duree_Accord_TCroche", "MN_000 #47", "MN300_000 #19: MN_000 #47 (+/-)"},
    {"Duree_Accord_QCroche", "MN_000 #48", "MN300_000 #19: MN_000 #48 (+/-)"},
    {"EffetNote_TremoloP1", "MN_000 #45", "MN400_000 #37"},
    {"EffetNote_TremoloP2", "MN_000 #46", "MN400_000 #37"},
    {"EffetNote_TremoloP3", "MN_000 #47", "MN400_000 #37"},
    {"Duree_Note_Pointe", "MN_000 #49", "MN_000 #49 MN300_000 #24 (Ctrl+*)"},
    {"Duree_Accord_Pointe", "MN_000 #49", "MN_000 #49 MN300_000 #23 (*)"},
    {"Accord_Diagramme", "MN_000 #50...", "MN_000 #50"},
    {"Accord_Texte", "MN_000 #51...", "MN_000 #51"},
    {"EffetNote_DeadNote", "MN_000 #52", "MN_000 #52"},
    {"Duree_Accord_Silence", "MN_000 #53", "MN_000 #53"},
    {"Beat_Insert", "MN_000 #56", "MN_000 #56"},
    {"Beat_Delete", "MN_000 #57", "MN_000 #57"},
    {"Beat_CopyBeatToTheEnd", "MN_000 #58", nullptr},
    {"Note_MoveUp", "MN_000 #59", "MN_000 #59"},
    {"Note_MoveDown", "MN_000 #61", "MN_000 #61"},
    {"EffetNote_LetRing", "MN_000 #70", "MN_000 #70"},
    {"EffetNote_Appogiature", "MN_000 #71...", "MN_000 #71"},
    {"EffetNote_Sugeree", "MN_000 #72", "MN_000 #72"},
    {"EffetNote_Vibrato", "MN_000 #73", "MN_000 #73"},
    {"EffetAccord_HarmN", "MN_000 #76", "MN_000 #76"},
    {"EffetAccord_HarmA", "MN_000 #77", "MN_000 #77"},
    {"EffetAccord_FadeIn", "MN_000 #78", "MN_000 #78"},
    {"EffetAccord_Tapping", "MN_000 #79", "MN_000 #79"},
    {"EffetAccord_Slap", "MN_000 #80", "MN_000 #80"},
    {"EffetAccord_Pop", "MN_000 #81", "MN_000 #81"},
    {"EffetAccord_BrushDown", "MN_000 #82...", "MN_000 #82"},
    {"EffetAccord_BrushUp", "MN_000 #83...", "MN_000 #83"},
    {"Tools_Transposer", "MN_000 #86...", nullptr},
    {"Tools_Redecouper", "MN_000 #87...", nullptr},
    {"Tools_CompleterReduire", "MN_000 #88", nullptr},
    {"Tools_PlacementAuto", "MN_000 #89...", nullptr},
    {"Tools_AssistantLetRing", "MN_000 #90...", nullptr},
    {"Tools_CheckBarDuration", "MN_000 #91...", nullptr},
    {"Tools_PercussionAssistant", "MN_000 #93", "MN_000 #93"},
    {"Tools_SpeedTrainer", "MN_000 #94...", nullptr},
    {"Lecture_JouerDebut", "MN_000 #96", "MN_000 #97"},
    {"Lecture_JouerMesureEC", "MN_000 #100", "MN_000 #101"},
    {"Lecture_Stop", "MN_000 #102", "MN_000 #103"},
    {"Lecture_EnBoucle", "MN_000 #104", "MN_000 #104"},
    {"Lecture_Metronome", "MN_000 #105", "MN_000 #105"},
    {"Lecture_JouerPendantSaisie", "MN_000 #106", nullptr},
    {"Affichage_MontrerLetRing", "MN_000 #109", nullptr},
    {"Affichage_MontrerDynamique", "MN_000 #110", nullptr},
    {"Aide_Index", "MN_000 #114", nullptr},
    {"Aide_APropos", "MN_000 #117...", nullptr},
    {"Fichier_Proprietes", "MN300_000 #1...", "MN300_000 #1"},
    {"Track_First", "MN300_000 #2", nullptr},
    {"Track_Previous", "MN300_000 #3", nullptr},
    {"Track_Next", "MN300_000 #4", nullptr},
    {"Track_Last", "MN300_000 #5", nullptr},
    {"Track_Properties", "MN300_000 #8...", "MN300_000 #9"},
    {"Track_Insert", "MN300_000 #10...", "MN300_000 #11"},
    {"Track_Remove", "MN300_000 #12", "MN400_000 #3"},
    {"Beat_Link", "MN300_000 #17", nullptr},
    {"Duree_Note_Liee", "MN300_000 #18", "MN300_000 #18"},
    {"Duree_Note_XTuplet", "MN300_000 #22", "MN300_000 #22 MN300_000 #24 (Ctrl+/)"},
    {"Duree_Accord_Triolet_3", "-3-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_5", "-5-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_6", "-6-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_7", "-7-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_9", "-9-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_10", "-10-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_11", "-11-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_12", "-12-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"Duree_Accord_Triolet_13", "-13-", "MN300_000 #22 MN300_000 #23 (/)"},
    {"EffetNote_BendType", "MN400_000 #26...", "MN400_000 #26"},
    {"Marker_Ajouter", "MN300_000 #28...", "MN300_000 #27"},
    {"Marker_Liste", "MN300_000 #30...", "MN300_000 #29"},
    {"Marker_AllerPrec", "MN300_000 #32", "MN300_000 #31"},
    {"Marker_AllerSuiv", "MN300_000 #36", "MN300_000 #35"},
    {"Lecture_JouerPosEC", "MN300_000 #39", "MN300_000 #39"},
    {"Lecture_CountDown", "MN300_000 #41", "MN300_000 #41"},
    {"Affichage_Vue_Multipiste", "MN300_000 #43", "MN300_000 #43"},
    {"Affichage_Scrolling_Vertical", "MN300_000 #44", "MN300_000 #44"},
    {"Affichage_Scrolling_Horizontal", "MN300_000 #45", "MN300_000 #45"},
    {"Affichage_Esp_Regulier", "MN300_000 #46", "MN300_000 #46"},
    {"Affichage_PermuterVue", "MN300_000 #47", "MN300_000 #47"},
    {"Affichage_ToolBar_TBStandard", "MN300_000 #49", nullptr},
    {"Affichage_ToolBar_TBBar", "MN300_000 #50", nullptr},
    {"Affichage_ToolBar_TBMarkers", "MN300_000 #51", nullptr},
    {"Affichage_ToolBar_TBView", "MN300_000 #52", nullptr},
    {"Affichage_ToolBar_TBBeatDuration", "MN300_000 #53", nullptr},
    {"Affichage_ToolBar_TBNoteDuration", "MN300_000 #54", nullptr},
    {"Affichage_ToolBar_TBPlay", "MN300_000 #55", nullptr},
    {"Affichage_ToolBar_TBEffects", "MN300_000 #57", nullptr},
    {"Affichage_ToolBar_TBDynamic", "MN300_000 #58", nullptr},
    {"Affichage_ToolBar_All", "MN300_000 #59", nullptr},
    {"Affichage_ToolBar_None", "MN300_000 #60", nullptr},
    {"Affichage_ToolBar_DefaultPosition", "MN300_000 #61", nullptr},
    {"Options_MIDISetup", "MN300_000 #62...", nullptr},
    {"EffetNote_HOPO", "MN300_000 #66", "MN300_000 #66"},
    {"Tools_AssistantDynamic", "MN300_000 #69...", nullptr},
    {"Lecture_Debut", "Go to the Beginning", "MN300_000 #70"},
    {"Lecture_Fin", "Go to the End", "MN300_000 #71"},
    {"Lecture_RetourRapide", "Fast Back", "MN300_000 #72"},
    {"Lecture_AvanceRapide", "Fast Forward", "MN300_000 #73"},
    {"Lecture_PasAPas_Ar", "Step Back", "MN300_000 #74"},
    {"Lecture_PasAPas_Av", "Step Forward", "MN300_000 #75"},
    {"Aide_ZEDevore", "DLG300_ZEDEVORE_000 #1", nullptr},
    {"Mesure_KeySignature", "MN400_000 #9...", "MN400_000 #9"},
    {"Mesure_DoubleBarre", "MN400_000 #10", "MN400_000 #10"},
    {"Edition_Annuler", "MN400_000 #11", "MN400_000 #11"},
    {"Edition_Retablir", "MN400_000 #12", "MN400_000 #12"},
    {"Note_NSUp", "MN400_000 #13", "MN400_000 #13 (Shift+'+')"},
    {"Note_NSDown", "MN400_000 #14", "MN400_000 #14 (Shift+'-')"},
    {"DoigteMG0", "T", "MN400_000 #15"},
    {"DoigteMG1", "1", "MN400_000 #15"},
    {"DoigteMG2", "2", "MN400_000 #15"},
    {"DoigteMG3", "3", "MN400_000 #15"},
    {"DoigteMG4", "4", "MN400_000 #15"},
    {"DoigteMD0", "T", "MN400_000 #16"},
    {"DoigteMD1", "I", "MN400_000 #16"},
    {"DoigteMD2", "M", "MN400_000 #16"},
    {"DoigteMD3", "A", "MN400_000 #16"},
    {"DoigteMD4", "O", "MN400_000 #16"},
    {"EffetAccord_PickStroke_Up", "MN400_000 #17", "MN400_000 #17"},
    {"EffetAccord_PickStroke_Down", "MN400_000 #18", "MN400_000 #18"},
    {"EffetNote_Accentued", "MN400_000 #19", "MN400_000 #19"},
    {"Effet_Note_Harmonic_Nat", "MN400_000 #21", "MN400_000 #21"},
    {"Effet_Note_Harmonic_Art5", "MN400_000 #22 (+5)", "MN400_000 #22 (+5)"},
    {"Effet_Note_Harmonic_Art7", "MN400_000 #22 (+7)", "MN400_000 #22 (+7)"},
    {"Effet_Note_Harmonic_Art12", "MN400_000 #22 (+12)", "MN400_000 #22 (+12)"},
    {"Effet_Note_Harmonic_Tap", "MN400_000 #23", "MN400_000 #23"},
    {"Effet_Note_Harmonic_Pitch", "MN400_000 #24", "MN400_000 #24"},
    {"Effet_Note_Harmonic_Semi", "MN400_000 #25", "MN400_000 #25"},
    {"EffetAccord_TremoloBar", "MN400_000 #27...", "MN400_000 #27"},
    {"EffetNote_ShiftSlide", "MN400_000 #29", nullptr},
    {"EffetNote_LegatoSlide", "MN400_000 #30", nullptr},
    {"EffetNote_SlideIntoBelow", "MN400_000 #31", nullptr},
    {"EffetNote_SlideIntoAbove", "MN400_000 #32", nullptr},
    {"EffetNote_SlideOutDown", "MN400_000 #33", nullptr},
    {"EffetNote_SlideOutUp", "MN400_000 #34", nullptr},
    {"EffetAccord_WideVibrato", "MN400_000 #35", nullptr},
    {"EffetNote_Trill", "MN400_000 #36...", "MN400_000 #36"},
    {"EffetNote_PM", "MN400_000 #38", nullptr},
    {"EffetNote_Staccato", "MN400_000 #39", nullptr},
    {"Tools_GuitarTuner", "MN400_000 #40", nullptr},
    {"Tools_Scales", "MN400_000 #41", nullptr},
    {"Tools_AssistantPalmMute", "MN400_000 #42...", nullptr},
    {"Affichage_StandardNotation", "MN400_000 #43", "MN400_000 #43"},
    {"Affichage_ToolBar_FretBoard", "MN400_000 #44", "MN400_000 #44"},
    {"Affichage_ToolBar_KeyBoard", "MN400_000 #45", "MN400_000 #45"},
    {"Affichage_CustomizeToolBars", "MN400_000 #47...", nullptr},
    {"Affichage_ResetToolBars", "MN400_000 #48", nullptr},
    {"Affichage_FS3Buttons", "MN400_000 #49", nullptr},
    {"Fichier_Export_FS220", "MN400_000 #51...", nullptr},
    {"Fichier_Export_WAVE", "MN400_000 #52...", nullptr},
    {"Fichier_Export_BMP", "MN400_000 #53...", nullptr},
    {"Affichage_ToolBar_TBNote", "MN400_000 #55", nullptr},
    {"Affichage_ToolBar_TBTrackselector", "MN400_000 #58", nullptr},
    {"Options_ControlVolume", "MN400_000 #60...", nullptr},
    {"Tempo_Tempo", "120", "MN400_000 #61"},
    {"Tempo_Coef", "x 0.50", "MN400_000 #62"},
    {"Fichier_SearchOnTheWeb", "DLG400_SEARCHONWEB_000 #1...", nullptr},
    {"Lecture_ActiverMidiIn", "MI410_000 #1", nullptr},
};

// Each submenu's caption after a complete patch.
const std::pair<const char*, const char*> ExpectedSubmenus[] = {
    {"TBSI_File", "MN_000 #1"},
    {"TBSMI_Import", "MN_000 #9"},
    {"TBSMI_Export", "MN_000 #10"},
    {"TBSI_Track", "MN_000 #24"},
    {"TBSI_Bar", "MN_000 #25"},
    {"TBSI_Note", "MN_000 #41"},
    {"TBSubmenuItem_Notes", "MN_000 #41"},
    {"TBSI_Effects", "MN_000 #63"},
    {"TBSI_Dynamic", "MN_000 #84"},
    {"TBSI_Sound", "MN_000 #95"},
    {"TBSI_View", "MN_000 #107"},
    {"TBSI_Language", "MN_000 #111"},
    {"TBSI_HelpLanguage", "MN_000 #112"},
    {"TBSI_Help", "MN_000 #113"},
    {"TBSI_BeatDuration", "MN300_000 #19"},
    {"TBSI_NoteDuration", "MN300_000 #20"},
    {"TBSI_Markers", "MN300_000 #26"},
    {"TBSI_GoToMarker", "MN300_000 #34"},
    {"TBSI_PlayFromMarker", "MN300_000 #38"},
    {"TBSI_BTPlayFromMarker", "MN300_000 #38"},
    {"TBSI_Tools", "MN300_000 #40"},
    {"TBSI_Options", "MN300_000 #65"},
    {"TBSI_LeftHandFingering", "MN400_000 #15"},
    {"TBSI_RightHandFingering", "MN400_000 #16"},
    {"TBSI_Harmonic", "MN400_000 #20"},
    {"TBSI_Slide", "MN400_000 #28"},
    {"TBSI_TremoloP", "MN400_000 #37"},
    {"TBSI_MenusToolBars", "MN400_000 #46"},
};

// Translates once with a complete patch and compares the whole window with the tables. Since each
// text names its origin, a row that takes the wrong item shows in the failure message which item
// it took.
TEST_F(MainTranslationTest, EveryTargetTakesItsItems)
{
    // The hints must be read before the translation, as they are the reference for the rows whose
    // expected hint is nil.
    std::map<std::string, std::string> builtInHints;
    for (const ActionTexts& expected : ExpectedActions) {
        // Stops the test at an unknown name, which lets the second loop use the same lookups
        // without checking them again.
        ASSERT_NE(Action(expected.name), nullptr) << expected.name;
        builtInHints[expected.name] = Action(expected.name)->Hint();
    }
    // With an empty prefix the texts are exactly "<section> #<item>", the form the tables use.
    Load(MainPatch(""));
    // The name of the score type is not among the numbered items, so it is set by hand. It has to
    // be there before TranslateMainWindow, which builds the save dialog's filter from it.
    SetTranslation("Fichier-Fretscript", "Scores");
    TranslateMainWindow();

    for (const ActionTexts& expected : ExpectedActions) {
        SCOPED_TRACE(expected.name);
        const TAction* action = Action(expected.name);
        EXPECT_EQ(action->Caption(), expected.caption);
        // The map holds an entry for each row, filled in the first loop, so the lookup does not
        // fall back to a new empty string.
        EXPECT_EQ(action->Hint(), expected.hint ? expected.hint : builtInHints[expected.name]);
    }
    // Submenus are toolbar items and not actions, hence the other cast. Two pairs of them share an
    // item: TBSI_Note and TBSubmenuItem_Notes take MN_000 #41, TBSI_PlayFromMarker and
    // TBSI_BTPlayFromMarker take MN300_000 #38.
    for (const auto& [name, caption] : ExpectedSubmenus) {
        SCOPED_TRACE(name);
        const auto* item = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), caption);
    }
    // Two items end up in the dictionary instead of on a control, under keys that the program can
    // look up later with Translate.
    EXPECT_EQ(Translate("Gene-NoMarker"), "MN300_000 #37");
    EXPECT_EQ(Translate("Gene-CannotOpenMidiIn"), "MI410_000 #2");
    EXPECT_EQ(MainForm->SaveDialog_FST->Filter, "Scores (*.fs4)|*.fs4");
    // The mixer takes its section whole and in order, so item 1 must be its first text and item 26
    // its last. Comparing the full lists also catches a text too many.
    std::vector<std::string> mixerTexts;
    for (int item = 1; item <= 26; ++item)
        mixerTexts.push_back("MIXT300_000 #" + std::to_string(item));
    EXPECT_EQ(MainForm->TableMixage->TranslatedTexts(), mixerTexts);

    // The mixer's menus: each title opens its menu, and the MIDI setup entry closes the port menu.
    const TFS_MixTable& mixer = *MainForm->TableMixage;
    // The MIDI setup entry is found from the end, at Count() - 1, because the number of ports
    // between the title and that entry is not fixed here.
    TTBCustomItem& ports = *mixer.Popup_Port()->Items();
    // The titles are items 10, 13 and 16 of the mixer's section. The last row carries the same
    // text as the Options_MIDISetup action, MN300_000 #62 with its dots.
    const std::pair<const TTBCustomItem*, const char*> menuItems[] = {
        {ports.GetItem(0), "MIXT300_000 #10"},
        {mixer.Popup_Channel()->Items()->GetItem(0), "MIXT300_000 #13"},
        {mixer.Popup_ChannelE()->Items()->GetItem(0), "MIXT300_000 #16"},
        {ports.GetItem(ports.Count() - 1), "MN300_000 #62..."},
    };
    for (const auto& [item, caption] : menuItems)
        EXPECT_EQ(item->Caption(), caption);
}

// The patch is the same in both rounds and only CurrentLanguage differs, so the key's name in the
// two semitone hints has to come from the language's name: French says Maj, German keeps Shift.
TEST_F(MainTranslationTest, ShiftKeyIsNamedInTheCurrentLanguage)
{
    const struct
    {
        const char* language;
        const char* up;
        const char* down;
    } cases[] = {
        {"Francais", "MN400_000 #13 (Maj+'+')", "MN400_000 #14 (Maj+'-')"},
        {"Deutsch", "MN400_000 #13 (Shift+'+')", "MN400_000 #14 (Shift+'-')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before TranslateMainWindow, which puts the hints together and needs the language at
        // that moment.
        CurrentLanguage = c.language;
        Load(MainPatch(""));
        TranslateMainWindow();
        EXPECT_EQ(Action(TMainAction::Note_NSUp)->Hint(), c.up);
        EXPECT_EQ(Action(TMainAction::Note_NSDown)->Hint(), c.down);
    }
}

// A missing section ends the translation: its texts and those of every later section, present or
// not, stay in the language before.
TEST_F(MainTranslationTest, MissingSectionKeepsTheRestInThePreviousLanguage)
{
    // Each row leaves out one section of the new patch. Without MN_000 the translation stops early
    // and all the checked texts stay old. Without MN400_000 the sections before it are new, and
    // MI410_000 stays old although the patch has it. Without MN300_000 the dotted hints, which
    // need items of MN_000 and of MN300_000, show the plain English words instead of mixing the
    // old language with the new.
    const struct
    {
        const char* missing;
        const char* openCaption; // MN_000
        const char* dottedNote;  // MN_000, then MN300_000
        const char* dottedBeat;  // MN_000, then MN300_000
        const char* undo;        // MN400_000
        const char* midiIn;      // MI410_000
        // Built once MN_000 has been applied, so it stays old when that section is missing, even
        // though the dictionary already holds the new name.
        const char* filter;      // after MN_000
    } cases[] = {
        {"MN300_000", "new MN_000 #3...", "Dotted Note (Ctrl+*)", "Dotted Beat (*)", "old MN400_000 #11",
         "old MI410_000 #1", "New scores (*.fs4)|*.fs4"},
        {"MN400_000", "new MN_000 #3...", "new MN_000 #49 new MN300_000 #24 (Ctrl+*)",
         "new MN_000 #49 new MN300_000 #23 (*)", "old MN400_000 #11", "old MI410_000 #1",
         "New scores (*.fs4)|*.fs4"},
        {"MN_000", "old MN_000 #3...", "old MN_000 #49 old MN300_000 #24 (Ctrl+*)",
         "old MN_000 #49 old MN300_000 #23 (*)", "old MN400_000 #11", "old MI410_000 #1",
         "Old scores (*.fs4)|*.fs4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each round begins with a complete translation, which overwrites what the round before
        // left and gives the "old" texts a known origin.
        Load(MainPatch("old "));
        SetTranslation("Fichier-Fretscript", "Old scores");
        TranslateMainWindow();
        Load(MainPatch("new ", c.missing));
        // Set again after the second Load, so that a filter still showing the old name proves the
        // filter was not rebuilt, and not that the name was lacking.
        SetTranslation("Fichier-Fretscript", "New scores");
        TranslateMainWindow();
        EXPECT_EQ(Action(TMainAction::Fichier_Ouvrir)->Caption(), c.openCaption);
        EXPECT_EQ(Action(TMainAction::Duree_Note_Pointe)->Hint(), c.dottedNote);
        EXPECT_EQ(Action(TMainAction::Duree_Accord_Pointe)->Hint(), c.dottedBeat);
        EXPECT_EQ(Action(TMainAction::Edition_Annuler)->Caption(), c.undo);
        EXPECT_EQ(Action(TMainAction::Lecture_ActiverMidiIn)->Caption(), c.midiIn);
        EXPECT_EQ(MainForm->SaveDialog_FST->Filter, c.filter);
        // The text under this key comes from MI410_000 #2, the last section. None of the cases
        // gets that far with the new patch, and the old text went when Load rebuilt the
        // dictionary.
        EXPECT_EQ(Translate("Gene-CannotOpenMidiIn"), TranslationNotFound);
    }
}

// No patch is loaded and the window is not translated here: FileDialogFilter takes its names from
// the dictionary at each call, so setting them is enough.
TEST_F(MainTranslationTest, FileDialogFiltersNameTheirTypes)
{
    SetTranslation("Fichier-Fretscript", "Scores");
    SetTranslation("Fichier-Fretscript300", "Old scores");
    SetTranslation("Fichier-MIDI", "MIDI files");
    SetTranslation("Fichier-ASCII", "Tablatures");
    SetTranslation("Fichier-TousLesFichiers", "All files");
    // A filter is a row of pairs divided by bars: the text shown, with its patterns in brackets,
    // then the patterns themselves. The two save kinds offer their own format alone; the other
    // three end with an entry for all files.
    const std::pair<TFileDialogKind, const char*> cases[] = {
        {TFileDialogKind::OpenScore, "Scores (*.fs4;*.fs3;*.fst)|*.fs4;*.fs3;*.fst|All files (*.*)|*.*"},
        {TFileDialogKind::SaveScore, "Scores (*.fs4)|*.fs4"},
        {TFileDialogKind::SaveScore300, "Old scores (*.fs3)|*.fs3"},
        {TFileDialogKind::Midi, "MIDI files (*.mid;*.midi)|*.mid;*.midi|All files (*.*)|*.*"},
        {TFileDialogKind::Ascii, "Tablatures (*.tab)|*.tab|All files (*.*)|*.*"},
    };
    for (const auto& [kind, filter] : cases)
        EXPECT_EQ(FileDialogFilter(kind), filter);
}

// Takes the filter strings apart again with FileFilterEntries, to make sure that no pattern is
// lost between the string and the dialog's list.
TEST_F(MainTranslationTest, FileDialogFiltersOfferEveryPatternTheyName)
{
    SetTranslation("Fichier-Fretscript", "Scores");
    SetTranslation("Fichier-MIDI", "MIDI files");
    SetTranslation("Fichier-ASCII", "Tablatures");
    SetTranslation("Fichier-TousLesFichiers", "All files");
    // The score filter has four parts between its bars, which make two entries. The second part,
    // "*.fs4;*.fs3;*.fst", is split at its semicolons into three patterns, while the semicolons
    // inside the shown text stay as they are.
    const std::vector<TFileFilterEntry> scores = {{"Scores (*.fs4;*.fs3;*.fst)", {"*.fs4", "*.fs3", "*.fst"}},
                                                  {"All files (*.*)", {"*.*"}}};
    EXPECT_EQ(FileFilterEntries(FileDialogFilter(TFileDialogKind::OpenScore)), scores);
    const std::vector<TFileFilterEntry> midi = {{"MIDI files (*.mid;*.midi)", {"*.mid", "*.midi"}},
                                                {"All files (*.*)", {"*.*"}}};
    EXPECT_EQ(FileFilterEntries(FileDialogFilter(TFileDialogKind::Midi)), midi);
    const std::vector<TFileFilterEntry> tabs = {{"Tablatures (*.tab)", {"*.tab"}},
                                                {"All files (*.*)", {"*.*"}}};
    EXPECT_EQ(FileFilterEntries(FileDialogFilter(TFileDialogKind::Ascii)), tabs);
}

// The shipped patch leaves no action with an empty caption or with its name for a caption, the
// placeholder of the actions whose texts come from the patch only.
TEST_F(MainTranslationTest, EnglishPatchCaptionsEveryAction)
{
    // Reads the patch from the source tree and not from the test's folder. It goes straight into
    // PatchLines, so the dictionary is built by a direct call and not through Load.
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    BuildLanguageDictionary();
    TranslateMainWindow();
    // Goes through the enumeration and not through the table above, so an action added later is
    // checked without a new row.
    for (TMainAction action : AllOf<TMainAction>()) {
        // The go-to-marker handler has no menu entry of its own, and the style action none at all.
        if (action == TMainAction::Marker_AllerMarker || action == TMainAction::Affichage_XPStyle)
            continue;
        SCOPED_TRACE(NameOf(action));
        EXPECT_FALSE(Action(action)->Caption().empty());
        // An action that no item reached still has a caption, its own name, so the check for an
        // empty one is not enough.
        EXPECT_NE(Action(action)->Caption(), NameOf(action));
    }
    for (TMainItem item : AllOf<TMainItem>())
        EXPECT_FALSE(MainFormLink.Item(item)->Caption().empty()) << NameOf(item);
    // A few texts compared word for word, as a shifted item would still give a caption that is not
    // empty. The tuplet hint joins two items and a key: "X-Tuplet" (MN300_000 #22), "Beat" (#23)
    // and "(/)".
    EXPECT_EQ(Action(TMainAction::Fichier_Nouveau)->Caption(), "New...");
    EXPECT_EQ(Action(TMainAction::Duree_Accord_Triolet_3)->Hint(), "X-Tuplet Beat (/)");
    EXPECT_EQ(Action(TMainAction::Duree_Note_Pointe)->Hint(), "Dotted Note (Ctrl+*)");
    // The same number as the items of MIXT300_000 in MainSections.
    EXPECT_EQ(MainForm->TableMixage->TranslatedTexts().size(), 26u);
}

// The duration buttons of the two toolbars, as the user reads their tips with the shipped patch:
// each names its own duration, and the keys that change it.
TEST_F(MainTranslationTest, EnglishPatchDurationTipsNameTheirDurations)
{
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    BuildLanguageDictionary();
    TranslateMainWindow();
    // The seven duration names, MN_000 #42 to #48, serve both toolbars; the words before the colon
    // and the keys tell the two apart. For the whole note, MN300_000 #19 gives "Beat Duration" and
    // #20 gives "Note Duration". The dotted and tuplet tips have no colon: they are the kind, then
    // "Beat" or "Note", then the key.
    const std::pair<TMainAction, const char*> cases[] = {
        {TMainAction::Duree_Accord_Ronde, "Beat Duration: Whole Note (+/-)"},
        {TMainAction::Duree_Accord_Blanche, "Beat Duration: Half Note (+/-)"},
        {TMainAction::Duree_Accord_Noire, "Beat Duration: Quarter Note (+/-)"},
        {TMainAction::Duree_Accord_Croche, "Beat Duration: Eighth Note (+/-)"},
        {TMainAction::Duree_Accord_DCroche, "Beat Duration: Sixteenth Note (+/-)"},
        {TMainAction::Duree_Accord_TCroche, "Beat Duration: Thirty-second Note (+/-)"},
        {TMainAction::Duree_Accord_QCroche, "Beat Duration: Sixty-fourth Note (+/-)"},
        {TMainAction::Duree_Accord_Pointe, "Dotted Beat (*)"},
        {TMainAction::Duree_Note_Ronde, "Note Duration: Whole Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_Blanche, "Note Duration: Half Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_Noire, "Note Duration: Quarter Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_Croche, "Note Duration: Eighth Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_DCroche, "Note Duration: Sixteenth Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_TCroche, "Note Duration: Thirty-second Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_QCroche, "Note Duration: Sixty-fourth Note (Ctrl+'+/-')"},
        {TMainAction::Duree_Note_Pointe, "Dotted Note (Ctrl+*)"},
        {TMainAction::Duree_Note_XTuplet, "X-Tuplet Note (Ctrl+/)"},
    };
    for (const auto& [action, tip] : cases)
        EXPECT_EQ(Action(action)->Hint(), tip) << NameOf(action);
}

// Offers a help language only when its folder is there, and the help index when there is at least
// one.
TEST_F(MainTranslationTest, HelpLanguagesFollowTheInstalledHelp)
{
    const struct
    {
        std::vector<std::string> folders;
        // Whether the entry of that language is expected to be both visible and enabled.
        bool english, french, german;
    } cases[] = {
        {{}, false, false, false},
        {{"Fretscript_FR"}, false, true, false},
        {{"Fretscript_EN", "Fretscript_DE"}, true, false, true},
    };
    for (const auto& c : cases) {
        // The cases have 0, 1 and 2 folders, so the count is enough to tell them apart in a
        // failure message.
        SCOPED_TRACE(c.folders.size());
        // Removes the help of the case before. Otherwise the French folder of the second case
        // would still be there in the third, which expects no French entry.
        std::filesystem::remove_all(Folder.File("Help"));
        for (const std::string& folder : c.folders)
            InstallHelp(folder);
        // Each case asks for English again, since SelectHelpFile may settle on another language
        // when the English help is missing.
        HelpLanguage = HelpEnglish;
        SelectHelpFile();
        Load(MainPatch(""));
        TranslateMainWindow();
        const std::pair<TMainAction, bool> expected[] = {{TMainAction::Options_LangueAide_US, c.english},
                                                         {TMainAction::Options_LangueAide_FR, c.french},
                                                         {TMainAction::Options_LangueAide_DE, c.german}};
        for (const auto& [action, installed] : expected) {
            EXPECT_EQ(Action(action)->Visible(), installed) << NameOf(action);
            EXPECT_EQ(Action(action)->Enabled(), installed) << NameOf(action);
        }
        // The second case asks for English with only the French help installed. The index is still
        // enabled and a help file is chosen, so any installed help will do.
        EXPECT_EQ(Action(TMainAction::Aide_Index)->Enabled(), !c.folders.empty());
        EXPECT_EQ(HelpFilePath.empty(), c.folders.empty());
    }
}

// F1 on a desktop without a browser: the user learns why no help comes.
TEST_F(MainTranslationTest, F1WithoutABrowserSaysSo)
{
    InstallHelp("Fretscript_EN");
    HelpLanguage = HelpEnglish;
    SelectHelpFile();
    Load(MainPatch(""));
    TranslateMainWindow();
    // The message has a place, #1, for what could not be opened. The path put there gives the text
    // expected at the end.
    SetTranslation("Gene-NoBrowser", "#1: no browser.");
    std::vector<std::string> offered;
    // Returning false plays the desktop that could not open the page. The path is kept first, to
    // show that the right page was tried before the message came.
    SetHelpHook([&](const std::string& path) {
        offered.push_back(path);
        return false;
    });
    WORD key = VK_F1;
    // Calls the window's key handler directly, so no real key event or focus is needed.
    MainForm->OnKeyDown(MainForm, key, 0);
    EXPECT_EQ(offered, std::vector<std::string>{Folder.File("Help/Fretscript_EN/index.html")});
    // Comparing the whole list also proves that the message was shown once and that no other modal
    // window came up.
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
    EXPECT_EQ(MessageText, Folder.File("Help/Fretscript_EN/index.html") + ": no browser.");
}

// Help, Fretscript on the Web opens the site the settings name in the browser; without a site, or
// with something named that is no web address, the help's page on where the program's updates come
// from, or the help's index in a help that has no such page.
TEST_F(MainTranslationTest, TheWebSiteEntryOpensTheNamedSiteOrTheHelpsPageOnUpdates)
{
    // The two helps differ on purpose: the English one gets the page website.html below, the
    // German one has only its index, which gives the two fallbacks one case each.
    InstallHelp("Fretscript_EN");
    InstallHelp("Fretscript_DE");
    WriteTestFile(Folder.File("Help/Fretscript_EN/website.html"), "<html></html>");
    Load(MainPatch(""));
    // Both hooks write to the same list, with a word in front telling which of them was called.
    // One comparison then shows the address, the way it was opened, and that nothing else was
    // opened as well.
    std::vector<std::string> opened;
    SetHelpHook([&](const std::string& path) {
        opened.push_back("page " + path);
        return true;
    });
    SetUrlOpenerHook([&](const std::string& address) {
        opened.push_back("site " + address);
        return true;
    });
    const struct
    {
        const char* settings;
        int language;
        // A std::string and not a literal, as the pages' paths depend on the test's folder.
        std::string opened;
    } cases[] = {
        {"", HelpEnglish, "page " + Folder.File("Help/Fretscript_EN/website.html")},
        {"[Config]\r\nWebSite=https://fretscript.test/news\r\n", HelpEnglish,
         "site https://fretscript.test/news"},
        {"[Config]\r\nWebSite=fretscript.test\r\n", HelpEnglish,
         "page " + Folder.File("Help/Fretscript_EN/website.html")},
        {"[Config]\r\nWebSite=\r\n", HelpGerman, "page " + Folder.File("Help/Fretscript_DE/index.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        HelpLanguage = c.language;
        SelectHelpFile();
        TranslateMainWindow();
        // Empties the list just before the entry is run, so that exactly one opening is left to
        // compare.
        opened.clear();
        ASSERT_TRUE(Action(TMainAction::Aide_Site)->Execute());
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    }
    // TearDown of this fixture removes the help hook but not this one, whose function refers to
    // the local list and must not outlive the test.
    SetUrlOpenerHook(nullptr);
}

// The entry leads somewhere whenever the program has a site or a help to show, and a site the
// desktop cannot open is said.
TEST_F(MainTranslationTest, TheWebSiteEntryIsEnabledWithASiteOrAHelpAndABrowserThatFailsIsSaid)
{
    // No site is named and no help is installed at this point, so the entry has nowhere to lead.
    Load(MainPatch(""));
    TranslateMainWindow();
    EXPECT_FALSE(Action(TMainAction::Aide_Site)->Enabled());

    WriteSettings("[Config]\r\nWebSite=http://fretscript.test/\r\n");
    // The entry's state is worked out during the translation, so it is translated again after each
    // change of the settings or of the help.
    TranslateMainWindow();
    ASSERT_TRUE(Action(TMainAction::Aide_Site)->Enabled());
    SetTranslation("Gene-NoBrowser", "#1: no browser.");
    // Plays a desktop that cannot open the address. The hook is taken away right after the one
    // call that needs it.
    SetUrlOpenerHook([](const std::string&) { return false; });
    ASSERT_TRUE(Action(TMainAction::Aide_Site)->Execute());
    SetUrlOpenerHook(nullptr);
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
    EXPECT_EQ(MessageText, "http://fretscript.test/: no browser.");

    WriteSettings("");
    // The site is gone and a help has come instead. SelectHelpFile is not called here, so the
    // translation itself has to notice the installed help.
    InstallHelp("Fretscript_FR");
    TranslateMainWindow();
    EXPECT_TRUE(Action(TMainAction::Aide_Site)->Enabled());
}

TEST_F(MainTranslationTest, HelpLanguageActionsChooseTheHelpAndCheckThemselves)
{
    InstallHelp("Fretscript_EN");
    InstallHelp("Fretscript_DE");
    // The German help now has both index.html and 1213.html, and the first case expects 1213.html
    // to be the one opened. The English help, without that page, opens index.html.
    WriteTestFile(Folder.File("Help/Fretscript_DE/1213.html"), "<html></html>");
    TTBCustomItem* submenu = MainFormLink.Item(TMainItem::TBSI_HelpLanguage);
    const struct
    {
        TMainAction action;
        int language; // with the French help missing, French falls back to English
        const char* index;
        // The image the submenu takes from the help language in use: 2 for German, 0 for English.
        int flag;
    } cases[] = {
        {TMainAction::Options_LangueAide_DE, HelpGerman, "Help/Fretscript_DE/1213.html", 2},
        {TMainAction::Options_LangueAide_FR, HelpEnglish, "Help/Fretscript_EN/index.html", 0},
        {TMainAction::Options_LangueAide_US, HelpEnglish, "Help/Fretscript_EN/index.html", 0},
    };
    std::vector<std::string> opened;
    SetHelpHook([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.action));
        // The action has to do everything by itself: the test neither selects the help file nor
        // translates the window between the cases.
        ASSERT_TRUE(Action(c.action)->Execute());
        EXPECT_EQ(HelpLanguage, c.language);
        EXPECT_EQ(Action(TMainAction::Options_LangueAide_US)->Checked(), c.language == HelpEnglish);
        // The French entry stays unchecked even after it was the one chosen, because the check
        // mark follows the help in use and not the click.
        EXPECT_FALSE(Action(TMainAction::Options_LangueAide_FR)->Checked());
        EXPECT_EQ(Action(TMainAction::Options_LangueAide_DE)->Checked(), c.language == HelpGerman);
        EXPECT_EQ(submenu->ImageIndex(), c.flag);
        opened.clear();
        ASSERT_TRUE(Action(TMainAction::Aide_Index)->Execute());
        // Ends the test when nothing was opened, before the first element is read.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], Folder.File(c.index));
    }
}

TEST_F(MainTranslationTest, AboutActionShowsTheAboutBox)
{
    int shown = 0;
    // Answers each modal window at once, so that Execute returns without a user. The cast yields 1
    // for the about box and 0 for another form, so the final count shows that the box came up
    // exactly once.
    SetModalResponder([&](TForm& form) {
        shown += dynamic_cast<TFApropos*>(&form) != nullptr;
        return mrOk;
    });
    ASSERT_TRUE(Action(TMainAction::Aide_APropos)->Execute());
    EXPECT_EQ(shown, 1);
}

TEST_F(MainTranslationTest, LanguageMenuOffersAndSwitchesTheLanguages)
{
    // Replaces the English patch installed by SetUp with one whose texts carry the language's
    // name. The French patch lacks MN400_000, and German and Spanish get no patch at all.
    WritePatch("English", MainPatch("English "));
    WritePatch("Francais", MainPatch("Francais ", "MN400_000"));
    WritePatch("Italiano", MainPatch("Italiano "));
    // Has to come after the patches are written, as the list is made from what the folder holds at
    // this moment.
    ListLanguagePatches();
    ASSERT_EQ(LanguageList.Count(), 5); // the four known languages, then the others
    // Sets up by hand the state of a program running in English. From here on only clicks in the
    // menu change the language.
    CurrentLanguage = "English";
    Load(MainPatch("English "));
    TranslateMainWindow();
    TTBCustomItem* menu = MainFormLink.Item(TMainItem::TBSI_Language);

    struct Entry
    {
        const char* caption; // nil: the separator
        // The language's place in LanguageList. It differs from the place in the menu after the
        // separator: Italiano is language 4 but menu item 5.
        int tag;
        // A known language without a patch keeps its entry and is only hidden, so the places of
        // the others do not shift.
        bool visible;
        // The four known languages have an image of their own; another language has none, which is
        // -1.
        int image;
    };
    const Entry entries[] = {
        {"English", 0, true, 0},  {"Francais", 1, true, 1}, {"Deutsch", 2, false, 2},
        {"Espanol", 3, false, 3}, {nullptr, 0, true, -1},   {"Italiano", 4, true, -1},
    };
    // The steps build on each other. French leaves the undo caption in English because its patch
    // has no MN400_000; Italian, with a complete patch, then replaces it.
    const struct
    {
        // A place in the menu and not a tag, so the separator counts: 5 is Italiano.
        int click; // the entry clicked before the check, -1 for none
        const char* current;
        int menuImage;
        const char* undo; // the language of MN400_000, missing from the French patch
    } steps[] = {
        {-1, "English", 0, "English MN400_000 #11"},
        {1, "Francais", 1, "English MN400_000 #11"},
        {5, "Italiano", -1, "Italiano MN400_000 #11"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.current);
        // Only the first step builds the menu directly. After a click, the menu must already show
        // the new check mark and image without further help from the test.
        if (step.click < 0)
            MainForm->BuildLanguageMenu();
        else
            menu->GetItem(step.click)->Click();
        EXPECT_EQ(CurrentLanguage, step.current);
        EXPECT_EQ(menu->ImageIndex(), step.menuImage);
        EXPECT_EQ(Action(TMainAction::Edition_Annuler)->Caption(), step.undo);
        // This caption comes from MN_000, which all three patches have, so it changes with each
        // click, unlike the undo caption.
        EXPECT_EQ(Action(TMainAction::Edition_Copier)->Caption(), std::string(step.current) + " MN_000 #19");
        // Ends the test on another count, since the loop below uses the menu's index to read the
        // six expected entries.
        ASSERT_EQ(menu->Count(), 6);
        for (int i = 0; i < menu->Count(); ++i) {
            SCOPED_TRACE(i);
            const Entry& entry = entries[i];
            const TTBCustomItem* item = menu->GetItem(i);
            if (!entry.caption) {
                EXPECT_NE(dynamic_cast<const TTBSeparatorItem*>(item), nullptr);
                // A separator has no caption, tag or image to compare, and its nil caption must
                // not reach the checks below.
                continue;
            }
            EXPECT_EQ(item->Caption(), entry.caption);
            EXPECT_EQ(item->Tag(), entry.tag);
            EXPECT_EQ(item->Visible(), entry.visible);
            EXPECT_EQ(item->ImageIndex(), entry.image);
            // Turned into a std::string so that the two names are compared by their letters and
            // not by their addresses.
            EXPECT_EQ(item->Checked(), std::string(entry.caption) == step.current);
        }
    }
}

} // namespace
