#pragma once

#include "platform/ui/Graphics.h"
#include "score/uAccord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class cMesure;
class cMesurePiste;

// The texts a beat shows beside its fret numbers and in the technique row above the strings, and
// where they go relative to the beat's x. The painters draw them from here and the layout measures
// them from here, so that a beat's column is always as wide as what is drawn in it.

// Blank pixels kept between two labels, of one beat or of neighbouring beats, and before a bar's end.
inline constexpr int LabelGap = 2;

// What a blank string shows: two spaces, which still have a width.
inline constexpr const char* BlankFret = "  ";

// What a note shows on its string, before the let-ring suffix: the fret, "x" for a dead note, "L"
// for a tie without a played note before it, a blank otherwise; a ghost note in parentheses.
std::string FretText(cMesurePiste& cell, cAccord& beat, cNote& note);
// The number of times a repeat is played, as "3x", written before the bar's closing lines.
std::string RepeatCountText(const cMesure& bar);
// The passes an alternate ending is played on, as its bracket shows them on screen and in print:
// the ending's own number, or the range from the pass after the previous ending to it ("2 to 4").
// A first ending reads "1" even where an earlier ending of another repeat would make the range
// run backwards.
std::string AlternateEndingLabel(const cMesure& bar, int ending);
// The trill's fret, right of the note's own.
std::string TrillFretText(int fret);

// A grace note's fret, "x" for a dead one, in parentheses when it is played softly (mp or less).
std::string GraceNoteText(const cEffet_Appogiature& grace);
// A grace note's text ends this far left of the main note's text, plus one pixel per step of its
// duration value; the string line is cut one pixel further on each side.
inline constexpr int GraceNoteGap = 3;
inline constexpr const char* GraceNoteFont = "Small Fonts";
inline constexpr int GraceNotePoints = 6;

// The mark of a harmonic starts this far left of the note's fret text.
inline constexpr int HarmonicMarkLeft = 8;

// The label of a harmonic kind on the effect line, empty for none.
std::string HarmonicText(THarmonicKind harmonic);

// The "tr" of a trill above the staff, centred on the beat, in its own font, its cell's top this far
// over the first string; a mix change's mark stands at that height too.
inline constexpr const char* TrillMark = "tr";
inline constexpr int TrillMarkAbove = 19;
void SelectTrillMarkFont(TCanvas& canvas, TColor colour);

// One text of a bend amount, at (Dx, Dy) from the amount's anchor, in a face and size of its own.
struct TAmountText
{
    std::string Text;
    const char* Font = "";
    int Points = 0;
    int Dx = 0;
    int Dy = 0;
};

// An amount in hundredths of a tone: "Full", or whole tones and a quarter, half or three quarters,
// placed for an anchor moved by dx and dy; a part without text draws nothing.
std::array<TAmountText, 2> BendAmountTexts(int amount, int dy, int dx);

// How many rows a label whose ink spans the rows from top to bottom rises to clear every mark it
// meets or touches, a blank row between; each mark is its first and last row.
int RiseClearOf(int top, int bottom, const std::vector<std::pair<int, int>>& marks);

// The highest rows, over the first string, of the waves drawn right of a beat: a vibrato's (3 rows), a
// wide vibrato's (5) and a trill's (3); and over its string, of a legato arc leaving a note (4 rows,
// down to LegatoArcBottom over the string), whose label ends LegatoLabelGap higher.
inline constexpr int VibratoAbove = 11;
inline constexpr int WideVibratoAbove = 12;
inline constexpr int TrillWaveAbove = 14;
inline constexpr int LegatoArcAbove = 8;
inline constexpr int LegatoArcBottom = 5;
inline constexpr int LegatoLabelGap = 3;
// The rows a vibrato's wave (the lowest VibratoAbove - 2 rows over the first string) or a wide
// vibrato's (WideVibratoAbove - 4) is raised by, to end a blank row above the icon of a bend on the
// first string of its beat, which starts as high; 0 without such a bend.
int WaveLift(const cAccord& beat, int lowestAbove);
// The top row of a trill's wave: TrillWaveAbove over the first string, or higher, to end a blank row
// above the vibrato's or wide vibrato's wave of its beat, which runs beside it.
int TrillWaveTop(const cAccord& beat);

