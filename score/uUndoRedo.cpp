#include "score/uUndoRedo.h"

#include "midi/uMidi.h"
#include "platform/os/MemoryRoom.h"
#include "score/Variables.h"
#include "score/uMemoire.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Where the ring keeps the cells of a score: the state it last kept the score as and the marks each bar
// and each track then got with its place in that state. Bars or tracks linked in or out since leave the
// others' places as they were; one linked in since has none.
class TKeptPlaces
{
public:
    TKeptPlaces() = default;
    // tracksAsKept: no track was linked in or out since, so that each bar's cells are those of its
    // block in the state, in the same order.
    TKeptPlaces(const cSnapshot* state, uint64_t mark, uint64_t trackMark, bool tracksAsKept)
        : state(state), mark(mark), trackMark(trackMark), tracksAsKept(tracksAsKept)
    {
    }

    const cSnapshot* State() const { return state; }
    bool TracksAsKept() const { return tracksAsKept; }
    // The same places once tracks were linked in or out.
    TKeptPlaces AcrossTrackChanges() const { return {state, mark, trackMark, false}; }
    // The bar's or the track's place in the state, or 0.
    int PlaceOf(const cMesure& bar) const { return state && bar.KeptAt == mark ? bar.KeptPlace : 0; }
    int PlaceOf(const cPiste& track) const
    {
        return state && track.KeptAt == trackMark ? track.KeptPlace : 0;
    }
    // The held beats the state shows at the cell's place, or nil when its bar or its track has none
    // there.
    const std::shared_ptr<const cMesurePiste>* AtPlace(const cMesurePiste& cell) const
    {
        const auto [bar, track] = CellPlaceOf(cell);
        return track ? &state->HeldBeats(bar, track) : nullptr;
    }
    // Which held beats the cell is kept as, found without reading a file's records: none for a cell
    // made or marked since.
    THeldOrigin OriginOf(const cMesurePiste& cell) const
    {
        if (cell.ChangedSinceKept) {
            return {};
        }
        // Read at its place, as KeptBeatsOf reads them: the cell's own link to them is followed only
        // for a cell without one, as on a large score it is a cache miss a cell.
        if (const auto [bar, track] = CellPlaceOf(cell); track) {
            return state->Cells[std::size_t(bar)]->OriginOf(std::size_t(track - 1));
        }
        if (const std::shared_ptr<const cMesurePiste> kept = cell.KeptBeats.lock()) {
            return {kept.get(), 0};
        }
        return {};
    }

    // The cell's place in the state, its bar's and its track's; a track of 0 when either has none.
    std::pair<int, int> CellPlaceOf(const cMesurePiste& cell) const
    {
        const int bar = PlaceOf(*cell.Bar);
        return {bar, bar ? PlaceOf(*cell.Track) : 0};
    }

private:
    const cSnapshot* state = nullptr;
    uint64_t mark = 0;
    uint64_t trackMark = 0;
    bool tracksAsKept = true;
};

// What a cell of the score is kept as in the ring: held beats, or the cell of a track (0 the first) of
// a state's bar, which may still be in a file's records.
struct TKeptAs
{
    std::shared_ptr<const cMesurePiste> Held;
    std::shared_ptr<const cHeldBar> Bar;
    std::size_t Track = 0;
};

// Beats out of the score's cells, with what of the ring they equal, and with what the layout read of
// them: its rooms were found with the spelling of the track the beats were in, if known.
struct TBeatsOfHeld
{
    TKeptAs KeptAs;
    std::unique_ptr<cMesurePiste> Beats;
    std::optional<cPiste::TSpelling> RoomsSpelling;
    // Which held beats those are, worked out as the list is sorted to be searched: reading a cell from
    // a file's records gives it another.
    THeldOrigin Origin;
};

namespace {

using TBeatsOfHeldList = std::vector<TBeatsOfHeld>;

// Below this many cells a score is compared on the calling thread alone.
constexpr std::size_t CellsWorthThreads = 2048;
// Comparing is bound by memory: on a loaded machine more threads than this cost more processor time
// in all and shorten the wait no further.
constexpr unsigned MostCompareThreads = 2;
// How far ahead of the comparison memory is asked for, in cells a step: the notes of the next cell,
// the beats of the one after, the beat table of the third and the fourth cell itself (measured best of
// none, one, two and four a step).
constexpr std::size_t ReadAheadCells = 1;

// The cells of the score in bar order, then track order.
std::vector<cMesurePiste*> CellsOf(const cPartition& score)
{
    std::vector<cMesurePiste*> cells;
    cells.reserve(std::size_t(score.BarCount) * std::size_t(score.TrackCount));
    for (int i = 1; i <= score.BarCount; ++i) {
        for (cMesurePiste* c = score.Bars[i]->FirstCell; c; c = c->NextInBar) {
            cells.push_back(c);
        }
    }
    return cells;
}

// Marks each cell whose beats no longer equal the held beats the ring last kept it as. On a large score
// the comparison is most of what it costs to take a state: it reads every beat twice. It only reads,
// so the cells are shared out between threads. The held beats of a cell that has a place in the state
// the cells are kept as are read from its blocks, which keep them alive.
void MarkUnequalCells(const cPartition& score, const TKeptPlaces& places)
{
    const std::vector<cMesurePiste*> cells = CellsOf(score);
    // Every cell is compared: the blocks still in a file's records are read whole, a pass over each
    // bar's records in which equal neighbouring cells share one held copy.
    for (int i = 1; i <= score.BarCount; ++i) {
        if (const int place = places.PlaceOf(*score.Bars[i])) {
            places.State()->Cells[place]->Cells();
        }
    }
    std::vector<const cMesurePiste*> kept(cells.size());
    // Those of the other cells, taken on this thread: a held cell is freed with the last of its holders.
    std::vector<std::shared_ptr<const cMesurePiste>> taken;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k]->ChangedSinceKept) {
            continue;
        }
        if (const auto* atPlace = places.AtPlace(*cells[k])) {
            kept[k] = atPlace->get();
        } else {
            kept[k] = taken.emplace_back(cells[k]->KeptBeats.lock()).get();
        }
    }
    std::vector<char> equal(cells.size());
    const auto compare = [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            // Each step for a cell further ahead than the step after it, which reads what it asked for.
            for (const auto step : {cMesurePiste::raCell, cMesurePiste::raBeatTable, cMesurePiste::raBeats,
                                    cMesurePiste::raNotes}) {
                const std::size_t ahead = k + (cMesurePiste::raNotes - step + 1) * ReadAheadCells;
                if (ahead < end) {
                    cells[ahead]->ReadAhead(step);
                    if (kept[ahead]) {
                        kept[ahead]->ReadAhead(step);
                    }
                }
            }
            equal[k] = kept[k] && *cells[k] == *kept[k];
        }
    };
    const unsigned threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), MostCompareThreads);
    if (threads < 2 || cells.size() < CellsWorthThreads) {
        compare(0, cells.size());
    } else {
        // Cells first..end of share n; this thread takes the first share.
        const auto share = [&](unsigned n) {
            return std::pair(n * cells.size() / threads, (n + 1) * cells.size() / threads);
        };
        std::vector<std::thread> helpers;
        for (unsigned n = 1; n < threads; ++n) {
            const auto [first, end] = share(n);
            try {
                helpers.emplace_back(compare, first, end);
            } catch (const std::system_error&) {
                // No thread to be had: this one compares those cells too.
                compare(first, end);
            }
        }
        const auto [first, end] = share(0);
        compare(first, end);
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!equal[k]) {
            cells[k]->MarkChanged();
        }
    }
}

