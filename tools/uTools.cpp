#include "tools/uTools.h"

#include "dialogs/DlgTransposition.h"
#include "dialogs/uBoutonsRadio.h"
#include "midi/DlgSpeedTrainer.h"
#include "midi/uImportMIDI.h"
#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgAttenteJauge.h"
#include "shell/DlgMyMsg.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/DlgAssistantLetRing.h"
#include "tools/DlgAssistantPalmMute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ends an undo step whose cursor was stored, after a tool rewrote notes of the tracks in place, which
// marks no cell: their cells that changed are marked, so that the ring compares no cell of another
// track. Bar and track values need no mark: every step takes them whole.
void PushRewrittenTracksStep(const std::vector<const cPiste*>& tracks)
{
    cPartition& score = *CurrentScore;
    score.LoopSelection = 0;
    Affichage->RedrawAll = 1;
    score.Refresh();
    score.SetModified(false);
    for (const cPiste* track : tracks) {
        UndoRedo->MarkChangedCellsOf(*track);
    }
    UndoRedo->PushSnapshot(false, ccMarked);
}

// The rests that fill a gap, whole notes first, as duration codes: each rest is a plain value, never
// dotted nor a tuplet, and a remainder below a sixty-fourth stays unfilled.
std::vector<int> FillingRests(double gap)
{
    std::vector<int> codes;
    for (int code = dcWhole; code <= dcSixtyFourth; ++code) {
        const double ticks = DurationTicks({code, 0, tuNone});
        for (; gap >= ticks; gap -= ticks) {
            codes.push_back(code);
        }
    }
    return codes;
}

void FillWithRests(cMesurePiste& cell)
{
    const int stringCount = cell.Track->StringCount;
    for (const int code : FillingRests(cell.Bar->Length - cell.FilledTicks)) {
        cAccord* rest = cell.InsertBeatAfter(cell.LastBeat());
        if (!rest) {
            return; // the cell holds no more beats
        }
        cell.ResetBeat(rest, stringCount);
        rest->Duration = static_cast<int8_t>(code);
        rest->Dotted = 0;
        rest->Tuplet = tuNone;
        rest->Status = btRest;
        rest->ComputeTicks();
        rest->ResetAllNotes();
        rest->PropagateDuration();
        cell.UpdateCompleteness();
    }
}

void CompleteOrReduceCell(cMesurePiste& cell)
{
    cell.UpdateCompleteness();
    const cAccord* last = cell.LastBeat();
    if (cell.Bar->Length - cell.FilledTicks == 0 && last && last->Status != btEmpty) {
        return;
    }
    // What the bar ends with is only filling; notes before it are kept even when they overrun.
    while (cell.LastBeat() && (cell.LastBeat()->Status == btEmpty || cell.LastBeat()->Status == btRest)) {
        cell.DeleteBeat(cell.LastBeat());
    }
    cell.UpdateCompleteness();
    FillWithRests(cell);
}

// The fret of string s that sounds the pitch of fret f0 on string s0, or none when s cannot play it.
std::optional<int> FretOnString(const cPiste& track, int s0, int f0, int s)
{
    const bool banjo = track.Banjo5 != 0;
    int d = track.Tuning[s] - track.Tuning[s0];
    if (banjo && s == BanjoFifthString) {
        d -= BanjoFifthStringOffset;
    }
    if (banjo && s0 == BanjoFifthString) {
        d += BanjoFifthStringOffset;
    }
    int fret = f0 - d;
    if (banjo && s0 == BanjoFifthString && f0 == 0) {
        fret += BanjoFifthStringOffset; // the open fifth string sounds as its fifth neck fret
    }
    if (track.Drum) {
        return fret; // a drum "string" holds any percussion key
    }
    if (fret < 0 || fret > HighestFret) {
        return std::nullopt;
    }
    if (banjo && s == BanjoFifthString) {
        if (fret < BanjoFifthStringOffset) {
            return std::nullopt;
        }
        if (fret == BanjoFifthStringOffset) {
            fret = 0;
        }
    }
    return fret;
}

// A range of bars (1-based) of a track, brought inside the track's cells: a caller's range may run
// past either end, and the progress counts only the bars there are.
struct TBarRange
{
    int First;
    int Last;

    int Count() const { return Last - First + 1; }
};

TBarRange ClampedBars(const cPiste& track, int firstBar, int lastBar)
{
    return {std::max(firstBar, 1), std::min(lastBar, track.CellCount())};
}

