// The seed files the fuzz targets start from. Every score and clipboard seed is a file the readers take;
// read and saved, it gives bytes that read and save to themselves again. The new-score seeds are laid out
// here byte by byte, so that a seed gone stale or a writer that drifted is seen.
#include "FichierFSTFixture.h"
#include "ScoreFileImage.h"
#include "score/uFichierFST.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using FuzzSeeds = FichierFSTFixture;

std::string SeedsFolder(const std::string& target)
{
    return std::string(FRETSCRIPT_SOURCE_DIR) + "/fuzz/seeds/" + target + "/";
}

// The seed files of a fuzz target, by full path, in name order.
std::vector<std::string> SeedsOf(const std::string& target)
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(SeedsFolder(target))) {
        seeds.push_back(entry.path().string());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// A new score's body as score and clipboard files carry it: one guitar track and one 4/4 bar in C major
// whose cell holds a single empty quarter; tempo 120.
Bytes NewScoreBody()
{
    Bytes body;
    OneGuitarBarHead(body, "", "Track 1");
    body.I32(1);                        // beats
    body.U8(0x40).U8(0).U8(0).U8(0x00); // bit 6 status: empty; quarter; no string
    return body;
}

TEST_F(FuzzSeeds, ScoreSeedsSaveToAFixedPoint)
{
    // Opened and saved as the program does, chord table included.
    const auto openAndSave = [this](const std::string& bytes, int version) {
        const std::string path = Folder.File("seed.fs4");
        WriteTestFile(path, bytes);
        EXPECT_TRUE(OpenScoreFile(path));
        return ScoreFileBytes(Score(), version);
    };
    const std::vector<std::string> seeds = SeedsOf("ScoreFile");
    EXPECT_GE(seeds.size(), 5U);
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        const std::string bytes = ReadTestFile(seed);
        for (int version : {Version300, Version406}) {
            SCOPED_TRACE(version);
            const std::string first = openAndSave(bytes, version);
            EXPECT_TRUE(openAndSave(first, version) == first);
        }
    }
    EXPECT_EQ(Messages, std::vector<std::string>{});
}

TEST_F(FuzzSeeds, ClipboardSeedsSaveToAFixedPoint)
{
    const auto readAndSave = [](const std::string& bytes) {
        cPartition clipboard;
        clipboard.Reset();
        EXPECT_TRUE(ReadClipboardBytes(clipboard, bytes));
        return ClipboardFileBytes(clipboard);
    };
    const std::vector<std::string> seeds = SeedsOf("ClipboardFile");
    EXPECT_GE(seeds.size(), 2U);
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        const std::string bytes = ReadTestFile(seed);
        const std::string first = readAndSave(bytes);
        EXPECT_TRUE(readAndSave(first) == first);
    }
}

TEST_F(FuzzSeeds, NewScoreSeedsAreANewScore)
{
    Bytes score;
    score.Short("FICHIER FRETSCRIPT v4.06", VersionBlock).Chars(NewScoreBody().Data);
    score.I32(0); // chord table
    Bytes clipboard;
    clipboard.Short("CLIPBOARD FRETSCRIPT 4.1.0", VersionBlock);
    clipboard.I32(1).I32(1).I32(1).I32(1); // first and last bar, first and last track
    clipboard.Chars(NewScoreBody().Data);

    ExpectSameBytes(ReadTestFile(SeedsFolder("ScoreFile") + "new.fs4"), score);
    ExpectSameBytes(ReadTestFile(SeedsFolder("ClipboardFile") + "new.tmp"), clipboard);
    // And the writer still writes a new score so.
    ExpectSameBytes(ScoreFileBytes(Score(), Version406), score);
}

} // namespace
