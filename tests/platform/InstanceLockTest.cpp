#include "platform/os/InstanceLock.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

class InstanceLockTest : public testing::Test
{
protected:
    // A second instance in a process of its own that ends without closing, as a kill ends it: the
    // private folder it leaves.
    std::string EndedInstanceFolder(const std::string& privateParent)
    {
        return EndedInstanceFolder(program.Path(), privateParent);
    }
    // The same for a copy of programFolder, which leaves its work in the folder too.
    static std::string EndedInstanceFolder(const std::string& programFolder, const std::string& privateParent)
    {
        const std::optional<std::string> folder = RunInChild([&] {
            const std::string made = (new TInstanceLock(programFolder, privateParent))->TempFolder();
            WriteTestFile(made + "backup.tmp", "the killed copy's work");
            return made;
        });
        return folder.value_or("");
    }
    // A copy of programFolder starting in a process of its own, which removes every folder it takes,
    // as the start does once the user has declined the work in it: the folders it took.
    static std::string StartThatRemovesWhatItTakes(const std::string& programFolder,
                                                   const std::string& privateParent)
    {
        const std::optional<std::string> taken = RunInChild([&] {
            TInstanceLock copy(programFolder, privateParent);
            std::string paths;
            for (const std::unique_ptr<TOrphanFolder>& orphan : copy.TakeOrphanFolders()) {
                paths += orphan->Path() + "\n";
                orphan->Remove();
            }
            return paths;
        });
        return taken.value_or("(the copy did not finish)");
    }

    static std::vector<std::string> Paths(const std::vector<std::unique_ptr<TOrphanFolder>>& orphans)
    {
        std::vector<std::string> paths;
        for (const std::unique_ptr<TOrphanFolder>& orphan : orphans)
            paths.push_back(orphan->Path());
        return paths;
    }

    TempFolder program;
    TempFolder shared; // stands for the system's temporary folder
};

// Of everything in the shared folder that looks like a private folder, only the one whose instance
// ended is taken; it stays held until its object goes, and then stays until removed.
TEST_F(InstanceLockTest, OnlyTheFolderOfAnEndedInstanceIsTaken)
{
    TInstanceLock owner(program.Path(), shared.Path());
    ASSERT_TRUE(owner.Owned());
    const std::string ended = EndedInstanceFolder(shared.Path());
    ASSERT_TRUE(ended.starts_with(shared.File("fretscript-"))) << ended;
    EXPECT_TRUE(std::filesystem::is_regular_file(ended + TInstanceLock::LockFileName));

    TInstanceLock running(program.Path(), shared.Path());
    const std::string runningFolder = running.TempFolder();
    // Without a lock file: made by an older program, or an instance still making it.
    std::filesystem::create_directory(shared.File("fretscript-Nolock"));
    // A link planted in the shared folder, to the ended instance's folder.
    std::filesystem::create_directory_symlink(ended, shared.File("fretscript-Linked"));
    // Not the name of a private folder.
    std::filesystem::create_directory(shared.File("fretscript-test-abcdef"));
    WriteTestFile(shared.File("fretscript-Afile"), "");

    TInstanceLock later(program.Path(), shared.Path());
    {
        const std::vector<std::unique_ptr<TOrphanFolder>> taken = later.TakeOrphanFolders();
        EXPECT_EQ(Paths(taken), std::vector<std::string>{ended});
        // Held: an instance starting meanwhile does not take it too.
        TInstanceLock meanwhile(program.Path(), shared.Path());
        EXPECT_TRUE(meanwhile.TakeOrphanFolders().empty());
    }
    // Let go as it stood: found again, until removed.
    const std::vector<std::unique_ptr<TOrphanFolder>> again = owner.TakeOrphanFolders();
    ASSERT_EQ(Paths(again), std::vector<std::string>{ended});
    again[0]->Remove();
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(owner.TakeOrphanFolders().empty());
    EXPECT_TRUE(std::filesystem::exists(runningFolder + TInstanceLock::LockFileName));
}

