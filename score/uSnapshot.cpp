#include "score/uSnapshot.h"

#include "platform/os/MemoryRoom.h"
#include "score/uFichierFST.h"
#include "score/uFluxBinaire.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

namespace {

// The records are read at the version of their file; whatever read or wrote a file since finds the
// version it set as it left it.
class TFileVersionFor
{
public:
    explicit TFileVersionFor(int version) : before(std::exchange(FileVersion, version)) {}
    ~TFileVersionFor() { FileVersion = before; }
    TFileVersionFor(const TFileVersionFor&) = delete;
    TFileVersionFor& operator=(const TFileVersionFor&) = delete;

private:
    int before;
};

// A backup's writer reads the bars of a state on a thread of its own while the window's thread may read
// their cells from a file's records, which changes where a bar keeps them: the window's thread holds
// this while it changes that, and the writer while it finds where a bar's cells are.
std::mutex HeldBarsChanging;

} // namespace

cCellRecords::cCellRecords(TLargeBytes bytes, int version, TCellStarts cellStarts, const cPartition& score)
    : bytes(std::move(bytes)), version(version), cellStarts(std::move(cellStarts))
{
    barLengths.reserve(std::size_t(score.BarCount));
    for (int i = 1; i <= score.BarCount; ++i) {
        barLengths.push_back(score.Bars[std::size_t(i)]->Length);
    }
    stringCounts.reserve(std::size_t(score.TrackCount));
    for (int t = 1; t <= score.TrackCount; ++t) {
        stringCounts.push_back(score.Tracks[std::size_t(t)]->StringCount);
    }
}

template <class TTake> void cCellRecords::ReadCells(int bar, int first, int count, TTake take) const
{
    const TFileVersionFor readVersion(version);
    const std::size_t start = cellStarts[std::size_t(bar - 1) * stringCounts.size() + std::size_t(first - 1)];
    try {
        // These records were read without fault as the file was opened, from these very bytes, which
        // nothing changes: a file whose later bars do not read is refused whole before the ring takes
        // its first state. A fault here is not expected, but must make up no beats the bar never held.
        TFileReader file(std::string_view(bytes).substr(std::min(start, bytes.size())));
        for (int track = first; track < first + count; ++track) {
            auto cell = std::make_shared<cMesurePiste>();
            ::ReadCell(*cell, stringCounts[std::size_t(track - 1)], barLengths[std::size_t(bar - 1)], file);
            take(std::move(cell));
        }
    } catch (const EFileFormat&) {
        throw std::bad_alloc();
    }
}

THeldCells cCellRecords::ReadBar(int bar) const
{
    THeldCells cells;
    cells.reserve(stringCounts.size());
    ReadCells(bar, 1, TrackCount(), [&cells](std::shared_ptr<cMesurePiste> cell) {
        // Equal neighbouring cells share one held copy, as in a state the ring takes of a score: a
        // grid filled alike would otherwise cost a copy a cell once an edit reads every bar.
        if (!cells.empty() && *cells.back() == *cell) {
            cells.push_back(cells.back());
        } else {
            cells.push_back(std::move(cell));
        }
    });
    return cells;
}

std::shared_ptr<const cMesurePiste> cCellRecords::ReadCell(int bar, int track) const
{
    std::shared_ptr<const cMesurePiste> read;
    ReadCells(bar, track, 1, [&read](std::shared_ptr<cMesurePiste> cell) { read = std::move(cell); });
    return read;
}

bool cCellRecords::WritableAsRead() const
{
    return version == Version406 && cellStarts.size() > std::size_t(barLengths.size()) * stringCounts.size();
}

std::string_view cCellRecords::RecordOf(int bar, int track) const
{
    const std::size_t k = std::size_t(bar - 1) * stringCounts.size() + std::size_t(track - 1);
    return std::string_view(bytes).substr(cellStarts[k], cellStarts[k + 1] - cellStarts[k]);
}

