#include "score/uPartition.h"

#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/os/Codec1252.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uSnapshot.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uFretBoard.h"

#include <atomic>
#include <type_traits>

namespace {

constexpr std::size_t MaxTrackNameCharacters = 40;

} // namespace

cPartition::~cPartition()
{
    BulkLoad = 1;
    NoDraw = 1;
    const bool current = this == CurrentScore;
    if (current && IsPlaying()) {
        MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    }
    DeleteGrid();
    DeleteAllMarkers();
    if (current) {
        UsedChordList.clear();
        ChordTable.clear();
    }
}

void cPartition::Reset()
{
    // Only the current score is shown: the clipboard score, and a score being read before it replaces
    // the current one, leave the window alone.
    const bool shown = this == CurrentScore;
    Modified = 1;
    ChangedSinceOpen = 0;
    Pristine = 1;
    if (shown) {
        MainFormLink.SetActionEnabled(TMainAction::Fichier_Enregistrer, true);
    }
    ChangeCount = 0;
    FilePath.clear();

    Informations->CopyFrom(*Config->DefaultInformations);
    Informations->Title.clear();
    Informations->SubTitle.clear();
    Informations->LyricsTrack = 0;
    for (cInformations::TLyricLine& line : Informations->Lyrics) {
        line = {};
    }

    Tempo = 120;
    Key = 0;
    for (auto& port : Channels) {
        for (int c = 1; c <= MidiChannelCount; ++c) {
            TChannelEntry& entry = port[c - 1];
            entry.Instrument = c == PercussionChannel ? 0 : 24;
            entry.Volume = 13;
            entry.Pan = 8;
            entry.Chorus = entry.Reverb = entry.Phaser = entry.Tremolo = 0;
        }
    }

    cPiste* track = InsertTrackBefore(nullptr);
    InitAllTracks();
    track->Drum = 0;
    track->Port = 1;
    track->Channel = 1;
    track->EffectChannel = 2;
    InsertBarBefore(nullptr);
    InitAllBars();
    ResetCursor();

    if (shown) {
        Affichage->Reset();
        Affichage->CountVisibleTracks();
        RefreshMixerTable();
        Refresh();
        Informations->UpdateStatusCaption();
    }
}

cMesure* cPartition::LinkNewBar(cMesure* previous, cMesure* next)
{
    if (BarCount >= MaxBars) {
        return nullptr;
    }
    auto* bar = new cMesure;
    GridStamp = NewEditStamp();
    bar->Previous = previous;
    bar->Next = next;
    if (previous) {
        previous->Next = bar;
    } else {
        FirstBar = bar;
    }
    if (next) {
        next->Previous = bar;
    }
    // One cell per track, linked between the neighbour bars' cells of the same track.
    cMesurePiste* before = previous ? previous->FirstCell : nullptr;
    cMesurePiste* after = next ? next->FirstCell : nullptr;
    cMesurePiste* lastInBar = nullptr;
    for (cPiste* track = FirstTrack; track; track = track->Next) {
        auto* cell = new cMesurePiste;
        cell->Bar = bar;
        cell->Track = track;
        cell->PreviousInBar = lastInBar;
        if (lastInBar) {
            lastInBar->NextInBar = cell;
        } else {
            bar->FirstCell = cell;
        }
        lastInBar = cell;
        cell->PreviousInTrack = before;
        cell->NextInTrack = after;
        if (before) {
            before->NextInTrack = cell;
            before = before->NextInBar;
        } else {
            track->FirstCell = cell;
        }
        if (after) {
            after->PreviousInTrack = cell;
            after = after->NextInBar;
        }
    }
    ++BarCount;
    RebuildBarTable();
    return bar;
}

cMesure* cPartition::InsertBarBefore(cMesure* bar)
{
    return bar ? LinkNewBar(bar->Previous, bar) : LinkNewBar(nullptr, FirstBar);
}

cMesure* cPartition::InsertBarAfter(cMesure* bar)
{
    if (bar) {
        return LinkNewBar(bar, bar->Next);
    }
    cMesure* last = FirstBar;
    while (last && last->Next) {
        last = last->Next;
    }
    return LinkNewBar(last, nullptr);
}

