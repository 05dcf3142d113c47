#pragma once

#include <string>
#include <string_view>
#include <vector>

class cPartition;
class cPiste;

// Plain-text tablature read into a track, in two steps: the text is first read whole into bars of
// beats, so that a faulty block is found before anything of the score changes; then the bars
// replace the content of the track.

// One note read in a beat's column.
struct TAsciiNote
{
    int String = 0;    // 1 is the top line of its block
    bool Dead = false; // an 'x'
    int Fret = 0;
    char Letter = 0; // the note's effect letter among "hp/\br~", 0 when none
};

struct TAsciiBeat
{
    std::vector<TAsciiNote> Notes;
    // Columns strictly between this beat and the next beat or bar line of the same block, which
    // gives its duration in the variable mode; -1 when nothing follows it in its block.
    int Gap = -1;
    int TapSlapPop = 0; // 1 tapping ('t'), 2 slap ('s'): the last string that has one decides
};

struct TAsciiBar
{
    std::vector<TAsciiBeat> Beats; // never empty: a bar line opens a bar only after a beat
};

// Why a text cannot be imported.
struct TAsciiTabFault
{
    enum TKind
    {
        None,
        NoTabLine,     // nothing in the text looks like tablature
        WrongLineCount // a block has not one line per string of the track
    };
    TKind Kind = None;
    int FirstLine = 0; // the faulty block's first line, counted from 1
    int LineCount = 0; // the lines found in that block
};

// Reads the text (UTF-8, lines ended by CR LF, LF or CR; columns count characters) as blocks of
// stringCount lines. False, with the fault, when a block has another line count or the text holds
// no tab line.
bool ReadAsciiTab(std::string_view text, int stringCount, std::vector<TAsciiBar>& bars,
                  TAsciiTabFault& fault);

// How the beats get their durations: 0 from the dashes between them, 1..4 all half, quarter,
// eighth or sixteenth notes.
enum TAsciiDurationMode
{
    admVariable = 0,
    admHalf = 1,
    admQuarter = 2,
    admEighth = 3,
    admSixteenth = 4
};

// Empties the track (keeping its properties), puts the cursor on its first beat and fills it with
// the bars from its first one, appending bars with the previous bar's time signature when the track
// runs out. A cell takes at most 32 beats; the following ones of the text bar open the next bar.
// dashesPerQuarter (1..8) is the gap of a quarter note in the variable mode. False when the score's
// bar limit stopped the filling: what fitted stays.
bool FillTrackFromAsciiTab(cPartition& score, cPiste& track, const std::vector<TAsciiBar>& bars,
                           TAsciiDurationMode mode, int dashesPerQuarter);
