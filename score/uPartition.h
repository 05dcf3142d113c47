#pragma once

#include "score/Constantes.h"
#include "score/uInformations.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <array>
#include <cstdint>
#include <memory>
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
    uint8_t Pristine = 0; // untouched new score: modified but not worth a question
    int ChangeCount = 0;  // changes since the last automatic backup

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
    void CopyBar(const cMesure& source, cMesure& target);

    void Refresh();

    // The cursor at track 1, bar 1, beat 1, string 1.
    void ResetCursor();
    // The cursor beat's note drawn at the cursor's staff step, else the scratch note.
    cNote* NoteAtStaffPosition();

    // Document state.
    void SetModified(bool noBackup);
    void SetSaved();
    std::string TitleText() const;
    void UpdateTitle() const;
    void NewScore();

    // By value: the information block, tempo, key, channel table, bars, tracks and cells. File and
    // document state, clipboard bounds, the cursor and layout values are not compared.
    bool operator==(const cPartition& other) const;

private:
    cMesure* LinkNewBar(cMesure* previous, cMesure* next);
    cPiste* LinkNewTrack(cPiste* previous, cPiste* next);
    bool ChannelTaken(int channel, int port) const;
};
