// The seed files the fuzz targets start from. Every score and clipboard seed is a file the readers take;
// read and saved, it gives bytes that read and save to themselves again, and the seeds the writer made
// come back byte for byte.
#include "FichierFSTFixture.h"
#include "score/uFichierFST.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using FuzzSeeds = FichierFSTFixture;

// The seed files of a fuzz target, by full path, in name order.
std::vector<std::string> SeedsOf(const std::string& target)
{
    std::vector<std::string> seeds;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(FRETSCRIPT_SOURCE_DIR) + "/fuzz/seeds/" + target)) {
        seeds.push_back(entry.path().string());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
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
    const std::set<std::string> writtenByTheWriter = {"new.fs4", "rich.fs3", "rich.fs4"};
    const std::vector<std::string> seeds = SeedsOf("ScoreFile");
    EXPECT_GE(seeds.size(), 5U);
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        const std::string bytes = ReadTestFile(seed);
        for (int version : {Version300, Version406}) {
            SCOPED_TRACE(version);
            const std::string first = openAndSave(bytes, version);
            EXPECT_TRUE(openAndSave(first, version) == first);
            if (writtenByTheWriter.contains(NameOf(seed)) && VersionOfBlock(bytes) == version) {
                EXPECT_TRUE(first == bytes);
            }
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
        // Every clipboard seed is the writer's.
        EXPECT_TRUE(first == bytes);
    }
}

} // namespace