cPiste* cPartition::LinkNewTrack(cPiste* previous, cPiste* next)
{
    if (TrackCount >= MaxTracks) {
        return nullptr;
    }
    auto* track = new cPiste;
    GridStamp = NewEditStamp();
    TrackStamp = GridStamp;
    track->Previous = previous;
    track->Next = next;
    if (previous) {
        previous->Next = track;
    } else {
        FirstTrack = track;
    }
    if (next) {
        next->Previous = track;
    }
    // One cell per bar, linked between the neighbour tracks' cells of the same bar.
    cMesurePiste* before = previous ? previous->FirstCell : nullptr;
    cMesurePiste* after = next ? next->FirstCell : nullptr;
    cMesurePiste* lastInTrack = nullptr;
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        auto* cell = new cMesurePiste;
        cell->Bar = bar;
        cell->Track = track;
        cell->PreviousInTrack = lastInTrack;
        if (lastInTrack) {
            lastInTrack->NextInTrack = cell;
        } else {
            track->FirstCell = cell;
        }
        lastInTrack = cell;
        cell->PreviousInBar = before;
        cell->NextInBar = after;
        if (before) {
            before->NextInBar = cell;
            before = before->NextInTrack;
        } else {
            bar->FirstCell = cell;
        }
        if (after) {
            after->PreviousInBar = cell;
            after = after->NextInTrack;
        }
    }
    ++TrackCount;
    RebuildTrackTable();
    return track;
}

cPiste* cPartition::InsertTrackBefore(cPiste* track)
{
    return track ? LinkNewTrack(track->Previous, track) : LinkNewTrack(nullptr, FirstTrack);
}

cPiste* cPartition::InsertTrackAfter(cPiste* track)
{
    if (track) {
        return LinkNewTrack(track, track->Next);
    }
    cPiste* last = FirstTrack;
    while (last && last->Next) {
        last = last->Next;
    }
    return LinkNewTrack(last, nullptr);
}

void cPartition::DeleteBar(cMesure* bar)
{
    if (!bar) {
        return;
    }
    DeleteMarker(bar->Marker);
    GridStamp = NewEditStamp();
    if (bar->Previous) {
        bar->Previous->Next = bar->Next;
    } else {
        FirstBar = bar->Next;
    }
    if (bar->Next) {
        bar->Next->Previous = bar->Previous;
    }
    cMesurePiste* cell = bar->FirstCell;
    while (cell) {
        if (cell->PreviousInTrack) {
            cell->PreviousInTrack->NextInTrack = cell->NextInTrack;
        } else {
            cell->Track->FirstCell = cell->NextInTrack;
        }
        if (cell->NextInTrack) {
            cell->NextInTrack->PreviousInTrack = cell->PreviousInTrack;
        }
        cMesurePiste* next = cell->NextInBar;
        delete cell;
        cell = next;
    }
    delete bar;
    --BarCount;
    RebuildBarTable();
}

void cPartition::DeleteTrack(cPiste* track)
{
    if (!track) {
        return;
    }
    GridStamp = NewEditStamp();
    TrackStamp = GridStamp;
    if (track->Previous) {
        track->Previous->Next = track->Next;
    } else {
        FirstTrack = track->Next;
    }
    if (track->Next) {
        track->Next->Previous = track->Previous;
    }
    cMesurePiste* cell = track->FirstCell;
    while (cell) {
        if (cell->PreviousInBar) {
            cell->PreviousInBar->NextInBar = cell->NextInBar;
        } else {
            cell->Bar->FirstCell = cell->NextInBar;
        }
        if (cell->NextInBar) {
            cell->NextInBar->PreviousInBar = cell->PreviousInBar;
        }
        cMesurePiste* next = cell->NextInTrack;
        delete cell;
        cell = next;
    }
    delete track;
    --TrackCount;
    RebuildTrackTable();
}

