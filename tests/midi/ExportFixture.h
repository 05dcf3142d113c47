#pragma once

#include "tests/midi/EventsFixture.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Two tracks on port 1: "Lead" on channel 1 and "Bass" on channel 2, in a score titled "Song" at
// 120 bpm. Bars 1 and 2 in 4/4 are a section played twice ("ExportRepeats" on), bar 3 is in 3/4
// and changes the tempo to 100 on its first beat. Lead plays a half note in each 4/4 bar (frets 0
// then 2 on string 1, E4 and F#4) and a quarter in bar 3 (fret 4, G#4); Bass rests throughout.
// The messages shown to the user are kept, each answered with OK.
class ExportFixture : public EventsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The file's bytes as they are.
    static std::string Written(const std::string& path);

    TempFolder files;
    cPiste* bass = nullptr;
    std::vector<std::string> Messages;
};
