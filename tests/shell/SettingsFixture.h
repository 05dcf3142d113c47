#pragma once

#include "platform/ui/Forms.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// Gives each case a program folder of its own with data/ and fsl/, the locale of its choice, and
// fresh settings globals; every language patch it installs is a minimal valid one. Records the
// modal windows shown and answers them with Answer. A date a case injects (SetTodayHook) goes with it.
class SettingsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void InstallPatch(const std::string& language);
    void RemovePatch(const std::string& language);
    // Sets LANG (and clears LC_ALL and LC_MESSAGES).
    void SetLocale(const char* locale);
    void WriteSettings(std::string_view text);
    std::string SettingsText() const;
    // Answers a modal window in place of the user: message boxes with MessageAnswer, the language
    // chooser with WelcomeChoice, any other window with Cancel.
    virtual TModalResult AnswerModal(TForm& form);

    TempProgramFolder Folder;
    // The class name of each modal window shown, in order: "TFWelcome" or "TFMyMsg".
    std::vector<std::string> ModalWindows;
    // The text of the last message box shown.
    std::string MessageText;
    std::string MessageTitle;
    // The answer to every message box.
    TModalResult MessageAnswer = mrOk;
    // Which button of the language chooser to press (1..4), 0 to close it without a choice.
    int WelcomeChoice = 0;

private:
    std::string savedLocale[3];
    bool hadLocale[3] = {};
};
