/*
 * Sets the translation globals to a known state before a case and clears them after it, and gives
 * the cases helpers to write, load and install what they need. WritePatch goes through a file in
 * the program folder, while LoadPatch fills PatchLines directly and builds the dictionary from
 * them.
 */
#include "tests/shell/LanguageFixture.h"

#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

void LanguageFixture::SetUp()
{
    ForceDirectories(Folder.File("fsl"));
    PatchLines.Clear();
    LanguageDictionary.Clear();
    AutoShortcuts = false;
    PatchAuthor.clear();
    CurrentLanguage.clear();
    HelpLanguage = HelpEnglish;
    HelpFilePath.clear();
    SetModalResponder([this](TForm& form) {
        // Other windows are answered with OK too, but leave no record.
        if (auto* box = dynamic_cast<TFMyMsg*>(&form))
            Messages.emplace_back(box->Caption(), box->Texte->Caption());
        return mrOk;
    });
}

void LanguageFixture::TearDown()
{
    // The responder points at this fixture, so it must not outlive the case.
    SetModalResponder(nullptr);
    LanguageList.Clear();
    PatchLines.Clear();
    LanguageDictionary.Clear();
    AutoShortcuts = false;
    PatchAuthor.clear();
    CurrentLanguage.clear();
    HelpLanguage = 0;
    HelpFilePath.clear();
}

void LanguageFixture::WritePatch(const std::string& language, const std::vector<std::string>& lines)
{
    TStringList patch;
    for (const std::string& line : lines)
        patch.Add(line);
    // A failed ASSERT leaves this helper but not the case that called it.
    ASSERT_TRUE(patch.SaveToFile(Folder.File("fsl/" + language + ".fsl")));
}

void LanguageFixture::LoadPatch(const std::vector<std::string>& lines)
{
    // The dictionary is built from PatchLines, so lines of an earlier patch must go first.
    PatchLines.Clear();
    for (const std::string& line : lines)
        PatchLines.Add(line);
    BuildLanguageDictionary();
}

void LanguageFixture::InstallHelp(const std::string& folder)
{
    ASSERT_TRUE(ForceDirectories(Folder.File("Help/" + folder)));
    WriteTestFile(Folder.File("Help/" + folder + "/index.html"), "<html></html>");
}

std::string Quoted(std::string_view value)
{
    return "\"" + std::string(value) + "\"";
}
