// The automatic backup: taken from the undo ring's state at the change that asks for it, written on a
// thread of its own, one write at a time, through a temporary renamed over the file.
#include "FichierFSTFixture.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uSnapshot.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Translations.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

// How long a write is held at its rename at most: a test that holds one longer has lost the release
// and fails rather than hang.
constexpr std::chrono::seconds HoldBound{60};

// Where the score comes from: built in the program, or opened from a file of 4.06 (whose cells the ring
// keeps as the file's records, written as they are) or of 3.00 (whose records are of another format).
enum class TOrigin
{
    Built,
    Opened406,
    Opened300
};

class AutoBackupTest : public FichierFSTFixture
{
protected:
    void SetUp() override
    {
        FichierFSTFixture::SetUp();
        for (const char* key : {"Gene-SauvegardeAutoImpossible", "Gene-SauvegardeAutoRetablie",
                                "Fichier-DisquePlein", "Dlg-Information"}) {
            SetTranslation(key, key);
        }
        Config->AutoBackupEvery = 2;
        BuildRichScore(Score());
        UndoRedo->Restart();
    }
    void TearDown() override
    {
        Release();
        UndoRedo->FinishBackup();
        UndoRedo->Backup.SetWaitObserver(nullptr);
        SetFileStepObserver(nullptr);
        EXPECT_FALSE(heldPastBound) << "a backup was held at its rename past the bound";
        FichierFSTFixture::TearDown();
    }

    // The backups asked for are written and what the window is told of them has been told.
    static void Settle()
    {
        UndoRedo->FinishBackup();
        Application->ProcessMessages();
    }

    // A change of the tempo and of the fret of the note on string 1 of bar 1, track 1, as an edit does
    // it.
    void EditTempoAndFret(int tempo, int fret)
    {
        Edit([tempo, fret](cPartition& score) {
            score.Tempo = tempo;
            cMesurePiste& cell = *score.CellAt(1, 1);
            cell.FirstBeat->NoteAt(1).Fret = static_cast<int8_t>(fret);
            cell.MarkChanged();
        });
    }
    // The score saved at 4.06 and at 3.00, for StartFrom to open.
    void SaveSongs()
    {
        ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs4"), Version406, false));
        ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs3"), Version300, false));
    }
    // The ring starts again from the score as it comes from there, no change counted since.
    void StartFrom(TOrigin origin)
    {
        if (origin != TOrigin::Built) {
            ASSERT_TRUE(OpenScoreFile(Folder.File(origin == TOrigin::Opened300 ? "song.fs3" : "song.fs4")));
            CurrentScore->ResetCursor();
            CurrentScore->AfterLoad();
        }
        UndoRedo->Restart();
        Score().ChangeCount = 0;
    }
    // A change of that fret alone, whose push names the cell it changed: the ring reads no other cell.
    void EditFret(int fret)
    {
        UndoRedo->StoreCursor();
        cMesurePiste& cell = *Score().CellAt(1, 1);
        cell.FirstBeat->NoteAt(1).Fret = static_cast<int8_t>(fret);
        cell.MarkChanged();
        Score().Refresh();
        Score().SetModified(false);
        UndoRedo->PushSnapshot(false, ccMarked);
    }
    static int FretOf(const cPartition& score) { return score.CellAt(1, 1)->FirstBeat->NoteAt(1).Fret; }

    std::string BackupBytes() const { return ReadTestFile(Folder.File("tmp/backup.tmp")); }

    // The score the backup file holds.
    std::unique_ptr<cPartition> ReadBackup() const
    {
        auto read = std::make_unique<cPartition>();
        read->Reset();
        std::vector<ChordRecord> chords;
        EXPECT_EQ(ReadScoreFile(*read, BackupBytes(), chords), "");
        return read;
    }

