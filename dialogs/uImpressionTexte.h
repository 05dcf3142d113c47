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
// an existing file is replaced, a No showing the chooser again; true when a file was chosen.
bool ChooseScoreExportFile(TSaveDialog& chooser, const std::string& extension);

// The page, counted from 0, each line prints on when a page holds linesPerPage lines (at least one).
// Lines run on until a page is full, but a block of non-blank lines (a tablature system with the
// annotation line above its strings, or the header) that would pass the end of the page while it
// fits on a page of its own starts the next page, so that its strings are read together. A block
// taller than a page runs on across pages. Blank lines are the gaps between blocks.
std::vector<int> TextLinePages(const std::vector<std::string>& lines, int linesPerPage);

// Prints the lines top to bottom in one document with that title, in the font at its size in
// points, within a margin of half an inch, broken into pages as above. False when the printer or
// the file could not be opened or written.
bool PrintTextLines(TPrinter& printer, const std::string& title, const TFont& font,
                    const std::vector<std::string>& lines);

// A text dialog's print button: the print dialog, then the program's printer or, on a machine
// without one, a PDF file chosen with the main window's PDF chooser. A failure is reported; the
// dialog stays open either way.
void PrintMemo(TPrintDialog& dialog, const std::string& title, const TMemo& memo);