// The held beats the ring last kept the cell as, while they still hold what the cell holds: nil for a
// cell made since, or one marked as changed. A cell of a score as it was opened is kept as held beats
// that may not be read yet: it has none of its own until then, and its place in the state the cells
// are kept as (atPlace, when it has one) tells them.
std::shared_ptr<const cMesurePiste> KeptBeatsOf(const cMesurePiste& cell,
                                                const std::shared_ptr<const cMesurePiste>* atPlace = nullptr)
{
    if (cell.ChangedSinceKept) {
        return nullptr;
    }
    // The held beats at its place are those the cell was kept as: read there, the cell's own link to
    // them is not followed, which on a large score is a cache miss a cell.
    if (atPlace && *atPlace) {
        return *atPlace;
    }
    return cell.KeptBeats.lock();
}

// Takes the held beats of the cells of a score into a state, bar by bar, and finds blocks of a bar's
// held beats that a state already has, for the new state to share. A cell whose beats equal those of
// the cell copied last shares its copy, and a bar whose cells show the same held beats as the bar
// taken last shares its block: the cells of a grid filled alike (an empty beat, or the same rests, in
// each) then cost the state next to nothing.
class TStateTaker
{
public:
    // places: where the score's cells are kept. previous: another state of the score whose blocks
    // may be shared, or nil.
    TStateTaker(cPartition& score, const TKeptPlaces& places, const cSnapshot* previous)
        : score(score), places(places)
    {
        if (places.State() && !places.TracksAsKept()) {
            std::vector<int> sources;
            for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
                const int place = places.PlaceOf(*track);
                if (place == 0) {
                    sources.clear();
                    break;
                }
                sources.push_back(place - 1);
            }
            if (!sources.empty()) {
                trackPlaces = std::make_shared<const std::vector<int>>(std::move(sources));
            }
        }
        if (!places.State() && previous) {
            for (int i = 1; i <= previous->BarCount; ++i) {
                // Held beats still in a file's records are no cell's yet.
                const std::shared_ptr<const cHeldBar>& block = previous->Cells[i];
                if (!block->InRecords() && !block->Cells().empty()) {
                    byFirstCell.emplace(block->Cells().front().get(), block);
                }
            }
        }
    }

    // The held beats of bar i's cells, each cell then kept as its held beats.
    std::shared_ptr<const cHeldBar> TakeBar(int i)
    {
        cMesure& bar = *score.Bars[i];
        const int place = places.PlaceOf(bar);
        if (place && places.TracksAsKept() && !bar.CellsMarked) {
            // No cell of the bar changed since the ring kept it.
            return places.State()->Cells[place];
        }
        // Once tracks were linked in or out, every bar's block changes: one that is the block the bar
        // is kept as, but for the cells changed and the tracks that came or went, reads none of the
        // held beats that stay, which would cost a cache miss for each cell of the grid.
        if (place && (!places.TracksAsKept() || places.State()->Cells[place]->InRecords())) {
            return TakeChangedCells(bar, places.State()->Cells[place]);
        }
        THeldCells cells;
        cells.reserve(std::size_t(score.TrackCount));
        for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
            cells.push_back(TakeCell(*cell, places.AtPlace(*cell)));
        }
        bar.CellsMarked = false;
        lastBar = Shared(place, std::move(cells));
        return lastBar;
    }

