#pragma once

#include "score/uPiste.h"
#include "tools/uChordBuilder.h"

#include <vector>

// Guitars and builder chords shared by the chord tests and the chord benchmarks.

inline const std::vector<int> StandardTuning = {64, 59, 55, 50, 45, 40};
inline const std::vector<int> SevenStringTuning = {64, 59, 55, 50, 45, 40, 35};

// A track with one string per tuning entry, string 1 first.
inline cPiste TrackTunedTo(const std::vector<int>& tuning)
{
    cPiste track;
    track.StringCount = int(tuning.size());
    for (std::size_t s = 0; s < tuning.size(); ++s) {
        track.Tuning[s + 1] = tuning[s];
    }
    return track;
}

// The builder as the editor leaves it after a root and type are chosen: the bass follows the root.
inline TChordBuilder BuilderChord(int root, int type, TVoicingLevel level = TVoicingLevel::Medium,
                                  int extension = 0, bool add = false)
{
    TChordBuilder builder;
    builder.Fondamentale = root;
    builder.Typ = type;
    builder.NeufOnzeTreize = extension;
    builder.Add = add;
    builder.Basse = root;
    builder.Level = level;
    builder.BuildChordDegrees();
    return builder;
}
