// The cursor of the score: its setters, the moves of the navigation keys, the walks along one string
// and the notes' places on the standard-notation staff.
#include "dialogs/DlgMesureAllerA.h"
#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/ui/Forms.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "tools/uFretBoard.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The staff steps the accidentals of one bar are remembered for.
constexpr int AccidentalTableSize = 100;

// Staff steps of the cursor's range on the notation staff, before the track's notation octave.
constexpr int LowestCursorStep = 21;
constexpr int HighestCursorStep = 51;

// The cursor enters a cell of another bar or track at the given beat; the string is re-targeted by
// the caller.
void EnterCell(cPartition& score, cMesurePiste* cell, int barNumber, int trackNumber, int beatNumber)
{
    score.CursorCell = cell;
    score.CursorBarNumber = barNumber;
    score.CursorTrackNumber = trackNumber;
    score.SetCursorBeat(beatNumber);
}

// In the multitrack view a track move skips the tracks the view does not show: from the cell reached,
// first in the move's direction, then the other way. When no other track is shown the cell reached is
// kept and its track shown.
void FindShownTrack(cMesurePiste*& cell, int& number, bool downFirst)
{
    for (const bool down : {downFirst, !downFirst}) {
        int n = number;
        for (cMesurePiste* c = down ? cell->NextInBar : cell->PreviousInBar; c;
             c = down ? c->NextInBar : c->PreviousInBar) {
            n += down ? 1 : -1;
            if (c->Track->ShownInMultitrack) {
                cell = c;
                number = n;
                return;
            }
        }
    }
    cell->Track->ShownInMultitrack = 1;
}

bool MoveToMarker(cPartition& score, TCursorWhere where)
{
    if (where != cwPrevious && where != cwNext) {
        return false;
    }
    const bool forward = where == cwNext;
    for (cMesurePiste* c = forward ? score.CursorCell->NextInTrack : score.CursorCell->PreviousInTrack; c;
         c = forward ? c->NextInTrack : c->PreviousInTrack) {
        if (c->Bar->Marker) {
            score.DropEmptyBeat();
            score.SetCursorBar(c->Bar->Number);
            score.SetCursorBeat(1);
            return true;
        }
    }
    return false;
}

bool MoveToTrack(cPartition& score, TCursorWhere where, int n)
{
    cMesurePiste* cell = nullptr;
    int number = 0;
    switch (where) {
    case cwFirst:
        if (score.CursorTrackNumber == 1) {
            return false;
        }
        cell = score.BarByNumber(score.CursorBarNumber)->FirstCell;
        number = 1;
        break;
    case cwPrevious:
        if (score.CursorTrackNumber == 1) {
            return false;
        }
        cell = score.CursorCell->PreviousInBar;
        number = score.CursorTrackNumber - 1;
        break;
    case cwNext:
        if (score.CursorTrackNumber == score.TrackCount) {
            return false;
        }
        cell = score.CursorCell->NextInBar;
        number = score.CursorTrackNumber + 1;
        break;
    case cwLast:
        if (score.CursorTrackNumber == score.TrackCount) {
            return false;
        }
        cell = score.CursorCell;
        number = score.CursorTrackNumber;
        while (cell->NextInBar) {
            cell = cell->NextInBar;
            ++number;
        }
        break;
    case cwNumber:
        // Going to a track by number reaches hidden tracks too.
        if (n < 1 || n > score.TrackCount) {
            return false;
        }
        score.DropEmptyBeat();
        score.SetCursorTrack(n);
        score.SetCursorBeat(1);
        return true;
    }
    if (Affichage->MultitrackView && !cell->Track->ShownInMultitrack) {
        FindShownTrack(cell, number, where == cwFirst || where == cwNext);
    }
    score.DropEmptyBeat();
    EnterCell(score, cell, score.CursorBarNumber, number, 1);
    return true;
}

bool MoveToPreviousBar(cPartition& score)
{
    score.DropEmptyBeat();
    if (score.CursorBarNumber == 1) {
        score.SetCursorBeat(1);
        return true;
    }
    cMesurePiste* cell = score.CursorCell->PreviousInTrack;
    EnterCell(score, cell, score.CursorBarNumber - 1, score.CursorTrackNumber, cell->BeatCount);
    return true;
}