private:
    cPartition& score;
    const TKeptPlaces& places;
    std::unordered_map<const cMesurePiste*, std::shared_ptr<const cHeldBar>> byFirstCell;
    std::shared_ptr<const cMesurePiste> lastCopy;
    std::shared_ptr<const cHeldBar> lastBar;
    // Once tracks were linked in or out, and while each track of the score has a place in the state the
    // cells are kept as: where each track's cells are kept there (0 the first track), the same in every
    // bar, which the blocks of the bars none of whose cells changed share.
    cHeldBar::TTrackSources trackPlaces;

    // The block of a bar whose cells are kept as held beats still in a file's records, some of which
    // changed since, or whose tracks were linked in or out: only the cells changed and those of tracks
    // linked in are taken, the others stay where the bar is kept, in the records or in the block, where
    // their tracks had their places (a bar of the lyrics track's cells, given their syllables after the
    // read, is not read whole, nor is every bar once a track is deleted).
    std::shared_ptr<const cHeldBar> TakeChangedCells(cMesure& bar,
                                                     const std::shared_ptr<const cHeldBar>& kept)
    {
        // A bar none of whose cells changed is its block with the tracks in their new order: its cells
        // are not visited, which for every bar of a large score would cost a cache miss for each.
        if (!bar.CellsMarked && trackPlaces) {
            return std::make_shared<const cHeldBar>(kept, THeldCells(), trackPlaces);
        }
        THeldCells taken(std::size_t(score.TrackCount));
        std::vector<int> from;
        auto entry = taken.begin();
        for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar, ++entry) {
            const int track = places.PlaceOf(*cell->Track);
            if (cell->ChangedSinceKept || track == 0) {
                *entry = TakeCell(*cell, nullptr);
            }
            if (!places.TracksAsKept()) {
                from.push_back(*entry ? cHeldBar::Taken : track - 1);
            }
            cell->LabelsOnHold = false;
        }
        bar.CellsMarked = false;
        return std::make_shared<const cHeldBar>(
            kept, std::move(taken),
            from.empty() ? nullptr : std::make_shared<const std::vector<int>>(std::move(from)));
    }

    // The cell's held beats: those it is kept as while it still holds them (atPlace: those of its
    // place in the state the cells are kept as), else a copy of its own, which the cell is then kept as.
    std::shared_ptr<const cMesurePiste> TakeCell(cMesurePiste& cell,
                                                 const std::shared_ptr<const cMesurePiste>* atPlace)
    {
        std::shared_ptr<const cMesurePiste> held = KeptBeatsOf(cell, atPlace);
        if (held && cell.KeptBeats.expired()) {
            // Kept as beats still in a file's records until now.
            cell.KeptBeats = held;
        } else if (!held) {
            if (lastCopy && *lastCopy == cell) {
                held = lastCopy;
            } else {
                auto copy = std::make_shared<cMesurePiste>();
                copy->AppendCopiesOf(cell);
                held = std::move(copy);
                lastCopy = held;
            }
            cell.KeptBeats = held;
            // Labels read since the last change are of the beats just kept.
            cell.LabelsOfKept = cell.LabelsStamp == score.EditStamp && !cell.LabelsOnHold;
        }
        cell.ChangedSinceKept = false;
        cell.LabelsOnHold = false;
        return held;
    }

    // A block of the state the cells are kept as (at the bar's place there, if it has one) or of the
    // previous state, or the bar taken last's, that holds the same held beats, else a new block of them.
    std::shared_ptr<const cHeldBar> Shared(int place, THeldCells cells)
    {
        if (place && places.State()->Cells[place]->Cells() == cells) {
            return places.State()->Cells[place];
        }
        if (!cells.empty()) {
            const auto found = byFirstCell.find(cells.front().get());
            if (found != byFirstCell.end() && found->second->Cells() == cells) {
                return found->second;
            }
        }
        if (lastBar && lastBar->Cells() == cells) {
            return lastBar;
        }
        return std::make_shared<const cHeldBar>(std::move(cells));
    }
};

// Makes the target the state of the score: a cell that still holds the beats the ring last kept it as
// shows those, any other cell gets copies of its own, which the cell is then kept as. Unless the edit
// marked every cell it changed, the cells are compared to find them. Of the bars that have a place in
// the state the cells are kept as, only those marked since are visited; the others share its blocks.
void TakeState(cPartition& score, cSnapshot& target, TChangedCells changed, const TKeptPlaces& places,
               const cSnapshot* previous)
{
    if (changed != ccMarked) {
        MarkUnequalCells(score, places);
    }
    target.TakeValuesOf(score);
    target.Cells.assign(std::size_t(score.BarCount) + 1, nullptr);
    TStateTaker taker(score, places, previous);
    for (int i = 1; i <= score.BarCount; ++i) {
        target.Cells[i] = taker.TakeBar(i);
    }
    // An edit that fails to mark a cell it changed would make undo give back a score that never was.
    assert(changed != ccMarked || target == score);
}

// Whether the score's own values and its tracks' are the state's, but for the tempo and the channels,
// which the layout does not read: a restore that changed them may change every bar's layout.
bool ValuesBesideBarsEqual(const cSnapshot& state, const cPartition& score)
{
    if (!(*state.Informations == *score.Informations) || state.Key != score.Key) {
        return false;
    }
    for (int t = 1; t <= score.TrackCount; ++t) {
        if (!(*state.Tracks[std::size_t(t)] == *score.Tracks[std::size_t(t)])) {
            return false;
        }
    }
    return true;
}

// Moves the cell's beats, with what the layout read of them, out to the list as the held beats they
// equal. Running out of memory throws std::bad_alloc before anything moves.
void TakeBeatsOutOf(cMesurePiste& cell, TKeptAs keptAs, TBeatsOfHeldList& to)
{
    auto beats = std::make_unique<cMesurePiste>();
    TBeatsOfHeld& entry = to.emplace_back();
    entry.KeptAs = std::move(keptAs);
    if (cell.Track) {
        entry.RoomsSpelling = cell.Track->SpellingOfRooms();
    }
    beats->TakeBeatsOf(cell);
    entry.Beats = std::move(beats);
}

// Moves the cell's beats out to the list when the ring keeps them, found without reading a file's
// records: a cell at its place in the state the cells are kept as is kept as the state's cell there.
void TakeKeptBeatsOutOf(cMesurePiste& cell, const TKeptPlaces& places, TBeatsOfHeldList& to)
{
    if (cell.ChangedSinceKept) {
        return;
    }
    if (const auto [bar, track] = places.CellPlaceOf(cell); track) {
        TakeBeatsOutOf(cell, {nullptr, places.State()->Cells[std::size_t(bar)], std::size_t(track - 1)}, to);
    } else if (std::shared_ptr<const cMesurePiste> held = cell.KeptBeats.lock()) {
        TakeBeatsOutOf(cell, {std::move(held), nullptr, 0}, to);
    }
}

bool OriginBefore(const THeldOrigin& a, const THeldOrigin& b)
{
    return std::less<>()(a.Source, b.Source) || (a.Source == b.Source && a.Track < b.Track);
}

// Works out which held beats each entry's beats are, as they stand now, and sorts the list by them for
// FindMoving.
void SortByOrigin(TBeatsOfHeldList& list)
{
    for (TBeatsOfHeld& entry : list) {
        const TKeptAs& kept = entry.KeptAs;
        entry.Origin = kept.Bar ? kept.Bar->OriginOf(kept.Track) : THeldOrigin{kept.Held.get(), 0};
    }
    std::sort(list.begin(), list.end(),
              [](const TBeatsOfHeld& a, const TBeatsOfHeld& b) { return OriginBefore(a.Origin, b.Origin); });
}

