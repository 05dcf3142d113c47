#include "render/uAffichage.h"

#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "render/uDessinEffets.h"
#include "render/uDessinNotation.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uEtatCommandes.h"
#include "render/uEtiquettes.h"
#include "render/uTextRuns.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Beats add up in real ticks, and a run of tuplets that fills a group exactly may land a hair past
// its end; comparisons of tick positions allow for that.
constexpr double TickTolerance = 1e-6;

// The distance two neighbouring beats need in one band of rows: only a label asks for room, fret
// numbers alone keep the spacing of the durations.
int LabelPairNeed(const TLabelBand& left, const TLabelBand& right)
{
    return left.Labelled || right.Labelled ? left.Right + right.Left + LabelGap : 0;
}

// The beats of a cell in order, from its beat table: the addresses are known ahead, so that reading a
// large score's beats does not wait on each link in turn as a walk of the list would.
std::span<cAccord* const> BeatsOf(const cMesurePiste& cell)
{
    return std::span(cell.Beats).subspan(1, static_cast<std::size_t>(cell.BeatCount));
}

// Reads whether a beat of the cell would show a label with every effect shown, and whether one holds
// a free text, once for each change of the cell: the notes of a large score are what its layout would
// otherwise spend most on. While the undo ring knows which cells changed (from a push, an undo or a
// redo until the next change), a cell it keeps unchanged keeps what was read of the beats it is kept
// as; else the score's change mark tells. The shortest beat is read with them, and the room of the first
// chord's signs (FurtherSignRoom), the beats' places (PlaceBeats) and the room of the texts
// (LabelSpacing) are found again.
void ReadLabels(cMesurePiste& cell)
{
    const uint64_t stamp = CurrentScore->EditStamp;
    const bool kept =
        !cell.ChangedSinceKept && !cell.LabelsOnHold && UndoRedo && UndoRedo->KeepsCellsOf(*CurrentScore);
    const bool known = cell.LabelsStamp == stamp || (kept && cell.LabelsOfKept && cell.LabelsStamp != 0);
    if (known) {
        cell.LabelsStamp = stamp;
        cell.LabelsOfKept = cell.LabelsOfKept || kept;
        return;
    }
    cell.LabelsStamp = stamp;
    cell.LabelsOfKept = kept;
    cell.SignRoom = -1;
    cell.Placing = {};
    cell.TextRoom.reset();
    const std::span<cAccord* const> beats = BeatsOf(cell);
    cell.HasLabels = std::any_of(beats.begin(), beats.end(),
                                 [](const cAccord* beat) { return CarriesLabels(*beat, true); });
    cell.HasTexts = false;
    cell.HasLyrics = false;
    cell.ShortestTicks = 2880;
    for (const cAccord* beat : beats) {
        cell.HasTexts = cell.HasTexts || CarriesTexts(*beat);
        cell.HasLyrics = cell.HasLyrics || beat->Lyrics();
        cell.ShortestTicks = std::min(cell.ShortestTicks, beat->Ticks);
    }
}

bool SoundsTwoNotesOrMore(const cAccord& beat)
{
    int notes = 0;
    for (int s = 1; s <= beat.NoteCount && notes < 2; ++s) {
        const cNote* note = beat.Strings[s];
        notes += note && note->Kind != nkNone ? 1 : 0;
    }
    return notes >= 2;
}

// A beat's column before any widening is the bar's column width times (ticks / shortest)^q. The beats
// of a cell mostly share one length, so the power is worked out again only when the length changes:
// on a large score the power is what placing the beats would otherwise spend most on.
class TColumnPower
{
public:
    TColumnPower(double shortest, double q) : shortest(shortest), q(q) {}

    double operator()(double ticks)
    {
        if (!known || ticks != lastTicks) {
            known = true;
            lastTicks = ticks;
            power = std::pow(ticks / shortest, q);
        }
        return power;
    }

private:
    double shortest;
    double q;
    bool known = false;
    double lastTicks = 0;
    double power = 0;
};

// An edited bar is read again before the score counts the change.
void ForgetLabels(cMesure* bar)
{
    if (!bar) {
        return;
    }
    for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
        cell->ForgetLabels();
        cell->LabelsOnHold = true;
    }
    bar->CellsMarked = true;
}

cPiste* CursorTrack()
{
    return CurrentScore->CursorCell ? CurrentScore->CursorCell->Track : nullptr;
}

// Numbers of the status bar: zero-padded to three digits, and quarter notes with three decimals
// (a point whatever the locale, like every number the program writes).
std::string ThreeDigits(int n)
{
    std::string text = std::to_string(n);
    return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}

std::string ThreeDecimals(double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

// The inner line of a closing double bar stands 2 or 3 pixels left of the content's end; a repeat
// end's dots have a header gap of their own.
int ClosingInset(const cMesure& bar)
{
    if (bar.RepeatEnd > 0) {
        return 0;
    }
    return !bar.Next ? 3 : bar.DoubleBar ? 2 : 0;
}

// The room a bar's last beat needs before the bar's end for its labels; clearance() gives the bar's
// BarEndClearance, which only a technique label asks for.
int BarEndNeed(const cMesure& bar, const TBeatLabels& labels, const auto& clearance)
{
    int need = labels.Strings.Labelled ? labels.Strings.Right + LabelGap + ClosingInset(bar) : 0;
    if (labels.Technique.Labelled) {
        need = std::max(need, labels.Technique.Right + LabelGap + clearance());
    }
    return need;
}

// The room a bar needs beyond its header when it opens a page-view line; nothing for the score's
// first bar, whose header already holds its clef and key.
int LineStartExtra(const cMesure& bar)
{
    const cMesurePiste* cell = bar.FirstCell;
    return cell ? cell->SignatureWidth(true) - cell->SignatureWidth() : 0;
}

} // namespace

bool PausePlayback()
{
    if (!IsPlaying()) {
        return false;
    }
    // The timers go first, so that no tick moves the playback cursor while it stops.
    MainFormLink.DisablePlaybackTimers();
    Application->ProcessMessages();
    Midi->Playing = 0;
    Midi->StopPlayback();
    return true;
}

void ResumePlaybackOrRefresh(cPartition& score, bool wasPlaying)
{
    if (wasPlaying) {
        Midi->StartPlayback(&score);
    } else {
        score.Refresh();
    }
}

int BeatColumnWidth(double ticks)
{
    const double b = 1 + (ParamEcran.CoefEspAff - 5) / 10.0;
    double width = 30;
    if (ticks <= 60) {
        width = 12;
    } else if (ticks <= 120) {
        width = 15;
    } else if (ticks <= 240) {
        width = 20;
    } else if (ticks <= 480) {
        width = 25;
    }
    return Rnd(width * b);
}

cAffichage::cAffichage()
    : LineBitmap(std::make_unique<TBitmap>()), OverviewHeaderBitmap(std::make_unique<TBitmap>()),
      OverviewGridBitmap(std::make_unique<TBitmap>()), LayoutCanvas(std::make_unique<TCanvas>())
{
    Reset();
}

cAffichage::~cAffichage() = default;

void cAffichage::Reset()
{
    RedrawAll = 0;
    LastCursorCell = nullptr;
    LastHScroll = 0;
}

bool cAffichage::IsDrawnTrack(const cPiste* track) const
{
    if (!MultitrackView) {
        return track == CursorTrack();
    }
    return track->ShownInMultitrack || (noTrackShown && track == CursorTrack());
}

bool cAffichage::BeginsLaterLine(const cMesure& bar) const
{
    return PageView && bar.Previous && bar.Previous->LineNumber != bar.LineNumber;
}

int cAffichage::RowCount() const
{
    return MultitrackView ? VisibleTrackCount : 1;
}

int cAffichage::ViewWidth() const
{
    return PaintBox_Partition ? PaintBox_Partition->Width() : 0;
}

void cAffichage::CountVisibleTracks()
{
    int count = 0;
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        count += track->ShownInMultitrack ? 1 : 0;
    }
    // With every track hidden from the multitrack view the cursor's track still takes a row, so that
    // the row count never drops to zero.
    noTrackShown = count == 0;
    VisibleTrackCount = std::max(count, 1);
}

