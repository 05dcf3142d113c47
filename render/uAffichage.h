#pragma once

#include "render/uRowStack.h"
#include "score/uMesure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One font setting as the settings file keeps it: face name, size in points, style and colour.
struct TMyFont
{
    std::string Name;
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    int Col = 0; // red + 256 x green + 65536 x blue

    bool operator==(const TMyFont&) const = default;
};

// The screen display parameters: spacing in pixels, what is shown, colours and fonts. The
// defaults are those of the live record; the user presets start from Preset().
struct TParamEcran
{
    int MargeGaucheLignes = 15;
    int MargeDroiteLignes = 15;
    int EspLignes = 10;
    int EspPortees = 100;
    int EspDiagAc = 25;
    int EspNomAc = 18;
    int EspTexte = 31;
    int EpCroches = 2;
    // Derived from the settings and the shown staves, never stored: the height of a line of the view,
    // its track rows together (cAffichage::UseCurrentRowHeights); the height of one track's row and
    // the vertical metrics inside it, in pixels from the row's top (cAffichage::ComputeVerticalMetrics).
    int LineHeight = 0;
    int TabBlockHeight = 0;
    int NotationBlockHeight = 0;
    int TrackRowHeight = 0;
    int FirstStringY = 0;
    int LastStringY = 0;
    int UnderTabY = 0;
    int UnderTabTextY = 0;
    int NotationTopY = 0;
    int NotationBottomY = 0;
    int NotationBaseY = 0;
    // With the staff shown, the lyrics track's lyric lines stand under the notation, where no stem or
    // beam rising from the staff reaches them: that track's row gets a block of this height at its foot
    // for them (0 in the other rows, and when no row shows lyrics). LyricsY is where the lines start:
    // under the tablature, or under the lowest the line's notation reaches, the top of that block at the
    // lowest.
    int LyricsBlockHeight = 0;
    int LyricsY = 0;
    // Room the lyrics track's row keeps at its foot for the rows of staggered syllables (see
    // cAffichage::StaggeredLyrics) while some bar of the score has them; 0 otherwise.
    int StaggeredLyricsRoom = 0;
    // With the staff hidden, the lyric lines stand under the tablature: the lyrics track's row grows by
    // what they reach past the tablature block, so that their last line keeps its letters whole.
    int LyricsUnderTabRoom = 0;
    bool AffDiag = true;
    bool AffChordsName = true;
    bool AffTxt = true;
    bool AffEff = true;
    bool AffRyt = true;
    bool AffNum = true;
    bool AffListChord = true;
    int ColDiag = 0;
    int ColLines = 8421504;
    int ColRythm = 0;
    int ColEff = 0;
    int ColBackG = 16777215;
    int ColBadBar = 255;
    int ColSelect = 8421504;
    double CoefPImp = 1.5;
    int CoefEspAff = 5;
    int TypeDiag = 3;
    TMyFont FontNotes{"Arial", 8, true, false, 0};
    TMyFont FontAcc{"Arial", 8, true, false, 0};
    TMyFont FontTxt{"Arial", 8, false, true, 0};
    TMyFont FontSign{"Arial", 12, true, false, 0};
    TMyFont FontNum{"Small Fonts", 7, false, false, 255};
    TMyFont FontRenv{"Arial", 9, true, true, 0};
    TMyFont FontLyrics{"Small Fonts", 7, false, false, 0};

    // The y of a string's line (1 at the top) in a track row.
    int StringY(int string) const { return FirstStringY + (string - 1) * EspLignes; }

    // A user preset's defaults: wider line margins and black lines.
    static TParamEcran Preset();

    bool operator==(const TParamEcran&) const = default;
};

// The live screen parameters, the three user presets and the preferences dialog's working copy.
extern TParamEcran ParamEcran;
extern TParamEcran ParamEcran_US1;
extern TParamEcran ParamEcran_US2;
extern TParamEcran ParamEcran_US3;
extern TParamEcran ParamEcran_Mem;

