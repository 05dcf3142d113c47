/*
 * Checks that whole files are read up to a size limit, and that only regular files count as
 * readable or existing. The fixture lays out one entry of each kind in a temporary folder, and its
 * Read turns an outcome and the bytes left in the buffer into one string to compare. Those reads
 * run in a child process, because opening a pipe can wait forever. The last test reads into the
 * large buffer type directly.
 */
#include "platform/os/FileBytes.h"

#include "platform/os/Paths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The limit itself is allowed: 16 bytes are read, 17 are refused.
constexpr std::size_t Limit = 16;

// One file of every kind a name can stand for, side by side.
class FileKinds : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteTestFile(folder.File("file"), "abc");
        WriteTestFile(folder.File("empty"), "");
        WriteTestFile(folder.File("at-limit"), std::string(Limit, 'x'));
        WriteTestFile(folder.File("over-limit"), std::string(Limit + 1, 'x'));
        ASSERT_TRUE(ForceDirectories(folder.File("folder")));
        // Nobody ever opens this pipe for writing, so a plain blocking open for reading would
        // never return.
        ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
        std::filesystem::create_symlink(folder.File("file"), folder.File("link"));
        std::filesystem::create_symlink(folder.File("pipe"), folder.File("link-to-pipe"));
        std::filesystem::create_symlink(folder.File("gone"), folder.File("dangling"));
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = folder.File("socket");
        // Strictly less, so that a zero byte remains after the copied path; the address starts
        // zeroed and copy adds no terminator.
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        socketPath.copy(address.sun_path, socketPath.size());
        // Binding is what creates the socket's entry in the folder.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override { ::close(socket_); }

    // What the reader gives for the path, run in a child so that a read that blocks fails the case.
    static std::string Read(const std::string& path)
    {
        const auto result = RunInChild([&] {
            // Filled beforehand to show that the reader clears the buffer: a bare "failed " or
            // "missing " is expected, with nothing after it.
            std::string bytes = "left over";
            switch (ReadFileBytes(path, bytes, Limit)) {
            case ReadOutcome::Read:
                return "read " + bytes;
            case ReadOutcome::Missing:
                return "missing " + bytes;
            case ReadOutcome::Failed:
                return "failed " + bytes;
            }
            return std::string("?");
        });
        // An empty result means the child gave no answer, which then fails the comparison instead
        // of hanging the run.
        return result.value_or("did not return");
    }

    TempFolder folder;

private:
    // Stays -1 if SetUp stops at an earlier assertion. TearDown runs even then, and closing -1
    // merely returns an error.
    int socket_ = -1;
};

TEST_F(FileKinds, OnlyRegularFilesAreReadAndNothingElseBlocks)
{
    // Links count as what they point to, so a dangling one is missing, while a link to a pipe
    // fails like the pipe.
    const struct
    {
        std::string path;
        const char* result;
    } cases[] = {
        {folder.File("file"), "read abc"},
        {folder.File("empty"), "read "},
        {folder.File("link"), "read abc"},
        {folder.File("at-limit"), "read xxxxxxxxxxxxxxxx"},
        {folder.File("over-limit"), "failed "},
        {folder.File("missing"), "missing "},
        {folder.File("dangling"), "missing "},
        {folder.File("folder"), "failed "},
        {folder.File("pipe"), "failed "},
        {folder.File("link-to-pipe"), "failed "},
        {folder.File("socket"), "failed "},
        {"/dev/null", "failed "},
        {"/dev/zero", "failed "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.path), c.result) << c.path;
}

TEST_F(FileKinds, UnreadableFileFailsAndStillExists)
{
    ::chmod(folder.File("file").c_str(), 0);
    // Root reads files whatever their permission bits say, so the case needs a user without that
    // privilege.
    const TUnprivileged user({folder.Path()});
    // Looking a file up needs access to its folder, not to its contents, so it exists although
    // reading it fails.
    EXPECT_TRUE(FileExists(folder.File("file")));
    EXPECT_EQ(Read(folder.File("file")), "failed ");
}

TEST_F(FileKinds, OnlyRegularFilesExist)
{
    const struct
    {
        std::string path;
        bool exists;
    } cases[] = {
        {folder.File("file"), true},      {folder.File("empty"), true},
        {folder.File("link"), true},      {folder.File("missing"), false},
        {folder.File("dangling"), false}, {folder.File("folder"), false},
        {folder.File("pipe"), false},     {folder.File("link-to-pipe"), false},
        {folder.File("socket"), false},   {"/dev/null", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

// Score files are read into the large blocks: a file of several blocks' size and a small one come back
// whole, and a refused file leaves nothing behind.
TEST(LargeFileBytes, FilesOfEverySizeAreReadWhole)
{
    TempFolder folder;
    // Five MiB and three bytes, so the end does not fall on a whole MiB.
    std::string large(5 * (std::size_t(1) << 20) + 3, '\0');
    // 251 is prime and shares no factor with a power of two, so a block repeated or put in the
    // wrong place shows up: the byte at 1 MiB is 149, not 0 as at the start.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i % 251);
    const struct
    {
        const char* name;
        std::string bytes;
    } files[] = {{"small", "abc"}, {"empty", ""}, {"large", large}};
    for (const auto& f : files) {
        WriteTestFile(folder.File(f.name), f.bytes);
        TLargeBytes read = "left over";
        EXPECT_EQ(ReadFileBytes(folder.File(f.name), read, large.size()), ReadOutcome::Read) << f.name;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
        EXPECT_TRUE(std::string_view(read) == f.bytes) << f.name;
    }
    TLargeBytes refused = "left over";
    // One byte below the file's size, where the loop above read the same file with a limit exactly
    // equal to it.
    EXPECT_EQ(ReadFileBytes(folder.File("large"), refused, large.size() - 1), ReadOutcome::Failed);
    EXPECT_TRUE(refused.empty());
}

} // namespace
