#include "score/uSnapshot.h"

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
        int track = 1;
        for (const cMesurePiste* cell = score.Bars[std::size_t(i)]->FirstCell; cell;
             cell = cell->NextInBar, ++track) {
            if (!(*HeldBeats(i, track) == *cell)) {
                return false;
            }
        }
    }
    return true;
}
