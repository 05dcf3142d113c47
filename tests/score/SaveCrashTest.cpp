// Saving a score is safe against the writer being killed at any moment: the file on disk stays the
// whole previous score, and no half-written copy shows up among the files that the open dialog
// offers. The save runs in a forked child that the test kills with SIGKILL.
#include "CursorFixture.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The points of a save where the child stops and tells the test, which then kills it.
enum class KillPoint
{
    BeforeSave,      // nothing written yet
    BackupReplacing, // the automatic backup is written, the score's own temporary not yet begun
    ScoreReplacing,  // the score's temporary is whole and flushed, only the rename is left
    WhileLooping     // a random moment while the child saves again and again
};

class SaveCrash : public CursorFixture
{
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        ASSERT_TRUE(ForceDirectories(TempFilesFolder()));
        // A score large enough that writing it takes a while: 400 bars of 8 tracks, each cell
        // four notes.
        MakeGrid(400, 8);
        // New tracks get their MIDI channels from the command that inserts them, not from the grid.
        int channel = 0;
        for (cPiste* track = Score().FirstTrack; track; track = track->Next)
            track->Channel = track->EffectChannel = ++channel;
        for (int bar = 1; bar <= 400; ++bar)
            for (int track = 1; track <= 8; ++track)
                FillCell(bar, track, {0, 0, 0, 0});
        ASSERT_TRUE(SaveScoreFile(CurrentScore, Target, Version406, false));
        Before = ReadTestFile(Target);
        ASSERT_GT(Before.size(), 50000u);
        // The save in the child writes something else: the first bar in eighths.
        FillCell(1, 1, {1, 1, 1, 1, 1, 1, 1, 1});
        After = ScoreFileBytes(*CurrentScore, Version406);
        ASSERT_NE(After, Before);
    }

    // Starts a child that saves the score as the point says and writes one byte to the pipe when
    // it gets there; the byte tells the test that the child is at the point, pausing or looping.
    pid_t StartSaving(KillPoint point, int signal)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        // The child: never back into the test runner, out through _exit only.
        const auto tell = [signal] {
            const char byte = 1;
            while (::write(signal, &byte, 1) < 0 && errno == EINTR) {
            }
        };
        const auto stop = [] {
            for (;;)
                ::pause();
        };
        const std::string target = Target;
        const std::string backup = TempFilesFolder() + "backup.tmp";
        SetFileStepObserver([&](FileStep step, std::string_view path) {
            const bool atBackup = path == backup && point == KillPoint::BackupReplacing;
            const bool atScore = path == target && point == KillPoint::ScoreReplacing;
            if (step == FileStep::Replacing && (atBackup || atScore)) {
                tell();
                stop();
            }
        });
        if (point == KillPoint::BeforeSave) {
            tell();
            stop();
        }
        if (point == KillPoint::WhileLooping)
            tell();
        do {
            SaveScoreFile(CurrentScore, target, Version406, false);
        } while (point == KillPoint::WhileLooping);
        ::_exit(0);
    }

    // Runs a child to the point, kills it there (after the delay for a random moment) and reaps it.
    void KillWhileSaving(KillPoint point, std::chrono::microseconds delay = {})
    {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = StartSaving(point, ends[1]);
        ASSERT_GT(child, 0);
        ::close(ends[1]);
        // The limit only keeps a broken child from hanging the run; it is no measure of speed.
        pollfd reached{ends[0], POLLIN, 0};
        char byte = 0;
        const bool arrived = ::poll(&reached, 1, 120000) == 1 && ::read(ends[0], &byte, 1) == 1;
        ::close(ends[0]);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(arrived) << "the child ended before it reached the point";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // The score file holds one whole score, one of those given; every other name in its folder is
    // hidden, so the open dialog offers the score alone.
    void ExpectOneWholeScore(const std::vector<std::string>& allowed)
    {
        const std::string bytes = ReadTestFile(Target);
        EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), bytes) != allowed.end())
            << "the file holds " << bytes.size() << " bytes that are no score saved whole";
        cPartition reread;
        reread.Reset();
        std::vector<ChordRecord> chords;
        EXPECT_EQ(ReadScoreFile(reread, bytes, chords), "");
        EXPECT_EQ(reread.BarCount, 400);
        EXPECT_EQ(reread.TrackCount, 8);
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "song.fs4") {
                EXPECT_EQ(name.front(), '.') << name << " would be offered beside the score";
            }
        }
    }

    TempProgramFolder Program;
    TempFolder Folder;
    const std::string Target = Folder.File("song.fs4");
    std::string Before;
    std::string After;
};

TEST_F(SaveCrash, AKilledSaveLeavesThePreviousFileWhole)
{
    for (KillPoint point : {KillPoint::BeforeSave, KillPoint::BackupReplacing, KillPoint::ScoreReplacing}) {
        SCOPED_TRACE(static_cast<int>(point));
        KillWhileSaving(point);
        EXPECT_EQ(ReadTestFile(Target), Before);
        ExpectOneWholeScore({Before});
    }
    // The temporary the killed writer left behind is cleared by the next save, which succeeds.
    ASSERT_TRUE(SaveScoreFile(CurrentScore, Target, Version406, false));
    EXPECT_EQ(ReadTestFile(Target), After);
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
        EXPECT_EQ(entry.path().filename(), "song.fs4");
}

// A killed save's temporary does not wait for that same file to be saved again: opening any score of
// the folder clears it away, while the temporary of a writer still running stays.
TEST_F(SaveCrash, OpeningAScoreOfTheFolderClearsWhatAKilledSaveLeft)
{
    const std::string other = Folder.File("other.fs4");
    ASSERT_TRUE(SaveScoreFile(CurrentScore, other, Version406, false));
    KillWhileSaving(KillPoint::ScoreReplacing);
    const std::string running = ".song.fs4.~fretscript-" + std::to_string(::getpid()) + "-7";
    WriteTestFile(Folder.File(running), "being written");
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(listing().size(), 4u) << "the killed save left no temporary";

    ASSERT_TRUE(OpenScoreFile(other));
    EXPECT_EQ(listing(), (std::vector<std::string>{running, "other.fs4", "song.fs4"}));
    EXPECT_EQ(ReadTestFile(Target), Before);
}

TEST_F(SaveCrash, AKillAtARandomMomentOfRepeatedSavesLeavesAWholeScore)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 200000);
    for (int round = 0; round < 4; ++round) {
        KillWhileSaving(KillPoint::WhileLooping, std::chrono::microseconds(microseconds(random)));
        // The child saves the same new score each time: the file is the old one or the new one.
        ExpectOneWholeScore({Before, After});
    }
}

} // namespace