// The cells of a range of bars of a track, first to last.
template <typename Visit> void ForEachCell(cPiste& track, TBarRange bars, Visit visit)
{
    cMesurePiste* cell = track.FirstCell;
    for (int bar = 1; cell && bar <= bars.Last; ++bar, cell = cell->NextInTrack) {
        if (bar >= bars.First) {
            visit(*cell, bar);
        }
    }
}

// What marks a rest in a beat's work area.
constexpr int RestPitch = -1;

// Fills the work area of every beat in the range from its notes, the pitches of the beats with notes
// raised by shift semitones. Every area is filled before any beat moves: the first beat's look-ahead
// reads the next one's.
void FillPlacementAreas(cPiste& track, int firstBar, int lastBar, int shift)
{
    ForEachCell(track, ClampedBars(track, firstBar, lastBar), [&](cMesurePiste& cell, int) {
        for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
            auto area = std::make_unique<TPlacementArea>();
            if (beat->Status == btRest) {
                area->PitchCount = 1;
                area->Pitch[1] = RestPitch;
            } else {
                *area = PlacementAreaOfNotes(track, *beat);
            }
            if (beat->Status == btNotes) {
                for (int k = 1; k <= area->PitchCount; ++k) {
                    area->Pitch[k] += shift;
                }
            }
            beat->Placement() = std::move(area);
        }
    });
}

// The longest beat or note a re-cut leaves: a dotted whole.
constexpr double LongestBeat = 2880;

using TBeatList = std::vector<std::unique_ptr<cAccord>>;

// Whole ticks: the cut compares and sets lengths in them, so that the thirds of tuplets add up.
bool Longer(double ticks, double than)
{
    return std::round(ticks) > std::round(than);
}

std::unique_ptr<cAccord> MakeRest(int stringCount, double ticks)
{
    auto rest = std::make_unique<cAccord>();
    rest->FitNoteSlots(stringCount);
    rest->Status = btRest;
    rest->Ticks = ticks;
    return rest;
}

bool HoldsMoreThanEmptyBeats(const cMesurePiste& cell)
{
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (beat->Status != btEmpty) {
            return true;
        }
    }
    return false;
}

// Copies of every beat of the cells of the track that hold more than empty beats, in order.
TBeatList GatherBeats(const cPiste& track)
{
    TBeatList beats;
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        if (!HoldsMoreThanEmptyBeats(*cell)) {
            continue;
        }
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            auto copy = std::make_unique<cAccord>();
            cMesurePiste::CopyBeat(*beat, *copy);
            beats.push_back(std::move(copy));
        }
    }
    return beats;
}

// The length of bar n (1-based) of a re-cut: bars appended after the score's last take its time
// signature.
double PlannedBarLength(const cPartition& score, std::size_t n)
{
    return score.Bars[std::min(static_cast<int>(n), score.BarCount)]->Length;
}

// Pours the beats into bars of the lengths the score gives its bar numbers (bars past its end take the
// last bar's length). A beat that crosses a bar line ends there and the rest of its ticks begins the
// next bar as a rest; in a bar that has room, a beat longer than a dotted whole keeps that much and
// its excess follows as a rest. Stops once the bars pass the score's limit.
std::vector<TBeatList> CutIntoBars(const cPartition& score, TBeatList gathered, int stringCount)
{
    std::deque<std::unique_ptr<cAccord>> pending(std::make_move_iterator(gathered.begin()),
                                                 std::make_move_iterator(gathered.end()));
    std::vector<TBeatList> bars(1);
    double t = 0;
    while (!pending.empty()) {
        std::unique_ptr<cAccord> beat = std::move(pending.front());
        pending.pop_front();
        const double length = PlannedBarLength(score, bars.size());
        const double ticks = beat->Ticks;
        if (Longer(ticks, LongestBeat) && Longer(length - t, LongestBeat)) {
            pending.push_front(MakeRest(stringCount, std::round(ticks - LongestBeat)));
            beat->Ticks = LongestBeat;
            t += LongestBeat;
            bars.back().push_back(std::move(beat));
            continue;
        }
        const bool closes = !Longer(length, t + ticks);
        if (Longer(t + ticks, length)) {
            pending.push_front(MakeRest(stringCount, std::round(t + ticks - length)));
            beat->Ticks = std::round(length - t);
        }
        t += beat->Ticks;
        bars.back().push_back(std::move(beat));
        if (closes && !pending.empty()) {
            if (bars.size() > MaxBars) {
                break;
            }
            bars.emplace_back();
            t = 0;
        }
    }
    return bars;
}