// Without a usable system temporary folder, a second instance's folder lies in the program's tmp/,
// where a later start finds it as well.
TEST_F(InstanceLockTest, WithoutTheSharedFolderItLiesInTheProgramsTmp)
{
    std::filesystem::create_directory(program.File("tmp"));
    TInstanceLock owner(program.Path(), program.File("missing/"));
    const std::string ended = EndedInstanceFolder(program.File("missing/"));
    EXPECT_TRUE(ended.starts_with(program.File("tmp/fretscript-"))) << ended;
    EXPECT_EQ(Paths(owner.TakeOrphanFolders()), std::vector<std::string>{ended});

    std::string closed;
    {
        TInstanceLock second(program.Path(), program.File("missing/"));
        closed = second.TempFolder();
        EXPECT_NE(closed, ended);
    }
    // A clean close leaves nothing.
    EXPECT_FALSE(std::filesystem::exists(closed));
}

// Copies of two program folders share the system's temporary folder. What a killed copy of one
// leaves is neither taken nor removed by a copy of the other, running or starting later; a copy of
// its own folder takes it.
TEST_F(InstanceLockTest, AKilledCopysFolderIsTakenOnlyFromItsOwnProgramFolder)
{
    TempFolder other;
    TInstanceLock owner(program.Path(), shared.Path());
    TInstanceLock otherOwner(other.Path(), shared.Path());
    ASSERT_TRUE(otherOwner.Owned());
    const std::string ended = EndedInstanceFolder(shared.Path());
    ASSERT_TRUE(ended.starts_with(shared.File("fretscript-"))) << ended;

    // The other folder's owner, and a second copy of it.
    EXPECT_TRUE(otherOwner.TakeOrphanFolders().empty());
    EXPECT_EQ(StartThatRemovesWhatItTakes(other.Path(), shared.Path()), "");
    EXPECT_EQ(ReadTestFile(ended + "backup.tmp"), "the killed copy's work");

    // And the other way round: the other folder's killed copy is left to it.
    const std::string otherEnded = EndedInstanceFolder(other.Path(), shared.Path());
    EXPECT_EQ(StartThatRemovesWhatItTakes(program.Path(), shared.Path()), ended + "\n");
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_EQ(ReadTestFile(otherEnded + "backup.tmp"), "the killed copy's work");
    EXPECT_EQ(StartThatRemovesWhatItTakes(other.Path(), shared.Path()), otherEnded + "\n");
}

// The shared temporary folder holds the private folders of every user's instances. Another user's,
// left behind, is that user's work: it is never taken, even by root, who could reach into it.
TEST_F(InstanceLockTest, AnotherUsersLeftFolderIsNotTaken)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TInstanceLock owner(program.Path(), shared.Path());
    const std::string ended = EndedInstanceFolder(shared.Path());
    ASSERT_EQ(::chown(ended.c_str(), TUnprivileged::OtherId, TUnprivileged::OtherId), 0);
    EXPECT_TRUE(owner.TakeOrphanFolders().empty());
    // This user's again, the same folder is taken.
    ASSERT_EQ(::chown(ended.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(Paths(owner.TakeOrphanFolders()), std::vector<std::string>{ended});
}

// A private folder is taken only when its lock file names this program folder and nothing else:
// a lock of an older program, which names none, or one naming a folder inside this one or a part of
// its name, stays where it is.
TEST_F(InstanceLockTest, TheLockFileMustNameThisProgramFolderExactly)
{
    const std::string folder = program.Path();
    const struct
    {
        const char* name;
        std::string lock;
        bool taken;
    } cases[] = {
        {"this folder", folder, true},
        {"no name", "", false},
        {"a folder inside it", folder + "inner/", false},
        {"a part of its name", folder.substr(0, folder.size() - 1), false},
        {"another folder", "/elsewhere/", false},
    };
    TInstanceLock owner(folder, shared.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string planted = shared.File("fretscript-Plantd/");
        std::filesystem::create_directory(planted);
        WriteTestFile(planted + TInstanceLock::LockFileName, c.lock);
        EXPECT_EQ(Paths(owner.TakeOrphanFolders()),
                  c.taken ? std::vector<std::string>{planted} : std::vector<std::string>{});
        std::filesystem::remove_all(planted);
    }
}

} // namespace
