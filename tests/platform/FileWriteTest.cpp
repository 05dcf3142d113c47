#include "platform/os/FileBytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The names in the folder, sorted, hidden ones included.
std::vector<std::string> Listing(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileWriteTest : public testing::Test
{
protected:
    TempFolder folder;
    std::string path = folder.File("song.fs4");
};

// The child saves new bytes and stops for good once its temporary holds them; the parent kills it
// there, which is the moment a killed save leaves its temporary behind.
TEST_F(FileWriteTest, SaveKilledBeforeItsRenameLeavesTheOldFileAndTheNextSaveClearsUp)
{
    WriteTestFile(path, "old score");
    int reached[2];
    ASSERT_EQ(::pipe(reached), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reached[0]);
        SetFileStepObserver([&](FileStep step, std::string_view) {
            if (step != FileStep::Replacing)
                return;
            const char signal = 1;
            if (::write(reached[1], &signal, 1) != 1)
                ::_exit(2);
            for (;;)
                ::pause();
        });
        WriteFileBytes(path, std::string(100000, 'n'));
        ::_exit(1); // never reached: the test fails on the exit status below
    }
    ::close(reached[1]);
    char signal = 0;
    const bool stopped = ::read(reached[0], &signal, 1) == 1;
    ::close(reached[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(ReadTestFile(path), "old score");
    const std::vector<std::string> left = Listing(folder);
    ASSERT_EQ(left.size(), 2u);
    // Hidden, named after the file and the program, with the writer's process id and a counter.
    const std::string temporaryStart = ".song.fs4.~fretscript-" + std::to_string(child) + "-";
    EXPECT_TRUE(left[0].starts_with(temporaryStart)) << left[0];
    EXPECT_EQ(ReadTestFile(folder.File(left[0])), std::string(100000, 'n'));

    ASSERT_TRUE(WriteFileBytes(path, "new score"));
    EXPECT_EQ(ReadTestFile(path), "new score");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"song.fs4"});
}

// Only a temporary named exactly as a save names it, of any file of the folder, whose process is
// gone, goes.
TEST_F(FileWriteTest, ASaveRemovesOnlyTheStaleTemporariesOfItsFolder)
{
    const std::string gone = std::to_string(GoneProcessId());
    const std::string alive = std::to_string(::getpid());
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        {".song.fs4.~fretscript-" + gone + "-0", true},
        {".song.fs4.~fretscript-" + gone + "-4294967295", true},
        {".song.fs4.~fretscript-" + alive + "-7", false}, // its writer may still rename it
        {".song.fs4.~fretscript-" + gone + "-", false},
        {".song.fs4.~fretscript-" + gone, false},
        {".song.fs4.~fretscript-" + gone + "-1x", false},
        {".song.fs4.~fretscript-" + gone + "-01", false},
        {".song.fs4.~fretscript-0" + gone + "-1", false},
        {".song.fs4.~fretscript--" + gone + "-1", false},
        {".song.fs4.~fretscript-0-1", false},
        {".song.fs4.~fretscript-" + gone + "-4294967296", false},
        {".song.fs4.~fretscript-" + gone + "-1-2", false},
        {"song.fs4.~fretscript-" + gone + "-1", false}, // not hidden: not ours
        // Another file's: its save was killed as well, and whether that file is ever saved again
        // here is anyone's guess.
        {".other.fs4.~fretscript-" + gone + "-1", true},
        {".ong.fs4.~fretscript-" + gone + "-1", true},
        {".other.fs4.~fretscript-" + alive + "-1", false},
        // A name that holds the mark itself: the last one tells the writer.
        {".a.~fretscript-" + alive + "-1.fs4.~fretscript-" + gone + "-2", true},
        {".a.~fretscript-" + gone + "-1.fs4.~fretscript-" + alive + "-2", false},
        {".~fretscript-" + gone + "-1", false}, // no file's name before the mark
        {"..~fretscript-" + gone + "-1", false},
        {".x.~fretscript-" + gone + "-1", true},
        {"song.fs4.~" + gone + "-1", false}, // the older shape of the name
        {".song.fs4.~Fretscript-" + gone + "-1", false},
    };
    for (const auto& c : cases)
        WriteTestFile(folder.File(c.name), "partial");

    ASSERT_TRUE(WriteFileBytes(path, "score"));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;
    EXPECT_EQ(ReadTestFile(path), "score");
}