    // Holds every backup write at its rename until Release, noting how many are held at once and
    // whether one ran on the test's own thread (where holding it would never end). The test's thread
    // waiting for the writes releases them too, so that a window's thread that waits where it should
    // not is counted (WaitsForWrites) rather than held for ever.
    void HoldWritesAtRename()
    {
        const std::thread::id self = std::this_thread::get_id();
        UndoRedo->Backup.SetWaitObserver([this] {
            {
                const std::lock_guard lock(mutex);
                ++waits;
            }
            Release();
        });
        SetFileStepObserver([this, self](FileStep step, std::string_view path) {
            if (step != FileStep::Replacing || path != BackupPath()) {
                return;
            }
            if (std::this_thread::get_id() == self) {
                WrittenOnTestThread = true;
                return;
            }
            std::unique_lock lock(mutex);
            ++renamed;
            ++held;
            mostHeld = std::max(mostHeld, held);
            if (!released.wait_for(lock, HoldBound, [this] { return !holding; })) {
                heldPastBound = true;
            }
            --held;
        });
    }
    void Release()
    {
        {
            const std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
    int MostHeldAtOnce()
    {
        const std::lock_guard lock(mutex);
        return mostHeld;
    }
    // How many backups came to their rename off the test's thread.
    int Renamed()
    {
        const std::lock_guard lock(mutex);
        return renamed;
    }
    // How many times the test's thread waited for the writes under way since HoldWritesAtRename.
    int WaitsForWrites()
    {
        const std::lock_guard lock(mutex);
        return waits;
    }

    bool WrittenOnTestThread = false;

private:
    std::mutex mutex;
    std::condition_variable released;
    bool holding = true;
    bool heldPastBound = false;
    int held = 0;
    int mostHeld = 0;
    int renamed = 0;
    int waits = 0;
};

TEST_F(AutoBackupTest, HoldsTheScoreAsItWasAtTheChangeThatAskedForIt)
{
    struct Case
    {
        const char* Name;
        TOrigin Origin;
    };
    SaveSongs();
    // The built score comes first, before any open replaces it.
    for (const Case c : {Case{"built", TOrigin::Built}, Case{"opened at 4.06", TOrigin::Opened406},
                         Case{"opened at 3.00", TOrigin::Opened300}}) {
        SCOPED_TRACE(c.Name);
        StartFrom(c.Origin);
        std::filesystem::remove(Folder.File("tmp/backup.tmp"));

        EditTempoAndFret(90, 7);
        UndoRedo->FinishBackup();
        EXPECT_FALSE(FileExists(Folder.File("tmp/backup.tmp")));
        EditTempoAndFret(91, 8);
        // What the score file of the score holds at this change.
        const std::string expected = ScoreFileBytes(Score(), Version406);
        // A later change is not in it.
        EditTempoAndFret(92, 9);
        UndoRedo->FinishBackup();

        ASSERT_EQ(BackupBytes().size(), expected.size());
        EXPECT_TRUE(BackupBytes() == expected);
        const std::unique_ptr<cPartition> backup = ReadBackup();
        EXPECT_EQ(backup->Tempo, 91);
        EXPECT_EQ(FretOf(*backup), 8);
        EXPECT_EQ(backup->TrackCount, 3);
        EXPECT_EQ(backup->BarCount, 4);
        EXPECT_EQ(backup->CellAt(2, 1)->FirstBeat->NoteAt(2).Fret, 5);
    }
}

TEST_F(AutoBackupTest, IsWrittenOffTheWindowThreadOneAtATimeAndTheLastStays)
{
    HoldWritesAtRename();
    EditTempoAndFret(90, 1);
    EditTempoAndFret(91, 2);
    // The backup of tempo 91 is held at its rename: the edits go on meanwhile. The changes that ask
    // for the next backups (tempo 93, then 95 in its place) start no second write beside it.
    EditTempoAndFret(92, 3);
    EditTempoAndFret(93, 4);
    EditTempoAndFret(94, 5);
    EditTempoAndFret(95, 6);
    EditTempoAndFret(96, 7);
    EXPECT_EQ(Score().Tempo, 96);
    EXPECT_EQ(WaitsForWrites(), 0) << "the window's thread waited for a backup being written";
    Release();
    UndoRedo->FinishBackup();
    EXPECT_FALSE(WrittenOnTestThread);
    EXPECT_EQ(MostHeldAtOnce(), 1);
    // The last backup asked for is written after the one held, without another change to bring it.
    EXPECT_EQ(Renamed(), 2);
    EXPECT_EQ(ReadBackup()->Tempo, 95);
    EXPECT_EQ(FretOf(*ReadBackup()), 6);

    // The eighth change asks for the next one.
    EditTempoAndFret(97, 8);
    UndoRedo->FinishBackup();
    EXPECT_EQ(Renamed(), 3);
    EXPECT_EQ(ReadBackup()->Tempo, 97);
}

TEST_F(AutoBackupTest, AnUndoOrARedoThatAsksForABackupGivesTheStateItShows)
{
    EditTempoAndFret(90, 1);
    UndoRedo->FinishBackup();
    std::filesystem::remove(Folder.File("tmp/backup.tmp"));
    EditTempoAndFret(91, 2);
    // The edit above was the second change since the backup: this undo is the first, the redo the second.
    UndoRedo->FinishBackup();
    std::filesystem::remove(Folder.File("tmp/backup.tmp"));
    UndoRedo->Undo();
    UndoRedo->Redo();
    UndoRedo->Undo();
    UndoRedo->FinishBackup();
    EXPECT_EQ(Score().Tempo, 90);
    // The redo asked for it, with tempo 91 shown.
    EXPECT_EQ(ReadBackup()->Tempo, 91);
}

TEST_F(AutoBackupTest, WithoutAThreadTheBackupIsWrittenAtOnce)
{
    EditTempoAndFret(93, 4);
    cBackupWriter writer([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    writer.Start(BackupJobOf(Score(), UndoRedo->Snapshots[1]));
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(ReadBackup()->Tempo, 93);
}

TEST_F(AutoBackupTest, ASaveWritesTheBackupAfterTheOneBeingWritten)
{
    HoldWritesAtRename();
    EditTempoAndFret(90, 1);
    EditTempoAndFret(91, 2);
    Release();
    Score().Tempo = 120;
    ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs4"), Version406, false));
    EXPECT_EQ(MostHeldAtOnce(), 1);
    EXPECT_EQ(ReadBackup()->Tempo, 120);
    // The save wrote the backup: the next change does not ask for another.
    EXPECT_FALSE(Score().BackupDue);
    EXPECT_EQ(Score().ChangeCount, 0);
}

TEST_F(AutoBackupTest, TheTemporaryFilesGoOnceTheBackupBeingWrittenHasEnded)
{
    EditTempoAndFret(90, 1);
    EditTempoAndFret(91, 2);
    DeleteTempFiles();
    UndoRedo->FinishBackup();
    EXPECT_FALSE(FileExists(Folder.File("tmp/backup.tmp")));
}

// A backup that finds no room for its file leaves the backup written before whole, and the user is
// told from the window's message loop, on its thread: once when backups start to fail, not again while
// they keep failing, and once when the next one due is written again. So for the backups written on
// the writer's thread and for those written at once, where there are no undo states to take them from.
TEST_F(AutoBackupTest, ABackupWithoutRoomIsToldOnceAndTheLastWholeOneStays)
{
    const std::thread::id self = std::this_thread::get_id();
    SetModalResponder([this, self](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
            Messages.push_back(box->Texte->Caption());
            EXPECT_EQ(std::this_thread::get_id(), self) << "told off the window's thread";
        }
        return mrOk;
    });
    const std::string failed = "Gene-SauvegardeAutoImpossible\n" + BackupPath() + "\nFichier-DisquePlein";
    const std::string writtenAgain = "Gene-SauvegardeAutoRetablie\n" + BackupPath();
    struct Case
    {
        const char* Name;
        bool NoUndoRedo;
    };
    for (const Case c : {Case{"on the writer's thread", false}, Case{"at once, without undo states", true}}) {
        SCOPED_TRACE(c.Name);
        Config->NoUndoRedo = c.NoUndoRedo;
        Messages.clear();
        EditTempoAndFret(90, 1);
        EditTempoAndFret(91, 2);
        Settle();
        EXPECT_TRUE(Messages.empty());
        const std::string whole = BackupBytes();
        {
            const FileSizeLimit full(whole.size() / 2);
            EditTempoAndFret(92, 3);
            EditTempoAndFret(93, 4);
            UndoRedo->FinishBackup();
            EXPECT_TRUE(Messages.empty()) << "told before the window's message loop came to it";
            Application->ProcessMessages();
            EXPECT_EQ(Messages, std::vector<std::string>{failed});
            // Still no room: nothing more is said.
            EditTempoAndFret(94, 5);
            EditTempoAndFret(95, 6);
            Settle();
            EXPECT_EQ(Messages, std::vector<std::string>{failed});
        }
        EXPECT_TRUE(BackupBytes() == whole);
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.File("tmp"))) {
            ++files;
        }
        EXPECT_EQ(files, 1) << "a temporary of a failed backup stayed";
        // The next backup due finds room.
        EditTempoAndFret(96, 7);
        EditTempoAndFret(97, 8);
        Settle();
        EXPECT_EQ(Messages, (std::vector<std::string>{failed, writtenAgain}));
        EXPECT_EQ(ReadBackup()->Tempo, 97);
        EditTempoAndFret(98, 9);
        EditTempoAndFret(99, 10);
        Settle();
        EXPECT_EQ(Messages.size(), 2u);
    }
}

// A backup that cannot be written and the next one that can, both ended before the window's message
// loop comes to them: the user, never told of the failure, is told of nothing.
TEST_F(AutoBackupTest, AFailureMendedBeforeItIsToldIsNotTold)
{
    EditTempoAndFret(90, 1);
    {
        const FileSizeLimit full(1);
        EditTempoAndFret(91, 2);
        UndoRedo->FinishBackup();
    }
    EXPECT_FALSE(FileExists(Folder.File("tmp/backup.tmp")));
    EditTempoAndFret(92, 3);
    EditTempoAndFret(93, 4);
    Settle();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ReadBackup()->Tempo, 93);
}

