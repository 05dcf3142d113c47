#pragma once

#include "score/uPartition.h"

#include <memory>
#include <vector>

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
    // The held beats of one bar's cells, in track order.
    using TBarCells = std::vector<std::shared_ptr<const cMesurePiste>>;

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
    std::vector<std::shared_ptr<const TBarCells>> Cells;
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
    const std::shared_ptr<const cMesurePiste>& HeldBeats(int bar, int track) const
    {
        return (*Cells[std::size_t(bar)])[std::size_t(track - 1)];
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
