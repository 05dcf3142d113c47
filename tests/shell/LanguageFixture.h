#pragma once

#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// Gives each case a program folder of its own and fresh translation, language and help globals,
// puts them back afterwards, and answers every modal window: message boxes are recorded and
// answered with OK.
class LanguageFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes fsl/<language>.fsl from lines joined with CR LF, as the patch files are stored.
    void WritePatch(const std::string& language, const std::vector<std::string>& lines);
    // Loads lines as the current patch and builds the dictionary.
    void LoadPatch(const std::vector<std::string>& lines);
    // Creates Help/<folder>/index.html.
    void InstallHelp(const std::string& folder);

    TempProgramFolder Folder;
    // Title and text of each message box shown, in order.
    std::vector<std::pair<std::string, std::string>> Messages;
};

// A patch line holding value between double quotes.
std::string Quoted(std::string_view value);