// The first entry of the sorted list whose beats are the held beats of the origin and are still there
// (cells of equal held beats may have moved out more than once), and that is not passed over: end if
// there is none.
TBeatsOfHeldList::iterator FindMoving(TBeatsOfHeldList& list, const THeldOrigin& origin,
                                      const std::vector<char>* passOver = nullptr)
{
    auto found = std::lower_bound(
        list.begin(), list.end(), origin,
        [](const TBeatsOfHeld& entry, const THeldOrigin& o) { return OriginBefore(entry.Origin, o); });
    for (; found != list.end() && found->Origin == origin; ++found) {
        if (found->Beats && !(passOver && (*passOver)[std::size_t(found - list.begin())])) {
            return found;
        }
    }
    return list.end();
}

// Gives the score's cell the beats of the state's bar's cell of the track (0 the first), which it is
// then kept as: the score's own beats that are those held beats when they are among the moving ones,
// found without reading a file's records, else copies.
void GiveBeats(cMesurePiste& cell, const cHeldBar& bar, std::size_t track, TBeatsOfHeldList& moving)
{
    if (const auto found = FindMoving(moving, bar.OriginOf(track)); found != moving.end()) {
        cell.TakeBeatsOf(*found->Beats, found->RoomsSpelling ? &*found->RoomsSpelling : nullptr);
        found->Beats.reset();
    } else {
        cell.DeleteAllBeats();
        cell.AppendCopiesOf(*bar.Cell(track));
    }
    // Unread, the cell is kept as them by its place in the state.
    cell.KeptBeats = bar.CellIfRead(track);
}

// The lines of the grid one way, for fitting the score to a state along them: its bars, each a line of
// cells across the tracks, or its tracks, each a line of cells along the bars.
struct TBarLines
{
    static int Count(const cPartition& score) { return score.BarCount; }
    static int Count(const cSnapshot& state) { return state.BarCount; }
    static cMesure* Line(const cPartition& score, int i) { return score.Bars[std::size_t(i)]; }
    template <class Cell> static Cell* Next(Cell& cell) { return cell.NextInBar; }
    static THeldOrigin OriginIn(const cSnapshot& state, int line, int across)
    {
        return state.Cells[std::size_t(line)]->OriginOf(std::size_t(across - 1));
    }
    static cMesure* AddAfter(cPartition& score, cMesure* line)
    {
        return line ? score.InsertBarAfter(line) : score.InsertBarBefore(nullptr);
    }
    static void Delete(cPartition& score, cMesure* line) { score.DeleteBar(line); }
    static void RebuildTable(cPartition& score) { score.RebuildBarTable(); }
    // Whether none of the bar's cells changed since the ring kept them as the block of held beats the
    // state shows as its bar j: found without reading held beats still in a file's records.
    static bool ShowsBlock(const TKeptPlaces& places, const cMesure& bar, const cSnapshot& state, int j)
    {
        const int place = places.PlaceOf(bar);
        return place && places.TracksAsKept() && !bar.CellsMarked &&
               places.State()->Cells[place] == state.Cells[j];
    }
};

struct TTrackLines
{
    static int Count(const cPartition& score) { return score.TrackCount; }
    static int Count(const cSnapshot& state) { return state.TrackCount; }
    static cPiste* Line(const cPartition& score, int i) { return score.Tracks[std::size_t(i)]; }
    template <class Cell> static Cell* Next(Cell& cell) { return cell.NextInTrack; }
    static cPiste* AddAfter(cPartition& score, cPiste* line)
    {
        return line ? score.InsertTrackAfter(line) : score.InsertTrackBefore(nullptr);
    }
    static void Delete(cPartition& score, cPiste* line) { score.DeleteTrack(line); }
    static void RebuildTable(cPartition& score) { score.RebuildTrackTable(); }
};

// Whether every cell of the score's line i is kept as the held beats the state shows in its line j.
template <class Lines>
bool LineShows(const cPartition& score, int i, const cSnapshot& state, int j, const TKeptPlaces& places)
{
    if (Lines::ShowsBlock(places, *Lines::Line(score, i), state, j)) {
        return true;
    }
    int across = 1;
    for (const cMesurePiste* cell = Lines::Line(score, i)->FirstCell; cell;
         cell = Lines::Next(*cell), ++across) {
        const THeldOrigin kept = places.OriginOf(*cell);
        if (!kept.Source || kept != Lines::OriginIn(state, j, across)) {
            return false;
        }
    }
    return true;
}

// The lines at the start and at the end of the score that show the state's held beats already, which
// a fit of the score's lines to the state's leaves where they are.
struct TLineFit
{
    int Head = 0;
    int Tail = 0;
};

// Found without reading a file's records, or changing the score.
template <class Lines>
TLineFit PlanFit(const cSnapshot& state, const cPartition& score, const TKeptPlaces& places)
{
    const int count = Lines::Count(state);
    const int common = std::min(Lines::Count(score), count);
    TLineFit fit;
    while (fit.Head < common && LineShows<Lines>(score, fit.Head + 1, state, fit.Head + 1, places)) {
        ++fit.Head;
    }
    while (fit.Tail < common - fit.Head &&
           LineShows<Lines>(score, Lines::Count(score) - fit.Tail, state, count - fit.Tail, places)) {
        ++fit.Tail;
    }
    return fit;
}