// The undo ring ends as the program closes: the backup being written is whole in its file first. In a
// fresh run of this program, so that an end that forgets the write under way, which ends the process,
// fails here and leaves the other tests' results.
TEST_F(AutoBackupTest, TheRingsEndWaitsForTheBackupBeingWritten)
{
    const auto endWhileWriting = [this] {
        HoldWritesAtRename();
        EditTempoAndFret(90, 1);
        EditTempoAndFret(91, 2);
        delete UndoRedo;
        UndoRedo = nullptr;
        const bool whole = Renamed() == 1 && ReadBackup()->Tempo == 91;
        UndoRedo = new cUndoRedo;
        return whole;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(endWhileWriting() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// The writer of a test's own, whose thread waits to start until Start is called on the test's thread,
// and says when it has ended: the writes have ended and their messages are posted to the window.
class TGatedWriter
{
    // Before the writer, which waits for its thread as it goes.
    std::promise<void> go;
    std::promise<void> ended;
    bool released = false;

public:
    cBackupWriter Writer{[this](std::function<void()> work) {
        return std::thread([this, work = std::move(work)] {
            go.get_future().wait();
            work();
            ended.set_value();
        });
    }};

    TGatedWriter() = default;
    TGatedWriter(const TGatedWriter&) = delete;
    TGatedWriter& operator=(const TGatedWriter&) = delete;
    // A test that stopped before letting the thread go does not wait for it for ever.
    ~TGatedWriter()
    {
        if (!released) {
            go.set_value();
        }
    }

    // Lets the writer's thread go, and waits until it has ended; false when it did not end in time.
    bool RunToItsEnd()
    {
        go.set_value();
        released = true;
        const bool done = ended.get_future().wait_for(HoldBound) == std::future_status::ready;
        if (done) {
            go = {};
            ended = {};
            released = false;
        }
        return done;
    }
};

// A write that ends while no backup is due and nothing else waits for it is told as soon as the
// window's message loop comes to the message the writer posted: a failure, then the success after it.
TEST_F(AutoBackupTest, AWriteEndedIsToldFromTheMessageLoopWithoutAnotherBackup)
{
    const std::string failed = "Gene-SauvegardeAutoImpossible\n" + BackupPath() + "\nFichier-DisquePlein";
    const std::string writtenAgain = "Gene-SauvegardeAutoRetablie\n" + BackupPath();
    struct Case
    {
        const char* Name;
        bool Room;
        std::string Told;
    };
    TGatedWriter gated;
    for (const Case& c : {Case{"a failure", false, failed}, Case{"a success after it", true, writtenAgain}}) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        {
            std::optional<FileSizeLimit> full;
            if (!c.Room) {
                full.emplace(1);
            }
            gated.Writer.Start(BackupJobOf(Score(), UndoRedo->Snapshots[1]));
            ASSERT_TRUE(gated.RunToItsEnd());
        }
        Application->ProcessMessages();
        EXPECT_EQ(Messages, std::vector<std::string>{c.Told});
    }
}

// The job holds the ring's own state, whatever the score's size: its bars are not copied, and cells
// still in the records of a 4.06 file stay there, for the writer to write as they are. Those of a 3.00
// file, which the writer could not write so, are read first, into the state's own bars.
TEST_F(AutoBackupTest, TheJobSharesTheRingsStateAndItsBars)
{
    struct Case
    {
        const char* Name;
        TOrigin Origin;
        bool InRecords;
    };
    SaveSongs();
    for (const Case c :
         {Case{"built", TOrigin::Built, false}, Case{"opened at 4.06", TOrigin::Opened406, true},
          Case{"opened at 3.00", TOrigin::Opened300, false}}) {
        SCOPED_TRACE(c.Name);
        StartFrom(c.Origin);
        // Bar 1 becomes another but for a cell; bars 2 to 4 stay as the open left them.
        EditFret(7);
        const std::shared_ptr<cSnapshot> state = UndoRedo->Snapshots[1];
        const std::vector<std::shared_ptr<const cHeldBar>> bars = state->Cells;
        const std::unique_ptr<TBackupJob> job = BackupJobOf(Score(), state);
        ASSERT_EQ(job->State.get(), state.get());
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(job->State->Cells[std::size_t(i)], bars[std::size_t(i)]) << "bar " << i;
        }
        EXPECT_EQ(bars[2]->InRecords(), c.InRecords);
        EXPECT_EQ(bars[4]->InRecords(), c.InRecords);
    }
}

// The window's thread reads the cells of the job's state from the file's records after the job was
// made and before the writer's thread comes to them, and the ring lets every state go: the writer finds
// the cells where they went, and the file holds the score as it was.
TEST_F(AutoBackupTest, TheWriterFindsTheCellsTheWindowReadSinceTheJob)
{
    // The ring's own backups, which the undo below would ask for, write the same file.
    Config->AutoBackupEvery = 100;
    SaveSongs();
    StartFrom(TOrigin::Opened406);
    EditFret(7);
    const std::string expected = ScoreFileBytes(Score(), Version406);
    TGatedWriter gated;
    {
        std::shared_ptr<cSnapshot> state = UndoRedo->Snapshots[1];
        gated.Writer.Start(BackupJobOf(Score(), state));
        ASSERT_TRUE(state->Cells[2]->InRecords());
        for (int i = 1; i <= state->BarCount; ++i) {
            state->Cells[std::size_t(i)]->Cells();
        }
        // The undo reads the cell it gives back alone, from the first state's bar 1.
        UndoRedo->Undo();
        UndoRedo->Clear();
    }
    ASSERT_TRUE(gated.RunToItsEnd());
    Application->ProcessMessages();
    EXPECT_TRUE(BackupBytes() == expected);
    EXPECT_EQ(FretOf(*ReadBackup()), 7);
}

} // namespace
