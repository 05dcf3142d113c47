// Opening names that are no readable score file: a pipe, a folder, a device, an oversized, an
// unreadable or a missing file. Each is refused at once with a message naming it, the current score is
// a new untitled one, and nothing on disk changes.
#include "FichierFSTFixture.h"
#include "platform/os/Paths.h"
#include "score/uFichierFST.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Unprivileged.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenSpecialFile : public FichierFSTFixture
{
protected:
    // What the user gets from opening path: refused or opened, the messages and the path the current
    // score has then. The open runs in a child, so that an open that waits for ever fails the case.
    std::string Open(const std::string& path)
    {
        const auto seen = RunInChild([&] {
            std::string result = OpenScoreFile(path) ? "opened" : "refused";
            for (const std::string& message : Messages)
                result += " | " + message;
            return result + " | path '" + Score().FilePath + "'";
        });
        return seen.value_or("did not return");
    }

    // Every name below the program folder with its kind and size, to show that nothing was written.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder.Path())) {
            const auto status = entry.symlink_status();
            names.push_back(
                entry.path().string() + " " + std::to_string(int(status.type())) + " " +
                (std::filesystem::is_regular_file(status) ? std::to_string(entry.file_size()) : ""));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The reason is the open's own, so the command line and the File menu's Open give the same one.
TEST_F(OpenSpecialFile, EachIsRefusedWithItsOwnMessageNamingIt)
{
    WriteTestFile(Folder.File("good.fs4"), ScoreFileBytes(Score(), Version406));
    ASSERT_EQ(::mkfifo(Folder.File("pipe.fs4").c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(Folder.File("folder.fs4")));
    // One byte more than the reader takes (256 MiB); sparse, so it costs no disk.
    WriteTestFile(Folder.File("large.fs4"), ScoreFileBytes(Score(), Version406));
    std::filesystem::resize_file(Folder.File("large.fs4"), (std::uintmax_t(256) << 20) + 1);
    const std::vector<std::string> before = Listing();

    const struct
    {
        std::string path;
        std::string seen;
    } cases[] = {
        {Folder.File("good.fs4"), "opened | path '" + Folder.File("good.fs4") + "'"},
        {Folder.File("pipe.fs4"),
         "refused | Fichier-AccesImpossible\n" + Folder.File("pipe.fs4") + "\nFichier-EstUnTube | path ''"},
        {Folder.File("folder.fs4"), "refused | Fichier-AccesImpossible\n" + Folder.File("folder.fs4") +
                                        "\nFichier-EstUnDossier | path ''"},
        {"/dev/null", "refused | Fichier-AccesImpossible\n/dev/null\nFichier-EstUnPeripherique | path ''"},
        {Folder.File("large.fs4"),
         "refused | Fichier-AccesImpossible\n" + Folder.File("large.fs4") + "\nFichier-TropGrand | path ''"},
        {Folder.File("missing.fs4"), "refused | Fichier-Introuvable missing.fs4 | path ''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Open(c.path), c.seen) << c.path;
    EXPECT_EQ(Listing(), before);
}

TEST_F(OpenSpecialFile, UnreadableFileCannotBeOpened)
{
    const std::string path = Folder.File("locked.fs4");
    WriteTestFile(path, ScoreFileBytes(Score(), Version406));
    ::chmod(path.c_str(), 0);
    const TUnprivileged user({Folder.Path()});
    EXPECT_EQ(Open(path), "refused | Fichier-AccesImpossible\n" + path + " | path ''");
}

} // namespace