// How far a bend's amount is raised over its place above the bend's icon so that it stands clear of
// what the note's beat draws right of its notes at the amount's height: the technique row's texts,
// the waves of a vibrato or trill, and the legato arcs with their labels. 0 when it meets none.
// Measured with the canvas, which it leaves in some font of its own choosing.
int BendAmountLift(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cNote& note);
// How far a bend's amount, raised by lift, moves right to start a blank column after the chord shown
// over its beat (its diagram, fingering and name, or its name alone) where it would cross it; 0 where it
// crosses nothing. origin is the bend icon's x from the beat's. Leaves some font on the canvas.
int BendAmountPastChord(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cNote& note,
                        int origin, int lift);

template <class Test> bool AnyNoteEffect(const cAccord& beat, Test test)
{
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Effects && test(*note->Effects)) {
            return true;
        }
    }
    return false;
}

// Whether a label of that size at that left column and top keeps a blank column from each of the
// texts (cells, right and bottom excluded) whose rows it shares.
bool LabelClearOf(const std::vector<TRect>& texts, int left, int top, TSize size);

// The left column of a label of that size and top over an arc that spans the columns from and to:
// where it stands centred, or slid along the arc to the place nearest there where a blank column
// parts it from each of the texts (cells, right and bottom excluded); centred when the arc has none.
int LabelLeftClearOf(const std::vector<TRect>& texts, int centred, int top, TSize size, int from, int to);

// Whether a beat shows any label, with the effects shown or not: the cheap test, without texts or
// fonts, that spares the measuring for most beats.
bool CarriesLabels(const cAccord& beat, bool effectsShown);

// The labels of the technique row, left to right: the texts the bar painter draws in the technique
// font, then a trill's "tr", drawn by the trill's painter in its own font, which its wave follows: a
// text between the "tr" and its wave stood on the trill's line ("tr P.M. ~~").
enum TTechniqueLabel
{
    tlTapSlapPop,
    tlPalmMute,
    tlTechnique,
    tlTrill,
    TechniqueLabelCount
};

// A label of the technique row: its left edge from the beat's x and its width; no text, no label.
struct TRowLabel
{
    std::string Text;
    int Left = 0;
    int Width = 0;
};

// A beat's technique row: the first label stands where it always stands (a tap letter 3 pixels left
// of the beat, the others centred on it), each further one 2 pixels right of the one before, so
// that two techniques of one beat never print over each other, nor over the "tr" of its trill, which
// stands as high.
struct TTechniqueRow
{
    std::array<TRowLabel, TechniqueLabelCount> Labels;
    int Left = 0; // the row's extent from the beat's x, right end excluded
    int Right = 0;
    bool Empty() const { return Left == Right; }
};

// A tremolo bar's figure spans the columns up to this far either side of its beat, the end excluded,
// at the height of the technique row: the row's labels start a label gap after it.
inline constexpr int TremoloBarReach = 11;

// The technique row's texts sit 15 pixels above the first string, in this font.
inline constexpr int TechniqueRowAbove = 15;
void SelectTechniqueFont(TCanvas& canvas, TColor colour);
// Over a bar that a legato arc of the first string crosses, the row stands this much higher: the
// arc's top, 8 pixels over the string, would otherwise run through the feet of its texts.
inline constexpr int TechniqueRowArcLift = 2;
// The top of the technique row's texts in a bar.
int TechniqueRowTop(const cMesurePiste& cell);
// Whether a legato arc (a hammer-on's, a pull-off's or a legato slide's) of the first string runs
// over a bar: from one of its notes, or from the previous bar's last note on that string.
bool FirstStringArcOver(const cMesurePiste& cell);
// The row of a beat, measured in the canvas's current font (the technique font) and the "tr" in its
// own; the tap letter and "P.M." count only when the effects are shown, the trill and the accent,
// harmonic or fade-in text always.
TTechniqueRow TechniqueRow(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, bool effectsShown);
// The waves of a trill, a vibrato and a wide vibrato stand at the height of the technique row's texts,
// right of the beat: units of a pixel pattern, as many as the room to the next beat takes less some,
// two at least. A wave starts at its own column from the beat's x, or a label gap after the texts of
// the beat's row from the label given on where they reach that far: a trill's wave follows its "tr",
// the row's last label, a vibrato's all the labels.
struct TWaveShape
{
    int Own;
    int UnitWidth;
    int UnitReach;   // the last column a unit inks
    int WithoutNext; // the last unit (from 0) of a beat without a next one
    int Shorten;     // units fewer than the room to the next beat takes
    TTechniqueLabel After;
};
inline constexpr TWaveShape TrillWave{5, 6, 5, 1, 3, tlTrill};
inline constexpr TWaveShape VibratoWave{0, 6, 5, 2, 2, tlTapSlapPop};
inline constexpr TWaveShape WideVibratoWave{0, 9, 8, 1, 2, tlTapSlapPop};
int WaveStart(const TTechniqueRow& row, const TWaveShape& wave);
// Where a wave's two least units end, from the beat's x, the end excluded: the room it needs before
// the texts of the next beat's row.
int WaveLeastReach(const TTechniqueRow& row, const TWaveShape& wave);