class TBitmap;
class TCanvas;
class TPaintBox;
class TScrollBar;
class cMesure;
class cMesurePiste;
struct TStaggeredLyrics;
class cPartition;
class cPiste;
struct TBeatLabels;

// Column width for the shortest beat of a bar, in ticks (480 to the quarter note).
int BeatColumnWidth(double ticks);
// The room a repeat's end takes in its bar's header, for its dots before the closing lines: it
// follows the bar's beats.
inline constexpr int RepeatEndRoom = 10;

// The display state: the view options, the screen layout of the current score and the images and
// scratch values that the painters share. One instance lives with the main window.
class cAffichage
{
public:
    // Enough for a numerator of 32 over a whole note; longer bars are beamed no further.
    static constexpr int MaxBeatGroups = 128;

    uint8_t PageView = 1;       // 1 wrapped lines, 0 one horizontal line
    uint8_t MultitrackView = 0; // a row for every track shown in the multitrack view, else the cursor's
    uint8_t ShowNotation = 1;   // a standard-notation staff under the tablature of each row
    int VisibleTrackCount = 0;  // rows of the multitrack view, never below 1 once counted
    double LinearWidth = 0;
    uint8_t RegularSpacing = 0; // equal columns in the edited bar
    uint8_t StrictProportions = 0;
    uint8_t RedrawAll = 0;
    std::unique_ptr<TBitmap> LineBitmap;
    cMesurePiste* LastCursorCell = nullptr; // the cursor cell at the last repaint
    int LastHScroll = 0;
    std::unique_ptr<TBitmap> OverviewHeaderBitmap;
    std::unique_ptr<TBitmap> OverviewGridBitmap;
    int LastOverviewClickX = 0;
    int LastOverviewClickY = 0;
    // Beat groups of the last analysed bar: groups 1..BeatGroupCount, group i lasting
    // BeatGroups[i] x 480 / BeatGroupUnit ticks.
    std::array<int, MaxBeatGroups + 1> BeatGroups{};
    int BeatGroupCount = 0;
    int BeatGroupUnit = 0;
    // The element painters' one slot for saving the font, pen and brush of a canvas.
    std::unique_ptr<TCanvas> LayoutCanvas;

    // The main window's score view, which the layout measures and scrolls. The main window links
    // them at its creation; without them the view counts as zero pixels wide and nothing scrolls.
    TPaintBox* PaintBox_Partition = nullptr;
    TScrollBar* ScrollBar_TablatureV = nullptr;
    TScrollBar* ScrollBar_TablatureH = nullptr;
    // Follows the main window's button SpeedButton_GarderLaMesureEnCoursVisiblePA.
    bool KeepCurrentBarVisible = false;
    // The main window's multitrack overview: the header and grid paint boxes and the scroll bars of
    // its bars and tracks, linked like the score view; without the paint boxes it draws nothing.
    TPaintBox* PaintBox_Orchestre_Droite_Entete = nullptr;
    TPaintBox* PaintBox_Orchestre_Droite = nullptr;
    TScrollBar* ScrollBarH_Orchestre_Droite = nullptr;
    TScrollBar* ScrollBarV_Orchestre_Droite = nullptr;
    // Follows the main window's button SpeedButton_GarderLaMesureEnCoursVisibleVG (down at start).
    bool KeepOverviewBarVisible = true;

    cAffichage();
    ~cAffichage();
    cAffichage(const cAffichage&) = delete;
    cAffichage& operator=(const cAffichage&) = delete;

    void Reset();

