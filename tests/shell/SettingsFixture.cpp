/*
 * Puts process-wide state into a known condition around each test: the settings globals, the
 * locale variables and the hooks for modal windows and the date. SetUp saves the locale before
 * forcing "C", and TearDown puts it back after unhooking. In between, AnswerModal notes each modal
 * window and replies at once, so a test reads what was shown from the fixture's fields.
 */
#include "tests/shell/SettingsFixture.h"

#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgWelcome.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <cstdlib>

namespace {

// The position in this list is also the index into hadLocale and savedLocale, so all three must
// keep the same length and order.
constexpr const char* LocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

void ResetSettingsGlobals()
{
    delete Config;
    Config = nullptr;
    CurrentLanguage.clear();
    HelpLanguage = 0;
    LastFolder.clear();
    LanguageList.Clear();
    PatchLines.Clear();
    LanguageDictionary.Clear();
    PatchAuthor.clear();
    AutoShortcuts = false;
    ChordLibrary.clear();
    ParamEcran = TParamEcran();
    ParamEcran_US1 = ParamEcran_US2 = ParamEcran_US3 = TParamEcran::Preset();
    ParamImp = ParamImp_US1 = ParamImp_US2 = ParamImp_US3 = TZoneImpression();
}

} // namespace

void SettingsFixture::SetUp()
{
    ForceDirectories(Folder.File("data"));
    ForceDirectories(Folder.File("fsl"));
    // An unset variable and an empty one both save as "", so hadLocale tells TearDown whether to
    // set or unset.
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(LocaleVariables[i]);
        hadLocale[i] = value != nullptr;
        savedLocale[i] = value ? value : "";
    }
    SetLocale("C");
    ResetSettingsGlobals();
    SetModalResponder([this](TForm& form) { return AnswerModal(form); });
}

TModalResult SettingsFixture::AnswerModal(TForm& form)
{
    if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
        ModalWindows.push_back("TFMyMsg");
        MessageTitle = box->Caption();
        MessageText = box->Texte->Caption();
        return MessageAnswer;
    }
    if (auto* welcome = dynamic_cast<TFWelcome*>(&form)) {
        ModalWindows.push_back("TFWelcome");
        TButton* buttons[] = {welcome->BitBtn1, welcome->BitBtn2, welcome->BitBtn3, welcome->BitBtn4};
        // The choice counts from 1: 2 clicks buttons[1], which is BitBtn2. A choice of 0 clicks
        // nothing, and the result is mrOk either way.
        if (WelcomeChoice > 0)
            buttons[WelcomeChoice - 1]->Click();
        return mrOk;
    }
    ModalWindows.push_back("other");
    return mrCancel;
}

void SettingsFixture::TearDown()
{
    // The responder captures this fixture, so it must go before the fixture does.
    SetModalResponder(nullptr);
    SetTodayHook(nullptr);
    ResetSettingsGlobals();
    for (int i = 0; i < 3; ++i) {
        if (hadLocale[i])
            setenv(LocaleVariables[i], savedLocale[i].c_str(), 1);
        else
            unsetenv(LocaleVariables[i]);
    }
}

void SettingsFixture::InstallPatch(const std::string& language)
{
    WriteTestFile(Folder.File("fsl/" + language + ".fsl"),
                  "### PATCH CONFIGURATION ###\r\n\"" + language + " author\"\r\n");
}

void SettingsFixture::RemovePatch(const std::string& language)
{
    DeleteFile(Folder.File("fsl/" + language + ".fsl"));
}

void SettingsFixture::SetLocale(const char* locale)
{
    // LC_ALL and LC_MESSAGES outrank LANG; either one left set would hide the locale chosen here.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", locale, 1);
}

void SettingsFixture::WriteSettings(std::string_view text)
{
    WriteTestFile(Folder.File("data/Frsc400.ini"), text);
}

std::string SettingsFixture::SettingsText() const
{
    return ReadTestFile(Folder.File("data/Frsc400.ini"));
}