// Writes each beat's ticks as a duration; what the duration leaves out follows as a rest, written in
// turn.
void SnapBeats(TBeatList& bar, int stringCount)
{
    for (std::size_t i = 0; i < bar.size(); ++i) {
        cAccord& beat = *bar[i];
        const double ticks = beat.Ticks;
        beat.SnapDuration();
        beat.ComputeTicks();
        if (Longer(ticks, beat.Ticks)) {
            bar.insert(bar.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       MakeRest(stringCount, ticks - beat.Ticks));
        }
    }
}

// A note that outlasts its beat goes on, tied, into the rest right after it, across bar lines too.
void TieIntoFollowingRests(std::vector<TBeatList>& bars)
{
    const cAccord* previous = nullptr;
    for (TBeatList& bar : bars) {
        for (const std::unique_ptr<cAccord>& beat : bar) {
            if (previous && beat->Status == btRest && previous->Status == btNotes) {
                for (cNote* n = previous->FirstNote; n; n = n->Next) {
                    if (n->Kind == nkNone || !Longer(n->Ticks, previous->Ticks)) {
                        continue;
                    }
                    beat->Status = btNotes;
                    cNote& tied = beat->NoteAt(n->String);
                    tied.Kind = nkTied;
                    tied.Fret = n->Fret;
                    tied.Ticks = n->Ticks - previous->Ticks;
                    n->Ticks = previous->Ticks;
                }
            }
            previous = beat.get();
        }
    }
}

// Gives each note the beat's duration, or its own where its ticks still differ from the beat's.
void WriteNoteDurations(TBeatList& bar)
{
    for (const std::unique_ptr<cAccord>& beat : bar) {
        beat->SnapDuration();
        beat->ComputeTicks();
        for (cNote* n = beat->FirstNote; n; n = n->Next) {
            if (n->Kind != nkNone) {
                n->Ticks = std::min(n->Ticks, LongestBeat);
                if (Longer(n->Ticks, beat->Ticks) || Longer(beat->Ticks, n->Ticks)) {
                    n->SnapDuration();
                    n->ComputeTicks();
                    n->OwnDuration = Longer(n->Ticks, beat->Ticks) || Longer(beat->Ticks, n->Ticks);
                    if (n->OwnDuration) {
                        continue;
                    }
                }
            }
            n->OwnDuration = 0;
            beat->CopyDurationToNote(n);
        }
    }
}

// How many beats a bar holds once completed at the end of the track, as CompleteOrReduceCell leaves
// it: trailing empty beats and rests go, and rests fill the gap.
std::size_t BeatsOnceCompleted(const TBeatList& bar, double length)
{
    double filled = 0;
    for (const std::unique_ptr<cAccord>& beat : bar) {
        filled += beat->Ticks;
    }
    if (length - filled == 0 && !bar.empty() && bar.back()->Status != btEmpty) {
        return bar.size();
    }
    std::size_t kept = bar.size();
    while (kept > 0 && bar[kept - 1]->Status != btNotes) {
        --kept;
        filled -= bar[kept]->Ticks;
    }
    return kept + FillingRests(length - filled).size();
}

// True when the bars fit the score's bar table and each bar's beat table, the bars that the end of
// the track completes with their rests; otherwise says which does not.
bool FitsTheScore(const cPartition& score, const std::vector<TBeatList>& bars)
{
    if (bars.size() > MaxBars) {
        ShowErrorMessage(Translate("Gene-MaxMesures") + " " + std::to_string(MaxBars));
        return false;
    }
    // The end is completed backwards up to the first bar that starts with more than an empty beat.
    bool completed = true;
    for (std::size_t n = bars.size(); n >= 1; --n) {
        const TBeatList& bar = bars[n - 1];
        const std::size_t beats =
            completed ? BeatsOnceCompleted(bar, PlannedBarLength(score, n)) : bar.size();
        if (beats > MaxIndexedBeats) {
            ShowErrorMessage(Translate("Gene-MaxTempsMesure") + " " + std::to_string(MaxIndexedBeats));
            return false;
        }
        completed = completed && !bar.empty() && bar.front()->Status == btEmpty;
    }
    return true;
}

