#include "tools/uTools.h"

#include "midi/uImportMIDI.h"
#include "midi/uTableMixage.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/DlgAssistantLetRing.h"
#include "tools/DlgAssistantPalmMute.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int HighestFret = 30;

// Fills the gap of a cell with rests, whole notes first; each rest is a plain value, never dotted
// nor a tuplet.
void FillWithRests(cMesurePiste& cell)
{
    const int stringCount = cell.Track->StringCount;
    double gap = cell.Bar->Length - cell.FilledTicks;
    for (int code = dcWhole; code <= dcSixtyFourth && gap > 0; ++code) {
        const double ticks = DurationTicks({code, 0, tuNone});
        while (gap >= ticks) {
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
            gap = cell.Bar->Length - cell.FilledTicks;
        }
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

// The cells of a range of bars of a track, first to last.
template <typename Visit> void ForEachCell(cPiste& track, int firstBar, int lastBar, Visit visit)
{
    cMesurePiste* cell = track.FirstCell;
    for (int bar = 1; cell && bar <= lastBar; ++bar, cell = cell->NextInTrack) {
        if (bar >= firstBar) {
            visit(*cell, bar);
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
    UndoRedo->PushSnapshot(false);
}

void OptimizeFingerPlacement(cPiste* track, int firstBar, int lastBar)
{
    if (track->Drum) {
        return;
    }
    THourglass hourglass;
    // Every work area is filled before any beat moves: the first beat's look-ahead reads the next one's.
    ForEachCell(*track, firstBar, lastBar, [&](cMesurePiste& cell, int) {
        for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
            if (beat->Status != btRest) {
                beat->Placement = std::make_unique<TPlacementArea>(PlacementAreaOfNotes(*track, *beat));
            }
        }
    });
    NoBeatPlacedYet = firstBar == 1;
    ForEachCell(*track, firstBar, lastBar, [&](cMesurePiste& cell, int bar) {
        for (int i = 1; i <= cell.BeatCount; ++i) {
            cAccord& beat = *cell.Beats[i];
            if (!beat.Placement || beat.Placement->PitchCount == 0) {
                continue;
            }
            if (PlaceNotesOnStrings(&cell, bar, i)) {
                NoBeatPlacedYet = false;
            } else {
                beat.Status = btRest;
            }
        }
    });
    ForEachCell(*track, firstBar, lastBar, [](cMesurePiste& cell, int) {
        for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
            beat->Placement.reset();
        }
    });
}

// The note-range assistants.
namespace {

// Ends an undo step whose cursor was stored: the whole score may have changed.
void PushWholeScoreStep()
{
    cPartition& score = *CurrentScore;
    score.LoopSelection = 0;
    Affichage->RedrawAll = 1;
    score.Refresh();
    score.SetModified(false);
    UndoRedo->PushSnapshot(false);
}

// The dialog has changed the notes when it closes with OK.
template <class Assistant> void RunChangingAssistant()
{
    if (std::make_unique<Assistant>(Application)->ShowModal() != mrOk) {
        return;
    }
    UndoRedo->StoreCursor();
    PushWholeScoreStep();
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
    OptimizeFingerPlacement(CurrentScore->CursorCell->Track, first, last);
    PushWholeScoreStep();
}
