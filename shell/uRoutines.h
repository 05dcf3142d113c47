#pragma once

// Help and small text and number helpers used across the program.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The help languages, as the settings store them in HelpLanguage.
inline constexpr int HelpFrench = 1;
inline constexpr int HelpEnglish = 2;
inline constexpr int HelpGerman = 3;

// The index page of the chosen help, empty when no help was found. Each help language is a folder
// Help/Fretscript_<FR|EN|DE>/ holding index.html and one page <topic number>.html per topic.
extern std::string HelpFilePath;

// The index page of the help in helpLanguage (1 French, 2 English, 3 German) under the program
// folder; empty for any other value.
std::string HelpIndexPath(int helpLanguage);
bool HelpFileExists(int helpLanguage);
bool AnyHelpFileExists();

// Chooses the help by HelpLanguage and by what exists: the chosen language first, then English or
// French, then German; the language found becomes HelpLanguage (English when none is found, and
// HelpFilePath stays empty).
void SelectHelpFile();

// Shows the page of that file name in the chosen help's folder, or the help's index when the folder
// has no such page. False when there is no help or nothing could be started to show it; in the
// second case the user is told, as when what was started finds no browser later.
bool ShowHelpPage(const std::string& page);
// ShowHelpPage of the topic number's page, <topic>.html.
bool ShowContextHelp(int topic);

// Tells the user that the page or address could not be shown: the desktop has no browser for it.
void ReportNoBrowser(const std::string& target);

// Today's date, as the program dates its checks for updates.
std::chrono::sys_days Today();
// For tests: while set, Today gives the hook's answer. An empty hook restores the clock.
using TTodayHook = std::function<std::chrono::sys_days()>;
void SetTodayHook(TTodayHook hook);
// The day as eight digits, year, month and day with leading zeros (yyyymmdd), as the settings keep it.
std::string DateDigits(std::chrono::sys_days day);

// value rounded to digits decimals, halves to the even neighbour.
double RoundToDecimals(int digits, double value);
// The decimal text of number with zeros in front up to width (1 to 4) digits.
std::string FormatZeroPadded(int number, int width);
// The bytes of a file per unit of size the program shows, the kibibyte of the file dialogs.
inline constexpr std::int64_t BytesPerSizeUnit = 1024;
// A file's size as the program shows it: whole kibibytes, rounded up so that a file that is not
// empty never shows as 0, then a blank and the unit's name (in the language of the patch).
std::string FileSizeText(std::int64_t bytes, const std::string& unit);
// name with each character that a file name cannot hold (" * / : < > ? \ |) made an underscore.
std::string SanitizeFileName(const std::string& name);
// The program's version; the selector is not used.
std::string GetVersionText(int selector);