// The bars in the track's cells, bars appended where the score lacks them; the cells after them get
// one default beat.
void PourIntoTrack(cPartition& score, cPiste& track, const std::vector<TBeatList>& bars)
{
    while (score.BarCount < static_cast<int>(bars.size())) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    std::size_t i = 0;
    for (cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack, ++i) {
        if (i >= bars.size() || bars[i].empty()) {
            cPiste::ResetCell(cell);
            continue;
        }
        cMesure::ClearCell(cell);
        for (const std::unique_ptr<cAccord>& beat : bars[i]) {
            cMesurePiste::CopyBeat(*beat, *cell->InsertBeatAfter(cell->LastBeat()));
        }
        cell->UpdateCompleteness();
    }
}

// Completes the empty bars at the end of the track and the last one with beats.
void CompleteTrackEnd(cPiste& track)
{
    cMesurePiste* cell = track.FirstCell;
    while (cell->NextInTrack) {
        cell = cell->NextInTrack;
    }
    for (; cell; cell = cell->PreviousInTrack) {
        const bool holdsBeats = cell->FirstBeat->Status != btEmpty;
        CompleteOrReduceCell(*cell);
        if (holdsBeats) {
            break;
        }
    }
}

} // namespace

void CompleteOrReduceBars(cMesurePiste* cell)
{
    if (cell) {
        CompleteOrReduceCell(*cell);
        return;
    }
    cPartition& score = *CurrentScore;
    THourglass hourglass;
    score.DropEmptyBeat();
    score.EndPendingInput();
    cPiste* track = score.CursorCell->Track;
    for (cMesurePiste* c = track->FirstCell; c; c = c->NextInTrack) {
        CompleteOrReduceCell(*c);
    }
    // The cursor beat may be gone; beat 1 of every cell is still there.
    score.SetCursorBeat(1);
    score.SetCursorString(score.CursorStringNumber);
    Affichage->RedrawAll = 1;
    Affichage->RelayoutTrack(track);
    score.Refresh();
    RefreshOverview(nullptr, 0, 1);
    score.SetModified(false);
}

void CheckBarDurations()
{
    cPartition& score = *CurrentScore;
    score.DropEmptyBeat();
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        int barNumber = 0;
        for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
            ++barNumber;
            if (cell->FirstBeat->Status == btEmpty ||
                RoundToDecimals(3, cell->Bar->Length / TicksPerQuarter) ==
                    RoundToDecimals(3, cell->FilledTicks / TicksPerQuarter)) {
                continue;
            }
            score.MoveCursor(ctTrack, cwNumber, track->Number);
            score.SetCursorBar(barNumber);
            score.SetCursorBeat(1);
            score.SetCursorString(1);
            score.LoopSelection = 0;
            Affichage->RedrawAll = 1;
            Affichage->RelayoutTrack(track);
            score.Refresh();
            RefreshOverview(nullptr, 0, 1);
            RefreshOverviewHeader();
            SelectCurrentTrackInMixer();
            score.CursorChanged();
            MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
            ShowMessageBox(Translate("Dlg-Attention"),
                           FillTwoPlaceholders(Translate("AssCD-DureeInvalide"), std::to_string(barNumber),
                                               std::to_string(track->Number)),
                           MsgIconWarning, false, MsgDefaultOk, MsgButtonOk);
            return;
        }
    }
    ShowMessageBox(Translate("Dlg-Information"), Translate("AssCD-VerificationTerminee"), MsgIconInformation,
                   false, MsgDefaultOk, MsgButtonOk);
}

