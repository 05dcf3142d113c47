#pragma once

#include <string>
#include <vector>

class cPartition;

// The narrowest and widest systems the export lays out: a bar needs its first few columns for the
// string names and bar lines, and the width edit takes three digits.
constexpr int MinAsciiColumns = 40;
constexpr int MaxAsciiColumns = 999;
constexpr int DefaultAsciiColumns = 80;

// A width from the settings, which a hand-edited file may carry out of range, brought within them.
int ClampAsciiColumns(int columns);

// One track of the score as ASCII tablature, width columns wide (clamped as above): the header lines
// (title, author, track name, instructions), then the bars packed into systems of an annotation line
// above one line per string, string 1 on top, each system followed by two empty lines; a bar wider
// than the width is never cut, but stands whole in a system of its own. stringCount
// (1..7) lines are written per system. The lines come back as UTF-8; their columns count the
// characters of the Windows-1252 text a file holds, so a character that code page lacks becomes '?'.
std::vector<std::string> RenderAsciiTablature(const cPartition& score, int trackNumber, int stringCount,
                                              int width);