namespace {

// Once what spells a track's notes changed since the layout last saw it, its cells are read again: the
// rooms of their first chords' signs were found with the old spelling.
void NoticeSpelling(cPiste& track)
{
    const cPiste::TSpelling spelling = track.Spelling();
    if (track.SpellingSeen && spelling == track.SeenSpelling) {
        return;
    }
    // A track the layout never saw has no cell whose room it found.
    if (track.SpellingSeen) {
        for (cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
            cell->ForgetLabels();
        }
    }
    track.SeenSpelling = spelling;
    track.SpellingSeen = true;
}

// The room the header leaves for the further columns of the first chord's accidentals: 0 for a first
// beat of fewer than two notes, whose one sign needs no further column. It is found again only when the
// beats are read again (ReadLabels), the track's spelling changed or the bar's key is another; a tied
// note takes the pitch of a note in an earlier beat, maybe in another cell, and is found every time.
int FurtherSignRoom(cMesurePiste& cell)
{
    NoticeSpelling(*cell.Track);
    ReadLabels(cell);
    if (cell.SignRoom >= 0 && cell.SignRoomKey == cell.Bar->Key) {
        return cell.SignRoom;
    }
    int room = 0;
    bool tied = false;
    if (cell.FirstBeat && SoundsTwoNotesOrMore(*cell.FirstBeat)) {
        cPartition::ComputeFirstBeatStaffPositions(cell);
        room = FurtherSignColumnsWidth(*cell.FirstBeat);
        for (int s = 1; s <= cell.FirstBeat->NoteCount; ++s) {
            const cNote* note = cell.FirstBeat->Strings[s];
            tied = tied || (note && note->Kind == nkTied);
        }
    }
    cell.SignRoom = static_cast<int8_t>(tied ? -1 : room);
    cell.SignRoomKey = cell.Bar->Key;
    return room;
}

// Calls add for each later bar, before until, whose alternate ending is numbered from the bar: its
// label starts with the first pass of its section, which is found in the bars before it back to the
// first with a repeat or an ending (GetNextAlternateEndingNumber), a repeat's end just before it aside.
// A bar past until that is numbered from the bar is numbered from until as well.
template <class Add> void ForEachEndingNumberedFrom(const cMesure& bar, const cMesure* until, Add add)
{
    bool repeatEndBefore = false;
    for (cMesure* later = bar.Next; later && later != until; later = later->Next) {
        if (later->AlternateEnding > 0) {
            add(later);
        }
        if (repeatEndBefore || later->RepeatStart || later->AlternateEnding > 0) {
            return;
        }
        repeatEndBefore = later->RepeatEnd > 0;
    }
}

} // namespace

