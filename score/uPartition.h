#pragma once

#include "score/Constantes.h"
#include "score/uInformations.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

// One entry of the MIDI channel table (12 bytes, stored as they are in score files).
struct TChannelEntry
{
    int32_t Instrument = 0; // General MIDI program
    uint8_t Volume = 0;
    uint8_t Pan = 0;
    uint8_t Chorus = 0;
    uint8_t Reverb = 0;
    uint8_t Phaser = 0;
    uint8_t Tremolo = 0;
    std::array<uint8_t, 2> Reserved{}; // travel with the table

    bool operator==(const TChannelEntry&) const = default;
};
static_assert(sizeof(TChannelEntry) == 12);

// A place in the score: the cell, beat and note found there with their numbers.
struct TScorePosition
{
    cMesurePiste* Cell = nullptr;
    cAccord* Beat = nullptr;
    cNote* Note = nullptr;
    int BarNumber = 0;
    int TrackNumber = 0;
    int BeatNumber = 0;
    int StringNumber = 0;
};

// What a cursor move goes to. The meaning of `TCursorWhere` depends on it: strings go up (previous) or
// down (next); the number row goes to track n, or asks for a bar number in the go-to dialog.
enum TCursorTarget
{
    ctMarker,
    ctTrack,
    ctBar,
    ctBeat,
    ctString,
    ctStaff
};
enum TCursorWhere
{
    cwFirst,
    cwPrevious,
    cwNext,
    cwLast,
    cwNumber
};

// What SetDuration changes, and how: the value is a duration code or a tuplet, or unused for the dot.
enum TDurationTarget
{
    dtBeat = 0,
    dtNote = 1
};
enum TDurationChange
{
    dkCode = 0,
    dkToggleDot = 1,
    dkTuplet = 2
};
// ShiftFret moves the note one semitone.
enum TFretShift
{
    fdUp = 1,
    fdDown = 2
};
// EditStaffNote adds or removes the note of the cursor's staff step.
enum TStaffNoteEdit
{
    snAdd = 1,
    snRemove = 2
};

// A number for a change of any score, each one greater than all before: two scores never share one.
uint64_t NewEditStamp();

// A score: the bars and the tracks with one cell for every pair of them, the markers, the channel table,
// the cursor and the document state. Owns its bar headers (with their markers), tracks, cells (freed by
// whichever of DeleteBar and DeleteTrack removes them), information block and scratch note.
class cPartition
{
public:
    std::string FilePath;
    std::string FileName; // empty: untitled
    std::unique_ptr<cInformations> Informations = std::make_unique<cInformations>();
    int Tempo = 0;
    int Key = 0;
    uint8_t Reserved = 0;
    // Port-major: Channels[port - 1][channel - 1].
    std::array<std::array<TChannelEntry, MidiChannelCount>, MidiPortCount> Channels{};
    int BarCount = 0;
    int TrackCount = 0;
    int MarkerCount = 0;
    // Bars 1..BarCount and tracks 1..TrackCount by number; entry 0 is unused.
    std::array<cMesure*, MaxBars + 1> Bars{};
    cMesure* FirstBar = nullptr;
    std::array<cPiste*, MaxTracks + 1> Tracks{};
    cPiste* FirstTrack = nullptr;
    cMarker* FirstMarker = nullptr;
    int ClipFirstBar = 0;
    int ClipLastBar = 0;
    int ClipFirstTrack = 0;
    int ClipLastTrack = 0;

    uint8_t Modified = 0;
    uint8_t ChangedSinceOpen = 0;
    // Opened from a file of an older format and not saved since: its path was given the current
    // format's extension, and a file of that name may already exist.
    uint8_t ConvertedFromOlderFile = 0;
    uint8_t Pristine = 0; // untouched new score: modified but not worth a question
    int ChangeCount = 0;  // changes since the last automatic backup
    // The change counter asked for an automatic backup, which the undo ring's next state of the score
    // is taken for.
    bool BackupDue = false;
    // Marks every change of the score with a number no score had before, never 0: what the layout
    // remembers of a cell holds only while the mark it was taken at is current.
    uint64_t EditStamp = NewEditStamp();
    // Likewise for every bar or track linked in or out: while it stays, each cell is at the place in
    // the grid where the undo ring last saw it.
    uint64_t GridStamp = NewEditStamp();
    // Likewise for every track linked in or out: while it stays, each cell of a bar is at the place
    // across it where the undo ring last saw it, even when bars came or went.
    uint64_t TrackStamp = NewEditStamp();