// In a folder shared with other users, what another user's killed save left is that user's to
// clear; this user's goes.
TEST_F(FileWriteTest, AnotherUsersStaleTemporaryStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::string gone = std::to_string(GoneProcessId());
    const std::string theirs = folder.File(".song.fs4.~fretscript-" + gone + "-0");
    const std::string ours = folder.File(".song.fs4.~fretscript-" + gone + "-1");
    WriteTestFile(theirs, "partial");
    WriteTestFile(ours, "partial");
    ASSERT_EQ(::chown(theirs.c_str(), ::geteuid() + 1000, gid_t(-1)), 0);

    ASSERT_TRUE(WriteFileBytes(path, "score"));
    EXPECT_EQ(ReadTestFile(theirs), "partial");
    EXPECT_FALSE(std::filesystem::exists(ours));
}

// A name close to the file system's limit of 255 bytes: 231 letters, a two-byte "é" at bytes 231
// and 232 (counted from 0), then "x.fs4": 238 bytes.
const std::string LongName = std::string(231, 'a') + "\xC3\xA9x.fs4";

TEST_F(FileWriteTest, LongAndNonUtf8NamesAreWrittenAndReadBack)
{
    const std::string names[] = {
        LongName, std::string(245, 'b') + ".fs4", // 249 bytes
        "score-\xFF\xFE.fs4",                     // bytes that are no UTF-8
        std::string(246, '\xFF') + ".fs4",        // both at once: 250 bytes
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        TempFolder own;
        const std::string file = own.File(name);
        ASSERT_TRUE(WriteFileBytes(file, "first"));
        ASSERT_TRUE(WriteFileBytes(file, "second")) << "a save over the file";
        std::string read;
        ASSERT_EQ(ReadFileBytes(file, read, 100), ReadOutcome::Read);
        EXPECT_EQ(read, "second");
        EXPECT_EQ(Listing(own), std::vector<std::string>{name}) << "no temporary is left";
    }
}

// The temporary of a long name keeps as much of it as fits in 255 bytes with the mark, the
// writer and the counter, cut before a character; the clean-up knows it by that very name. No
// process has the id 9999999 (above the largest the system gives); process 1 always runs.
TEST_F(FileWriteTest, TemporariesOfALongNameAreCutToTheLimitAndStillRecognised)
{
    const std::string file = folder.File(LongName);
    const std::string kept = std::string(231, 'a');
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        // 22 bytes of tail leave room for 232 bytes of the name, which would end inside the "é".
        {"." + kept + ".~fretscript-9999999-5", true},
        // 16 bytes of tail leave room for all 238.
        {"." + LongName + ".~fretscript-1-5", false}, // its writer runs
        // A dead writer's temporary goes whatever its name was cut to, being some file's of the folder.
        {"." + kept + "\xC3.~fretscript-9999999-5", true},
        {"." + kept + "Z.~fretscript-9999999-5", true},
        {"." + std::string(230, 'a') + ".~fretscript-9999999-5", true},
        // A running writer's is kept however short its name.
        {"." + std::string(230, 'a') + ".~fretscript-1-6", false},
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.name.size(), 255u) << c.name;
        WriteTestFile(folder.File(c.name), "partial");
    }

    ASSERT_TRUE(WriteFileBytes(file, "score"));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name.size();
    EXPECT_EQ(ReadTestFile(file), "score");
}

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A name made longer by some bytes keeps what fits in 255 bytes with them, cut where a character
// starts, whatever bytes its characters take: a name cut inside a character would hold a byte that
// is no text.
TEST(FittingName, ANameIsCutWhereACharacterStarts)
{
    const std::string e = "\xC3\xA9";            // two bytes
    const std::string euro = "\xE2\x82\xAC";     // three
    const std::string clef = "\xF0\x9D\x84\x9E"; // four
    const struct
    {
        const char* what;
        std::string name;
        std::size_t added;
        std::string kept;
    } cases[] = {
        {"a name that fits", "song", 4, "song"},
        {"one byte a character", std::string(255, 'x'), 4, std::string(251, 'x')},
        // 251 bytes would end after the first byte of the 126th.
        {"two bytes a character", Repeated(e, 127), 4, Repeated(e, 125)},
        // 254 bytes would end after two bytes of the 85th.
        {"three bytes a character", Repeated(euro, 85), 1, Repeated(euro, 84)},
        // 253 bytes would end after one byte of the 64th, 252 after the 63rd.
        {"four bytes a character", Repeated(clef, 64), 2, Repeated(clef, 63)},
        {"a cut between characters", Repeated(clef, 64), 3, Repeated(clef, 63)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittingName(c.name, c.added), c.kept) << c.what;
}

} // namespace