std::vector<cMesurePiste*> cAffichage::DrawnCells(const cMesure& bar) const
{
    std::vector<cMesurePiste*> cells;
    for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
        if (IsDrawnTrack(cell->Track)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void cAffichage::LayoutBar(cMesure* bar)
{
    NoticeTextSettings();
    LayoutCells(*bar, DrawnCells(*bar));
}

namespace {

// The screen settings without the metrics worked out from them, which change from row to row as the
// view is painted and which no text's width follows.
TParamEcran SettingsWithoutMetrics(TParamEcran p)
{
    p.LineHeight = p.TabBlockHeight = p.NotationBlockHeight = p.TrackRowHeight = 0;
    p.FirstStringY = p.LastStringY = p.UnderTabY = p.UnderTabTextY = 0;
    p.NotationTopY = p.NotationBottomY = p.NotationBaseY = 0;
    p.LyricsBlockHeight = p.LyricsY = p.StaggeredLyricsRoom = p.LyricsUnderTabRoom = 0;
    return p;
}

} // namespace

void cAffichage::NoticeTextSettings()
{
    const TParamEcran& p = ParamEcran;
    TTextSettings settings{
        SettingsWithoutMetrics(p),
        {HolderFontSetting("FontTxt", p.FontTxt), HolderFontSetting("FontAcc", p.FontAcc),
         HolderFontSetting("FontLyrics", p.FontLyrics), HolderFontSetting("FontNum", p.FontNum),
         HolderFontSetting("FontRenv", p.FontRenv), HolderFontSetting("FontNotes", p.FontNotes)},
        PageView};
    if (TextSettingsStamp != 0 && settings == TextSettingsSeen) {
        return;
    }
    TextSettingsSeen = std::move(settings);
    TextSettingsStamp = NewEditStamp();
}

TBarColumns cAffichage::Columns(const cMesure& bar, std::span<cMesurePiste* const> cells) const
{
    double p = ParamEcran.CoefPImp - 1;
    // Strictly proportional spacing lines up the beats that sound together in different rows.
    if (MultitrackView && VisibleTrackCount > 1) {
        p = 1;
    }

    // The drawn tracks' rows are stacked by UseCurrentRowHeights, which every relayout runs first.
    double shortest = 2880;
    for (cMesurePiste* cell : cells) {
        ReadLabels(*cell);
        shortest = std::min(shortest, cell->ShortestTicks);
    }
    // The shortest value the model holds (a sixty-fourth in a 7-tuplet) stays above this floor; it
    // only guards the division below against a beat without length.
    shortest = std::max(shortest, 15.0);

    const cMesurePiste* cursorCell = CurrentScore->CursorCell;
    if (RegularSpacing && cursorCell && &bar == cursorCell->Bar && !IsPlaying()) {
        return {BeatColumnWidth(480), shortest, 0};
    }
    return {BeatColumnWidth(shortest), shortest, p};
}

void cAffichage::LayoutCells(cMesure& bar, std::span<cMesurePiste* const> cells, bool wholeLayout)
{
    const TBarColumns columns = Columns(bar, cells);
    const double lineFactor = bar.TextRoom.Factor;

    // Placed by the durations alone, unless beats carry labels: such a bar is measured and every
    // column widened by one factor, so that beats sounding together stay lined up across rows.
    // Every drawn cell was read (Columns), not only those up to the first with labels: whether the bar
    // is sung comes from all of them, and a cell left unread would keep what it held before an undo or
    // a change of its syllables.
    const bool labelled = std::any_of(cells.begin(), cells.end(), [](const cMesurePiste* cell) {
        return cell->HasLabels || cell->HasTexts;
    });
    // Read with the labels above: the lines placed later measure the lyrics of these bars alone.
    bar.Sung =
        std::any_of(cells.begin(), cells.end(), [](const cMesurePiste* cell) { return cell->HasLyrics; });
    TBarTextRoom& room = bar.TextRoom;
    room.Compact = 1;
    room.Full = 1;
    room.Rows.clear();
    if (labelled) {
        LabelSpacing(bar, cells, columns);
    }
    // Until its line is placed the bar ends its texts inside it. A whole layout places every line
    // after: there a bar whose texts may run on is placed at the factor its line gave it last, which
    // its line mostly gives it again, rather than placed twice. An ending's room is measured from the
    // beats placed.
    const bool lineFactorKept = wholeLayout && room.RunsOn() && bar.AlternateEnding <= 0;
    PlaceBeats(bar, cells, columns, lineFactorKept ? lineFactor : room.Full);
    // An alternate ending's hook and label stand at the height of the chord diagrams, before them; the
    // header leaves room for one column of the first chord's accidentals, not for the further ones of
    // a chord whose signs would overlap in one.
    bar.LeadingRoom = 0;
    for (cMesurePiste* cell : cells) {
        bar.LeadingRoom = std::max(bar.LeadingRoom, AlternateEndingRoom(*LayoutCanvas, *cell));
        if (ShowNotation) {
            bar.LeadingRoom = std::max(bar.LeadingRoom, FurtherSignRoom(*cell));
        }
    }

    int header = 23 + bar.LeadingRoom;
    if (bar.RepeatStart) {
        header += 10;
    } else if (!bar.Previous) {
        header += 5;
    }
    if (bar.RepeatEnd > 0) {
        header += RepeatEndRoom;
    }
    bar.HeaderWidth = header + (bar.FirstCell ? bar.FirstCell->SignatureWidth() : 0);
}

void cAffichage::PlaceBeats(cMesure& bar, std::span<cMesurePiste* const> cells, const TBarColumns& columns,
                            double factor)
{
    // The content's width is its width before widening times the factor, worked out alike wherever the
    // bar is placed, so that a line holds the same bars whichever layout placed it. The cells' labels
    // were read (Columns): a cell placed the same way since keeps its beats where they stand.
    TColumnPower power(columns.Shortest, columns.Exponent);
    double base = 0;
    for (cMesurePiste* cell : cells) {
        cMesurePiste::TBeatPlacing& placed = cell->Placing;
        const cMesurePiste::TBeatPlacing::TPlacedAs placedAs{columns, factor};
        if (!(placed.PlacedAs == placedAs)) {
            double t = 0;
            for (cAccord* beat : BeatsOf(*cell)) {
                beat->LayoutX = Rnd(t * factor);
                t += columns.Width * power(beat->Ticks);
            }
            placed = {placedAs, t};
        }
        base = std::max(base, placed.End);
    }
    bar.TextRoom.Base = base;
    bar.TextRoom.Factor = factor;
    bar.ContentWidth = base * factor;
}

bool cAffichage::PlaceBeatsOnLine(cMesure& bar, double factor)
{
    if (bar.TextRoom.Factor == factor) {
        return false;
    }
    const std::vector<cMesurePiste*> cells = DrawnCells(bar);
    PlaceBeats(bar, cells, Columns(bar, cells), factor);
    return true;
}

namespace {

// A text whose beat stands at At (unwidened) and that asks the bar to widen by Need / Distance to end
// inside it.
struct TTextEnd
{
    double At;
    int Right;
    double Need;
    double Distance;
    bool Text; // a beat text, not a chord diagram alone
};

} // namespace

void cAffichage::LabelSpacing(cMesure& bar, std::span<cMesurePiste* const> cells,
                              const TBarColumns& columns) const
{
    double factor = 1;
    TCanvas& canvas = *LayoutCanvas;
    TColumnPower power(columns.Shortest, columns.Exponent);
    const auto column = [&](const cAccord& beat) { return columns.Width * power(beat.Ticks); };
    // What the cell being measured asks.
    double cellFactor = 1;
    const auto widen = [&](double need, double distance) {
        if (need > 0 && distance > 0) {
            cellFactor = std::max(cellFactor, need / distance);
        }
    };
    // What stands by the bar's end line is measured once for the bar, when a cell first needs it.
    std::optional<int> clearance;
    const auto barEndClearance = [&] {
        if (!clearance) {
            clearance = BarEndClearance(bar);
        }
        return *clearance;
    };
    std::vector<TBarTextRow>& rows = bar.TextRoom.Rows;
    for (cMesurePiste* cell : cells) {
        // The notes of a cell none of whose beats could show a label are not read again, nor its
        // beats' texts when none holds one: such a cell asks for no room.
        ReadLabels(*cell);
        const bool hasLabels = cell->HasLabels;
        const bool hasTexts = cell->HasTexts;
        if (!hasLabels && !hasTexts) {
            continue;
        }
        // A cell of texts alone asks what it asked when it was last measured the same way.
        std::unique_ptr<cMesurePiste::TTextRoom>& kept = cell->TextRoom;
        const cMesurePiste::TTextRoom::TMeasure measuredAs{
            TextSettingsStamp, columns, hasLabels ? 0 : barEndClearance(), cell->Track->StringCount};
        if (!hasLabels && kept && kept->MeasuredAs == measuredAs) {
            factor = std::max(factor, kept->Factor);
            if (kept->HasRow) {
                rows.push_back(kept->Row);
                rows.back().Track = cell->Track;
            }
            continue;
        }
        cellFactor = 1;
        const auto carriesLabels = [&](const cAccord* beat) {
            return hasLabels && beat && CarriesLabels(*beat, ParamEcran.AffEff);
        };
        // Each beat is measured at most once: a pair's second beat is the next pair's first.
        TBeatLabels here;
        bool hereMeasured = false;
        const std::span<cAccord* const> beats = BeatsOf(*cell);
        bool labelledHere = !beats.empty() && carriesLabels(beats.front());
        // The texts of each row so far, where their beats stand unwidened. The page view gives lyrics
        // room at their least size, where a line's syllables may step onto rows under it; the linear
        // view, never squeezed, at full size on their line.
        TTextRowsSoFar<int> textsSoFar(PageView ? WidenedLyricRows : 1);
        const int lyricPoints = PageView ? LeastLyricPoints : 0;
        // Where the cell's content ends unwidened: every text ends before it. Summed only for a cell
        // with a text, as a beat's column costs a power.
        std::optional<double> cellEnd;
        const auto endOfCell = [&] {
            if (!cellEnd) {
                cellEnd = 0;
                for (const cAccord* beat : beats) {
                    *cellEnd += column(*beat);
                }
            }
            return *cellEnd;
        };
        // The row of beat texts: its first text or diagram, and its latest, which ends inside the bar
        // unless it is the row's last beat text.
        std::optional<TBarTextRow> textRow;
        std::optional<TTextEnd> latest;
        double t = 0;
        for (std::size_t i = 0; i < beats.size(); ++i) {
            cAccord* beat = beats[i];
            cAccord* next = i + 1 < beats.size() ? beats[i + 1] : nullptr;
            if (hasTexts && CarriesTexts(*beat)) {
                const TBeatTexts texts = MeasureBeatTexts(canvas, *cell, *beat, lyricPoints);
                for (std::size_t row = 0; row < texts.size(); ++row) {
                    const TLabelBand& text = texts[row];
                    if (!text.Labelled) {
                        continue;
                    }
                    // Beats are placed at whole pixels: two of them may end up a pixel closer.
                    if (const auto& cleared = textsSoFar.ToClear(row)) {
                        widen(cleared->second + text.Left + LabelGap + 1, t - cleared->first);
                    }
                    textsSoFar.Add(row, t, text.Right);
                    // A text ends inside its bar, clear of what stands by the bar's end line.
                    const double need = text.Right + LabelGap + 1 + barEndClearance();
                    const double distance = endOfCell() - t;
                    if (row != trBeatText) {
                        widen(need, distance);
                        continue;
                    }
                    if (!textRow) {
                        textRow = TBarTextRow{cell->Track, t, static_cast<double>(text.Left)};
                    }
                    if (latest) {
                        widen(latest->Need, latest->Distance);
                    }
                    const bool written = beat->Text() && ParamEcran.AffTxt && !beat->Text()->Text.empty();
                    latest = TTextEnd{t, text.Right, need, distance, written};
                }
            }
            const double end = t + column(*beat);
            const bool labelledNext = carriesLabels(next);
            if (labelledHere || labelledNext) {
                if (!hereMeasured) {
                    here = MeasureBeatLabels(canvas, *cell, *beat);
                }
                if (next) {
                    const TBeatLabels there = MeasureBeatLabels(canvas, *cell, *next);
                    widen(std::max(LabelPairNeed(here.Technique, there.Technique),
                                   LabelPairNeed(here.Strings, there.Strings)),
                          end - t);
                    here = there;
                } else {
                    widen(BarEndNeed(bar, here, barEndClearance), end - t);
                }
            }
            hereMeasured = (labelledHere || labelledNext) && next;
            labelledHere = labelledNext;
            t = end;
        }
        if (latest && !latest->Text) {
            widen(latest->Need, latest->Distance);
        } else if (latest && latest->Distance > 0) {
            // The row's last text may run on past the bar; LineFactor decides.
            textRow->Runs = true;
            textRow->LastAt = latest->At;
            textRow->LastNeed = latest->Right + LabelGap + RunSlack;
            textRow->InsideFactor = latest->Need / latest->Distance;
        }
        if (textRow) {
            rows.push_back(*textRow);
        }
        factor = std::max(factor, cellFactor);
        if (!hasLabels) {
            if (!kept) {
                kept = std::make_unique<cMesurePiste::TTextRoom>();
            }
            *kept = {measuredAs, cellFactor, textRow.has_value(), textRow.value_or(TBarTextRow{})};
        }
    }
    bar.TextRoom.Settle(factor);
}

int cAffichage::BarEndClearance(const cMesure& bar) const
{
    const TParamEcran& p = ParamEcran;
    int clearance = ClosingInset(bar);
    // The next bar's number is centred on the line that ends this bar, at the technique row's height.
    if (p.AffNum && bar.Next) {
        clearance = std::max(clearance, BarNumberReach(bar.Next->Number));
    }
    // A repeat count stands at the same height just before the closing lines, reaching into the
    // last column by less than its own width.
    if (bar.RepeatEnd > 1) {
        SelectHolderFont(*LayoutCanvas, "FontRenv", p.FontRenv);
        clearance = std::max(clearance, LayoutCanvas->TextWidth(RepeatCountText(bar)) + ItalicLean);
    }
    return clearance;
}

int cAffichage::BarNumberReach(int number) const
{
    if (NumberReachStamp != TextSettingsStamp) {
        NumberReaches.clear();
        NumberReachStamp = TextSettingsStamp;
    }
    if (std::size_t(number) >= NumberReaches.size()) {
        NumberReaches.resize(std::size_t(number) + 1, -1);
    }
    int& reach = NumberReaches[std::size_t(number)];
    if (reach < 0) {
        SelectHolderFont(*LayoutCanvas, "FontNum", ParamEcran.FontNum);
        reach = Rnd(LayoutCanvas->TextWidth(std::to_string(number)) / 2.0);
    }
    return reach;
}

namespace {

// Calls place(n, left, reach) for each syllable of a lyric line in the cell, in beat order: the beat's
// number, the syllable's left column at the stretch and where it ends, gap included, in the canvas'
// font.
template <class Place>
void ForEachSyllable(TCanvas& canvas, const cMesurePiste& cell, int line, double stretch, Place place)
{
    for (int n = 1; n <= cell.BeatCount; ++n) {
        const cAccord& beat = *cell.Beats[static_cast<std::size_t>(n)];
        if (beat.Lyric(line).empty()) {
            continue;
        }
        const int left = Rnd(beat.LayoutX * stretch) - LyricLeft;
        place(n, left, left + ShownSyllableWidth(canvas, beat, line) + LyricGap(canvas));
    }
}

// Where a bar's lyrics must end at the stretch: before its closing lines.
int LyricsEnd(const cMesure& bar, double stretch)
{
    return Rnd(bar.ContentWidth * stretch) - ClosingInset(bar);
}

} // namespace

int cAffichage::SqueezedLyricPoints(const cMesure& bar, double stretch) const
{
    const int own = ParamEcran.FontLyrics.Size;
    // Every bar of the page view comes here: one whose drawn beats carry no syllable keeps the
    // lyrics' own size without a beat read or a text measured.
    if (!bar.Sung) {
        return 0;
    }
    TCanvas& canvas = *LayoutCanvas;
    const int end = LyricsEnd(bar, stretch);
    const auto fits = [&] {
        for (const cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
            if (!cell->HasLyrics || !IsDrawnTrack(cell->Track)) {
                continue;
            }
            for (int line = 1; line <= cAccord::LyricLines; ++line) {
                // Where the last syllable of the line so far ends, gap included.
                std::optional<int> reach;
                bool meet = false;
                ForEachSyllable(canvas, *cell, line, stretch, [&](int, int left, int right) {
                    meet = meet || (reach && *reach > left);
                    reach = right;
                });
                if (meet || (reach && *reach > end)) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int points = own; points > LeastLyricPoints; --points) {
        SelectHolderFont(canvas, "FontLyrics", ParamEcran.FontLyrics);
        canvas.Font().SetSize(points);
        if (fits()) {
            return points == own ? 0 : points;
        }
    }
    return std::min(own, LeastLyricPoints);
}

TStaggeredLyrics cAffichage::StaggeredLyrics(const cMesurePiste& cell) const
{
    TStaggeredLyrics staggered;
    staggered.Beats.assign(static_cast<std::size_t>(cell.BeatCount) + 1, {});
    const cMesure& bar = *cell.Bar;
    if (bar.LyricPoints != LeastLyricPoints || !IsDrawnTrack(cell.Track)) {
        return staggered;
    }
    TCanvas& canvas = *LayoutCanvas;
    SelectLyricFont(canvas, bar);
    const int end = LyricsEnd(bar, bar.Stretch);
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        TLyricLineStagger<int> stagger(staggered, line);
        ForEachSyllable(canvas, cell, line, bar.Stretch,
                        [&](int n, int left, int reach) { stagger.Place(n, left, reach); });
        stagger.End(end);
    }
    return staggered;
}

bool cAffichage::UseStaggeredLyricRows()
{
    int most = 0;
    for (const cMesure* bar = CurrentScore->FirstBar; bar; bar = bar->Next) {
        most = std::max(most, bar->StaggeredLyricRows);
    }
    const bool changed = most != StaggeredLyricRows;
    StaggeredLyricRows = most;
    return changed;
}

void cAffichage::BreakLines(int startLine, const cMesure* stopBar)
{
    PlaceLines(startLine, stopBar);
    // A bar that first staggers its lyrics, or the last one that did, gives or takes the room under
    // the lyric lines of the lyrics track's row: the lines are placed again at the new line height.
    if (UseStaggeredLyricRows() && UseCurrentRowHeights()) {
        RedrawAll = 1;
        PlaceLines(1, nullptr);
    }
}

void cAffichage::PlaceLines(int startLine, const cMesure* stopBar)
{
    const double available = ViewWidth() - ParamEcran.MargeGaucheLignes - ParamEcran.MargeDroiteLignes;

    // The first line starts at the first bar whatever line it held: bars an undo gives back, or a grid
    // made anew, hold no line yet, and a search for the line's first bar would leave them out.
    cMesure* first = CurrentScore->FirstBar;
    while (startLine > 1 && first && first->LineNumber < startLine) {
        first = first->Next;
    }
    if (!first) {
        return;
    }
    // A line's filling may try bars of the lines after the next one, where the bars laid out again lie
    // (past line startLine): a line that tried them is placed again too.
    while (startLine > 1 && first->LineNumber == startLine && first->Previous) {
        const cMesure* after = first;
        while (after && after->LineNumber == startLine) {
            after = after->Next;
        }
        const cMesure* reached = first->Previous;
        for (int k = reached->LineTriedPast; k > 0 && reached != after; --k) {
            reached = reached->Next;
        }
        if (!after || reached != after) {
            break;
        }
        --startLine;
        while (first->Previous && first->Previous->LineNumber == startLine) {
            first = first->Previous;
        }
    }
    int line = startLine > 1 ? first->LineNumber : 1;
    int y = ParamEcran.LineHeight * (startLine - 1);
    bool stopSeen = false;
    bool endedLine = false;

    const TScreenTextRuns runs(*LayoutCanvas);
    while (first) {
        // The line takes the most bars that fit; a single bar stays. Each bar takes the width that
        // ends its texts inside it until a bar follows it on the line, over which they may run on:
        // from then on the line's content is summed anew with the width each bar takes on it, and a
        // bar that overflows the line may still narrow the one before it enough for a later one to
        // fit, as long as the bars up to it would fit at their least widths.
        cMesure* last = first;
        const int lineStart = LineStartExtra(*first);
        double content = runs.Content(*first, first->TextRoom.Full);
        double headers = first->HeaderWidth + lineStart;
        bool running = false;
        cMesure* tried = first;
        int triedPast = 0;
        double triedHeaders = headers;
        double triedContent = content;
        double least = runs.Content(*first, first->TextRoom.Compact);
        while (tried->Next && triedHeaders + least < available) {
            running = running || tried->TextRoom.RunsOn();
            tried = tried->Next;
            ++triedPast;
            triedHeaders += tried->HeaderWidth;
            least += runs.Content(*tried, tried->TextRoom.Compact);
            triedContent = running ? LineContent(runs, *first, *tried)
                                   : triedContent + runs.Content(*tried, tried->TextRoom.Full);
            if (triedHeaders + triedContent < available) {
                last = tried;
                triedPast = 0;
                headers = triedHeaders;
                content = triedContent;
            } else if (!running && !tried->TextRoom.RunsOn()) {
                // No bar of the line can narrow for the bars after it.
                break;
            }
        }

        // The texts of a line stretched to the view run on further, and their bars narrow.
        const double textStretch =
            running && last->Next ? SettledStretch(runs, *first, *last, available - headers, content) : 1;
        double stretch = content > 0 ? (available - headers) / content : 1;
        // The last line keeps its natural spacing, but a bar wider than the view is still compressed.
        if (!last->Next && stretch > 1) {
            stretch = 1;
        }
        // Headers wider than the view leave no room for the beats: they are drawn on top of one
        // another rather than mirrored to the left of their bar.
        stretch = std::max(stretch, 0.0);

        double x = 0;
        for (cMesure* bar = first;; bar = bar->Next) {
            stopSeen = stopSeen || bar == stopBar;
            const int extra = bar == first ? lineStart : 0;
            const bool respaced = PlaceBeatsOnLine(*bar, running ? LineFactor(runs, *bar, *last, textStretch)
                                                                 : bar->TextRoom.Full);
            const int lyricPoints = SqueezedLyricPoints(*bar, stretch);
            const bool moved = respaced || bar->Stretch != stretch || bar->LayoutX != x ||
                               bar->LayoutY != y || bar->LineStartWidth != extra ||
                               bar->LyricPoints != lyricPoints;
            bar->Changed = moved ? 1 : 0;
            bar->Stretch = stretch;
            bar->LyricPoints = lyricPoints;
            bar->StaggeredLyricLines = 0;
            bar->StaggeredLyricRows = 0;
            for (const cMesurePiste* cell = bar->FirstCell; cell && lyricPoints == LeastLyricPoints;
                 cell = cell->NextInBar) {
                const TStaggeredLyrics staggered = StaggeredLyrics(*cell);
                bar->StaggeredLyricLines |= staggered.Lines;
                bar->StaggeredLyricRows = std::max(bar->StaggeredLyricRows, staggered.RowsUnder());
            }
            bar->LineTriedPast = bar == last ? triedPast : 0;
            bar->LayoutX = x;
            bar->LayoutY = y;
            // Whether the line ended with this bar before: the line after it then starts with the
            // same bar as before.
            endedLine = !bar->Next || bar->Next->LineNumber != bar->LineNumber;
            bar->LineNumber = line;
            bar->LineStartWidth = extra;
            x += bar->DrawnWidth();
            if (bar == last) {
                break;
            }
        }

        // Once the edited bar is placed, the first line that did not move, and ends where it ended
        // before, ends the work: every line after it starts where it started before.
        if (stopBar && stopSeen && !last->Changed && endedLine) {
            return;
        }
        first = last->Next;
        y += ParamEcran.LineHeight;
        ++line;
    }
}

void cAffichage::RelayoutCell(cMesurePiste* cell)
{
    if (CurrentScore->NoDraw) {
        return;
    }
    if (FretBoard) {
        FretBoard->ShownCell = nullptr;
    }
    if (KeyBoard) {
        KeyBoard->ShownCell = nullptr;
    }
    // Lyric lines given or taken away change the height of the lyrics track's row, and so where every
    // line starts and where the rows under it start.
    const bool rowsResized = UseCurrentRowHeights();
    cMesure* bar = cell->Bar;
    cMesure* previousBar = LastCursorCell ? LastCursorCell->Bar : nullptr;
    ForgetLabels(bar);
    ForgetLabels(previousBar);

    if (PageView) {
        int start = bar->LineNumber - 1;
        const cMesure* stopBar = bar;
        if (previousBar) {
            LayoutBar(previousBar);
            if (previousBar->LineNumber < bar->LineNumber) {
                start = previousBar->LineNumber - 1;
            } else {
                stopBar = previousBar;
            }
        }
        if (cell != LastCursorCell) {
            LayoutBar(bar);
        }
        // Starting a line early lets a bar that shrank move up to the line before.
        if (rowsResized) {
            // Every line changes, the first one included: its lyrics move under the staff or back.
            RedrawAll = 1;
            BreakLines(1, nullptr);
        } else {
            BreakLines(std::max(start, 1), stopBar);
        }
        bar->Changed = 1;
        if (previousBar) {
            previousBar->Changed = 1;
        }
        UpdateVerticalScrollRange();
        if (KeepCurrentBarVisible) {
            ScrollToCursorPage();
        }
        return;
    }

    LayoutBar(bar);
    if (previousBar) {
        LayoutBar(previousBar);
    }
    LayoutLinear();
    if (KeepCurrentBarVisible) {
        ScrollToCursorLinear();
    }
}

void cAffichage::RelayoutTrack(cPiste* track)
{
    if (CurrentScore->NoDraw) {
        return;
    }
    UseCurrentRowHeights();
    NoticeTextSettings();
    // The drawn tracks' cells are walked side by side, bar after bar, so that the layout never reads
    // the cells of the tracks that have no row: one track shown of a wide score costs what that
    // track alone would.
    std::vector<cMesurePiste*> cells;
    for (cPiste* drawn = CurrentScore->FirstTrack; drawn; drawn = drawn->Next) {
        if (IsDrawnTrack(drawn)) {
            cells.push_back(drawn->FirstCell);
        }
    }
    for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
        LayoutCells(*cell->Bar, cells, true);
        for (cMesurePiste*& drawnCell : cells) {
            drawnCell = drawnCell->NextInTrack;
        }
    }
    PlaceLinesAndScroll(1, nullptr);
}

void cAffichage::RelayoutBars(std::span<cMesure* const> bars)
{
    cPartition& score = *CurrentScore;
    if (score.NoDraw) {
        return;
    }
    // Rows of another height move every line and what stands in them; a view that draws the cursor's
    // track draws another track in every bar once the cursor went to another track.
    const cPiste* drawnBefore = LastCursorCell ? LastCursorCell->Track : nullptr;
    const bool followsCursor = !MultitrackView || noTrackShown;
    if (UseCurrentRowHeights() || (followsCursor && (!drawnBefore || drawnBefore != CursorTrack()))) {
        RedrawAll = 1;
        RelayoutTrack(score.FirstTrack);
        return;
    }
    // A bar's signatures follow the bar before it, an arc may run on into the bar after it and later
    // endings are numbered from it; the edited bar is spaced apart, the cursor's now and the one the
    // last repaint showed it in.
    const auto inOrder = [](std::vector<cMesure*>& list) {
        std::erase(list, nullptr);
        std::sort(list.begin(), list.end(),
                  [](const cMesure* a, const cMesure* b) { return a->Number < b->Number; });
        list.erase(std::unique(list.begin(), list.end()), list.end());
    };
    std::vector<cMesure*> changed(bars.begin(), bars.end());
    inOrder(changed);
    std::vector<cMesure*> laidOut;
    const auto add = [&](cMesure* bar) {
        if (bar) {
            laidOut.insert(laidOut.end(), {bar->Previous, bar, bar->Next});
        }
    };
    for (std::size_t i = 0; i < changed.size(); ++i) {
        add(changed[i]);
        ForEachEndingNumberedFrom(*changed[i], i + 1 < changed.size() ? changed[i + 1] : nullptr,
                                  [&](cMesure* ending) { laidOut.push_back(ending); });
    }
    add(score.CursorCell ? score.CursorCell->Bar : nullptr);
    add(LastCursorCell ? LastCursorCell->Bar : nullptr);
    inOrder(laidOut);
    for (cMesure* bar : laidOut) {
        LayoutBar(bar);
    }
    // Starting a line early lets a bar that shrank move up to the line before.
    const int startLine = laidOut.empty() ? 0 : std::max(laidOut.front()->LineNumber - 1, 1);
    PlaceLinesAndScroll(startLine, laidOut.empty() ? nullptr : laidOut.back());
    // A bar laid out again may show something else where it stands: its line is painted again.
    for (cMesure* bar : laidOut) {
        bar->Changed = 1;
    }
}

void cAffichage::PlaceLinesAndScroll(int startLine, const cMesure* stopBar)
{
    if (PageView) {
        if (startLine > 0) {
            BreakLines(startLine, stopBar);
        }
        UpdateVerticalScrollRange();
        if (KeepCurrentBarVisible) {
            ScrollToCursorPage();
        }
    } else {
        LayoutLinear();
        if (KeepCurrentBarVisible) {
            ScrollToCursorLinear();
        }
    }
}

void cAffichage::LayoutLinear()
{
    // The single line is never stretched: each text runs on over the bars after it at their widths.
    const TScreenTextRuns runs(*LayoutCanvas);
    const cMesure* last = CurrentScore->LastBar();
    double x = 0;
    for (cMesure* bar = CurrentScore->FirstBar; bar; bar = bar->Next) {
        PlaceBeatsOnLine(*bar, LineFactor(runs, *bar, *last));
        bar->LayoutY = 0;
        bar->LayoutX = x;
        bar->LineStartWidth = 0;
        // The single line is never stretched, so its bars end where their widths add up.
        bar->Stretch = 1;
        bar->LyricPoints = 0;
        bar->StaggeredLyricLines = 0;
        bar->StaggeredLyricRows = 0;
        x += bar->ContentWidth + bar->HeaderWidth;
    }
    StaggeredLyricRows = 0;
    LinearWidth = x;
    UpdateScrollRanges();
}

void cAffichage::UpdateVerticalScrollRange()
{
    const int lastLine = CurrentScore->BarCount > 0 ? CurrentScore->LastBar()->LineNumber : 1;
    SetVerticalRange(RowCount() * lastLine - 1);
}

void cAffichage::SetVerticalRange(int maximum)
{
    if (!ScrollBar_TablatureV) {
        return;
    }
    maximum = std::max(maximum, 0);
    ScrollBar_TablatureV->SetMax(maximum);
    ScrollBar_TablatureV->SetLargeChange(1);
    ScrollBar_TablatureV->SetEnabled(maximum > 0);
}

void cAffichage::UpdateScrollRanges()
{
    const int width = ViewWidth();
    if (ScrollBar_TablatureH) {
        const int maximum = std::max(Rnd(LinearWidth + 25) - width, 0);
        ScrollBar_TablatureH->SetLargeChange(width - 30);
        ScrollBar_TablatureH->SetMax(maximum);
        ScrollBar_TablatureH->SetEnabled(maximum > 0);
    }
    SetVerticalRange(RowCount() - 1);
}

int cAffichage::LyricLinesShown() const
{
    const cPartition& score = *CurrentScore;
    const int lyricsTrack = score.Informations->LyricsTrack;
    if (lyricsTrack < 1 || lyricsTrack > score.TrackCount ||
        !IsDrawnTrack(score.Tracks[static_cast<std::size_t>(lyricsTrack)])) {
        return 0;
    }
    const auto& lines = score.Informations->Lyrics;
    for (int line = static_cast<int>(lines.size()); line >= 1; --line) {
        const std::string& text = lines[static_cast<std::size_t>(line - 1)].Text;
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) > ' '; })) {
            return line;
        }
    }
    return 0;
}

