#pragma once

#include "ScoreFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <string>
#include <vector>

// The score singletons with a program folder of the test's own (holding tmp/), the file messages
// translated to their keys (the missing-file one followed by its placeholder), message boxes answered with OK
// and their texts recorded, and the recent-files list recorded.
class FichierFSTFixture : public ScoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves the current score at the version and opens it again; false when either step failed.
    bool SaveAndOpen(int version);

    TempProgramFolder Folder;
    std::vector<std::string> Messages;
    std::vector<std::string> RecentFiles;
};

// Fills the score with every record, flag and optional part the 4.06 format carries: three tracks
// (guitar, drums, seven strings), four bars with time and key changes, repeats, an ending, a marker and
// a double bar, and beats with chords, texts, effects, mix changes and every kind of note. The chord
// table gets a named chord and a chord without a name structure.
void BuildRichScore(cPartition& score);

// Compares two scores part by part, so that a difference names the bar, track, cell or beat it is in.
void ExpectSameScore(const cPartition& actual, const cPartition& expected);