// From the last bar the move appends a bar, as one undo step.
bool MoveToNextBar(cPartition& score)
{
    const bool append = score.CursorBarNumber == score.BarCount;
    if (append) {
        if (score.BarCount >= MaxBars) {
            return false;
        }
        UndoRedo->StoreCursor();
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
        RefreshOverviewHeader();
        RefreshOverview(nullptr, 0, 1);
    }
    cMesurePiste& left = *score.CursorCell;
    score.DropEmptyBeat();
    EnterCell(score, score.CursorCell->NextInTrack, score.CursorBarNumber + 1, score.CursorTrackNumber, 1);
    if (append) {
        // The new bar's cells are new to the ring; of the others only the cell left may have lost
        // its empty last beat.
        left.MarkChanged();
        UndoRedo->PushSnapshot(false, ccMarked);
    }
    return true;
}

bool MoveToBarFromDialog(cPartition& score)
{
    const auto dialog = std::make_unique<TFMesureAllerA>(Application);
    dialog->NumBar->SetText(std::to_string(score.CursorBarNumber));
    dialog->BarCount = score.BarCount;
    int n = 0;
    if (dialog->ShowModal() != mrOk || !dialog->ReadBarNumber(n) || n < 1 || n > score.BarCount) {
        return false;
    }
    score.DropEmptyBeat();
    score.SetCursorBar(n);
    score.SetCursorBeat(1);
    return true;
}

bool MoveToBar(cPartition& score, TCursorWhere where)
{
    switch (where) {
    case cwFirst:
        score.DropEmptyBeat();
        score.SetCursorBar(1);
        score.SetCursorBeat(1);
        return true;
    case cwPrevious:
        return MoveToPreviousBar(score);
    case cwNext:
        return MoveToNextBar(score);
    case cwLast:
        score.DropEmptyBeat();
        score.SetCursorBar(score.BarCount);
        score.SetCursorBeat(score.CursorCell->BeatCount);
        return true;
    case cwNumber:
        return MoveToBarFromDialog(score);
    }
    return false;
}

// From the last beat of an incomplete cell the move appends a beat of the same duration, as one undo
// step.
bool AppendBeat(cPartition& score)
{
    cMesurePiste& cell = *score.CursorCell;
    if (cell.BeatCount >= MaxIndexedBeats) {
        return false;
    }
    UndoRedo->StoreCursor();
    cell.ResetBeat(cell.InsertBeatAfter(score.CursorBeat), cell.Track->StringCount);
    score.SetCursorBeat(score.CursorBeatNumber + 1);
    cell.UpdateCompleteness();
    cell.MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    return true;
}

bool MoveToBeat(cPartition& score, TCursorWhere where)
{
    switch (where) {
    case cwFirst:
        score.DropEmptyBeat();
        score.SetCursorBeat(1);
        return true;
    case cwPrevious:
        if (score.DropEmptyBeat()) {
            return true;
        }
        if (score.CursorBeat->Previous) {
            score.SetCursorBeat(score.CursorBeatNumber - 1);
            return true;
        }
        return MoveToPreviousBar(score);
    case cwNext:
        if (score.CursorBeat->Status != btEmpty && score.CursorBeat->Next) {
            score.SetCursorBeat(score.CursorBeatNumber + 1);
            return true;
        }
        if (score.CursorBeat->Status == btEmpty || score.CursorCell->Complete) {
            return MoveToNextBar(score);
        }
        return AppendBeat(score);
    case cwLast:
        if (score.CursorBeat->Status == btEmpty) {
            return false;
        }
        score.SetCursorBeat(score.CursorCell->BeatCount);
        return true;
    case cwNumber:
        break;
    }
    return false;
}

// One string up or down on the tablature, one step on the staff, wrapping at either end.
bool MoveAlongStrings(cPartition& score, TCursorWhere where)
{
    if (where != cwPrevious && where != cwNext) {
        return false;
    }
    const int step = where == cwPrevious ? -1 : 1;
    const int s = score.CursorStringNumber + step;
    if (score.CursorStringNumber >= 1) {
        const int count = score.CursorCell->Track->StringCount;
        score.SetCursorString(s < 1 ? count : s > count ? 1 : s);
        return true;
    }
    const int o = cPartition::NotationOctave(*score.CursorCell->Track);
    const int highest = o - LowestCursorStep; // string numbers are minus the staff steps
    const int lowest = o - HighestCursorStep;
    score.CursorStringNumber = s < lowest ? highest : s > highest ? lowest : s;
    score.CursorNote = score.NoteAtStaffPosition();
    return true;
}

