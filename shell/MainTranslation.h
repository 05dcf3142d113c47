#pragma once

// What the main window's translation offers beyond TranslateMainWindow itself: the texts of its file
// dialogs and the help-language checks of its Options menu.

#include <string>

// The file dialogs of the main window, by the files they choose.
enum class TFileDialogKind
{
    OpenScore,    // every score version this program reads
    SaveScore,    // the current score format
    SaveScore300, // the 3.00 format
    Midi,         // opening and saving alike
    Ascii,        // opening and saving alike
    Pdf,          // printing to a file
    Bmp           // the pages as pictures
};

// The dialog's filter in the loaded language: the name of the file type, its patterns and, for the
// files that are opened and for ASCII tablature, every file as a second choice.
std::string FileDialogFilter(TFileDialogKind kind);
// The choice of every file, in the loaded language, as a filter entry ("All files (*.*)|*.*").
std::string AllFilesFilter();

// Checks the help-language action of HelpLanguage and shows its flag on the Help Language submenu.
void UpdateHelpLanguageChecks();