// How far a beat's drawing reaches left and right of its x in one band of rows, and whether it
// holds a label there (fret numbers alone are no label).
struct TLabelBand
{
    int Left = 0;
    int Right = 0;
    bool Labelled = false;
};

// The two bands of a beat: the technique row above the staff (technique texts and the trill's "tr")
// and the strings (fret numbers, harmonic marks, the trill's fret and bend icons with their amounts; a bend
// high enough to reach into the technique row counts there as well).
struct TBeatLabels
{
    TLabelBand Technique;
    TLabelBand Strings;
};

// Measures a beat's labels with the canvas, which it leaves in some font of its own choosing.
TBeatLabels MeasureBeatLabels(TCanvas& canvas, cMesurePiste& cell, cAccord& beat);

// The free texts of a beat, one row each: the beat's text, its chord name (a chord shown without
// its diagram) and its lines of lyrics. A text starts a few pixels left of its beat and runs on to
// the right over the beats that have none in its row, so it needs room only up to the next text of
// its row, and up to its bar's end.
enum TTextRow
{
    trBeatText,
    trChordName,
    trLyrics, // the first line; the others follow it
    TextRowCount = trLyrics + cAccord::LyricLines
};

// A bar is widened for its lyrics at their least size, on their line and the rows staggered under
// it, this many in all, rather than until they fit one row at full size, which made a bar of long
// syllables on short notes as wide as a line or more: a syllable needs room only up to the one this
// many places on in its line, and every one ends inside the bar.
inline constexpr std::size_t WidenedLyricRows = 3;

// The texts of a cell's rows met so far, the latest of each row first, as where their beats stand and
// how far they reach right: what a new text of a row must clear is the one before it, for a line of
// lyrics the one WidenedLyricRows before, the rows of the line taking those between in turn.
// A bar given room for its lyrics at full size on their line alone takes lyricRows 1.
template <class Reach> class TTextRowsSoFar
{
public:
    using TText = std::optional<std::pair<double, Reach>>;

    explicit TTextRowsSoFar(std::size_t lyricRows = WidenedLyricRows) : LyricRows(lyricRows) {}

    const TText& ToClear(std::size_t row) const
    {
        return Texts[row][row >= static_cast<std::size_t>(trLyrics) ? LyricRows - 1 : 0];
    }
    void Add(std::size_t row, double x, Reach right)
    {
        auto& texts = Texts[row];
        std::rotate(texts.rbegin(), texts.rbegin() + 1, texts.rend());
        texts.front() = std::make_pair(x, right);
    }

private:
    std::size_t LyricRows;
    std::array<std::array<TText, WidenedLyricRows>, TextRowCount> Texts;
};

// The columns a slanted text's last letter leans past the end of its cell.
inline constexpr int ItalicLean = 2;

// Beat texts and chord names start this far left of their beat, lyrics this far.
inline constexpr int BeatTextLeft = 3;
inline constexpr int LyricLeft = 4;

// A lyric line as it is shown: its first "+" joins two syllables with a space.
std::string ShownSyllable(const cAccord& beat, int line);
// Its width in the canvas' font.
int ShownSyllableWidth(TCanvas& canvas, const cAccord& beat, int line);