// The pitch a note of string s sounds, for the staff: a dead note at fret 0, a tied note at the fret
// of the note it continues.
int StaffPitch(cMesurePiste& cell, cAccord& beat, cNote& note, int s)
{
    const cPiste& track = *cell.Track;
    int fret = note.Fret;
    if (note.Kind == nkDead) {
        fret = 0;
    } else if (note.Kind == nkTied) {
        const TScorePosition played =
            cPartition::FindPrevPlayedNote(cPartition::MakePosition(&cell, &beat, &note));
        if (played.Note) {
            fret = played.Note->Fret;
        }
    }
    int pitch = fret + track.Tuning[s] + track.Capo;
    if (track.Banjo5 && s == 5 && fret > 0) {
        pitch -= 5;
    }
    return pitch;
}

void FillNotationEntries(cMesurePiste& cell, cAccord& beat)
{
    if (!beat.Notation()) {
        beat.Notation() = std::make_unique<TNotationEntries>();
    }
    TNotationEntries& notation = *beat.Notation();
    const cPiste& track = *cell.Track;
    const int key = cell.Bar->Key;
    notation.Count = 0;
    for (int s = 1; s <= std::min(track.StringCount, MaxStrings); ++s) {
        cNote* note = beat.Strings[s];
        if (!note || note->Kind == nkNone) {
            continue;
        }
        TNotationEntry& entry = notation.Entries[++notation.Count];
        entry = {};
        entry.Pitch = StaffPitch(cell, beat, *note, s);
        entry.String = s;
        if (track.Drum) {
            entry.StaffStep = GetDrumStaffPosition(entry.Pitch, note->DrumVariant);
        } else {
            const TStaffPosition position = GetStaffPosition(entry.Pitch, key);
            entry.StaffStep = position.Step;
            entry.KeyAccidental = position.AccidentalInKey;
            entry.Alteration = position.AccidentalWithoutKey;
        }
        entry.GraceStaffStep = -1;
        if (note->Effects && note->Effects->GraceNote) {
            entry.GraceStaffStep =
                GetStaffPosition(note->Effects->GraceNote->Fret + track.Tuning[s], key).Step;
        }
    }

    // Rising staff step; notes on one step keep their string order. A beat has a few entries, sorted
    // in place: a stable sort from the library takes a buffer from the heap, for every beat laid out.
    for (int e = 2; e <= notation.Count; ++e) {
        const TNotationEntry moving = notation.Entries[e];
        int to = e;
        for (; to > 1 && notation.Entries[to - 1].StaffStep > moving.StaffStep; --to) {
            notation.Entries[to] = notation.Entries[to - 1];
        }
        notation.Entries[to] = moving;
    }

    // Neighbouring heads one step apart alternate sides of the stem.
    for (int e = 1; e <= notation.Count; ++e) {
        const TNotationEntry* previous = e > 1 ? &notation.Entries[e - 1] : nullptr;
        notation.Entries[e].DisplacedHead = previous &&
                                            notation.Entries[e].StaffStep <= previous->StaffStep + 1 &&
                                            previous->DisplacedHead == 0;
    }
}

