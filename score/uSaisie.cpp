// The entry commands of the score: frets, drum notes, MIDI chords and staff notes at the cursor, dead,
// tied and linked notes, rests, beats, durations, dynamics and fingerings.
#include "midi/uImportMIDI.h"
#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <algorithm>

namespace {

// Two typed digits make a percussion note of 0..99.
constexpr int HighestTypedDrumNote = 99;

// The steps of the protocol that some commands leave out.
enum TEntryStep : unsigned
{
    esEndDigit = 1u << 0,      // ends a pending tens digit
    esDropSelection = 1u << 1, // clears the loop selection
    esOverview = 1u << 2,      // redraws the track's row of the multitrack overview
    esSound = 1u << 3,         // sounds the cursor beat before the undo copy
};

constexpr unsigned CommonEntrySteps = esEndDigit | esDropSelection | esOverview;

// The end of the editing protocol, once the cursor is stored and the score changed.
void FinishEntry(cPartition& score, unsigned steps)
{
    if (steps & esEndDigit) {
        score.PendingTensDigit = 0;
    }
    if (steps & esDropSelection) {
        score.LoopSelection = 0;
    }
    Affichage->RelayoutCell(score.CursorCell);
    score.Refresh();
    if (steps & esOverview) {
        RefreshOverview(score.CursorCell->Track, score.CursorTrackNumber, 1);
    }
    score.SetModified(false);
    if (steps & esSound) {
        Midi->PlayBeat(&score);
    }
    // Entry changes the cursor cell alone, the one cell it lays out again.
    score.CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
}

// The fret a digit makes after the pending tens digit f. A combination past what the string can
// play (possible when a fret from the menu completes the digit) keeps the new value alone.
int CombineDigits(const cPiste& track, bool banjoString, int f, int value)
{
    if (banjoString) {
        int fret = (f - 5) * 10 + value;
        if (fret < 0 || fret > HighestFret) {
            fret = value;
        }
        return fret >= 1 && fret <= 5 ? fret + 5 : fret;
    }
    if (!track.Drum && f == 3 && value > 0) {
        return value;
    }
    const int fret = f * 10 + value;
    const int highest = track.Drum ? HighestTypedDrumNote : HighestFret;
    return fret >= 0 && fret <= highest ? fret : value;
}

// The string a channel names in the channel-detection modes: mode 0 puts the first channel on the
// highest string, mode 1 on the lowest.
int StringOfChannel(int mode, int channel, int stringCount)
{
    return mode == 0 ? channel + 1 : stringCount - channel;
}

// Writes the captured notes on the strings their channels name; true when one fitted.
bool EnterByChannel(cMesurePiste& cell, cAccord& beat, const cPartition::TCapturedChord& record, int count,
                    int mode)
{
    const cPiste& track = *cell.Track;
    bool entered = false;
    for (int i = 0; i < count; ++i) {
        const int s = StringOfChannel(mode, record.Channels[i], track.StringCount);
        if (s < 1 || s > track.StringCount || s > beat.NoteCount) {
            continue;
        }
        const int fret = record.Notes[i] - track.Tuning[s];
        if (fret < 0 || fret > HighestFret) {
            continue;
        }
        beat.Status = btNotes;
        cNote& note = beat.NoteAt(s);
        note.Kind = nkNormal;
        note.Fret = static_cast<int8_t>(fret);
        entered = true;
    }
    return entered;
}

// Hands the first notes of the chord, one per string, to the automatic placement.
bool EnterByPlacement(cPartition& score, const cPartition::TCapturedChord& record, int count)
{
    cAccord& beat = *score.CursorBeat;
    const cPiste& track = *score.CursorCell->Track;
    const int n = std::min({count, track.StringCount, int{beat.NoteCount}});
    // The area lives only while the placement reads it, so that beats do not each carry one.
    beat.Placement() = std::make_unique<TPlacementArea>();
    TPlacementArea& area = *beat.Placement();
    area.PitchCount = static_cast<int8_t>(n);
    for (int i = 1; i <= n; ++i) {
        beat.Status = btNotes;
        cNote& note = beat.NoteAt(i);
        note.Kind = nkNormal;
        note.Fret = 0;
        area.Pitch[i] = record.Notes[i - 1];
        area.SourceString[i] = static_cast<int8_t>(i);
    }
    const bool entered = PlaceNotesOnStrings(score.CursorCell, score.CursorBarNumber, beat.Index);
    beat.Placement().reset();
    if (!entered) {
        beat.Status = btEmpty;
    }
    return entered;
}

// A finger of the cursor note, or none when it already is that finger.
void ToggleFinger(cPartition& score, int8_t cNote::*hand, int finger)
{
    UndoRedo->StoreCursor();
    int8_t& current = score.CursorNote->*hand;
    current = current == finger ? -1 : static_cast<int8_t>(finger);
    FinishEntry(score, esEndDigit);
}

} // namespace