void cPartition::AddMarker(cMarker* marker)
{
    cMarker* previous = nullptr;
    for (cMesure* bar = FirstBar; bar && bar != marker->Bar; bar = bar->Next) {
        if (bar->Marker) {
            previous = bar->Marker;
        }
    }
    marker->Previous = previous;
    if (previous) {
        marker->Next = previous->Next;
        previous->Next = marker;
    } else {
        marker->Next = FirstMarker;
        FirstMarker = marker;
    }
    if (marker->Next) {
        marker->Next->Previous = marker;
    }
    marker->Bar->Marker = marker;
    ++MarkerCount;
}

void cPartition::DeleteMarker(cMarker* marker)
{
    if (!marker) {
        return;
    }
    marker->Bar->Marker = nullptr;
    if (marker->Previous) {
        marker->Previous->Next = marker->Next;
    } else {
        FirstMarker = marker->Next;
    }
    if (marker->Next) {
        marker->Next->Previous = marker->Previous;
    }
    delete marker;
    --MarkerCount;
}

void cPartition::DeleteAllMarkers()
{
    while (FirstMarker) {
        DeleteMarker(FirstMarker);
    }
}

void cPartition::RebuildMarkerChain()
{
    FirstMarker = nullptr;
    MarkerCount = 0;
    cMarker* previous = nullptr;
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        cMarker* marker = bar->Marker;
        if (!marker) {
            continue;
        }
        marker->Previous = previous;
        marker->Next = nullptr;
        if (previous) {
            previous->Next = marker;
        } else {
            FirstMarker = marker;
        }
        previous = marker;
        ++MarkerCount;
    }
}

void cPartition::InitBarHeader(cMesure* bar)
{
    InitBarValues(bar);
    bar->ResetCells();
}

void cPartition::InitBarValues(cMesure* bar)
{
    bar->Numerator = 4;
    bar->Denominator = 4;
    bar->RepeatStart = 0;
    bar->DoubleBar = 0;
    bar->RepeatEnd = 0;
    bar->AlternateEnding = 0;
    bar->Key = 0;
    bar->KeyMode = 0;
    DeleteMarker(bar->Marker);
    bar->Changed = 1;
    bar->LineNumber = 1;
    if (const cMesure* previous = bar->Previous) {
        bar->Numerator = previous->Numerator;
        bar->Denominator = previous->Denominator;
        bar->Key = previous->Key;
        bar->KeyMode = previous->KeyMode;
    }
    bar->ComputeLength();
}

void cPartition::InitAllBars()
{
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        InitBarHeader(bar);
    }
}

void cPartition::InitTrack(cPiste* track, bool keep)
{
    InitTrackValues(track, keep);
    track->ResetCells();
}

void cPartition::InitTrackValues(cPiste* track, bool keep)
{
    if (!keep) {
        int position = 1;
        for (const cPiste* t = FirstTrack; t && t != track; t = t->Next) {
            ++position;
        }
        const std::string name = NumberedName("Gene-Piste", std::to_string(position));
        track->Name = name.substr(0, Utf8PrefixLength(name, MaxTrackNameCharacters));
        track->StringCount = 6;
        track->Tuning = {0, 64, 59, 55, 50, 45, 40, -1};
        track->FretCount = 24;
        track->Capo = 0;
        track->TwelveString = 0;
        track->Banjo5 = 0;
        track->Port = 1;
        track->Channel = 0;
        track->EffectChannel = 0;
        track->Colour = 255;
    }
    track->Solo = 0;
    track->Mute = 0;
    track->ShownInMultitrack = 1;
}

void cPartition::InitAllTracks()
{
    for (cPiste* track = FirstTrack; track; track = track->Next) {
        InitTrack(track, false);
    }
}

void cPartition::AddBarsAndTracks(int bars, int tracks)
{
    // Numbered once at the end, so that a large score does not renumber after every row.
    // The tracks first: each new bar then makes its cells one after the other, so that they lie in
    // memory in bar order, the order in which a file's cells are read and the score is laid out and
    // compared. Made track by track, each step of such a walk would be a cache miss.
    BulkLoad = 1;
    while (TrackCount < tracks) {
        InsertTrackBefore(FirstTrack);
    }
    while (BarCount < bars) {
        InsertBarBefore(FirstBar);
    }
    BulkLoad = 0;
    RebuildBarTable();
    RebuildTrackTable();
}