// An accidental holds to the end of the bar, so each note shows only what differs from the last
// accidental written on its step.
// The accidentals shown by the beats from the cell's first up to until (the end when null): a beat's
// signs follow only from the beats before it in the bar.
void ComputeShownAccidentals(const cMesurePiste& cell, const cAccord* until = nullptr)
{
    std::array<int, AccidentalTableSize> written;
    written.fill(-1);
    const bool flatKey = cell.Bar->Key < 0;
    for (const cAccord* beat = cell.FirstBeat; beat != until; beat = beat->Next) {
        TNotationEntries& notation = *beat->Notation();
        for (int e = 1; e <= notation.Count; ++e) {
            TNotationEntry& entry = notation.Entries[e];
            const int g = entry.KeyAccidental;
            const int k = entry.Alteration == 1 && flatKey ? 2 : entry.Alteration;
            // A step off the table (a damaged tuning or fret) shows what its key asks.
            if (entry.StaffStep < 0 || entry.StaffStep >= AccidentalTableSize) {
                entry.ShownAccidental = g;
                continue;
            }
            int& slot = written[entry.StaffStep];
            const int previous = slot;
            slot = g;
            if (previous == -1) {
                entry.ShownAccidental = g;
            } else if (previous == g) {
                entry.ShownAccidental = 0;
            } else {
                int shown = previous == k ? 0 : k;
                if (k == 0 && previous != 3) {
                    shown = 3;
                }
                entry.ShownAccidental = shown;
                slot = shown;
            }
        }
    }
}

} // namespace

void cPartition::SetCursorTrack(int n)
{
    CursorCell = CellAt(CursorBarNumber, n);
    CursorTrackNumber = n;
    EndPendingInput();
}

void cPartition::SetCursorBar(int n)
{
    CursorCell = CellAt(n, CursorTrackNumber);
    CursorBarNumber = n;
    EndPendingInput();
}

void cPartition::SetCursorBeat(int n)
{
    CursorBeat = CursorCell->Beats[n];
    CursorBeatNumber = n;
}

void cPartition::SetCursorString(int n)
{
    if (n <= 0) {
        CursorNote = NoteAtStaffPosition();
        return;
    }
    n = std::min(n, CursorCell->Track->StringCount);
    CursorNote = &CursorBeat->NoteAt(n);
    CursorStringNumber = n;
}

TScorePosition cPartition::SaveCursor() const
{
    return {.Cell = CursorCell,
            .Beat = CursorBeat,
            .Note = CursorNote,
            .BarNumber = CursorBarNumber,
            .TrackNumber = CursorTrackNumber,
            .BeatNumber = CursorBeatNumber,
            .StringNumber = CursorStringNumber};
}

void cPartition::RestoreCursor(const TScorePosition& position)
{
    CursorCell = position.Cell;
    CursorBeat = position.Beat;
    CursorNote = position.Note;
    CursorBarNumber = position.BarNumber;
    CursorTrackNumber = position.TrackNumber;
    CursorBeatNumber = position.BeatNumber;
    CursorStringNumber = position.StringNumber;
    EndPendingInput();
}

TScorePosition cPartition::MakePosition(cMesurePiste* cell, cAccord* beat, cNote* note)
{
    return {cell, beat, note, cell->Bar->Number, cell->Track->Number, beat->Index, note->String};
}

bool cPartition::DropEmptyBeat()
{
    cAccord* empty = CursorBeat;
    // The beat may be the one being played: it stays until playback ends.
    if (empty->Status != btEmpty || !empty->Previous || IsPlaying()) {
        return false;
    }
    CursorBeat = empty->Previous;
    SetCursorString(CursorStringNumber);
    --CursorBeatNumber;
    CursorCell->DeleteBeat(empty);
    CursorCell->UpdateCompleteness();
    EndPendingInput();
    return true;
}

void cPartition::MoveCursor(TCursorTarget target, TCursorWhere where, int n)
{
    cPiste* oldTrack = CursorCell->Track;
    const int oldTrackNumber = CursorTrackNumber;
    bool moved = false;
    switch (target) {
    case ctMarker:
        moved = MoveToMarker(*this, where);
        break;
    case ctTrack:
        moved = MoveToTrack(*this, where, n);
        break;
    case ctBar:
        moved = MoveToBar(*this, where);
        break;
    case ctBeat:
        moved = MoveToBeat(*this, where);
        break;
    case ctString:
        moved = MoveAlongStrings(*this, where);
        break;
    case ctStaff:
        ToggleStaff();
        moved = true;
        break;
    }
    if (!moved) {
        return;
    }
    SetCursorString(CursorStringNumber);
    EndPendingInput();

    if (target != ctTrack) {
        Affichage->RelayoutCell(CursorCell);
        Refresh();
        if (target == ctMarker || target == ctBar || target == ctBeat) {
            RefreshOverview(CursorCell->Track, CursorTrackNumber, 1);
        }
        return;
    }

    // While playing, the cursor goes to the beat of the new track that sounds now.
    if (IsPlaying()) {
        const double ticks = Midi->CurrentBeat ? BeatStartTicks(*Midi->CurrentBeat) : 0;
        Midi->CurrentCell = CursorCell;
        Midi->SeekInBar(ticks);
        SetCursorBar(Midi->CurrentBarNumber);
        SetCursorBeat(Midi->CurrentBeatNumber);
        SetCursorString(CursorStringNumber);
    }
    CursorChanged();
    SelectCurrentTrackInMixer();
    if (Affichage->MultitrackView) {
        Affichage->RelayoutCell(CursorCell);
    } else {
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(CursorCell->Track);
    }
    Refresh();
    if (CursorCell->Track != oldTrack) {
        RefreshOverview(oldTrack, oldTrackNumber, 1);
    }
    RefreshOverview(CursorCell->Track, CursorTrackNumber, 1);
}

