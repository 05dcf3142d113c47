#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cMesure;
class cMesurePiste;
class cPiste;

// A bar's columns as a layout works them out: a beat's column before any widening is Width x (its
// ticks / Shortest)^Exponent.
struct TBarColumns
{
    int Width = 0;
    double Shortest = 0;
    double Exponent = 0;
    bool operator==(const TBarColumns&) const = default;
};

// The beat texts of one drawn track in a bar, as a layout measured them from the start of the bar's
// content before any widening (pixels on screen, print units on paper): where the first thing of the
// texts' row stands (a text, or a chord diagram standing as high), and the row's last text, which may
// run on past the bar's end.
struct TBarTextRow
{
    const cPiste* Track = nullptr;
    // The first thing of the row: its beat's place, and how far left of it it starts.
    double FirstAt = 0;
    double FirstLeft = 0;
    // The last beat text of the row, when ending it inside the bar asks for more room than the bar's
    // labels take (Runs): its beat's place, how far right of it it reaches with the gap kept after
    // it, and the factor that would end it inside the bar.
    bool Runs = false;
    double LastAt = 0;
    double LastNeed = 0;
    double InsideFactor = 1;
};

// How a bar's beat texts let a layout space it. Every column of its content is widened by Compact
// at least, which gives each label of its beats its room; a row's last beat text may run on over the
// bars after it on its line, above their staves, as far as nothing stands there. Where it cannot,
// the bar widens by up to Full, which ends every text inside it. Base is the content's width before
// any widening, Factor the one its beats now stand at.
struct TBarTextRoom
{
    double Compact = 1;
    double Full = 1;
    double Factor = 1;
    double Base = 0;
    // Only the rows that hold some text or diagram, in the order of the drawn tracks.
    std::vector<TBarTextRow> Rows;

    bool RunsOn() const { return Full > Compact; }
    const TBarTextRow* Row(const cPiste* track) const;
    // Takes the factor the bar's labels need as its Compact: a row whose last text ends inside the bar
    // at it does not run on, and Full is what ends the others inside it.
    void Settle(double compact);
};

// A marker on a bar; the score chains its markers in bar order.
class cMarker
{
public:
    cMesure* Bar = nullptr;
    std::string Name; // up to 100 characters when stored
    int Colour = 0;
    cMarker* Previous = nullptr;
    cMarker* Next = nullptr;

    // Copies name and colour.
    void CopyFrom(const cMarker& source);
};

// A bar header: what all tracks share in one bar. Owns its marker; the cells belong to the score.
class cMesure
{
public:
    uint8_t Numerator = 4;
    uint8_t Denominator = 4;
    uint8_t RepeatStart = 0;
    int8_t RepeatEnd = 0;       // repeat count; 0 = no repeat end
    int8_t AlternateEnding = 0; // 0 = none
    int8_t Key = 0;             // -7..7, negative counts flats
    uint8_t KeyMode = 0;        // 0 major, 1 minor
    uint8_t DoubleBar = 0;
    cMarker* Marker = nullptr;
    double Length = 1920; // ticks, kept by ComputeLength

    // Layout values of the screen and print layouts.
    double LayoutX = 0;
    int LayoutY = 0;
    double ContentWidth = 0;
    int HeaderWidth = 0;
    // Room added to the header when the bar opens a page-view line after the score's first bar: the
    // clef and the whole key come back there so that the line reads on its own. 0 in linear view.
    int LineStartWidth = 0;
    // Room the screen layout leaves before the beats of a bar: for an alternate ending's hook and label
    // to stand clear of a chord diagram on the first beats, and for the first chord's accidentals in
    // columns to stand clear of the key signature or the bar line. Part of HeaderWidth: a line that
    // squeezes its beats must not squeeze this room.
    int LeadingRoom = 0;
    double Stretch = 0;
    // Whether a beat of a drawn cell holds lyric syllables, as the bar's last layout found: the lines
    // placed after it measure the lyrics of such bars alone.
    bool Sung = false;
    // The lyrics' size in points in a bar squeezed below its width on its line, small enough for its
    // syllables to stay apart; 0 where the lyrics font keeps its own.
    int LyricPoints = 0;
    // The lyric lines (a bit each, the first line's lowest) on which some syllable of the bar stands on
    // a row under its line, at the least size they would still meet, and how many such rows the bar's
    // lines take in all.
    uint8_t StaggeredLyricLines = 0;
    int StaggeredLyricRows = 0;
    uint8_t Changed = 0;
    // A cell of the bar was marked as changed, or its labels put on hold, since the undo ring last
    // kept the score: the ring's next push or restore visits the cells of such bars only.
    bool CellsMarked = false;
    // The bar's place in the state the undo ring last kept the score as, while KeptAt is the ring's
    // mark of that keep (bars linked in since have another): once bars are linked in or out, the
    // cells of the bars that stay are still kept as the state shows them at the places they had.
    int KeptPlace = 0;
    uint64_t KeptAt = 0;
    int LineNumber = 0;
    // On a page-view line's last bar: how many bars after it the line's filling tried before it ended
    // the line, which may reach past the next line (0 on the other bars).
    int LineTriedPast = 0;
    double PrintContentWidth = 0;
    double PrintHeadWidth = 0;
    double PrintTailWidth = 0;
    // The same on paper: the factor of the lyrics font in a printed bar squeezed into its system.
    double PrintLyricScale = 1;
    // What the screen layout and the print layout found of the bar's beat texts.
    TBarTextRoom TextRoom;
    TBarTextRoom PrintTextRoom;

    int Number = 0;
    cMesure* Previous = nullptr;
    cMesure* Next = nullptr;
    cMesurePiste* FirstCell = nullptr;

    cMesure() = default;
    cMesure(const cMesure&) = delete;
    cMesure& operator=(const cMesure&) = delete;
    // The score frees the marker first (DeleteMarker keeps its chain whole).
    ~cMesure() = default;

    // The width the bar takes on its line: header, line start and stretched beats.
    double DrawnWidth() const { return HeaderWidth + LineStartWidth + ContentWidth * Stretch; }

    void ComputeLength();
    // Takes the source's time signature, key and double bar, the header a pasted bar brings along.
    void CopyMetreAndKey(const cMesure& source);
    // The source's own values, metre, key, repeats and ending, but not its layout, links, number or
    // marker.
    void CopyHeader(const cMesure& source);
    // Those and its layout.
    void CopyValues(const cMesure& source);
    void UpdateCompleteness();
    void ClearCells();
    void ResetCells();

    // Cell operations shared with the track: the receiver takes no part.
    static void ClearCell(cMesurePiste* cell);
    static uint8_t ResetCell(cMesurePiste* cell);
    static void CopyCell(const cMesurePiste& source, cMesurePiste& target);

    // By value, with the marker's name and colour; layout values and links are not compared.
    bool operator==(const cMesure& other) const;
};

// The first pass of an alternate ending placed on the bar (on a bar after the score's last one when
// none is given): one past the previous ending inside the same repeat, else 1.
int GetNextAlternateEndingNumber(const cMesure* bar);