void MoveNoteToNeighbourString(int direction)
{
    cPartition& score = *CurrentScore;
    cNote& source = *score.CursorNote;
    cAccord& beat = *score.CursorBeat;
    if (source.Kind != nkNormal || beat.Status != btNotes) {
        return;
    }
    const cPiste& track = *score.CursorCell->Track;
    const int s0 = source.String;
    const int step = direction == 1 ? -1 : 1;
    int target = 0;
    std::optional<int> fret;
    for (int s = s0 + step; s >= 1 && s <= track.StringCount; s += step) {
        fret = FretOnString(track, s0, source.Fret, s);
        if (fret && (!beat.Strings[s] || beat.Strings[s]->Kind == nkNone)) {
            target = s;
            break;
        }
    }
    if (target == 0) {
        return;
    }

    UndoRedo->StoreCursor();
    cNote& moved = beat.NoteAt(target);
    beat.ResetNote(&moved);
    cAccord::CopyNote(source, moved);
    moved.Fret = static_cast<int8_t>(*fret);
    beat.ResetNote(&source);
    if (score.CursorStringNumber > 0) {
        score.SetCursorString(target);
    } else {
        cPartition::ComputeStaffPositions(*score.CursorCell);
        score.CursorNote = score.NoteAtStaffPosition();
    }
    score.PendingTensDigit = 0;
    Affichage->RelayoutCell(score.CursorCell);
    score.Refresh();
    RefreshOverview(score.CursorCell->Track, score.CursorTrackNumber, 1);
    score.SetModified(false);
    // The note moved within its beat, in place.
    score.CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
}

void PlaceFingers(cPiste& track, int firstBar, int lastBar, const std::function<void(int, int)>& progress)
{
    const TBarRange bars = ClampedBars(track, firstBar, lastBar);
    if (bars.Count() <= 0) {
        return;
    }
    NoBeatPlacedYet = bars.First == 1;
    ForEachCell(track, bars, [&](cMesurePiste& cell, int bar) {
        for (int i = 1; i <= cell.BeatCount; ++i) {
            cAccord& beat = *cell.Beats[i];
            if (!beat.Placement()) {
                continue;
            }
            // A transposed pitch may fall to -1 as well; alone it could not be played either.
            if (beat.Placement()->PitchCount == 1 && beat.Placement()->Pitch[1] == RestPitch) {
                beat.Status = btRest;
            } else if (beat.Placement()->PitchCount != 0) {
                if (PlaceNotesOnStrings(&cell, bar, i)) {
                    NoBeatPlacedYet = false;
                } else {
                    beat.Status = btRest;
                }
            }
        }
        progress(bar - bars.First + 1, bars.Count());
    });
    // The work areas mean nothing outside a run.
    ForEachCell(track, bars, [](cMesurePiste& cell, int) {
        for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
            beat->Placement().reset();
        }
    });
}

void PlaceFingersWithProgress(cPiste* track, int firstBar, int lastBar)
{
    if (ClampedBars(*track, firstBar, lastBar).Count() <= 0) {
        return;
    }
    auto window = std::make_unique<TFAttenteJauge>(Application);
    window->ProgressBar1->SetPosition(0);
    window->Etat->SetCaption(Translate("MidiImp-OptimisationPlacementDoigts"));
    window->Show();
    Application->ProcessMessages();
    PlaceFingers(*track, firstBar, lastBar, [&](int done, int count) { window->SetProgress(done, count); });
    window.reset();
    Application->ProcessMessages();
}

void OptimizeFingerPlacement(cPiste* track, int firstBar, int lastBar)
{
    if (track->Drum) {
        return;
    }
    THourglass hourglass;
    FillPlacementAreas(*track, firstBar, lastBar, 0);
    PlaceFingersWithProgress(track, firstBar, lastBar);
}

void RunTransposition()
{
    const auto dialog = std::make_unique<TFTransposition>(Application);
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    cPartition& score = *CurrentScore;
    UndoRedo->StoreCursor();
    const int semitones = dialog->Semitones();
    const bool allTracks = dialog->CB_AllTracks->Checked();
    std::vector<const cPiste*> transposed;
    {
        THourglass hourglass;
        const cPiste* cursorTrack = score.CursorCell->Track;
        for (cPiste* track = score.FirstTrack; track; track = track->Next) {
            if (track->Drum || (!allTracks && track != cursorTrack)) {
                continue;
            }
            // The new pitches go to the work areas only, never through the stored frets, so that
            // nothing wraps; the placement writes every fret again from them.
            FillPlacementAreas(*track, 1, score.BarCount, semitones);
            PlaceFingersWithProgress(track, 1, score.BarCount);
            transposed.push_back(track);
        }
    }
    PushRewrittenTracksStep(transposed);
}