    // Layout of the current score.
    void LayoutBar(cMesure* bar);
    void BreakLines(int startLine, const cMesure* stopBar);
    void RelayoutCell(cMesurePiste* cell);
    void RelayoutTrack(cPiste* track);
    // After a change of these bars alone, the grid, the tracks and the view staying as they were laid
    // out (an undo or a redo of an edit inside bars, a bar's repeat or ending): lays out each of them
    // again with its neighbours, whose signatures and arcs it shapes, and the later endings numbered
    // from it, and the cursor's bars, then places the lines from the one before the first of them. The
    // other bars keep their layout, which is what laying out the whole score would give them. The
    // whole score is laid out when the rows changed height.
    void RelayoutBars(std::span<cMesure* const> bars);
    void LayoutLinear();
    void CountVisibleTracks();
    void UpdateVerticalScrollRange();
    void UpdateScrollRanges();
    void ComputeVerticalMetrics(const cPiste* track);
    // Measures the row of every drawn track and stacks them into a line: the lyrics track's row is
    // taller by its lyric lines, the others keep their height. Sets LineHeight, each drawn track's
    // RowOffset and, in multitrack view, its RowIndex; returns whether a row's height or place changed,
    // which moves every line.
    bool UseCurrentRowHeights();
    // Whether the track has a row in the current view: the cursor's track in single-track view, the
    // visible tracks in multitrack view (the cursor's track when none is visible).
    bool IsDrawnTrack(const cPiste* track) const;
    // Whether the bar opens a page-view line other than the first: such a bar shows the clef and
    // the key again.
    bool BeginsLaterLine(const cMesure& bar) const;

    // The syllables of a cell that stand on a row just under their line, as the layout placed its bar:
    // where the bar's lyrics are at the least size, a syllable that would reach the one before it on
    // its line goes down, and the last of a line that would run past the bar's end too, where that row
    // has room.
    TStaggeredLyrics StaggeredLyrics(const cMesurePiste& cell) const;

    // Beaming of one cell, for the screen and print painters.
    void BuildBeatGroups(const cMesurePiste* cell);
    void ComputeBeams(cMesurePiste* cell);

    void ScrollToCursorPage();
    void ScrollToCursorLinear();

    // Repaints the score view: in page view the lines that hold a changed bar (every line on screen
    // while RedrawAll is set), in linear view every row. Each track row is composed in LineBitmap and
    // copied in one block.
    void DrawPage();
    void DrawLinear();
    // Moves the cursor to the beat and string (or staff step) under a point of the score view, and
    // sets the main window's double-click intents. During playback it stops and restarts it.
    void ClickToCursor(int x, int y);
    // The status bar's panes and the track quick-select actions, from the cursor.
    void UpdateStatus();
    // The track panel's height for the tracks of the score: at most 12 rows unless liftRowCap.
    void SetTrackPanelHeight(bool liftRowCap);