void cPartition::EnterFret(int value, bool endEntry)
{
    UndoRedo->StoreCursor();
    cNote& note = *CursorNote;
    const cPiste& track = *CursorCell->Track;
    CursorBeat->Status = btNotes;
    if (note.Kind == nkNone) {
        note.Dynamic = static_cast<uint8_t>(Config->DefaultDynamic);
    }
    note.Kind = nkNormal;

    const bool banjoString = track.Banjo5 && CursorStringNumber == 5;
    int fret = value;
    if (PendingTensDigit) {
        fret = CombineDigits(track, banjoString, note.Fret, value);
        PendingTensDigit = 0;
    } else if (banjoString && value >= 1 && value <= 5) {
        fret = value + 5;
        PendingTensDigit = value <= 3;
    } else {
        PendingTensDigit = (value >= 1 && value <= 3) || track.Drum;
    }
    note.Fret = static_cast<int8_t>(fret);
    if (endEntry) {
        PendingTensDigit = 0;
    }
    FinishEntry(*this, esDropSelection | esOverview | esSound);
}

void cPartition::SetDrumNote(uint8_t note, uint8_t variant)
{
    UndoRedo->StoreCursor();
    CursorBeat->Status = btNotes;
    CursorNote->Kind = nkNormal;
    CursorNote->Fret = static_cast<int8_t>(note);
    CursorNote->DrumVariant = variant;
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::EnterMidiChord(const TCapturedChord& record)
{
    if (record.Count <= 0) {
        return;
    }
    const int count = std::min<int>(record.Count, TCapturedChord::MaxNotes);
    UndoRedo->StoreCursor();
    cAccord& beat = *CursorBeat;
    beat.ResetAllNotes();

    const int mode = Midi->ChannelDetection;
    const bool entered = mode == 0 || mode == 1 ? EnterByChannel(*CursorCell, beat, record, count, mode)
                                                : EnterByPlacement(*this, record, count);
    if (!entered) {
        beat.Status = beat.Next ? btRest : btEmpty;
    }
    // The chord changed the cursor cell alone, in place; it is marked before the cursor moves on,
    // since a move that appends a beat or a bar takes the undo step, which takes the cell.
    CursorCell->MarkChanged();

    EndPendingInput();
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    RefreshOverview(CursorCell->Track, CursorTrackNumber, 1);
    Midi->PlayBeat(this);
    // A move that appends a beat or a bar takes an undo step, the chord with it: the chord then takes
    // none of its own, which would hold the same score and make the first undo change nothing.
    const cSnapshot* newest = UndoRedo->Count > 0 ? UndoRedo->Snapshots[1].get() : nullptr;
    if (entered) {
        MoveCursor(ctBeat, cwNext);
    }
    SetModified(false);
    if (UndoRedo->Count == 0 || UndoRedo->Snapshots[1].get() == newest) {
        UndoRedo->PushSnapshot(false, ccMarked);
    }
}

void cPartition::EditStaffNote(TStaffNoteEdit mode)
{
    const int s = CursorStringNumber;
    const int step = -s;
    if (mode == snAdd) {
        int fret = 0;
        if (!FindStringForStaffPosition(fret, step, CursorCell->Track->Capo)) {
            return;
        }
        CursorStringNumber = s;
        UndoRedo->StoreCursor();
        CursorBeat->Status = btNotes;
        CursorNote->Kind = nkNormal;
        CursorNote->Fret = static_cast<int8_t>(fret);
        FinishEntry(*this, esDropSelection | esOverview | esSound);
        return;
    }

    // The notation entries are not kept with the score (an undo brings none back), so they are made
    // afresh before the staff step is looked up.
    ComputeStaffPositions(*CursorCell);
    int string = 0;
    if (!FindStringAtStaffPosition(string, step, *CursorBeat)) {
        return;
    }
    UndoRedo->StoreCursor();
    DeleteNote(true);
    CursorStringNumber = s;
    ComputeStaffPositions(*CursorCell);
    CursorNote = NoteAtStaffPosition();
    FinishEntry(*this, esOverview | esSound);
}

void cPartition::SetDeadNote()
{
    UndoRedo->StoreCursor();
    CursorBeat->ResetNote(CursorNote);
    CursorBeat->Status = btNotes;
    CursorNote->Kind = nkDead;
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::SetTiedNote()
{
    UndoRedo->StoreCursor();
    CursorBeat->Status = btNotes;
    CursorNote->Kind = nkTied;
    CursorBeat->ClearNoteAttributes(CursorNote);
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::SetRest(bool quiet)
{
    if (!quiet) {
        UndoRedo->StoreCursor();
    }
    CursorBeat->ResetAllNotes();
    CursorBeat->Effects().reset();
    CursorBeat->Status = btRest;
    if (!quiet) {
        FinishEntry(*this, CommonEntrySteps);
    }
}

void cPartition::LinkBeat()
{
    UndoRedo->StoreCursor();
    for (int string = 1; string <= CursorBeat->NoteCount; ++string) {
        cNote* note = &CursorBeat->NoteAt(string);
        if (note->Kind != nkNone) {
            continue;
        }
        const TScorePosition previous = PrevNotePosition(MakePosition(CursorCell, CursorBeat, note));
        if (previous.Note && (previous.Note->Kind == nkNormal || previous.Note->Kind == nkTied)) {
            note->Kind = nkTied;
            CursorBeat->ClearNoteAttributes(note);
            CursorBeat->Status = btNotes;
        }
    }
    if (CursorStringNumber < 0) {
        ComputeStaffPositions(*CursorCell);
        CursorNote = NoteAtStaffPosition();
    }
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::ShiftFret(TFretShift direction)
{
    cNote& note = *CursorNote;
    const bool up = direction == fdUp;
    if (note.Kind != nkNormal || (up && note.Fret >= HighestFret) || (!up && note.Fret <= 0)) {
        return;
    }
    UndoRedo->StoreCursor();
    note.Fret = static_cast<int8_t>(note.Fret + (up ? 1 : -1));
    CursorStringNumber = note.String;
    ComputeStaffPositions(*CursorCell);
    ToggleStaff();
    FinishEntry(*this, esOverview | esSound);
}

void cPartition::DeleteNote(bool quiet)
{
    // Deleting on a rest removes the rest, within the same undo step.
    if (CursorBeat->Status == btRest) {
        DeleteBeat(quiet);
        return;
    }
    if (!quiet) {
        UndoRedo->StoreCursor();
    }
    cAccord& beat = *CursorBeat;
    beat.ResetNote(CursorNote);
    beat.Status = beat.HoldsNote() ? btNotes : btEmpty;
    // Only the last beat of a cell may stay empty.
    if (beat.Status == btEmpty && beat.Next) {
        SetRest(true);
    }
    if (!quiet) {
        FinishEntry(*this, CommonEntrySteps);
    }
}

void cPartition::DeleteBeat(bool quiet)
{
    if (!quiet) {
        UndoRedo->StoreCursor();
    }
    cMesurePiste& cell = *CursorCell;
    cAccord* cleared = CursorBeat;
    cell.ResetBeat(cleared, cell.Track->StringCount);
    // Every cell keeps at least one beat: the last one is only cleared.
    if (cleared->Next) {
        CursorBeat = cleared->Next;
        cell.DeleteBeat(cleared);
    }
    SetCursorString(CursorStringNumber);
    cell.UpdateCompleteness();
    if (!quiet) {
        FinishEntry(*this, CommonEntrySteps);
    }
}

void cPartition::InsertBeat()
{
    cMesurePiste& cell = *CursorCell;
    cAccord* following = CursorBeat;
    // A full beat table refuses the beat like an empty cursor beat does: nothing changes.
    if (following->Status == btEmpty || cell.BeatCount >= MaxIndexedBeats) {
        return;
    }
    UndoRedo->StoreCursor();
    cAccord* beat = cell.InsertBeatBefore(following);
    cell.ResetBeat(beat, cell.Track->StringCount);
    beat->Duration = following->Duration;
    beat->Dotted = following->Dotted;
    beat->Tuplet = following->Tuplet;
    beat->ComputeTicks();
    beat->PropagateDuration();
    beat->Status = btRest;
    CursorBeat = beat;
    SetCursorString(CursorStringNumber);
    cell.UpdateCompleteness();
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::CopyBeatToTheEnd()
{
    cMesurePiste& cell = *CursorCell;
    if (CursorBeat->Status == btEmpty || cell.BeatCount >= MaxIndexedBeats) {
        return;
    }
    UndoRedo->StoreCursor();
    cAccord* copy = cell.InsertBeatAfter(cell.LastBeat());
    cMesurePiste::CopyBeat(*CursorBeat, *copy);
    copy->Diagram().reset();
    // The next-beat step of the cursor: the copy follows the cursor beat, so there is always one.
    SetCursorBeat(CursorBeatNumber + 1);
    // On the staff the cursor note is found through the copy's staff positions.
    if (CursorStringNumber < 0) {
        ComputeStaffPositions(cell);
    }
    SetCursorString(CursorStringNumber);
    cell.UpdateCompleteness();
    FinishEntry(*this, CommonEntrySteps);
}

void cPartition::SetDuration(TDurationTarget target, TDurationChange kind, int value)
{
    UndoRedo->StoreCursor();
    cAccord& beat = *CursorBeat;
    if (target == dtNote) {
        cNote& note = *CursorNote;
        if (kind == dkCode) {
            note.Duration = static_cast<int8_t>(value);
        } else if (kind == dkToggleDot) {
            note.Dotted = !note.Dotted;
        } else {
            note.Tuplet = static_cast<uint8_t>(IsTimedTuplet(note.Tuplet) ? int{tuNone} : beat.Tuplet);
        }
        note.ComputeTicks();
        note.OwnDuration = note.Ticks != beat.Ticks;
    } else if (!LoopSelection) {
        if (kind == dkCode) {
            beat.Duration = static_cast<int8_t>(value);
        } else if (kind == dkToggleDot) {
            beat.Dotted = !beat.Dotted;
        } else {
            beat.Tuplet = value;
        }
        beat.ComputeTicks();
        beat.PropagateDuration();
        CursorCell->UpdateCompleteness();
    }
    FinishEntry(*this, esEndDigit);
}

void cPartition::SetDynamic(int dynamic)
{
    UndoRedo->StoreCursor();
    if (MainFormLink.ActionChecked(TMainAction::Dynamic_Accord)) {
        for (int string = 1; string <= CursorBeat->NoteCount; ++string) {
            CursorBeat->NoteAt(string).Dynamic = static_cast<uint8_t>(dynamic);
        }
    } else {
        CursorNote->Dynamic = static_cast<uint8_t>(dynamic);
    }
    FinishEntry(*this, esEndDigit);
}

void cPartition::SetLeftFinger(int finger)
{
    ToggleFinger(*this, &cNote::LeftFinger, finger);
}

void cPartition::SetRightFinger(int finger)
{
    ToggleFinger(*this, &cNote::RightFinger, finger);
}