void cPartition::GrowGridToRead(int bars, int tracks)
{
    // No cell gets the empty beat of a new one here: the reader would only free it again, and the
    // beats it makes then lie in memory in the order of the score, as later walks over it go. The
    // cells there are lose theirs before the grid grows, since the cells made have none: a walk over
    // every cell of a large grid would cost the read a pass over all their memory.
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        bar->ClearCells();
    }
    AddBarsAndTracks(bars, tracks);
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        InitBarValues(bar);
    }
    for (cPiste* track = FirstTrack; track; track = track->Next) {
        InitTrackValues(track, false);
    }
}

void cPartition::RebuildBarTable()
{
    if (BulkLoad) {
        return;
    }
    Bars.fill(nullptr);
    int n = 0;
    for (cMesure* bar = FirstBar; bar; bar = bar->Next) {
        bar->Number = ++n;
        Bars[n] = bar;
    }
}

void cPartition::RebuildTrackTable()
{
    if (BulkLoad) {
        return;
    }
    Tracks.fill(nullptr);
    int n = 0;
    for (cPiste* track = FirstTrack; track; track = track->Next) {
        track->Number = ++n;
        Tracks[n] = track;
    }
}

cMesurePiste* cPartition::CellAt(int barNumber, int trackNumber) const
{
    cMesurePiste* cell = Bars[barNumber]->FirstCell;
    for (int t = 1; t < trackNumber; ++t) {
        cell = cell->NextInBar;
    }
    return cell;
}

bool cPartition::ChannelTaken(int channel, int port) const
{
    for (const cPiste* track = FirstTrack; track; track = track->Next) {
        if (track->Port == port && (track->Channel == channel || track->EffectChannel == channel)) {
            return true;
        }
    }
    return false;
}

int cPartition::FindFreeChannel(int port) const
{
    return FindFreeChannelExcept(0, port);
}

int cPartition::FindFreeChannelExcept(int excluded, int port) const
{
    for (int c = 1; c <= MidiChannelCount; ++c) {
        if (c != PercussionChannel && c != excluded && !ChannelTaken(c, port)) {
            return c;
        }
    }
    return -1;
}

void cPartition::CopyFrom(const cPartition& source, cPartition& target)
{
    // The target's objects all go, even where the sizes match: whoever held one of them (the layout,
    // the cursor) must not find it showing other content.
    target.NoDraw = 1;
    target.DeleteGrid();
    CopyAllButBeats(source, target);
    for (int i = 1; i <= source.BarCount; ++i) {
        const cMesurePiste* s = source.Bars[i]->FirstCell;
        for (cMesurePiste* t = target.Bars[i]->FirstCell; s && t; s = s->NextInBar, t = t->NextInBar) {
            cMesure::CopyCell(*s, *t);
        }
    }
}

void cPartition::DeleteGrid()
{
    // The whole grid goes: each bar's cells are freed in the order they lie in memory, without being
    // unlinked from their tracks' lists, which go with them: unlinking would write into each cell of
    // the next bar before freeing it, work that only a grid that stays needs.
    BulkLoad = 1;
    GridStamp = NewEditStamp();
    TrackStamp = GridStamp;
    for (cPiste* track = FirstTrack; track; track = track->Next) {
        track->FirstCell = nullptr;
    }
    while (FirstBar) {
        cMesure* bar = FirstBar;
        DeleteMarker(bar->Marker);
        FirstBar = bar->Next;
        for (cMesurePiste* cell = bar->FirstCell; cell;) {
            cMesurePiste* next = cell->NextInBar;
            delete cell;
            cell = next;
        }
        delete bar;
        --BarCount;
    }
    while (FirstTrack) {
        DeleteTrack(FirstTrack);
    }
    BulkLoad = 0;
    RebuildBarTable();
    RebuildTrackTable();
}