    int CursorTrackNumber = 0;
    int CursorBarNumber = 0;
    int CursorBeatNumber = 0;
    int CursorStringNumber = 0; // 0 or below: minus the staff step on the notation staff
    cMesurePiste* CursorCell = nullptr;
    cAccord* CursorBeat = nullptr;
    cNote* CursorNote = nullptr;
    // The cursor's note on a staff position that holds none.
    std::unique_ptr<cNote> ScratchNote = std::make_unique<cNote>();
    uint8_t LoopSelection = 0;
    int LoopBeatCount = 0;
    uint8_t PendingTensDigit = 0;
    uint8_t BulkLoad = 0; // while set, the bar and track tables are not rebuilt
    uint8_t NoDraw = 0;   // while set, Refresh does nothing

    cPartition() = default;
    cPartition(const cPartition&) = delete;
    cPartition& operator=(const cPartition&) = delete;
    ~cPartition();

    void Reset();

    // Grid: the insertions return nil and change nothing past 2048 bars or 256 tracks.
    cMesure* InsertBarBefore(cMesure* bar);
    cMesure* InsertBarAfter(cMesure* bar);
    cPiste* InsertTrackBefore(cPiste* track);
    cPiste* InsertTrackAfter(cPiste* track);
    void DeleteBar(cMesure* bar);
    void DeleteTrack(cPiste* track);

    void AddMarker(cMarker* marker);
    void DeleteMarker(cMarker* marker);
    void DeleteAllMarkers();
    void RebuildMarkerChain();

    void InitBarHeader(cMesure* bar);
    void InitAllBars();
    void InitTrack(cPiste* track, bool keep);
    void InitAllTracks();
    // The grid a file's records fill: the score grown to bars x tracks, every bar and track set as new
    // ones are, and every cell without beats, for the reader to make them all. Until it has, the score
    // is only fit to be read into or freed.
    void GrowGridToRead(int bars, int tracks);
    void ClearBarCells(cMesure* bar) { bar->ClearCells(); }
    void ClearTrackCells(cPiste* track) { track->ClearCells(); }
    void RebuildBarTable();
    void RebuildTrackTable();

    cMesure* LastBar() const { return Bars[BarCount]; }
    cPiste* LastTrack() const { return Tracks[TrackCount]; }
    cMesure* BarByNumber(int n) const { return Bars[n]; }
    cMesurePiste* CellAt(int barNumber, int trackNumber) const;

    int FindFreeChannel(int port) const;
    int FindFreeChannelExcept(int excluded, int port) const;

    // Makes the target a copy of the source that shares no object with it.
    static void CopyFrom(const cPartition& source, cPartition& target);
    // What CopyFrom copies but the cells' beats, filled ticks and completeness, which the caller
    // fills, from a score or an undo state. The target keeps its bars, tracks and cells where it has
    // the source's size already.
    template <class TSource> static void CopyAllButBeats(const TSource& source, cPartition& target);
    // The source bar has a cell for every cell of the target (at least as many tracks).
    void CopyBar(const cMesure& source, cMesure& target);

    void Refresh();

    // The cursor at track 1, bar 1, beat 1, string 1.
    void ResetCursor();
    // The cursor beat's note drawn at the cursor's staff step, else the scratch note.
    cNote* NoteAtStaffPosition();