void RecutTrackBars()
{
    const PatchSection texts("DLG_ASS_CR_000");
    if (ShowMessageBox(Translate("Dlg-Confirmation"), texts.Found() ? texts.Item(1) : "[no translation]",
                       MsgIconConfirmation, false, MsgDefaultYes, MsgButtonYes | MsgButtonNo) != mrYes) {
        return;
    }
    cPartition& score = *CurrentScore;
    THourglass hourglass;
    UndoRedo->StoreCursor();
    score.DropEmptyBeat();
    score.EndPendingInput();
    cPiste& track = *score.CursorCell->Track;
    std::vector<TBeatList> bars = CutIntoBars(score, GatherBeats(track), track.StringCount);
    for (TBeatList& bar : bars) {
        SnapBeats(bar, track.StringCount);
    }
    TieIntoFollowingRests(bars);
    for (TBeatList& bar : bars) {
        WriteNoteDurations(bar);
    }
    // Checked before the track changes: a refused re-cut leaves it as it was.
    if (!FitsTheScore(score, bars)) {
        return;
    }
    PourIntoTrack(score, track, bars);
    CompleteTrackEnd(track);

    score.SetCursorBar(1);
    score.SetCursorBeat(1);
    score.SetCursorString(score.CursorStringNumber);
    Affichage->RedrawAll = 1;
    Affichage->RelayoutTrack(&track);
    score.Refresh();
    RefreshOverview(nullptr, 0, 1);
    score.SetModified(false);
    // Every cell of the track was emptied and filled again beat by beat, which marks it, and the bars
    // appended bring cells new to the ring: the other tracks' cells are left as they were.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void StartSpeedTrainer()
{
    cPartition& score = *CurrentScore;
    cMidi& midi = *Midi;
    auto dialog = std::make_unique<TFSpeedTrainer>(Application);
    score.DropEmptyBeat();
    const std::pair<TEdit*, int*> fields[] = {
        {dialog->MesDeb, &midi.SpeedTrainerStartBar},     {dialog->MesFin, &midi.SpeedTrainerEndBar},
        {dialog->TempoDeb, &midi.SpeedTrainerStartTempo}, {dialog->TempoFin, &midi.SpeedTrainerEndTempo},
        {dialog->Variation, &midi.SpeedTrainerStep},
    };
    if (midi.SpeedTrainerValuesSet) {
        // The step shows its size as typed; only the engine keeps it signed.
        for (const auto& [edit, value] : fields) {
            edit->SetText(std::to_string(std::abs(*value)));
        }
    }
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    midi.SpeedTrainerValuesSet = 1;
    midi.SpeedTrainerOn = 1;
    midi.PlayCurrentBar = 0;
    for (const auto& [edit, value] : fields) {
        ReadWholeNumber(edit->Text(), *value);
    }
    if (midi.SpeedTrainerEndTempo < midi.SpeedTrainerStartTempo) {
        midi.SpeedTrainerStep = -midi.SpeedTrainerStep;
    }
    midi.SpeedTrainerTempo = midi.SpeedTrainerStartTempo;

    score.SetCursorBar(midi.SpeedTrainerStartBar);
    score.SetCursorBeat(1);
    score.SetCursorString(score.CursorStringNumber);
    score.EndPendingInput();
    Affichage->RelayoutCell(score.CursorCell);
    score.Refresh();
    // Stopping gives the play button this action back.
    if (const TTBCustomItem* play = MainFormLink.Item(TMainItem::TBS_BTLecture)) {
        midi.SavedPlayAction = play->Action();
    }
    // Playback starts at the trainer's tempo, not the score's.
    midi.StartPlayback(&score);
}

// The note-range assistants.
namespace {

// The dialog has changed the notes of the cursor's track when it closes with OK.
template <class Assistant> void RunChangingAssistant()
{
    if (std::make_unique<Assistant>(Application)->ShowModal() != mrOk) {
        return;
    }
    UndoRedo->StoreCursor();
    PushRewrittenTracksStep({CurrentScore->CursorCell->Track});
}

} // namespace

void RunLetRingAssistant()
{
    RunChangingAssistant<TFAssistantLetRing>();
}

void RunPalmMuteAssistant()
{
    RunChangingAssistant<TFAssistantPalmMute>();
}

void RunDynamicAssistant()
{
    RunChangingAssistant<TFAssistantDynamic>();
}

void RunFingeringAssistant()
{
    const auto dialog = std::make_unique<TFAssistantDoigte>(Application);
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    int first = 0;
    int last = 0;
    dialog->ReadRange(first, last);
    UndoRedo->StoreCursor();
    cPiste* track = CurrentScore->CursorCell->Track;
    OptimizeFingerPlacement(track, first, last);
    PushRewrittenTracksStep({track});
}