template <class TSource> void cPartition::CopyAllButBeats(const TSource& source, cPartition& target)
{
    target.NoDraw = 1;
    if (target.BarCount != source.BarCount || target.TrackCount != source.TrackCount) {
        target.DeleteGrid();
        target.AddBarsAndTracks(source.BarCount, source.TrackCount);
    }
    // The cursor objects may have gone with the grid; the owner of the target finds them again by
    // number.
    target.CursorCell = nullptr;
    target.CursorBeat = nullptr;
    target.CursorNote = nullptr;

    target.DeleteAllMarkers();
    for (int i = 1; i <= source.BarCount; ++i) {
        const cMesure& s = *source.Bars[i];
        cMesure& t = *target.Bars[i];
        // A state of the undo ring holds the layout of the view it was taken in: the bars given back
        // keep the current one, which the view lays out again where the state changed them.
        if constexpr (std::is_same_v<TSource, cSnapshot>) {
            t.CopyHeader(s);
        } else {
            t.CopyValues(s);
        }
        if (s.Marker) {
            t.Marker = new cMarker;
            t.Marker->Bar = &t;
            t.Marker->CopyFrom(*s.Marker);
        }
    }
    target.RebuildMarkerChain();

    for (int i = 1; i <= source.TrackCount; ++i) {
        const cPiste& s = *source.Tracks[i];
        cPiste& t = *target.Tracks[i];
        t.CopyValues(s);
    }

    CopyScoreValues(source, target);
    target.NoDraw = 0;
}
template void cPartition::CopyAllButBeats(const cPartition& source, cPartition& target);
template void cPartition::CopyAllButBeats(const cSnapshot& source, cPartition& target);

void cPartition::CopyBar(const cMesure& source, cMesure& target)
{
    target.CopyMetreAndKey(source);
    // CopyCell clears each target cell first, and every target cell has a source cell.
    cMesurePiste* t = target.FirstCell;
    for (const cMesurePiste* s = source.FirstCell; s && t; s = s->NextInBar, t = t->NextInBar) {
        cMesure::CopyCell(*s, *t);
    }
}

void cPartition::Refresh()
{
    if (NoDraw) {
        return;
    }
    Affichage->UpdateActionStates();
    Affichage->DrawPage();
    Affichage->LastCursorCell = CursorCell;
}

void cPartition::ResetCursor()
{
    CursorTrackNumber = 1;
    CursorBarNumber = 1;
    CursorBeatNumber = 1;
    CursorStringNumber = 1;
    CursorCell = FirstBar ? FirstBar->FirstCell : nullptr;
    CursorBeat = CursorCell ? CursorCell->FirstBeat : nullptr;
    CursorNote = CursorBeat ? &CursorBeat->NoteAt(CursorStringNumber) : nullptr;
    EndPendingInput();
}

cNote* cPartition::NoteAtStaffPosition()
{
    if (CursorBeat && CursorBeat->Notation()) {
        const TNotationEntries& notation = *CursorBeat->Notation();
        for (int e = 1; e <= notation.Count && e <= MaxStrings; ++e) {
            const TNotationEntry& entry = notation.Entries[e];
            if (entry.StaffStep == -CursorStringNumber && entry.String >= 1 &&
                entry.String <= CursorBeat->NoteCount) {
                return CursorBeat->Strings[entry.String];
            }
        }
    }
    return ScratchNote.get();
}

uint64_t NewEditStamp()
{
    static std::atomic<uint64_t> last = 0;
    return ++last;
}

void cPartition::SetModified(bool noBackup)
{
    if (CursorStringNumber < 0 && !IsPlaying()) {
        CursorNote = NoteAtStaffPosition();
    }
    ++ChangeCount;
    EditStamp = NewEditStamp();
    if (Config->AutoBackup && ChangeCount >= Config->AutoBackupEvery && !noBackup) {
        // Writing a large score takes far longer than an edit: the current score's backup is written
        // on a thread of its own from the state the undo ring takes at the end of this change. Without
        // undo states there is none to take, and it is written here.
        if (this == CurrentScore && UndoRedo && !Config->NoUndoRedo) {
            BackupDue = true;
        } else {
            WriteBackup(this);
        }
        ChangeCount = 0;
    }
    if (Modified && !Pristine) {
        return;
    }
    Modified = 1;
    ChangedSinceOpen = 1;
    Pristine = 0;
    MainFormLink.SetActionEnabled(TMainAction::Fichier_Enregistrer, true);
}