    // Cursor setters: they take numbers in range. A string number of 0 or below keeps the staff step
    // and finds the note drawn there.
    void SetCursorTrack(int n);
    void SetCursorBar(int n);
    void SetCursorBeat(int n);
    void SetCursorString(int n);
    TScorePosition SaveCursor() const;
    void RestoreCursor(const TScorePosition& position);
    // Cursor moves and whole-score changes end the loop selection and a pending tens digit.
    void EndPendingInput()
    {
        LoopSelection = 0;
        PendingTensDigit = 0;
    }
    static TScorePosition MakePosition(cMesurePiste* cell, cAccord* beat, cNote* note);
    // Deletes the cursor beat when it is empty and not the first of its cell; true when it did.
    bool DropEmptyBeat();
    // The one way the navigation keys, actions and tools move the cursor; n is the track number of
    // the track number row.
    void MoveCursor(TCursorTarget target, TCursorWhere where, int n = 0);
    void GoToTrack(int n);
    void GoToMarker(int n);
    void CursorChanged();
    void SelectBeatRange(int n);

    // Walks along the string of the position's note across beats and bars of its track; the refs are
    // nil past either end.
    static TScorePosition PrevNotePosition(const TScorePosition& position);
    static TScorePosition NextNotePosition(const TScorePosition& position);
    static TScorePosition FindPrevNote(const TScorePosition& position);
    static TScorePosition FindPrevPlayedNote(const TScorePosition& position);
    static TScorePosition FindNextPlayedNote(const TScorePosition& position);
    // The ticks a played note sounds over its tied notes (and let-ring continuation); gives where the
    // walk stopped and whether the note bends, slides or vibrates.
    static double SumTiedDuration(const TScorePosition& position, TScorePosition& end, int& effect);
    static double BeatStartTicks(const cAccord& beat);

    // Fills the notation entries of every beat of the cell.
    static void ComputeStaffPositions(cMesurePiste& cell);
    // Fills those of the cell's first beat alone, whose signs no beat before it decides: what the
    // layout needs of a bar's start, for the price of one beat.
    static void ComputeFirstBeatStaffPositions(cMesurePiste& cell);
    // 12 (steps) for a track read in the bass clef, else 0.
    static int NotationOctave(const cPiste& track);
    void ToggleStaff();

    // Document state.
    void SetModified(bool noBackup);
    void SetSaved();
    std::string TitleText() const;
    void UpdateTitle() const;
    // Reset to a new one-track score, shown in every view.
    void NewScore();
    // Brings every view in line with a score just read from a file: the cursor at the start, every
    // track laid out and shown, the score saved.
    void AfterLoad();
    // Brings every view in line with a score whose content was replaced whole (read, restored by undo
    // or redo, or new), keeping its cursor: marker menus, tempo caption, status title, layout of every
    // track, the track panel, score view, mixer, overview and fretboard. Given the bars that alone
    // changed, the grid, the tracks and the score's own values staying (an undo or a redo may know
    // them), the layout takes only those bars again.
    void ShowWholeScore(std::optional<std::span<cMesure* const>> changedBars = std::nullopt);

    // Entry at the cursor: notes, beats, durations, dynamics, fingerings and effects. Each command is
    // one undo step; a quiet call makes only the change, inside the undo step of the command that
    // calls it.
    // The notes a MIDI instrument played together, in arrival order.
    struct TCapturedChord
    {
        static constexpr int MaxNotes = 100;
        std::array<int32_t, MaxNotes> Notes{};
        std::array<int32_t, MaxNotes> Channels{}; // 0-based
        int32_t Count = 0;
    };
    // value: a digit 0..9, or a fret 0..30 from the fret menu (endEntry true).
    void EnterFret(int value, bool endEntry);
    void SetDrumNote(uint8_t note, uint8_t variant);
    void EnterMidiChord(const TCapturedChord& record);
    // On the notation staff.
    void EditStaffNote(TStaffNoteEdit mode);
    void SetDeadNote();
    void SetTiedNote();
    void SetRest(bool quiet);
    void LinkBeat();
    void ShiftFret(TFretShift direction);
    void DeleteNote(bool quiet);
    void DeleteBeat(bool quiet);
    void InsertBeat();
    void CopyBeatToTheEnd();
    void SetDuration(TDurationTarget target, TDurationChange kind, int value);
    void SetDynamic(int dynamic);
    void SetLeftFinger(int finger);
    void SetRightFinger(int finger);
    // Toggles or edits an effect of the cursor note or beat; true when the score changed.
    bool ApplyEffect(TEffectCode code);