// The tracks at the start and at the end of the score that show the state's held beats already, found
// as PlanFit finds the lines, but bar by bar: the held beats are kept in blocks of a bar's cells, and a
// bar none of whose cells changed since the ring kept it tells what each cell is kept as from its block
// and the track's place, without a cell being read. Track by track, each cell of the grid would cost a
// cache miss, and each block one for every track.
TLineFit PlanTrackFit(const cSnapshot& state, const cPartition& score, const TKeptPlaces& places)
{
    const int common = std::min(score.TrackCount, state.TrackCount);
    std::vector<int> trackPlaces;
    trackPlaces.reserve(std::size_t(score.TrackCount));
    for (int t = 1; t <= score.TrackCount; ++t) {
        trackPlaces.push_back(places.PlaceOf(*score.Tracks[std::size_t(t)]));
    }
    // A track linked in since has cells kept as nothing, or as held beats of their own.
    const bool everyTrackPlaced = std::find(trackPlaces.begin(), trackPlaces.end(), 0) == trackPlaces.end();
    int head = common;
    int tail = common;
    std::vector<const cMesurePiste*> cells;
    for (int i = 1; i <= score.BarCount && (head > 0 || tail > 0); ++i) {
        const cMesure& bar = *score.Bars[std::size_t(i)];
        const int place = places.PlaceOf(bar);
        const bool byBlock = place && everyTrackPlaced && !bar.CellsMarked;
        cells.clear();
        if (!byBlock) {
            for (const cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
                cells.push_back(cell);
            }
        }
        // Whether the score's cell of track t is kept as the held beats the state shows in track j.
        const auto shows = [&](int t, int j) {
            const THeldOrigin kept =
                byBlock
                    ? places.State()->Cells[std::size_t(place)]->OriginOf(std::size_t(trackPlaces[t - 1] - 1))
                    : places.OriginOf(*cells[std::size_t(t - 1)]);
            return kept.Source && kept == state.Cells[std::size_t(i)]->OriginOf(std::size_t(j - 1));
        };
        int shown = 0;
        while (shown < head && shows(shown + 1, shown + 1)) {
            ++shown;
        }
        head = shown;
        shown = 0;
        while (shown < tail && shows(score.TrackCount - shown, state.TrackCount - shown)) {
            ++shown;
        }
        tail = shown;
    }
    return {head, std::min(tail, common - head)};
}

// Before the line's cells go from the score: the beats of those the ring keeps move out to the list, for
// this restore or a later one to give back. Running out of memory leaves the others to go with their
// cells.
template <class Lines, class Line>
void TakeKeptBeatsOf(Line& line, const TKeptPlaces& places, TBeatsOfHeldList& to)
{
    try {
        for (cMesurePiste* cell = line.FirstCell; cell; cell = Lines::Next(*cell)) {
            TakeKeptBeatsOutOf(*cell, places, to);
        }
    } catch (const std::bad_alloc&) {
        // The beats not moved out go with their cells, as they would without the list.
    }
}

// Gives the score as many lines as the state, where the state has lines (bars or tracks) the score has
// not or lacks some it has, and as many the other way: between the lines at the start and at the end
// of the score that show the state's held beats already, lines are added or deleted. The lines around
// keep their cells and beats where they are, rather than every cell moving into a grid made anew. The
// beats of the deleted lines' cells that the ring keeps move out to the list.
template <class Lines>
void FitLinesTo(const cSnapshot& state, cPartition& score, TLineFit fit, const TKeptPlaces& places,
                TBeatsOfHeldList& moving)
{
    const int count = Lines::Count(state);
    // The table of lines is made again once all have been added or deleted.
    auto* last = fit.Head > 0 ? Lines::Line(score, fit.Head) : nullptr;
    auto* next = Lines::Count(score) > fit.Head ? Lines::Line(score, fit.Head + 1) : nullptr;
    score.BulkLoad = 1;
    while (Lines::Count(score) > count) {
        auto* after = next->Next;
        TakeKeptBeatsOf<Lines>(*next, places, moving);
        Lines::Delete(score, next);
        next = after;
    }
    while (Lines::Count(score) < count) {
        last = Lines::AddAfter(score, last);
    }
    score.BulkLoad = 0;
    Lines::RebuildTable(score);
}

// Reads what a restore of the state across tracks linked in or out will need of held beats still in a
// file's records, before the score is touched: the state's cells of the tracks between those that stay
// where they are (fit), which the score's cells there are given, but for those whose beats are among
// the moving ones (sorted by origin), which move in unread, in the order the restore gives them. The
// tracks that stay read nothing.
void ReadAcrossTrackFit(const cSnapshot& state, TLineFit fit, TBeatsOfHeldList& moving)
{
    std::vector<char> given(moving.size());
    for (int i = 1; i <= state.BarCount; ++i) {
        for (int t = fit.Head + 1; t <= state.TrackCount - fit.Tail; ++t) {
            const auto found =
                FindMoving(moving, state.Cells[std::size_t(i)]->OriginOf(std::size_t(t - 1)), &given);
            if (found != moving.end()) {
                given[std::size_t(found - moving.begin())] = 1;
            } else {
                state.HeldBeats(i, t);
            }
        }
    }
}

// Reads what a restore of the state will need of held beats still in a file's records, before the score
// is touched: the blocks of the state's bars but those that bars of the score not marked since show at
// their places already, which stay where they are as long as the tracks do, and the blocks the marked
// bars are kept as. A grid made anew, of other bars and other tracks, needs every block of both; the
// restore reads those itself before it changes the score. A score none of whose held beats are in
// records reads nothing and keeps no set.
void ReadBeforeRestoring(const cSnapshot& state, const cPartition& score, const TKeptPlaces& places)
{
    std::unordered_set<const cHeldBar*> shown;
    for (int i = 1; i <= score.BarCount; ++i) {
        const cMesure& bar = *score.Bars[i];
        if (const int place = places.PlaceOf(bar)) {
            const std::shared_ptr<const cHeldBar>& block = places.State()->Cells[place];
            if (bar.CellsMarked) {
                block->Cells();
            } else if (block->InRecords()) {
                shown.insert(block.get());
            }
        }
    }
    for (int j = 1; j <= state.BarCount; ++j) {
        const cHeldBar& block = *state.Cells[j];
        if (block.InRecords() && !shown.contains(&block)) {
            block.Cells();
        }
    }
}

