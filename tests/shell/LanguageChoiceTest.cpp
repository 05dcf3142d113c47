/*
 * Loads settings files against different sets of installed patches and locales, and checks which
 * language the program ends up with and which windows it shows on the way. A case installs its
 * patches, writes the file, calls LoadSettings and then reads the globals that call has filled.
 * The cases with several rows share one fixture object, so a row frees Config before the next
 * load, and the choice table also takes its patches away. Help languages and a start without
 * patches are covered at the end.
 */
#include "platform/os/Paths.h"
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tests/shell/SettingsFixture.h"

#include <vector>

namespace {

using LanguageChoiceTest = SettingsFixture;

struct ChoiceCase
{
    const char* What;
    std::vector<std::string> Patches;
    // Lines for the [Config] section, without its heading; several are joined with CR LF.
    const char* Settings;
    const char* Locale;
    // In the rows below 1 stands for English, 2 for Francais and 3 for Deutsch.
    int WelcomeChoice; // the chooser's button pressed, 0 none
    std::string Language;
    bool ChooserShown;
};

// The rows show an order of rules. A lone patch wins over everything, then comes an installed
// PatcheLangue, then an installed StartLng that the locale speaks: Francais passes with fr_CA but
// not with de_DE. Failing these, the chooser asks.
const ChoiceCase ChoiceCases[] = {
    {"a start language the locale speaks skips the chooser",
     {"English", "Francais"},
     "StartLng=Francais",
     "fr_CA.UTF-8",
     0,
     "Francais",
     false},
    {"a start language the locale does not speak leaves it to the chooser",
     {"English", "Francais", "Deutsch"},
     "StartLng=Francais",
     "de_DE.UTF-8",
     3,
     "Deutsch",
     true},
    {"a start language without its patch leaves it to the chooser",
     {"English", "Deutsch"},
     "StartLng=Francais",
     "fr_FR",
     1,
     "English",
     true},
    {"a first start with several patches shows the chooser",
     {"English", "Francais"},
     "",
     "en_US.UTF-8",
     2,
     "Francais",
     true},
    {"the language of the settings file is kept",
     {"English", "Francais", "Deutsch"},
     "PatcheLangue=Deutsch\r\nStartLng=English",
     "en_GB",
     0,
     "Deutsch",
     false},
    {"a removed patch is chosen again",
     {"English", "Deutsch"},
     "PatcheLangue=Francais",
     "fr_FR",
     3,
     "Deutsch",
     true},
    {"one patch is the language whatever the file says",
     {"Deutsch"},
     "PatcheLangue=English\r\nStartLng=English",
     "en_US",
     0,
     "Deutsch",
     false},
    {"one other patch too", {"Italiano"}, "", "it_IT", 0, "Italiano", false},
    {"closing the chooser without a choice takes an installed patch",
     {"Francais", "Deutsch"},
     "",
     "C",
     0,
     "Francais",
     true},
};

TEST_F(LanguageChoiceTest, ChoosesAndLoadsTheLanguage)
{
    for (const ChoiceCase& c : ChoiceCases) {
        SCOPED_TRACE(c.What);
        for (const std::string& patch : c.Patches)
            InstallPatch(patch);
        WriteSettings(std::string("[Config]\r\n") + c.Settings + "\r\n");
        SetLocale(c.Locale);
        WelcomeChoice = c.WelcomeChoice;
        // The list grows with every window shown, so an earlier row's chooser would be counted
        // here.
        ModalWindows.clear();

        ASSERT_TRUE(LoadSettings());
        EXPECT_EQ(CurrentLanguage, c.Language);
        EXPECT_EQ(ModalWindows,
                  c.ChooserShown ? std::vector<std::string>{"TFWelcome"} : std::vector<std::string>{});
        // The patch of the language is loaded and its dictionary built.
        ASSERT_GE(PatchLines.Count(), 2);
        // The second line of an installed patch names its author in quotes; PatchAuthor holds the
        // same text without them.
        EXPECT_EQ(PatchLines[1], "\"" + c.Language + " author\"");
        EXPECT_EQ(PatchAuthor, c.Language + " author");

        // The next row must find its own patches alone, as a leftover one would turn a single
        // patch into a choice.
        for (const std::string& patch : c.Patches)
            RemovePatch(patch);
        delete Config;
        Config = nullptr;
    }
}

TEST_F(LanguageChoiceTest, ListsTheKnownLanguagesFirst)
{
    for (const char* patch : {"Portugues", "Deutsch", "Italiano"})
        InstallPatch(patch);
    // A file without the .fsl ending must not appear as a language.
    WriteTestFile(Folder.File("fsl/readme.txt"), "not a patch");
    WriteSettings("[Config]\r\nPatcheLangue=Italiano\r\n");
    ASSERT_TRUE(LoadSettings());
    std::vector<std::string> names;
    for (int i = 0; i < LanguageList.Count(); ++i)
        names.push_back(LanguageList[i]);
    // English, Francais and Espanol are listed although no patch of theirs is installed.
    // Portugues, outside the five known ones, comes after them.
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Francais", "Deutsch", "Espanol", "Italiano",
                                               "Portugues"}));
    EXPECT_EQ(CurrentLanguage, "Italiano");
}

TEST_F(LanguageChoiceTest, NoPatchStopsTheStartWithTheFixedMessage)
{
    WriteSettings("[Config]\r\nPatcheLangue=English\r\nNbColASCII=132\r\n");
    EXPECT_FALSE(LoadSettings());
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
    EXPECT_EQ(MessageText, "No language patch installed (files fsl\\*.fsl).\r\n\r\n"
                           "Please install at least one patch to start correctly the software.");
    // Without a patch not even the known languages are listed.
    EXPECT_EQ(LanguageList.Count(), 0);
    EXPECT_EQ(PatchLines.Count(), 0);
    // The rest of the file is read all the same.
    ASSERT_NE(Config, nullptr);
    EXPECT_EQ(Config->NbColASCII, 132);
}

TEST_F(LanguageChoiceTest, HelpLanguageFollowsTheLanguageUntilChosen)
{
    // Help in every language, so that the choice of help file keeps the language asked for.
    for (const char* folder : {"Help/Fretscript_FR", "Help/Fretscript_EN", "Help/Fretscript_DE"}) {
        ForceDirectories(Folder.File(folder));
        WriteTestFile(Folder.File(std::string(folder) + "/index.html"), "<html></html>");
    }
    struct Case
    {
        const char* Settings;
        int HelpLanguage;
    };
    // Help is 1 for French, 2 for English and 3 for German; Italiano has none and falls back to 2.
    // In the last row HelpFile=3 wins over the 1 that Francais would give.
    const Case cases[] = {
        {"PatcheLangue=Francais", 1},
        {"PatcheLangue=Deutsch", 3},
        {"PatcheLangue=English", 2},
        {"PatcheLangue=Italiano", 2},
        {"PatcheLangue=Francais\r\nHelpFile=3", 3},
    };
    // Installed once for all rows, since here the settings alone differ.
    for (const char* patch : {"English", "Francais", "Deutsch", "Italiano"})
        InstallPatch(patch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Settings);
        WriteSettings(std::string("[Config]\r\n") + c.Settings + "\r\n");
        ASSERT_TRUE(LoadSettings());
        EXPECT_EQ(HelpLanguage, c.HelpLanguage);
        delete Config;
        Config = nullptr;
    }
}

} // namespace