void cPartition::SetSaved()
{
    Modified = 0;
    // The file now holds the score as it is, as if it had just been opened from it: what the older
    // format's export needs.
    ChangedSinceOpen = 0;
    MainFormLink.SetActionEnabled(TMainAction::Fichier_Enregistrer, false);
    UpdateTitle();
}

std::string cPartition::TitleText() const
{
    std::string title = std::string(ProductName) + " " + std::to_string(ProductMajorVersion) + " - " +
                        (FileName.empty() ? Translate("Fichier-SansNom") : FileName);
    if (IsPlaying()) {
        title += " - t=" + std::to_string(Midi->PlayingTempo);
    }
    return title;
}

void cPartition::UpdateTitle() const
{
    MainFormLink.SetCaption(TitleText());
}

void cPartition::NewScore()
{
    Reset();
    ShowWholeScore();
}

void cPartition::AfterLoad()
{
    CursorChanged();
    ResetCursor();
    // The beats of a score file carry no syllables: they come from the stored lyric lines.
    const int lyricsTrack = Informations->LyricsTrack;
    if (lyricsTrack > 0 && lyricsTrack <= TrackCount) {
        // The undo ring's first state and the first layout may have been taken from the beats as read:
        // the cells given syllables here are marked for the ring, and the new edit stamp below makes the
        // layout read them again, though the score still is what its file holds. The ring keeps the
        // other cells as it did.
        const bool kept = UndoRedo && UndoRedo->KeepsCellsOf(*this);
        for (cMesurePiste* cell = Tracks[lyricsTrack]->FirstCell; cell; cell = cell->NextInTrack) {
            cell->MarkChanged();
        }
        for (int line = 1; line <= cAccord::LyricLines; ++line) {
            const cInformations::TLyricLine& lyric = Informations->Lyrics[line - 1];
            ApplyLyrics(lyric.Text, lyricsTrack, lyric.StartBar, line);
        }
        EditStamp = NewEditStamp();
        if (kept) {
            UndoRedo->KeepMarkedChangesOf(*this);
        }
    }
    ShowWholeScore();
    SetSaved();
}

void cPartition::ShowWholeScore(std::optional<std::span<cMesure* const>> changedBars)
{
    if (Midi) {
        Midi->RebuildMarkerMenus();
    }
    MainFormLink.SetActionCaption(TMainAction::Tempo_Tempo, std::to_string(Tempo));
    Informations->UpdateStatusCaption();
    Affichage->CountVisibleTracks();
    if (changedBars) {
        Affichage->RelayoutBars(*changedBars);
    } else {
        // Every track has a cell in every bar and a bar is laid out with all its drawn cells, so one
        // track's pass lays out the whole score; a pass per track would lay it out once per track.
        Affichage->RelayoutTrack(FirstTrack);
    }
    Affichage->SetTrackPanelHeight(false);
    Affichage->RedrawAll = 1;
    Refresh();
    RefreshMixerTable();
    SelectCurrentTrackInMixer();
    RefreshOverview(nullptr, 0, 1);
    MainFormLink.Repaint(TMainPaintBox::PaintBox_Orchestre_Droite_Entete);
    if (FretBoard) {
        FretBoard->RefreshForTrack();
    }
}

bool cPartition::operator==(const cPartition& other) const
{
    if (!(*Informations == *other.Informations) || Tempo != other.Tempo || Key != other.Key ||
        Channels != other.Channels || BarCount != other.BarCount || TrackCount != other.TrackCount ||
        MarkerCount != other.MarkerCount) {
        return false;
    }
    for (int i = 1; i <= BarCount; ++i) {
        if (!(*Bars[i] == *other.Bars[i])) {
            return false;
        }
    }
    for (int i = 1; i <= TrackCount; ++i) {
        if (!(*Tracks[i] == *other.Tracks[i])) {
            return false;
        }
        const cMesurePiste* a = Tracks[i]->FirstCell;
        const cMesurePiste* b = other.Tracks[i]->FirstCell;
        for (; a && b; a = a->NextInTrack, b = b->NextInTrack) {
            if (!(*a == *b)) {
                return false;
            }
        }
    }
    return true;
}