// Makes the score the state. A cell kept as the held beats the state shows at its place keeps its beats
// where they are; where bars or tracks were added or removed, the score gets or loses bars or tracks
// between those that stay; the beats of a cell kept as held beats the state shows elsewhere move there; only
// the cells whose beats no cell of the score holds are copied. Unless the cells not marked are known to be
// unchanged since the ring kept them, they are compared. Only the bars marked since, those without a place
// in the state the cells are kept as (places) and those whose blocks differ there are visited.
//
// The held beats of the bars visited that are still in a file's records are read before the score is
// touched, but for those whose beats move in from cells deleted before: running out of memory for them
// (std::bad_alloc) leaves the score as it was.
//
// The beats of cells deleted before (deleted) move in where the state shows their held beats; those of
// cells the restore deletes or moves and gives no place are left there in their stead.
//
// Returns the bars whose values or cells' beats the restore changed, for the view to lay out again, or
// nothing when the grid, a track or the score's own values changed, which may move every bar.
std::optional<std::vector<cMesure*>> RestoreState(const cSnapshot& state, cPartition& score,
                                                  bool unchangedSinceKept, TKeptPlaces places,
                                                  TBeatsOfHeldList& deleted)
{
    const bool gridStays = state.BarCount == score.BarCount && state.TrackCount == score.TrackCount;
    std::optional<std::vector<cMesure*>> changedBars;
    if (gridStays && ValuesBesideBarsEqual(state, score)) {
        changedBars.emplace();
        for (int i = 1; i <= score.BarCount; ++i) {
            if (!(*state.Bars[i] == *score.Bars[i])) {
                changedBars->push_back(score.Bars[i]);
            }
        }
    }
    if (!unchangedSinceKept) {
        MarkUnequalCells(score, places);
    }
    // The beats that move, by the held beats they equal.
    TBeatsOfHeldList moving = std::move(deleted);
    deleted.clear();
    // Bars or tracks added or deleted, not both. The bars that stay keep their places.
    const bool tracksFit = state.BarCount == score.BarCount && state.TrackCount != score.TrackCount;
    // The tracks at the start and at the end that a fit of the tracks left where they are: every cell
    // of theirs shows the state's held beats already.
    TLineFit fit;
    if (tracksFit) {
        fit = PlanTrackFit(state, score, places);
        SortByOrigin(moving);
        ReadAcrossTrackFit(state, fit, moving);
        FitLinesTo<TTrackLines>(state, score, fit, places, moving);
        // The cells of the tracks that stay are still kept where the state shows them, by their
        // tracks' places there; those of the tracks added have none.
        places = places.AcrossTrackChanges();
    } else {
        ReadBeforeRestoring(state, score, places);
        if (state.TrackCount == score.TrackCount && state.BarCount != score.BarCount) {
            FitLinesTo<TBarLines>(state, score, PlanFit<TBarLines>(state, score, places), places, moving);
        }
    }
    const bool sameGrid = state.BarCount == score.BarCount && state.TrackCount == score.TrackCount;
    // The bars whose cells may show other beats than the state's.
    std::vector<int> bars;
    for (int i = 1; i <= score.BarCount; ++i) {
        if (!sameGrid || !TBarLines::ShowsBlock(places, *score.Bars[i], state, i)) {
            bars.push_back(i);
        }
    }
    if (!tracksFit) {
        for (const int i : bars) {
            if (const int place = places.PlaceOf(*score.Bars[i])) {
                places.State()->Cells[place]->Cells();
            }
            if (sameGrid) {
                state.Cells[i]->Cells();
            }
        }
    }
    if (!sameGrid) {
        for (int i = 1; i <= state.BarCount; ++i) {
            state.Cells[i]->Cells();
        }
    }

    // The cells visited, bar by bar, each with its track. After a fit of the tracks, a bar none of whose
    // cells changed since the ring kept them has the cells of the tracks the fit left in place kept as
    // the state's held beats already, and none on hold: only its cells of the tracks between are
    // visited, reached along their tracks, as reaching them along the bar would read every cell of a
    // large grid.
    std::vector<std::pair<cMesurePiste*, int>> barCells;
    const auto forEachBar = [&](const auto& visitBar) {
        std::vector<cMesurePiste*> between;
        if (tracksFit) {
            // Every bar is visited, in order.
            assert(bars.size() == std::size_t(score.BarCount));
            for (int t = fit.Head + 1; t <= score.TrackCount - fit.Tail; ++t) {
                between.push_back(score.Tracks[std::size_t(t)]->FirstCell);
            }
        }
        for (const int i : bars) {
            cMesure& bar = *score.Bars[std::size_t(i)];
            barCells.clear();
            if (tracksFit && !bar.CellsMarked) {
                int track = fit.Head;
                for (cMesurePiste* cell : between) {
                    barCells.emplace_back(cell, ++track);
                }
            } else {
                int track = 0;
                for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
                    barCells.emplace_back(cell, ++track);
                }
            }
            for (cMesurePiste*& cell : between) {
                cell = cell->NextInTrack;
            }
            visitBar(i, bar);
        }
    };

    // The beats of the cells whose beats do not stay move out too; a cell whose beats stay is marked.
    // Whether they stay is found without reading held beats still in a file's records.
    std::vector<char> stays;
    forEachBar([&](int i, const cMesure&) {
        for (const auto& [cell, track] : barCells) {
            bool stay = track <= fit.Head || track > score.TrackCount - fit.Tail;
            if (!stay && sameGrid) {
                const THeldOrigin kept = places.OriginOf(*cell);
                stay = kept.Source && kept == state.Cells[i]->OriginOf(std::size_t(track - 1));
            }
            stays.push_back(stay);
            if (!stay) {
                TakeKeptBeatsOutOf(*cell, places, moving);
            }
        }
    });
    SortByOrigin(moving);

    cPartition::CopyAllButBeats(state, score);
    if (!sameGrid) {
        // A grid of another size is made anew: every bar of it is filled.
        bars.resize(std::size_t(state.BarCount));
        std::iota(bars.begin(), bars.end(), 1);
        stays.assign(std::size_t(state.BarCount) * std::size_t(state.TrackCount), 0);
    }
    std::size_t k = 0;
    forEachBar([&](int i, cMesure& bar) {
        bool given = false;
        for (const auto& [cell, track] : barCells) {
            given = given || !stays[k];
            if (stays[k++]) {
                // Kept as the held beats the state shows there, or by its place in the state while
                // those are still in a file's records; a cell kept as them already is left alone.
                if (!state.Cells[i]->Shows(std::size_t(track - 1), cell->KeptBeats)) {
                    cell->KeptBeats = state.Cells[i]->CellIfRead(std::size_t(track - 1));
                }
            } else {
                GiveBeats(*cell, *state.Cells[i], std::size_t(track - 1), moving);
            }
            cell->ChangedSinceKept = false;
            cell->LabelsOnHold = false;
        }
        bar.CellsMarked = false;
        if (given && changedBars) {
            changedBars->push_back(&bar);
        }
    });
    // A restore that moved the wrong beats would give back a score that never was.
    assert(state == score);
    std::erase_if(moving, [](const TBeatsOfHeld& entry) { return !entry.Beats; });
    deleted = std::move(moving);
    return changedBars;
}

} // namespace