void cAffichage::ComputeVerticalMetrics(const cPiste* track)
{
    TParamEcran& p = ParamEcran;
    // The staff spacing leaves room over the first string for the small chord diagrams; the larger
    // ones reach higher, and the row grows by as much rather than cutting them at its top or drawing
    // them over the row above.
    const int diagramRise = p.AffDiag ? ChordDiagramRise() : 0;
    p.TabBlockHeight = p.EspPortees + (ShowNotation ? 100 : 70) + diagramRise;
    p.NotationBlockHeight = 80;
    p.FirstStringY = Rnd(p.EspPortees / 2.0) + 20 + diagramRise;
    p.LastStringY = p.FirstStringY + p.EspLignes * (track->StringCount - 1);
    p.UnderTabY = p.LastStringY + 20;
    p.UnderTabTextY = p.LastStringY + 27;
    p.NotationTopY = ShowNotation ? p.TabBlockHeight + 10 : 0;
    p.NotationBottomY = p.NotationTopY + 28;
    p.NotationBaseY = p.NotationBottomY + 105;
    // The lyrics painter sets its lines lh - 1 apart, 2 under where they start; the block leaves 2 more
    // above them, under the lowest head the notation block holds, and 4 under their last line.
    p.LyricsBlockHeight = 0;
    p.LyricsUnderTabRoom = 0;
    // Only the lyrics track's row makes room for its lyric lines: the other rows keep their height.
    const bool lyricsRow = track->Number == CurrentScore->Informations->LyricsTrack;
    if (const int lines = lyricsRow ? LyricLinesShown() : 0; lines > 0) {
        SelectHolderFont(*LayoutCanvas, "FontLyrics", p.FontLyrics);
        const int lh = LayoutCanvas->TextHeight("A");
        const int linesHeight = 2 + (lines - 1) * (lh - 1) + lh + 4;
        if (ShowNotation) {
            p.LyricsBlockHeight = 2 + linesHeight;
        } else {
            p.LyricsUnderTabRoom = std::max(0, p.UnderTabTextY + linesHeight - p.TabBlockHeight);
        }
    }
    // A staggered row stands a least-size cell under its line and pushes what follows down as
    // far: the lines after it, and the marks under the tablature when the lyrics stand there.
    p.StaggeredLyricsRoom = 0;
    if (lyricsRow && StaggeredLyricRows > 0) {
        SelectHolderFont(*LayoutCanvas, "FontLyrics", p.FontLyrics);
        LayoutCanvas->Font().SetSize(LeastLyricPoints);
        p.StaggeredLyricsRoom = StaggeredLyricRows * StaggeredRowPitch(*LayoutCanvas);
    }
    p.TrackRowHeight = p.TabBlockHeight + (ShowNotation ? p.NotationBlockHeight : 0) + p.LyricsBlockHeight +
                       p.LyricsUnderTabRoom + p.StaggeredLyricsRoom;
    p.LyricsY = p.UnderTabTextY;
    if (p.LyricsBlockHeight > 0) {
        // As close under the line's notation as it lets them, never below the block's top.
        const int blockTop = p.TabBlockHeight + p.NotationBlockHeight + 2;
        p.LyricsY = lyricsInkBottom > 0 ? std::min(lyricsInkBottom + 2, blockTop) : blockTop;
    }
}

