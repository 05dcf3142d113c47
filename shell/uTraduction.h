#pragma once

// The translation service. Every user-visible text comes from a language patch, fsl/<Language>.fsl:
// a positional text file in which a text is found by a section marker line and its distance below
// it. A fixed set of message texts is copied into a key dictionary when the patch is loaded; each
// window reads its own captions straight from the patch lines.

#include "platform/ui/StringList.h"

#include <string>
#include <string_view>

// The lines of the loaded patch, in file order.
extern TStringList PatchLines;
// The message texts of the loaded patch as "key=value" lines in build order. A key is compared
// without regard to letter case, and its first line wins.
extern TStringList LanguageDictionary;
// The patch asks for accelerators to be placed in captions automatically.
extern bool AutoShortcuts;
// The patch's author, shown by the about box.
extern std::string PatchAuthor;

// What Translate gives for a key the dictionary lacks.
inline constexpr std::string_view TranslationNotFound = "[Internal error : Translation not found]";

// A section of the loaded patch: item n is the n-th line below the section's marker line, the
// first line whose whole text equals the name, letters compared without regard to case.
class PatchSection
{
public:
    explicit PatchSection(std::string_view name);

    bool Found() const { return marker >= 0; }
    // The text between the first two double quotes of item n; empty when the section is missing,
    // the line does not exist or holds no quoted text.
    std::string Item(int n) const;

private:
    int marker;
};

// Rebuilds LanguageDictionary, AutoShortcuts and PatchAuthor from PatchLines. A patch without the
// configuration header changes nothing; a missing section ends the build there, keeping the keys
// of the sections before it.
void BuildLanguageDictionary();

// The text of key in the loaded language, or TranslationNotFound.
std::string Translate(std::string_view key);
// The text of key in the loaded language, or nothing. For the default names the program gives a
// score's tracks: a name is saved with the score, and the not-found text in it would stay in the
// user's file long after a language lacking the key was replaced.
std::string TranslateName(std::string_view key);
// A default name: the text of key, a blank and number ("Track 3"); the number alone when the
// language lacks the key.
std::string NumberedName(std::string_view key, const std::string& number);

// The text of key with, on a line of its own, the path of the file it is about: the file messages
// of the patch name no file themselves. A path longer than ShownPathBytes is cut in its middle, its
// start and its end (the file's name) kept, so that the box that shows it stays within the screen
// however deep the folder.
inline constexpr std::size_t ShownPathBytes = 512;
std::string TranslateAboutFile(std::string_view key, std::string_view path);

// text with its first "#1" replaced by argument; a text without "#1" gets the argument in front.
std::string FillPlaceholder(const std::string& text, const std::string& argument);
// The same for "#1" with first and then "#2" with second.
std::string FillTwoPlaceholders(const std::string& text, const std::string& first, const std::string& second);
// text with the first occurrence of pattern replaced; text itself when pattern does not occur.
std::string ReplaceFirst(const std::string& text, std::string_view pattern, std::string_view replacement);
// A text about a number of things agrees with the number: each "{one|many}" in it becomes its first
// form when count is 1 and its second otherwise ("#1 {line|lines}"). A patch that gives a single
// form in place of the braces keeps it whatever the count.
std::string AgreeWithCount(const std::string& text, long long count);

// caption with "&" before its first character that is neither one of used nor excluded (spaces,
// digits, punctuation, quotes and lower-case accented letters), which is added to used in upper
// case. Unchanged unless the patch asks for automatic shortcuts, and unchanged when the caption
// marks an accelerator of its own, whose character is added to used. A form empties used before
// its first caption, so that no two of its captions share an accelerator.
std::string AddAutoAccelerator(const std::string& caption, std::string& used);

// Applies the patch to the main window: the captions and hints of its actions, submenus and
// toolbars, its file dialogs, the mixer's texts, two more dictionary entries, and which help
// languages are offered. Its sections are read in a fixed order and a missing one ends the work
// there, so what it and the later sections translate keeps its previous language. Targets the
// window does not have (yet) are passed over.
void TranslateMainWindow();

// Redraws what shows translated texts outside the menus: the window title of the current score, the
// status bar and the scales tool (whose scale names may be the language's own).
void RefreshAfterLanguageChange();

// Switches the program to language at run time: reads fsl/<language>.fsl, and only when it reads
// as a patch makes it the current language, rebuilds the dictionary, translates the main window
// and follows with the help language and its checks. A patch that cannot be read, or lacks its header, is
// reported and everything stays in the previous language. True when the switch happened.
bool SwitchLanguage(const std::string& language);
