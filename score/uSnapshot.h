#pragma once

#include "platform/os/LargeBlocks.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// The held beats of one bar's cells, in track order.
using THeldCells = std::vector<std::shared_ptr<const cMesurePiste>>;

// The bytes of a score file just read, kept for the held beats of its cells to be read again from them
// when the undo ring first needs them: a state of a score as it was opened then costs the file's size,
// not a copy of its beats. What reading a cell needs besides its record is kept as the file's read
// found it: the format's version, each track's string count and each bar's length.
class cCellRecords
{
public:
    // cellStarts: where the record of each cell starts in the bytes, bar by bar from bar 1 and in each
    // bar track by track.
    cCellRecords(TLargeBytes bytes, int version, TCellStarts cellStarts, const cPartition& score);

    int TrackCount() const { return int(stringCounts.size()); }
    // The held beats of bar i's cells, read from their records, or of one of them. Running out of
    // memory, or records that do not read (which the file's read refused before), throws
    // std::bad_alloc: the ring then starts again from the score as it stands rather than give back a
    // state it does not have.
    THeldCells ReadBar(int bar) const;
    std::shared_ptr<const cMesurePiste> ReadCell(int bar, int track) const;
    // Whether a file of the version the program writes can take the cells' records as they are: they
    // are of that version and each one's end is known.
    bool WritableAsRead() const;
    // The bytes of the cell's record, which read as the cell's held beats do.
    std::string_view RecordOf(int bar, int track) const;

private:
    TLargeBytes bytes;
    int version;
    // Cell (bar i, track t) at (i - 1) * TrackCount() + t - 1; where the last cell's record ends after
    // them, when the read gave it.
    TCellStarts cellStarts;
    // Bar i's entry at i - 1; the string count of track t at t - 1.
    std::vector<double> barLengths;
    std::vector<int> stringCounts;

    // Reads the cells of the bar from track first on, in track order, each given to take.
    template <class TTake> void ReadCells(int bar, int first, int count, TTake take) const;
};

// Which held beats a cell of a state shows, found without reading a file's records: the held beats
// once read (Track 0), else a bar still in the records (Source) and the track there (from 1). States
// show the same held beats in two cells when their origins are the same; nil: no held beats known.
struct THeldOrigin
{
    const void* Source = nullptr;
    std::size_t Track = 0;

    bool operator==(const THeldOrigin&) const = default;
};

// What a file written from a state takes for one of its cells: the held beats, or else the cell's record
// in the bytes of the file the state was read from.
struct THeldOrRecord
{
    const cMesurePiste* Held = nullptr;
    std::string_view Record;
};

// The held beats of a bar's cells in a state, which the states share as long as none of the bar's cells
// changed. Those of a state taken as a file was opened are read from the file's records the first time
// they are needed, a cell or the whole bar, once for every state that shares them. A bar some of whose
// cells changed since is that bar but for those cells, until it is read.
class cHeldBar
{
public:
    explicit cHeldBar(THeldCells cells) : cells(std::move(cells)) {}
    cHeldBar(std::shared_ptr<const cCellRecords> records, int bar) : records(std::move(records)), bar(bar) {}
    // The held beats of the bar still in the records, but for the cells of the tracks whose entries
    // in taken (one a track, or fewer: none past its end) are not nil, which hold those instead. from:
    // for each track, the unread bar's track (0 the first) whose cell it shows, or Taken; nil when the
    // tracks are the unread bar's, in its order. The bars of a state whose tracks were linked in or
    // out share one: each bar's own would cost the push an allocation a bar, and its drop a free.
    static constexpr int Taken = -1;
    using TTrackSources = std::shared_ptr<const std::vector<int>>;
    cHeldBar(const std::shared_ptr<const cHeldBar>& unread, THeldCells taken, TTrackSources from = nullptr);

    // Read first when they are still in the records; may throw std::bad_alloc.
    const THeldCells& Cells() const
    {
        if (records || unread) {
            ReadFromRecords();
        }
        return cells;
    }
    // The held beats of one cell (track 0 the first), read alone when still in the records; may throw
    // std::bad_alloc.
    const std::shared_ptr<const cMesurePiste>& Cell(std::size_t track) const;
    // Those of the cell if they were read, else nil.
    std::shared_ptr<const cMesurePiste> CellIfRead(std::size_t track) const;
    // Whether the link is to the held beats of the cell, read: found without following the link, which
    // for every cell of a large score would be a cache miss each.
    bool Shows(std::size_t track, const std::weak_ptr<const cMesurePiste>& link) const;
    THeldOrigin OriginOf(std::size_t track) const;
    // Whether some cells are still to be read from a file's records.
    bool InRecords() const { return records || (unread && unread->InRecords()); }

    // By value, as scores compare, without keeping what is read from the records: whether the bar's
    // cells hold these beats. Reading the records may throw std::bad_alloc.
    bool Holds(const cMesure& bar) const;