cHeldBar::cHeldBar(const std::shared_ptr<const cHeldBar>& unread, THeldCells taken, TTrackSources from)
    : cells(std::move(taken)), unread(unread), from(std::move(from))
{
    // One step from the records, not a chain of the bar's edits: the cells the other one took come
    // along, unless this one took them again, and the others come from where it had them.
    if (unread->unread) {
        const std::size_t tracks = TrackCount();
        this->unread = unread->unread;
        const bool sameTracks = !this->from && !unread->from;
        std::vector<int> composed(sameTracks ? 0 : tracks, Taken);
        if (!unread->cells.empty()) {
            cells.resize(tracks);
        }
        for (std::size_t track = 0; track < tracks; ++track) {
            if (track < cells.size() && cells[track]) {
                continue;
            }
            const int source = SourceOf(track);
            if (std::size_t(source) < unread->cells.size() && unread->cells[std::size_t(source)]) {
                cells[track] = unread->cells[std::size_t(source)];
            } else if (!sameTracks) {
                composed[track] = unread->SourceOf(std::size_t(source));
            }
        }
        this->from = sameTracks ? nullptr : std::make_shared<const std::vector<int>>(std::move(composed));
    }
}

std::size_t cHeldBar::TrackCount() const
{
    if (from) {
        return from->size();
    }
    if (unread) {
        return unread->TrackCount();
    }
    return records ? std::size_t(records->TrackCount()) : cells.size();
}

namespace {

// The unread bar's cells but for those taken (not nil), each track's from where it had it.
THeldCells WithCellsTaken(const THeldCells& unread, const THeldCells& taken, const std::vector<int>* from)
{
    THeldCells cells = from ? THeldCells(from->size()) : unread;
    for (std::size_t track = 0; track < cells.size(); ++track) {
        if (track < taken.size() && taken[track]) {
            cells[track] = taken[track];
        } else if (from) {
            cells[track] = unread[std::size_t((*from)[track])];
        }
    }
    return cells;
}

} // namespace

void cHeldBar::ReadFromRecords() const
{
    // Where a test makes memory run out, as it does for each beat a copy of a cell takes.
    ThrowWhereAllocationFails();
    THeldCells read;
    if (records) {
        read = records->ReadBar(bar);
        // The cells read one by one stay those held: cells of the score are kept as them.
        for (std::size_t track = 0; track < cells.size(); ++track) {
            if (cells[track]) {
                read[track] = cells[track];
            }
        }
    } else {
        // The other bar's cells are read once for every bar that is it but for some cells.
        read = WithCellsTaken(unread->Cells(), cells, from.get());
    }
    // What the bar lets go is freed once a writer may look at it again: the held beats it gave one
    // stay, as the cells read hold them too.
    std::shared_ptr<const cCellRecords> readFrom;
    std::shared_ptr<const cHeldBar> readUnread;
    TTrackSources readVia;
    const std::lock_guard lock(HeldBarsChanging);
    cells.swap(read);
    readFrom.swap(records);
    readUnread.swap(unread);
    readVia.swap(from);
}

const std::shared_ptr<const cMesurePiste>& cHeldBar::Cell(std::size_t track) const
{
    if (track < cells.size() && cells[track]) {
        return cells[track];
    }
    if (unread) {
        return unread->Cell(std::size_t(SourceOf(track)));
    }
    if (records) {
        ThrowWhereAllocationFails();
        std::shared_ptr<const cMesurePiste> read = records->ReadCell(bar, int(track) + 1);
        THeldCells grown;
        if (cells.empty()) {
            // Grown before a writer may look, which finds the cells of the tracks not read yet nil.
            grown.resize(std::size_t(records->TrackCount()));
        }
        std::shared_ptr<const cCellRecords> readFrom;
        const std::lock_guard lock(HeldBarsChanging);
        if (!grown.empty()) {
            cells.swap(grown);
        }
        cells[track] = std::move(read);
        if (++cellsRead == records->TrackCount()) {
            readFrom.swap(records);
        }
    }
    return cells[track];
}

std::shared_ptr<const cMesurePiste> cHeldBar::CellIfRead(std::size_t track) const
{
    if (track < cells.size() && cells[track]) {
        return cells[track];
    }
    return unread ? unread->CellIfRead(std::size_t(SourceOf(track))) : nullptr;
}

bool cHeldBar::Shows(std::size_t track, const std::weak_ptr<const cMesurePiste>& link) const
{
    if (track < cells.size() && cells[track]) {
        // The same owner: a link to held beats that some state still holds is to those beats.
        return !link.owner_before(cells[track]) && !cells[track].owner_before(link);
    }
    return unread && unread->Shows(std::size_t(SourceOf(track)), link);
}

