#pragma once

#include <string>
#include <vector>

class TFont;
class TMemo;
class TPrintDialog;
class TPrinter;
class TSaveDialog;

// The memo's lines: its text split at each CR LF, a trailing empty line included.
std::vector<std::string> MemoLines(const std::string& text);

// Offers the score's export file name with that extension, in the score's folder, and asks before
// an existing file is replaced; true when a file was chosen.
bool ChooseScoreExportFile(TSaveDialog& chooser, const std::string& extension);

// Prints the lines top to bottom in one document with that title, in the font at its size in
// points, within a margin of half an inch; a line that would pass the bottom margin starts a new
// page. False when the printer or the file could not be opened or written.
bool PrintTextLines(TPrinter& printer, const std::string& title, const TFont& font,
                    const std::vector<std::string>& lines);

// A text dialog's print button: the print dialog, then the program's printer or, on a machine
// without one, a PDF file chosen with the main window's PDF chooser. A failure is reported; the
// dialog stays open either way.
void PrintMemo(TPrintDialog& dialog, const std::string& title, const TMemo& memo);