void cPartition::GoToTrack(int n)
{
    MoveCursor(ctTrack, cwNumber, n);
}

void cPartition::GoToMarker(int n)
{
    // The marker list and menus hold only markers that exist; a number that names none does nothing.
    if (!FirstMarker || n < 1) {
        return;
    }
    const bool playing = PausePlayback();
    const cMarker* marker = FirstMarker;
    for (int i = 1; i < n && marker->Next; ++i) {
        marker = marker->Next;
    }
    CursorCell = marker->Bar->FirstCell;
    CursorBarNumber = marker->Bar->Number;
    SetCursorTrack(CursorTrackNumber);
    SetCursorBeat(1);
    SetCursorString(CursorStringNumber);
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    if (playing) {
        Midi->StartPlayback(this);
    }
    RefreshOverview(CursorCell->Track, CursorTrackNumber, 1);
}

void cPartition::CursorChanged()
{
    if (FirstActivation) {
        return;
    }
    if (FretBoard) {
        FretBoard->RefreshForTrack();
    }
    if (IsPlaying()) {
        return;
    }
    const bool drum = CursorCell->Track->Drum != 0;
    MainFormLink.SetActionEnabled(TMainAction::Tools_PercussionAssistant, drum);
    MainFormLink.UpdatePercussionAssistant();
    // A drum track has no notation staff of its own to stand on.
    if (drum && CursorStringNumber < 0) {
        SetCursorString(1);
    }
}

void cPartition::SelectBeatRange(int n)
{
    LoopSelection = 1;
    LoopBeatCount = n;
    Refresh();
}

namespace {

// The note of a position's string in another beat: nil for an empty string, and for a position on the
// staff, which has no string.
cNote* NoteOfString(cAccord& beat, int string)
{
    return string >= 1 && string <= MaxStrings ? beat.Strings[string] : nullptr;
}

// A position on a beat whose string holds nothing: the note walks step over it.
bool OnEmptyString(const TScorePosition& position)
{
    return position.Beat && (!position.Note || position.Note->Kind == nkNone);
}

} // namespace

TScorePosition cPartition::PrevNotePosition(const TScorePosition& position)
{
    TScorePosition result = position;
    result.Beat = position.Beat->Previous;
    if (!result.Beat) {
        result.Cell = position.Cell->PreviousInTrack;
        result.Beat = result.Cell ? result.Cell->LastBeat() : nullptr;
    }
    result.Note = result.Beat ? NoteOfString(*result.Beat, position.StringNumber) : nullptr;
    if (!result.Beat) {
        result.Cell = nullptr;
    }
    return result;
}

TScorePosition cPartition::NextNotePosition(const TScorePosition& position)
{
    TScorePosition result = position;
    result.Beat = position.Beat->Next;
    if (!result.Beat) {
        result.Cell = position.Cell->NextInTrack;
        result.Beat = result.Cell ? result.Cell->FirstBeat : nullptr;
    }
    result.Note = result.Beat ? NoteOfString(*result.Beat, position.StringNumber) : nullptr;
    if (!result.Beat) {
        result.Cell = nullptr;
    }
    return result;
}

TScorePosition cPartition::FindPrevNote(const TScorePosition& position)
{
    TScorePosition result = PrevNotePosition(position);
    while (OnEmptyString(result)) {
        result = PrevNotePosition(result);
    }
    return result;
}