int cAffichage::LyricsRowInkBottom(cMesurePiste* first, const cMesure* end)
{
    ComputeVerticalMetrics(first->Track);
    if (!PageView || ParamEcran.LyricsBlockHeight == 0 ||
        first->Track->Number != CurrentScore->Informations->LyricsTrack) {
        return 0;
    }
    int bottom = 0;
    for (cMesurePiste* cell = first; cell && cell->Bar != end; cell = cell->NextInTrack) {
        ComputeBeams(cell);
        cPartition::ComputeStaffPositions(*cell);
        bottom = std::max(bottom, NotationInkBottom(*cell));
    }
    return bottom;
}

bool cAffichage::UseCurrentRowHeights()
{
    // The rows depend only on the settings, the notation staff, the score's lyric lines and the drawn
    // tracks, so the layout can take them before the repaint does; otherwise a layout run before the
    // first repaint, or right after the staff is shown or hidden, would stack the lines at a stale height.
    if (!CurrentScore->FirstTrack) {
        return false;
    }
    const TRowStack before = rowStack;
    std::vector<int> heights;
    int top = 0;
    for (cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        if (!IsDrawnTrack(track)) {
            continue;
        }
        ComputeVerticalMetrics(track);
        track->RowOffset = top;
        top += ParamEcran.TrackRowHeight;
        heights.push_back(ParamEcran.TrackRowHeight);
        if (MultitrackView) {
            track->RowIndex = static_cast<int>(heights.size());
        }
    }
    // A single-track view without a cursor yet still spaces its lines by a row of the first track.
    if (heights.empty()) {
        ComputeVerticalMetrics(CurrentScore->FirstTrack);
        heights.push_back(ParamEcran.TrackRowHeight);
    }
    rowStack.Assign(heights);
    ParamEcran.LineHeight = rowStack.LineHeight();
    return rowStack != before;
}