cUndoRedo::cUndoRedo() = default;

cUndoRedo::~cUndoRedo()
{
    // The backup writer, a member, waits for the write under way as it ends; its job holds all it
    // writes, none of it the states'.
    Clear();
}

void cUndoRedo::Clear()
{
    for (auto& snapshot : Snapshots) {
        snapshot.reset();
    }
    Prepared.reset();
    KeptSnapshot = nullptr;
    Deleted.clear();
    DeletedForPush = false;
    Count = 0;
    Undone = 0;
}

TKeptPlaces cUndoRedo::KeptPlacesOf(const cPartition& score, const cSnapshot* shown,
                                    bool acrossTrackChanges) const
{
    const bool kept = shown && KeptSnapshot == shown && KeptScore == &score;
    const bool tracksAsKept = KeptTrackStamp == score.TrackStamp;
    return kept && (tracksAsKept || acrossTrackChanges)
               ? TKeptPlaces(shown, KeptMark, KeptTrackMark, tracksAsKept)
               : TKeptPlaces();
}

void cUndoRedo::PrepareRestart(cPartition& score, std::shared_ptr<const cCellRecords> records)
{
    auto first = std::make_unique<cSnapshot>();
    if (records) {
        first->TakeValuesOf(score);
        first->Cells.resize(std::size_t(score.BarCount) + 1);
        for (int i = 1; i <= score.BarCount; ++i) {
            // Where a test makes memory run out, as it does for each beat a copy of a cell takes.
            ThrowWhereAllocationFails();
            first->Cells[i] = std::make_shared<const cHeldBar>(records, i);
            // The cells hold what their records do: each is kept as the held beats read from them,
            // which it need not be compared with.
            cMesure& bar = *score.Bars[i];
            for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
                cell->ChangedSinceKept = false;
            }
            bar.CellsMarked = false;
        }
    } else {
        TakeState(score, *first, ccUnknown, {}, nullptr);
    }
    Prepared = std::move(first);
    NoteKept(score, Prepared.get());
}

void cUndoRedo::DropPreparedRestart()
{
    if (KeptSnapshot == Prepared.get()) {
        KeptSnapshot = nullptr;
    }
    Prepared.reset();
}

void cUndoRedo::Restart()
{
    // A prepared state shares every cell the score still has as it was read; while the score has not
    // changed since, that is every cell, and none needs comparing.
    const std::unique_ptr<cSnapshot> prepared = std::move(Prepared);
    const TKeptPlaces places = KeptPlacesOf(*CurrentScore, prepared.get());
    const bool unchanged = places.State() && KeepsCellsOf(*CurrentScore);
    Clear();
    auto first = std::make_shared<cSnapshot>();
    try {
        TakeState(*CurrentScore, *first, unchanged ? ccMarked : ccUnknown, places, nullptr);
    } catch (const std::bad_alloc&) {
        first.reset();
        RecoverFromLowMemory();
        return;
    }
    Snapshots[1] = std::move(first);
    Count = 1;
    NoteKept(*CurrentScore, Snapshots[1].get());
    BackUpIfDue();
    if (Midi && !Midi->Playing) {
        UpdateActions();
    }
}

void cUndoRedo::DropRedoStates()
{
    if (Undone == 0) {
        return;
    }
    auto first = Snapshots.begin() + 1;
    std::rotate(first, first + Undone, first + Count);
    for (int slot = Count - Undone + 1; slot <= Count; ++slot) {
        Snapshots[slot].reset();
    }
    Count -= Undone;
    Undone = 0;
}

void cUndoRedo::PushSnapshot(bool force, TChangedCells changed)
{
    if (!std::exchange(DeletedForPush, false)) {
        Deleted.clear();
    }
    if (Config->NoUndoRedo && !force) {
        return;
    }
    // A new edit after undoing drops the redo states.
    DropRedoStates();
    cPartition& score = *CurrentScore;
    const cSnapshot* shown = Count > 0 ? Snapshots[1].get() : nullptr;
    // Until the new state is whole the ring stays as it is, less the oldest state when the ring is
    // full, which gives way first.
    if (Count == UndoSlotCount) {
        Snapshots[UndoSlotCount].reset();
        --Count;
    }
    auto newest = std::make_shared<cSnapshot>();
    try {
        // An edit that names its cells leaves the others where the state shows them, tracks linked in
        // or out or not; one that names none has them compared, which reads them.
        TakeState(score, *newest, changed, KeptPlacesOf(score, shown, changed == ccMarked), shown);
    } catch (const std::bad_alloc&) {
        newest.reset();
        RecoverFromLowMemory();
        return;
    }
    for (int slot = Count + 1; slot >= 2; --slot) {
        Snapshots[slot] = std::move(Snapshots[slot - 1]);
    }
    Snapshots[1] = std::move(newest);
    ++Count;
    NoteKept(score, Snapshots[1].get());
    BackUpIfDue();
    if (Midi && !Midi->Playing) {
        UpdateActions();
    }
}

void cUndoRedo::MarkChangedCellsOf(const cPiste& track)
{
    for (cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        const std::shared_ptr<const cMesurePiste> held = KeptBeatsOf(*cell);
        if (!held || !(*cell == *held)) {
            cell->MarkChanged();
        }
    }
}

void cUndoRedo::TakeBeatsOfDeleted(cPiste& track)
{
    Deleted.clear();
    DeletedForPush = false;
    if (Config->NoUndoRedo || Count == 0 || !KeepsCellsOf(*CurrentScore)) {
        return;
    }
    // Cells not read from a file's records yet are taken by their places, unread.
    TakeKeptBeatsOf<TTrackLines>(track, KeptPlacesOf(*CurrentScore, Snapshots[Undone + 1].get(), true),
                                 Deleted);
    DeletedForPush = true;
}