TScorePosition cPartition::FindPrevPlayedNote(const TScorePosition& position)
{
    TScorePosition result = FindPrevNote(position);
    while (result.Note && result.Note->Kind == nkTied) {
        result = FindPrevNote(result);
    }
    return result;
}

TScorePosition cPartition::FindNextPlayedNote(const TScorePosition& position)
{
    TScorePosition result = NextNotePosition(position);
    while (OnEmptyString(result) || (result.Note && result.Note->Kind == nkTied)) {
        result = NextNotePosition(result);
    }
    return result;
}

double cPartition::SumTiedDuration(const TScorePosition& position, TScorePosition& end, int& effect)
{
    const cNote& played = *position.Note;
    effect = 0;
    bool letRing = false;
    if (played.Effects) {
        letRing = played.Effects->LetRing != 0;
        effect = played.Effects->Bend || played.Effects->Slide != skNone || played.Effects->Vibrato ? 1 : 0;
    }
    double total = played.Ticks;
    double last = played.Ticks;
    double gap = 0;
    int crossed = 0;
    const double barLength = position.Cell->Bar->Length;

    // The note sounds on over its tied notes, and with let ring over the following empty notes, but
    // never across two bar lines without a tie.
    TScorePosition p = position;
    for (bool first = true; p.Beat && crossed < 2; first = false) {
        // An empty string has no note of its own: it lasts the beat.
        const int kind = p.Note ? p.Note->Kind : int{nkNone};
        const double ticks = p.Note ? p.Note->Ticks : p.Beat->Ticks;
        if (!first && (kind == nkNormal || kind == nkDead || (letRing && p.Beat->Status == btRest))) {
            break;
        }
        const bool tied = kind == nkTied;
        if (tied || (letRing && total < barLength)) {
            total += ticks - last + gap;
            gap = 0;
            last = ticks;
            if (tied) {
                crossed = 0;
            }
        }
        gap += p.Beat->Ticks;
        const cMesurePiste* cell = p.Cell;
        p = NextNotePosition(p);
        if (p.Cell != cell) {
            ++crossed;
        }
    }
    end = p;
    return total;
}

double cPartition::BeatStartTicks(const cAccord& beat)
{
    double ticks = 0;
    for (const cAccord* b = beat.Previous; b; b = b->Previous) {
        ticks += b->Ticks;
    }
    return ticks;
}

void cPartition::ComputeStaffPositions(cMesurePiste& cell)
{
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        FillNotationEntries(cell, *beat);
    }
    ComputeShownAccidentals(cell);
}

void cPartition::ComputeFirstBeatStaffPositions(cMesurePiste& cell)
{
    if (!cell.FirstBeat) {
        return;
    }
    FillNotationEntries(cell, *cell.FirstBeat);
    ComputeShownAccidentals(cell, cell.FirstBeat->Next);
}

int cPartition::NotationOctave(const cPiste& track)
{
    return !track.Drum && track.Tuning[track.StringCount] <= 34 ? 12 : 0;
}

void cPartition::ToggleStaff()
{
    if (CursorStringNumber >= 1) {
        // Onto the staff: at the cursor note's step, else in the middle of the staff.
        ComputeStaffPositions(*CursorCell);
        int step = NotationOctave(*CursorCell->Track) == 12 ? 22 : 34;
        if (CursorNote && CursorNote->Kind != nkNone) {
            const TNotationEntries& notation = *CursorBeat->Notation();
            for (int e = 1; e <= notation.Count; ++e) {
                if (notation.Entries[e].String == CursorNote->String) {
                    step = notation.Entries[e].StaffStep;
                    break;
                }
            }
        }
        CursorStringNumber = -step;
        CursorNote = NoteAtStaffPosition();
        return;
    }
    // Back to the tablature: onto the string of the note at the staff step, else a middle string.
    if (CursorNote && CursorNote != ScratchNote.get()) {
        CursorStringNumber = CursorNote->String;
        return;
    }
    CursorStringNumber = std::max(1, CursorCell->Track->StringCount / 2);
    CursorNote = &CursorBeat->NoteAt(CursorStringNumber);
}