void cAffichage::BuildBeatGroups(const cMesurePiste* cell)
{
    int num = cell->Bar->Numerator;
    int den = cell->Bar->Denominator;
    // Compound-looking signatures that are really simple ones: 8/8 is 4/4, 16/8 is 8/4.
    if (den > 4 && (num == 2 || num == 4 || num == 8 || num == 16 || num == 32) && num >= den) {
        num = Rnd(num / (den / 4.0));
        den = 4;
    }

    int count = 0;
    auto add = [&](int length) {
        // A numerator beyond what the table holds cannot be beamed past its end.
        if (count < MaxBeatGroups) {
            BeatGroups[++count] = length;
        }
    };
    if (den == 1 || den == 2 || den == 4) {
        for (int i = 0; i < num * 4 / den; ++i) {
            add(2);
        }
        BeatGroupUnit = 2;
    } else if (den >= 8) {
        int remaining = num;
        while (remaining > 4) {
            add(3);
            remaining -= 3;
        }
        if (remaining == 4) {
            add(2);
            remaining = 2;
        }
        if (remaining > 0) {
            add(remaining);
        }
        BeatGroupUnit = Rnd(den / 4.0);
    } else {
        return;
    }
    BeatGroupCount = count;
}

double cAffichage::BeatGroupTicks(int group) const
{
    return std::nearbyint(BeatGroups[group] * 480.0 / BeatGroupUnit);
}