void cUndoRedo::RecoverFromLowMemory()
{
    Clear();
    GiveBackScoreMemory();
    try {
        auto first = std::make_shared<cSnapshot>();
        TakeState(*CurrentScore, *first, ccUnknown, {}, nullptr);
        Snapshots[1] = std::move(first);
        Count = 1;
        NoteKept(*CurrentScore, Snapshots[1].get());
    } catch (const std::bad_alloc&) {
        // Nothing to undo and nothing kept: StoreCursor and the actions see an empty ring.
    }
    UpdateActions();
    ShowErrorMessage(Translate("Annul-MemoireInsuffisante"));
}

void cUndoRedo::StoreCursor()
{
    if (Config->NoUndoRedo || Count == 0) {
        return;
    }
    // The slot of the current state, which is the newest one only while nothing is undone.
    cSnapshot& state = *Snapshots[Undone + 1];
    state.CursorBarNumber = CurrentScore->CursorBarNumber;
    state.CursorTrackNumber = CurrentScore->CursorTrackNumber;
    state.CursorBeatNumber = CurrentScore->CursorBeatNumber;
    state.CursorStringNumber = CurrentScore->CursorStringNumber;
}
void cUndoRedo::Undo()
{
    if (!CanUndo()) {
        return;
    }
    if (!Restore(Undone + 2)) {
        return;
    }
    ++Undone;
    CurrentScore->SetModified(false);
    NoteKept(*CurrentScore, Snapshots[Undone + 1].get());
    BackUpIfDue();
    UpdateActions();
}

void cUndoRedo::Redo()
{
    if (!CanRedo()) {
        return;
    }
    if (!Restore(Undone)) {
        return;
    }
    --Undone;
    CurrentScore->SetModified(false);
    NoteKept(*CurrentScore, Snapshots[Undone + 1].get());
    BackUpIfDue();
    UpdateActions();
}

void cUndoRedo::NoteKept(cPartition& score, const cSnapshot* state)
{
    // While the grid stays, each bar keeps the place and the mark it got, and each track while the
    // tracks stay.
    if (KeptScore != &score || KeptGridStamp != score.GridStamp) {
        KeptMark = NewEditStamp();
        for (int i = 1; i <= score.BarCount; ++i) {
            score.Bars[i]->KeptPlace = i;
            score.Bars[i]->KeptAt = KeptMark;
        }
    }
    if (KeptScore != &score || KeptTrackStamp != score.TrackStamp) {
        KeptTrackMark = NewEditStamp();
        for (int t = 1; t <= score.TrackCount; ++t) {
            score.Tracks[t]->KeptPlace = t;
            score.Tracks[t]->KeptAt = KeptTrackMark;
        }
    }
    KeptScore = &score;
    KeptStamp = score.EditStamp;
    KeptGridStamp = score.GridStamp;
    KeptTrackStamp = score.TrackStamp;
    KeptSnapshot = state;
}

bool cUndoRedo::KeepsCellsOf(const cPartition& score) const
{
    return KeptScore == &score && KeptStamp == score.EditStamp;
}

void cUndoRedo::KeepMarkedChangesOf(const cPartition& score)
{
    if (KeptScore == &score) {
        KeptStamp = score.EditStamp;
    }
}

bool cUndoRedo::Restore(int slot)
{
    cPartition& score = *CurrentScore;
    const cSnapshot& state = *Snapshots[slot];
    std::optional<std::vector<cMesure*>> changedBars;
    try {
        changedBars = RestoreState(state, score, KeepsCellsOf(score),
                                   KeptPlacesOf(score, Snapshots[Undone + 1].get()), Deleted);
        DeletedForPush = false;
    } catch (const std::bad_alloc&) {
        // The score stays as it was; the ring starts again from it if memory allows.
        RecoverFromLowMemory();
        return false;
    }
    // The view laid out below may keep what it read of the cells the restore left alone.
    NoteKept(score, &state);

    // The cursor objects are found again from the restored numbers.
    const bool valid = score.CursorBarNumber >= 1 && score.CursorBarNumber <= score.BarCount &&
                       score.CursorTrackNumber >= 1 && score.CursorTrackNumber <= score.TrackCount;
    if (valid) {
        score.CursorCell = score.CellAt(score.CursorBarNumber, score.CursorTrackNumber);
        const int beat = score.CursorBeatNumber;
        score.CursorBeat =
            beat >= 1 && beat <= score.CursorCell->BeatCount ? score.CursorCell->Beats[beat] : nullptr;
        if (!score.CursorBeat) {
            score.CursorBeatNumber = 1;
            score.CursorBeat = score.CursorCell->FirstBeat;
        }
        const int string = score.CursorStringNumber;
        if (string < 0) {
            // A beat the restore left in place may keep staff steps worked out under a key or clef
            // it changed: until they are worked out again, as for a beat just copied, there are none.
            if (score.CursorBeat) {
                score.CursorBeat->Notation().reset();
            }
            score.CursorNote = score.NoteAtStaffPosition();
        } else if (score.CursorBeat) {
            score.CursorNote =
                &score.CursorBeat->NoteAt(string >= 1 && string <= score.CursorBeat->NoteCount ? string : 1);
        } else {
            score.CursorNote = nullptr;
        }
    } else {
        score.ResetCursor();
    }
    score.EndPendingInput();

    if (changedBars) {
        score.ShowWholeScore(*changedBars);
    } else {
        score.ShowWholeScore();
    }
    return true;
}

void cUndoRedo::BackUpIfDue()
{
    cPartition& score = *CurrentScore;
    if (score.BackupDue && !Config->AutoBackup) {
        score.BackupDue = false;
    }
    if (!score.BackupDue || Count == 0) {
        return;
    }
    std::unique_ptr<TBackupJob> job;
    try {
        job = BackupJobOf(score, Snapshots[Undone + 1]);
    } catch (const std::bad_alloc&) {
        // The backup never reports anything; the next change tries again.
        return;
    }
    score.BackupDue = false;
    Backup.Start(std::move(job));
}

void cUndoRedo::UpdateActions() const
{
    MainFormLink.SetActionEnabled(TMainAction::Edition_Annuler, CanUndo());
    MainFormLink.SetActionEnabled(TMainAction::Edition_Retablir, CanRedo());
}
