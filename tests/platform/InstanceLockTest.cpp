#include "platform/os/InstanceLock.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

class InstanceLockTest : public testing::Test
{
protected:
    // A second instance in a process of its own that ends without closing, as a kill ends it: the
    // private folder it leaves.
    std::string EndedInstanceFolder(const std::string& privateParent)
    {
        const std::optional<std::string> folder =
            RunInChild([&] { return (new TInstanceLock(program.Path(), privateParent))->TempFolder(); });
        return folder.value_or("");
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

} // namespace