void cAffichage::ComputeBeams(cMesurePiste* cell)
{
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->BeamCount = beat->Next ? std::min<int>(beat->Duration, beat->Next->Duration) : 0;
    }

    // A beam never crosses the end of a beat group: the beat before the first one that ends past it
    // loses its beam, and the walk goes on in the group where that beat ends.
    BuildBeatGroups(cell);
    int group = 1;
    double end = cell->FirstBeat ? cell->FirstBeat->Ticks : 0;
    for (cAccord* beat = cell->FirstBeat; beat && beat->Next && group <= BeatGroupCount; beat = beat->Next) {
        const double next = beat->Next->Ticks;
        if (end + next <= BeatGroupTicks(group) + TickTolerance) {
            end += next;
            continue;
        }
        beat->BeamCount = 0;
        end = end + next - BeatGroupTicks(group);
        ++group;
        while (group <= BeatGroupCount && BeatGroupTicks(group) < end - TickTolerance) {
            end -= BeatGroupTicks(group);
            ++group;
        }
    }

    // Rests never carry a beam further than the smaller of their neighbours.
    cAccord* first = cell->FirstBeat;
    if (first && first->Status == btRest) {
        first->BeamCount = 0;
    }
    for (cAccord* beat = (first && first->Next) ? first->Next : first; beat; beat = beat->Next) {
        if (beat->Status == btRest && beat->Previous) {
            beat->BeamCount = std::min(beat->Previous->BeamCount, beat->BeamCount);
        }
        if (beat->Next && beat->Next->Status == btRest) {
            const int count = std::min(beat->BeamCount, beat->Next->BeamCount);
            beat->BeamCount = count;
            beat->Next->BeamCount = count;
        }
    }

    int previous = 0;
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->BeamSide = beat->BeamCount < previous ? 1 : 2;
        previous = beat->BeamCount;
    }
}

void cAffichage::GoToRow(int row)
{
    ScrollBar_TablatureV->SetPosition(std::clamp(row, 0, ScrollBar_TablatureV->Max()));
}

void cAffichage::BringRowIntoView(int row, int firstRow, int viewHeight, bool rowAtTop)
{
    const int y = rowStack.Y(row);
    const int height = rowStack.Height(row);
    if (viewHeight < height) {
        GoToRow(row);
        return;
    }
    const int viewTop = rowStack.Y(firstRow);
    if (y + height - viewTop > viewHeight) {
        // The first row whose top lies below where the view must start for the row's foot to show.
        GoToRow(rowAtTop ? row : rowStack.Position(y + height - viewHeight) + 1);
    }
    if (y - viewTop < 0) {
        GoToRow(row);
    }
}

void cAffichage::ScrollToCursorPage()
{
    const int lineHeight = ParamEcran.LineHeight;
    if (!PageView || !ScrollBar_TablatureV || ScrollBar_TablatureV->Max() == 0 || lineHeight <= 0 ||
        !CurrentScore->CursorCell) {
        return;
    }
    const cMesurePiste* cell = CurrentScore->CursorCell;
    const int p = ScrollBar_TablatureV->Position();
    const int h = PaintBox_Partition ? PaintBox_Partition->Height() : 0;
    int y = cell->Bar->LayoutY;
    if (MultitrackView) {
        y += cell->Track->RowOffset;
    }
    const int cursorRow = rowStack.Position(y);
    const bool playing = IsPlaying();

    if (playing && Config->TypeScrolling == 2 && y - rowStack.Y(p) > 0) {
        GoToRow(cursorRow);
    }
    BringRowIntoView(cursorRow, p, h, playing);
}

void cAffichage::ScrollToCursorLinear()
{
    const cMesurePiste* cell = CurrentScore->CursorCell;
    if (PageView || !ScrollBar_TablatureH || !cell) {
        return;
    }
    const cMesure* bar = cell->Bar;
    const int h = ScrollBar_TablatureH->Position();
    const int w = ViewWidth();
    double m = ParamEcran.MargeGaucheLignes + bar->LayoutX + 23 + cell->SignatureWidth() + bar->LeadingRoom;
    if (bar->RepeatStart || !cell->PreviousInTrack) {
        m += 10;
    }
    if (CurrentScore->CursorBeat) {
        m += Rnd(CurrentScore->CursorBeat->LayoutX * bar->Stretch);
    }
    const int margin = std::min(Rnd(w / 2.0), 70);
    auto setTo = [this](int value) {
        ScrollBar_TablatureH->SetPosition(std::clamp(value, 0, ScrollBar_TablatureH->Max()));
    };
    // While playing the cursor goes near the left edge, so that the view turns less often.
    if (m > h + w - margin) {
        setTo(IsPlaying() ? Rnd(m) - margin : Rnd(m) + margin - w);
    }
    if (m < h + margin) {
        setTo(Rnd(m) - margin);
    }

    const int lineHeight = ParamEcran.LineHeight;
    if (!MultitrackView || !ScrollBar_TablatureV || ScrollBar_TablatureV->Max() == 0 || lineHeight <= 0) {
        return;
    }
    const int p = ScrollBar_TablatureV->Position();
    const int height = PaintBox_Partition ? PaintBox_Partition->Height() : 0;
    BringRowIntoView(rowStack.Position(cell->Track->RowOffset), p, height, false);
}

void cAffichage::DrawPage()
{
    cPartition& score = *CurrentScore;
    if (score.NoDraw || !score.FirstTrack || !score.FirstBar) {
        return;
    }
    UpdateStatus();
    UseCurrentRowHeights();
    if (!PageView) {
        DrawLinear();
        return;
    }
    if (!PaintBox_Partition) {
        return;
    }
    const int lineHeight = ParamEcran.LineHeight;
    LineBitmap->SetSize(PaintBox_Partition->Width() + 1, rowStack.TallestRow() + 1);
    const int scrollY = rowStack.Y(Position(ScrollBar_TablatureV));
    const int height = PaintBox_Partition->Height();

    for (cMesure* first = score.FirstBar; first;) {
        bool changed = false;
        cMesure* end = first;
        for (; end && end->LineNumber == first->LineNumber; end = end->Next) {
            changed = changed || end->Changed;
            end->Changed = 0;
        }
        const int top = first->LayoutY - scrollY;
        if (top <= height && (changed || RedrawAll) && top + lineHeight > 0) {
            PaintRows(first, end, top, 0);
        }
        first = end;
    }
    RedrawAll = 0;

    const int bottom = score.LastBar()->LayoutY - scrollY + lineHeight;
    if (bottom < height) {
        ClearPaintBoxBelow(*PaintBox_Partition, bottom + 1);
    }
}

void cAffichage::PaintRows(cMesure* first, const cMesure* end, int top, int x0)
{
    const int height = PaintBox_Partition->Height();
    for (cMesurePiste* cell = first->FirstCell; cell; cell = cell->NextInBar) {
        if (!IsDrawnTrack(cell->Track)) {
            continue;
        }
        ComputeVerticalMetrics(cell->Track);
        const int rowHeight = ParamEcran.TrackRowHeight;
        const int rowTop = top + cell->Track->RowOffset;
        if (rowTop + rowHeight < 0) {
            continue;
        }
        if (rowTop > height) {
            break;
        }
        ClearLineBitmap(*LineBitmap);
        // The lyric lines of a page-view line stand at one height across its bars, under the lowest its
        // notation reaches in any of them; the linear view, which shows a part of its one line, keeps
        // them at the foot of the row, where scrolling never moves them.
        lyricsInkBottom = LyricsRowInkBottom(cell, end);
        PaintLineStart(*LineBitmap, *cell, x0);
        for (cMesurePiste* c = cell; c && c->Bar != end; c = c->NextInTrack) {
            if (!PageView) {
                // The single line is never stretched to a width.
                c->Bar->Stretch = 1;
                c->Bar->LyricPoints = 0;
                c->Bar->StaggeredLyricLines = 0;
                c->Bar->StaggeredLyricRows = 0;
            }
            PaintBarCell(*LineBitmap, *c, x0);
        }
        lyricsInkBottom = 0;
        // The bitmap holds the tallest row: a shorter one copies only its own height, so that it never
        // covers the top of the row under it.
        const int width = LineBitmap->Width();
        PaintBox_Partition->Canvas().CopyRect(Rect(0, rowTop, width, rowTop + rowHeight + 1),
                                              LineBitmap->Canvas(), Rect(0, 0, width, rowHeight + 1));
    }
}