THeldOrigin cHeldBar::OriginOf(std::size_t track) const
{
    if (track < cells.size() && cells[track]) {
        return {cells[track].get(), 0};
    }
    if (unread) {
        return unread->OriginOf(std::size_t(SourceOf(track)));
    }
    return records ? THeldOrigin{this, track + 1} : THeldOrigin{};
}

const THeldCells& cHeldBar::Peek(THeldCells& read) const
{
    if (records) {
        read = records->ReadBar(bar);
        return read;
    }
    if (unread) {
        THeldCells inner;
        read = WithCellsTaken(unread->Peek(inner), cells, from.get());
        return read;
    }
    return cells;
}

bool cHeldBar::Holds(const cMesure& bar) const
{
    THeldCells read;
    const THeldCells& held = Peek(read);
    std::size_t track = 0;
    for (const cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar, ++track) {
        if (track >= held.size() || !(*held[track] == *cell)) {
            return false;
        }
    }
    return track == held.size();
}

void cSnapshot::TakeValuesOf(const cPartition& score)
{
    CopyScoreValues(score, *this);
    BarCount = score.BarCount;
    TrackCount = score.TrackCount;
    markers.clear();
    Bars.resize(std::size_t(BarCount) + 1);
    for (int i = 1; i <= BarCount; ++i) {
        const cMesure& source = *score.Bars[std::size_t(i)];
        auto bar = std::make_unique<cMesure>();
        bar->CopyValues(source);
        bar->Number = i;
        if (source.Marker) {
            auto& marker = markers.emplace_back(std::make_unique<cMarker>());
            marker->CopyFrom(*source.Marker);
            marker->Bar = bar.get();
            bar->Marker = marker.get();
        }
        Bars[std::size_t(i)] = std::move(bar);
    }
    Tracks.resize(std::size_t(TrackCount) + 1);
    for (int i = 1; i <= TrackCount; ++i) {
        auto track = std::make_unique<cPiste>();
        track->CopyValues(*score.Tracks[std::size_t(i)]);
        track->Number = i;
        Tracks[std::size_t(i)] = std::move(track);
    }
}

void cHeldBar::ReadUnlessWritable() const
{
    if (const cCellRecords* read = Records().get(); read && !read->WritableAsRead()) {
        Cells();
    }
}

void cHeldBar::CellsToWrite(std::vector<THeldOrRecord>& written,
                            std::vector<std::shared_ptr<const cCellRecords>>& recordsKept) const
{
    const std::lock_guard lock(HeldBarsChanging);
    written.resize(TrackCount());
    for (std::size_t track = 0; track < written.size(); ++track) {
        written[track] = CellOrRecord(track);
    }
    if (const std::shared_ptr<const cCellRecords>& read = Records();
        read && (recordsKept.empty() || recordsKept.back() != read)) {
        recordsKept.push_back(read);
    }
}

THeldOrRecord cHeldBar::CellOrRecord(std::size_t track) const
{
    if (track < cells.size() && cells[track]) {
        return {cells[track].get(), {}};
    }
    if (unread) {
        return unread->CellOrRecord(std::size_t(SourceOf(track)));
    }
    return {nullptr, records->RecordOf(bar, int(track) + 1)};
}

bool cSnapshot::operator==(const cPartition& score) const
{
    if (!(*Informations == *score.Informations) || Tempo != score.Tempo || Key != score.Key ||
        Channels != score.Channels || BarCount != score.BarCount || TrackCount != score.TrackCount ||
        int(markers.size()) != score.MarkerCount) {
        return false;
    }
    for (int i = 1; i <= TrackCount; ++i) {
        if (!(*Tracks[std::size_t(i)] == *score.Tracks[std::size_t(i)])) {
            return false;
        }
    }
    for (int i = 1; i <= BarCount; ++i) {
        if (!(*Bars[std::size_t(i)] == *score.Bars[std::size_t(i)])) {
            return false;
        }
        if (!Cells[std::size_t(i)]->Holds(*score.Bars[std::size_t(i)])) {
            return false;
        }
    }
    return true;
}