// A bar wider than its whole line is squeezed onto it, and a bar is widened for its lyrics only as far
// as this size needs: long syllables on short notes then take a smaller size, down to this one, so that
// they stay apart rather than run into one another. It is
// the size of the effects' labels (palm mutes, bend amounts, grace notes): smaller, a syllable no
// longer reads; syllables still too wide step onto rows under their line instead.
inline constexpr int LeastLyricPoints = 6;
// The room a syllable keeps before the next one of its line, in the canvas' lyrics font: a blank at
// least, so that two words never read as one.
int LyricGap(TCanvas& canvas);
// How far apart a line's staggered rows stand, in the canvas' least-size lyrics font: a whole cell, so
// that a row's descenders never touch the ascenders of the row under it.
int StaggeredRowPitch(TCanvas& canvas);
// The lyrics font of a bar as the layout sized it.
void SelectLyricFont(TCanvas& canvas, const cMesure& bar);

// The bit of a lyric line (from 1) in a set of lines.
constexpr std::uint8_t LyricLineBit(int line)
{
    return static_cast<std::uint8_t>(1u << (line - 1));
}

// Syllables of a cell staggered onto rows just under their line, on screen and in print: Beats holds
// the row of each beat's syllable on each line (line 1 first), by the beat's number from 1, 0 standing
// on the line itself; Depths the rows each line takes under it, and Lines those lines (LyricLineBit)
// that take some. Nothing is staggered where the lyrics fit.
struct TStaggeredLyrics
{
    std::vector<std::array<std::uint8_t, cAccord::LyricLines>> Beats;
    std::array<std::uint8_t, cAccord::LyricLines> Depths{};
    std::uint8_t Lines = 0;

    int Row(int beat, int line) const
    {
        return Beats[static_cast<std::size_t>(beat)][static_cast<std::size_t>(line - 1)];
    }
    int Depth(int line) const { return Depths[static_cast<std::size_t>(line - 1)]; }
    // The rows all the lines take under them.
    int RowsUnder() const;
};

// Staggers the syllables of one lyric line, given in beat order with where each starts and where it
// ends with the gap it keeps (pixels on screen, print units on paper): a syllable that would reach the
// last one on the line goes to the first row under it whose last syllable it clears, a new row when
// none does, so that no two syllables of the line meet. At the End the line's last syllable goes to the
// row just under it too when it runs past the bar's end, where the next bar's first syllable stands,
// and that row has room for it.
template <class Number> class TLyricLineStagger
{
public:
    TLyricLineStagger(TStaggeredLyrics& staggered, int line) : Staggered(staggered), Line(line) {}

    void Place(int beat, Number start, Number reach)
    {
        std::size_t row = 0;
        while (row < Rows.size() && Rows[row].Reach > start) {
            ++row;
        }
        if (row == Rows.size()) {
            Rows.emplace_back();
        }
        Rows[row] = {beat, start, reach};
        SetRow(beat, row);
    }

    void End(Number end)
    {
        if (!Rows.empty() && Rows[0].Reach > end && (Rows.size() < 2 || Rows[1].Reach <= Rows[0].Start)) {
            SetRow(Rows[0].Beat, 1);
        }
        std::uint8_t depth = 0;
        for (const auto& rows : Staggered.Beats) {
            depth = std::max(depth, rows[static_cast<std::size_t>(Line - 1)]);
        }
        Staggered.Depths[static_cast<std::size_t>(Line - 1)] = depth;
        if (depth > 0) {
            Staggered.Lines |= LyricLineBit(Line);
        }
    }

private:
    struct TPlaced
    {
        int Beat = 0;
        Number Start{};
        Number Reach{};
    };
    void SetRow(int beat, std::size_t row)
    {
        // A row per beat at most: a bar holds far fewer beats than the count can hold.
        Staggered.Beats[static_cast<std::size_t>(beat)][static_cast<std::size_t>(Line - 1)] =
            static_cast<std::uint8_t>(std::min<std::size_t>(row, UINT8_MAX));
    }
    TStaggeredLyrics& Staggered;
    int Line;
    // The last syllable on the line, then on each row under it.
    std::vector<TPlaced> Rows;
};

// Whether a beat holds any free text, without fonts: the cheap test before measuring.
bool CarriesTexts(const cAccord& beat);

// The free texts of a beat as reaches left and right of its x, in rows; Labelled marks a row that
// holds a text.
using TBeatTexts = std::array<TLabelBand, TextRowCount>;
// The lyrics are measured at lyricPoints, at their font's own size when 0.
TBeatTexts MeasureBeatTexts(TCanvas& canvas, cMesurePiste& cell, cAccord& beat, int lyricPoints = 0);