void cAffichage::DrawLinear()
{
    if (!PaintBox_Partition) {
        return;
    }
    const int width = PaintBox_Partition->Width();
    const int height = PaintBox_Partition->Height();
    LineBitmap->SetSize(width + 1, rowStack.TallestRow() + 1);
    const int top = -rowStack.Y(Position(ScrollBar_TablatureV));
    const int h = Position(ScrollBar_TablatureH);

    // A bar whose text runs on into the view is painted too, left of it.
    cMesure* first = CurrentScore->FirstBar;
    while (first->Next &&
           first->LayoutX + first->HeaderWidth + first->ContentWidth + TextOverhang(*first) - h < 0) {
        first = first->Next;
    }
    cMesure* last = first;
    while (last->Next && last->LayoutX - h < width) {
        last = last->Next;
    }

    PaintRows(first, last->Next, top, -h);

    const int bottom = top + ParamEcran.LineHeight;
    if (bottom < height) {
        ClearPaintBoxBelow(*PaintBox_Partition, bottom + 1);
    }
}

cPiste* cAffichage::DrawnTrack(int n) const
{
    for (cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        if (IsDrawnTrack(track) && --n == 0) {
            return track;
        }
    }
    return CursorTrack();
}

void cAffichage::ClickToCursor(int x, int y)
{
    cPartition& score = *CurrentScore;
    if (!score.CursorCell || ParamEcran.LineHeight <= 0) {
        return;
    }
    const bool wasPlaying = PausePlayback();
    cPiste* oldTrack = score.CursorCell->Track;
    const int oldTrackNumber = score.CursorTrackNumber;
    const int hp = Position(ScrollBar_TablatureH);
    const int vp = Position(ScrollBar_TablatureV);

    // Rows repeat the drawn tracks line after line, each as high as its track's row.
    const int py = y + rowStack.Y(vp);
    cPiste* track = oldTrack;
    if (MultitrackView) {
        track = DrawnTrack(rowStack.Row(rowStack.Position(py)));
    }
    ComputeVerticalMetrics(track);

    // The bar under the point, in the track's row.
    const double px = x + hp - ParamEcran.MargeGaucheLignes;
    cMesurePiste* cell = nullptr;
    cMesurePiste* lastCell = track->FirstCell;
    for (cMesurePiste* c = track->FirstCell; c; c = c->NextInTrack) {
        const cMesure& bar = *c->Bar;
        const int rowTop = bar.LayoutY + track->RowOffset;
        if (px >= bar.LayoutX && px <= bar.LayoutX + Rnd(bar.DrawnWidth()) && py >= rowTop &&
            py <= rowTop + ParamEcran.TrackRowHeight) {
            cell = c;
            break;
        }
        lastCell = c;
    }
    const bool barHit = cell != nullptr;
    cAccord* beat = nullptr;
    if (!barHit) {
        cell = lastCell;
        beat = cell->LastBeat();
        if (wasPlaying) {
            Midi->StartPlayback(&score);
            return;
        }
    } else {
        for (cAccord* b = cell->FirstBeat; b; b = b->Next) {
            if (!beat || std::abs(b->ScreenX - x) < std::abs(beat->ScreenX - x)) {
                beat = b;
            }
        }
    }

    // The string, or the step of the notation staff, under the point.
    const TParamEcran& p = ParamEcran;
    const int yr = py - (cell->Bar->LayoutY + track->RowOffset);
    bool onStaff = false;
    int staffString = 0;
    if (ShowNotation && !track->Drum) {
        const int s = std::max(Rnd((p.NotationBaseY - yr) * 2 / 7.0), 21);
        onStaff = s <= 51;
        staffString = cPartition::NotationOctave(*track) - s;
    }
    int string = 1;
    bool aboveStrings = false;
    if (!onStaff) {
        string = Rnd(static_cast<double>(yr - p.FirstStringY) / p.EspLignes) + 1;
        aboveStrings = string < 0 && !wasPlaying;
        string = std::clamp(string, 1, track->StringCount);
    }

    if (beat->Status != btEmpty) {
        score.DropEmptyBeat();
    }
    score.SetCursorTrack(track->Number);
    score.SetCursorBar(cell->Bar->Number);
    // Read after the drop: an empty beat dropped before it in the same cell moves it one place left.
    score.SetCursorBeat(beat->Index);
    if (onStaff) {
        score.CursorStringNumber = staffString;
        score.CursorNote = score.NoteAtStaffPosition();
    } else {
        score.SetCursorString(string);
    }
    score.PendingTensDigit = 0;

    RelayoutCell(score.CursorCell);
    ResumePlaybackOrRefresh(score, wasPlaying);
    if (track != oldTrack) {
        score.CursorChanged();
        RefreshOverview(oldTrack, oldTrackNumber, 1);
    }
    RefreshOverview(track, score.CursorTrackNumber, 1);
    SelectCurrentTrackInMixer();

    if (!barHit && score.CursorBeat->Status != btEmpty) {
        score.MoveCursor(ctBeat, cwNext);
        return;
    }
    if (aboveStrings && score.CursorBeat->Diagram()) {
        MainFormLink.SetClickIntent(TClickIntent::Chord);
    }
    const cMesurePiste* cursorCell = score.CursorCell;
    if (!cursorCell->PreviousInTrack && x <= cursorCell->FirstBeat->ScreenX - 10) {
        MainFormLink.SetClickIntent(score.CursorStringNumber > 0 ? TClickIntent::TimeSignature
                                                                 : TClickIntent::KeySignature);
    }
}

void cAffichage::UpdateStatus()
{
    const cPartition& score = *CurrentScore;
    const cMesurePiste* cell = score.CursorCell;
    if (!MainFormLink.Bound() || !cell) {
        return;
    }
    const TMainFormLink& window = MainFormLink;
    window.SetPaneCaption(TStatusPane::Status_Pos,
                          ThreeDigits(score.CursorBarNumber) + " : " + ThreeDigits(score.BarCount));

    window.SetActionEnabled(TMainAction::Track_GoToN, score.CursorTrackNumber < score.TrackCount);
    window.SetActionEnabled(TMainAction::Track_GoToP, score.CursorTrackNumber > 1);
    for (int k = 1; k <= static_cast<int>(TrackQuickSelect.size()); ++k) {
        TAction& action = *window.Action(TrackQuickSelect[k - 1]);
        action.SetVisible(score.TrackCount >= k);
        if (score.TrackCount >= k) {
            action.SetHint(score.Tracks[k]->Name);
        }
        action.SetChecked(score.CursorTrackNumber == k);
    }
    window.SetPaneCaption(TStatusPane::Status_Track, cell->Track->Name);

    const double filled = cell->FilledTicks / 480;
    const double expected = cell->Bar->Length / 480;
    window.SetPaneCaption(TStatusPane::Status_Time, ThreeDecimals(filled) + " : " + ThreeDecimals(expected));

    const double shownFilled = std::round(filled * 1000) / 1000;
    const double shownExpected = std::round(expected * 1000) / 1000;
    std::string text;
    std::optional<TBarState> state;
    if (shownExpected > shownFilled) {
        text = Translate("Gene-MesureIncomplete");
        state = TBarState::Incomplete;
    } else if (shownExpected < shownFilled) {
        text = Translate("Gene-MesureDepassee");
        state = TBarState::Overfull;
    }
    if (cell->Complete) {
        text = Translate("Gene-MesureComplete");
        state = TBarState::Complete;
    }
    window.SetPaneCaption(TStatusPane::Status_BarIs, text);
    if (state) {
        window.ShowBarState(*state);
    }
}

void cAffichage::SetTrackPanelHeight(bool liftRowCap)
{
    const int rows = liftRowCap ? CurrentScore->TrackCount : std::min(CurrentScore->TrackCount, 12);
    MainFormLink.SetTrackPanelHeight(rows * 20 + 54);
}

void cAffichage::UpdateActionStates()
{
    if (CurrentScore && UndoRedo) {
        ::UpdateActionStates(MainFormLink, *CurrentScore, *UndoRedo, Config && Config->NoUndoRedo,
                             IsPlaying());
    }
}

void cAffichage::EnableEditActions(uint8_t on)
{
    if (CurrentScore) {
        ::EnableEditActions(MainFormLink, on != 0, *CurrentScore);
    }
}

TParamEcran ParamEcran;
TParamEcran ParamEcran_US1 = TParamEcran::Preset();
TParamEcran ParamEcran_US2 = TParamEcran::Preset();
TParamEcran ParamEcran_US3 = TParamEcran::Preset();
TParamEcran ParamEcran_Mem;

TParamEcran TParamEcran::Preset()
{
    TParamEcran preset;
    preset.MargeGaucheLignes = 38;
    preset.MargeDroiteLignes = 38;
    preset.ColLines = 0;
    return preset;
}