    // Bar commands, at the cursor bar or on a range of bars the dialog asks for; cut, copy and paste
    // go through the clipboard score and its file. Each is one undo step, but for copying, which takes
    // none.
    void InsertBar();
    void ClearBars();
    void CutBars();
    void CopyBars();
    void PasteBars();
    // The signatures, from the cursor bar alone or to the end of the score; no step when cancelled.
    void EditTimeSignature();
    void EditKeySignature();
    // Marks of the cursor bar's header. The alternate ending is removed from a bar that has one, else
    // asked for (no step when cancelled); the repeat close is removed from a bar that has one, else
    // set to 1 in a section with endings or asked for, one step and a modified score whatever the
    // answer.
    void ToggleRepeatOpen();
    void ToggleDoubleBar();
    void EditAlternateEnding();
    void EditRepeatClose();

    // Track and score commands. Lyrics: a lyric line of the information block is spread over the
    // played beats of a track, one syllable per beat, into the beats' slot of that line (1..5); neither
    // takes an undo step of its own.
    void ApplyLyrics(const std::string& text, int trackNumber, int startBar, int line);
    void ClearLyrics(int trackNumber);
    // The score's texts, their template in the settings and the lyric lines; one undo step on OK. On
    // Cancel the beats get back the stored lyrics, which the dialog may have changed while open.
    void EditScoreInfo();
    // The cursor track's properties; one undo step whatever the answer.
    void EditTrackProperties();
    // Adds a track (refused at 256 tracks, with no undo step); one undo step whatever the answer.
    void InsertTrack();
    // Deletes the cursor track after the user agrees; the only track is never deleted.
    void DeleteCurrentTrack();

    // Beat attachments, markers, tempo and the launchers of whole-score dialogs. Each attachment command
    // is one undo step on OK (the beat text also on Cancel); the tempo and the launchers take none.
    // False when the beat is empty or the dialog was cancelled.
    bool EditBeatText();
    // False unless the chord editor was left with OK.
    bool EditChordDiagram();
    void EditMarker();
    // The marker of that bar, inserted or edited; the marker menus are rebuilt whatever the answer.
    void EditBarMarker(int barNumber);
    // Gives the bar a marker of that name (cut to what the file keeps) and colour, adding one to the
    // chain when the bar has none. No undo step of its own.
    void SetBarMarker(cMesure* bar, const std::string& name, int colour);
    void EditMixChange();
    void EditTempo();
    // Opens the preferences, which apply themselves; true on OK.
    bool RunPreferences();
    // Refills the cursor track from the ASCII import dialog's text; true on OK, one undo step.
    bool RunAsciiImport();
    // Shows the cursor track as ASCII tablature; true on OK. The score is not changed.
    bool RunAsciiExport();
    void RunPrintPreview();
    // Chooses the set-up, format and file of a WAV export and arms it for the next playback; true when
    // armed. The score is not changed.
    bool RunWaveExport();

    // By value: the information block, tempo, key, channel table, bars, tracks and cells. File and
    // document state, clipboard bounds, the cursor and layout values are not compared.
    bool operator==(const cPartition& other) const;

private:
    // Frees every bar, track, cell and marker.
    void DeleteGrid();
    // Adds new bars and tracks until the grid is bars x tracks.
    void AddBarsAndTracks(int bars, int tracks);
    cMesure* LinkNewBar(cMesure* previous, cMesure* next);
    cPiste* LinkNewTrack(cPiste* previous, cPiste* next);
    // The values of a new bar header and of a new track, leaving their cells alone.
    void InitBarValues(cMesure* bar);
    void InitTrackValues(cPiste* track, bool keep);
    bool ChannelTaken(int channel, int port) const;
};

// The file name proposed for an export of the score with the extension (without its dot): the score
// file's name in lower case with the extension in place of its own, or for an unsaved score its title,
// if any, made fit for a file name, with the extension.
std::string ProposedExportFileName(const cPartition& score, const std::string& extension);