    // Before a writer on another thread is given the bar: cells still in the records of a file of an
    // older format, which the writer could not write as they are, are read here. May throw
    // std::bad_alloc.
    void ReadUnlessWritable() const;
    // For a writer on another thread, while the bar's own thread goes on and may read its cells from
    // the records meanwhile: where each of its cells is found (track 0 the first), its held beats or
    // its record, as the bar was or as it became. The records those are in are added to recordsKept
    // (unless last there), which keep the record's bytes until the writer is done with them. Reads
    // nothing from the records, changes nothing, and holds the held beats it gives as long as the bar.
    void CellsToWrite(std::vector<THeldOrRecord>& cells,
                      std::vector<std::shared_ptr<const cCellRecords>>& recordsKept) const;

private:
    // For a bar that is another but for some cells, until it is read: those cells, nil for the others.
    // For a bar still in the records: the cells read one by one so far, nil for the others.
    mutable THeldCells cells;
    // Until the cells are read; the records go with the last bar that still needs them.
    mutable std::shared_ptr<const cCellRecords> records;
    int bar = 0;
    // How many cells were read one by one from the records: the last one read lets them go.
    mutable int cellsRead = 0;
    // The bar this one is but for some cells, until it is read, and where its cells come from there.
    mutable std::shared_ptr<const cHeldBar> unread;
    mutable TTrackSources from;

    // The unread bar's track (0 the first) whose cell this one's track shows, unless it took its own.
    int SourceOf(std::size_t track) const { return from ? (*from)[track] : int(track); }
    // How many tracks the bar has cells of.
    std::size_t TrackCount() const;
    // The records its cells that are not held yet are read from, or nil.
    const std::shared_ptr<const cCellRecords>& Records() const
    {
        return records || !unread ? records : unread->Records();
    }
    // Where the cell of the track is found, as CellsToWrite gives it; the caller holds the lock
    // on the bars' reading.
    THeldOrRecord CellOrRecord(std::size_t track) const;

    void ReadFromRecords() const;
    // The cells, without keeping those read from the records: the held ones, or those read into read.
    const THeldCells& Peek(THeldCells& read) const;
};

// One state of the undo ring: what a score held at one step, without a grid of cells. The score's
// own values, its bars' and tracks' values, and for every cell the held beats it showed: beats kept
// apart from any score, which the states share wherever a cell did not change between them and
// which none of them ever changes.
//
// The held beats are kept in one block per bar, which the states share as long as none of the bar's
// cells changed: a state taken after an edit of a few cells copies the table of blocks and the
// blocks of those cells' bars, not a table as large as the grid.
class cSnapshot
{
public:
    std::unique_ptr<cInformations> Informations = std::make_unique<cInformations>();
    int Tempo = 0;
    int Key = 0;
    std::array<std::array<TChannelEntry, MidiChannelCount>, MidiPortCount> Channels{};
    int BarCount = 0;
    int TrackCount = 0;
    // Bars 1..BarCount and tracks 1..TrackCount by number, with their values only (no links, no
    // cells); entry 0 is unused.
    std::vector<std::unique_ptr<cMesure>> Bars;
    std::vector<std::unique_ptr<cPiste>> Tracks;
    // The held beats of bar i's cells, i = 1..BarCount; entry 0 is unused.
    std::vector<std::shared_ptr<const cHeldBar>> Cells;
    int CursorTrackNumber = 0;
    int CursorBarNumber = 0;
    int CursorBeatNumber = 0;
    int CursorStringNumber = 0;

    cSnapshot() = default;
    cSnapshot(const cSnapshot&) = delete;
    cSnapshot& operator=(const cSnapshot&) = delete;

    // Takes the values of the score, its bars (with their markers) and its tracks; the caller fills
    // the cells.
    void TakeValuesOf(const cPartition& score);
    // Reads the cell's held beats when they are still in a file's records: may throw std::bad_alloc.
    const std::shared_ptr<const cMesurePiste>& HeldBeats(int bar, int track) const
    {
        return Cells[std::size_t(bar)]->Cell(std::size_t(track - 1));
    }

    // By value, as scores compare: whether the score holds what the state held.
    bool operator==(const cPartition& score) const;

private:
    // The markers of the bars that have one.
    std::vector<std::unique_ptr<cMarker>> markers;
};

// The values of a score or state outside its grid: the cursor's numbers, the channel table, the
// information block, tempo and key.
template <class TSource, class TTarget> void CopyScoreValues(const TSource& source, TTarget& target)
{
    target.CursorBarNumber = source.CursorBarNumber;
    target.CursorTrackNumber = source.CursorTrackNumber;
    target.CursorBeatNumber = source.CursorBeatNumber;
    target.CursorStringNumber = source.CursorStringNumber;
    target.Channels = source.Channels;
    target.Informations->CopyFrom(*source.Informations);
    target.Tempo = source.Tempo;
    target.Key = source.Key;
}