    // The actions and toolbar items follow the cursor of the current score (when linked).
    void UpdateActionStates();
    // Switches the editing commands off when playback starts (on 0) and back on when it stops (on 1).
    void EnableEditActions(uint8_t on);

private:
    // Paints the rows of the bars from first up to end (excluded) and copies them to the view, top
    // being the y of the line and x0 its horizontal offset.
    void PaintRows(cMesure* first, const cMesure* end, int top, int x0);
    cPiste* DrawnTrack(int n) const;
    // The drawn cells of a bar, in bar order.
    std::vector<cMesurePiste*> DrawnCells(const cMesure& bar) const;
    TBarColumns Columns(const cMesure& bar, std::span<cMesurePiste* const> cells) const;
    // Lays out a bar whose drawn cells are given, in bar order; a whole layout (every line placed
    // after) may leave a bar's beats where its line placed them last.
    void LayoutCells(cMesure& bar, std::span<cMesurePiste* const> cells, bool wholeLayout = false);
    // Places the beats of the drawn cells with every column widened by the factor.
    static void PlaceBeats(cMesure& bar, std::span<cMesurePiste* const> cells, const TBarColumns& columns,
                           double factor);
    // Places the beats of a laid-out bar at the factor its line gives it, where they stand at another;
    // returns whether they moved.
    bool PlaceBeatsOnLine(cMesure& bar, double factor);
    // The factors that widen every column of a bar until each beat's labels clear the next beat's and
    // the bar's end (the bar's TextRoom): 1 for a bar whose drawn beats carry no label.
    void LabelSpacing(cMesure& bar, std::span<cMesurePiste* const> cells, const TBarColumns& columns) const;
    // How far left of a bar's content end a label or text must stop: the closing double line, and at
    // the height of the technique row the next bar's number and the repeat count.
    int BarEndClearance(const cMesure& bar) const;
    // Half the width of a bar number in the numbers' font. A whole layout asks it for every bar with
    // labels or texts: each number is measured once while the text settings stay.
    int BarNumberReach(int number) const;
    mutable std::vector<int> NumberReaches;
    mutable uint64_t NumberReachStamp = 0;
    // What the widths of texts follow: the screen settings but the metrics worked out from them, the
    // fonts the window holds for them and the view.
    struct TTextSettings
    {
        TParamEcran Screen;
        std::array<TMyFont, 6> Fonts;
        uint8_t PageView = 0;
        bool operator==(const TTextSettings&) const = default;
    };
    // Texts measured under other settings (see cMesurePiste::TextRoom, BarNumberReach) are measured
    // again: other settings take a new stamp.
    void NoticeTextSettings();
    uint64_t TextSettingsStamp = 0;
    TTextSettings TextSettingsSeen;
    // The size the lyrics of a bar placed at the stretch take so that each syllable ends before the
    // next one of its line and before the bar's end: the lyrics font's own size when they fit in it,
    // at least LeastLyricPoints (the page view widens a bar only for that size). 0 when the bar keeps
    // the lyrics font.
    int SqueezedLyricPoints(const cMesure& bar, double stretch) const;
    // Takes the most lyric lines any bar staggers as what the lyrics row keeps room for; returns whether
    // that changed, which changes that row's height.
    bool UseStaggeredLyricRows();
    // Places the bars on lines from the given line on (see BreakLines).
    void PlaceLines(int startLine, const cMesure* stopBar);
    // Once bars were laid out again: in page view the lines from startLine on (as BreakLines places
    // them; none with a startLine of 0) and the vertical range, in linear view the one line and the
    // scroll ranges; then the cursor's bar is brought into view where it is kept visible.
    void PlaceLinesAndScroll(int startLine, const cMesure* stopBar);
    int RowCount() const;
    int ViewWidth() const;
    // How many lyric lines the lyrics track's row keeps room for: the last lyric line of the score that
    // holds words, when the lyrics track has a row; else 0.
    int LyricLinesShown() const;
    // The most rows of staggered syllables one bar of the score takes under its lyric lines: the lyrics
    // track's row keeps room for as many, so that its height stays one for every line.
    int StaggeredLyricRows = 0;
    // The rows of a line, as UseCurrentRowHeights stacked them.
    TRowStack rowStack;
    // The lowest y the notation staff inks in the row of a page-view line whose first cell is given,
    // up to the bar end (excluded), when that row is the lyrics track's and its lyrics stand under the
    // staff; else 0.
    int LyricsRowInkBottom(cMesurePiste* first, const cMesure* end);
    double BeatGroupTicks(int group) const;
    void GoToRow(int row);
    // Scrolls so that the row at scroll position `row` shows whole, the view's first row being
    // firstRow: a row below the view comes to the bottom, or to the top with rowAtTop.
    void BringRowIntoView(int row, int firstRow, int viewHeight, bool rowAtTop);
    // The vertical bar's maximum in rows, at least 0; the bar is enabled only when it scrolls.
    void SetVerticalRange(int maximum);

    bool noTrackShown = false;
    // While a page-view row of the lyrics track is painted: the lowest its staff inks in the line, over
    // which its lyric lines stand; 0 leaves them at the top of the rows' lyrics block.
    int lyricsInkBottom = 0;
};

// A cursor moved by hand while the score plays: playback stops first (returns whether it played)
// and starts again from the new cursor; without playback the view is refreshed instead.
bool PausePlayback();
void ResumePlaybackOrRefresh(cPartition& score, bool wasPlaying);
