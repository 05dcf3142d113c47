// Finding a folder's files by extension and its subfolders, and the dates the file list shows.

#include "platform/os/FileFind.h"

#include "platform/os/DateTime.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Sorted by byte value, so the tests do not depend on the order in which the folder is listed.
// Capitals come before small letters: "LOUD.FS4" stands before "link.fs4".
std::vector<std::string> Names(const std::vector<TFoundFile>& files)
{
    std::vector<std::string> names;
    for (const TFoundFile& file : files)
        names.push_back(file.Name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FindFiles, MatchesTheExtensionIgnoringCaseAndKeepsHiddenFiles)
{
    TempFolder folder;
    for (const char* name :
         {"song.fs4", "LOUD.FS4", "Mixed.Fs4", ".hidden.fs4", "other.fs3", "song.fs4x", "fs4", "songfs4"})
        WriteTestFile(folder.File(name), "x");
    // A folder whose name matches must be left out, while the link to a file made next is expected
    // in the result.
    ASSERT_EQ(mkdir(folder.File("folder.fs4").c_str(), 0755), 0);
    ASSERT_EQ(symlink(folder.File("song.fs4").c_str(), folder.File("link.fs4").c_str()), 0);

    EXPECT_EQ(Names(FindFiles(folder.Path(), "fs4")),
              (std::vector<std::string>{".hidden.fs4", "LOUD.FS4", "Mixed.Fs4", "link.fs4", "song.fs4"}));
    // "song.fs4x", "fs4" and "songfs4" turn up in neither search: the extension must match whole
    // and follow a dot.
    EXPECT_EQ(Names(FindFiles(folder.Path(), "fs3")), (std::vector<std::string>{"other.fs3"}));
    EXPECT_TRUE(FindFiles(folder.File("missing"), "fs4").empty());
}

TEST(FindFiles, GivesSizesBeyondTwoGigabytesAndTheModificationTime)
{
    TempFolder folder;
    const std::string path = folder.File("huge.fs4");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Sparse: the size is set without writing the bytes.
    constexpr off_t size = 3'000'000'123LL;
    // The size is above 2,147,483,647, the most a signed 32-bit number holds; cut to 32 bits it
    // would come back as -1,294,967,173.
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
    // Access time first, then modification time. They are set after the file is closed, so that no
    // later change to its size moves them.
    const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const std::vector<TFoundFile> found = FindFiles(folder.Path(), "fs4");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].Size, 3'000'000'123LL);
    EXPECT_EQ(found[0].Modified, 1'700'000'000);
}

TEST(FindSubfolders, LeavesOutLinksAndHiddenFoldersUnlessAsked)
{
    TempFolder folder;
    for (const char* name : {"a", "b", ".secret"})
        ASSERT_EQ(mkdir(folder.File(name).c_str(), 0755), 0);
    WriteTestFile(folder.File("file.fs4"), "x");
    // A link back to the folder itself would make any walk down the subfolders endless.
    ASSERT_EQ(symlink(folder.Path().c_str(), folder.File("loop").c_str()), 0);

    EXPECT_EQ(Sorted(FindSubfolders(folder.Path(), false)), (std::vector<std::string>{"a", "b"}));
    // Asking for hidden folders adds only ".secret"; the link and the file stay out either way.
    EXPECT_EQ(Sorted(FindSubfolders(folder.Path(), true)), (std::vector<std::string>{".secret", "a", "b"}));
}

TEST(HasSubfolder, CountsWhatFindSubfoldersWouldList)
{
    TempFolder folder;
    // Creates the parents too, so "both/.secret" and "both/open" share one folder with a hidden
    // and a visible child.
    for (const char* name :
         {"empty", "filesOnly", "linkOnly", "hiddenOnly/.secret", "both/.secret", "both/open"})
        std::filesystem::create_directories(folder.File(name));
    WriteTestFile(folder.File("filesOnly/file.fs4"), "x");
    ASSERT_EQ(symlink(folder.Path().c_str(), folder.File("linkOnly/loop").c_str()), 0);
    struct Case
    {
        const char* name;
        bool withHidden;
        bool has;
    };
    // The first three ask for hidden folders as well, the widest search, and still find none.
    // "hiddenOnly" alone changes its answer with the flag.
    for (const Case& c :
         {Case{"empty", true, false}, Case{"filesOnly", true, false}, Case{"linkOnly", true, false},
          Case{"hiddenOnly", false, false}, Case{"hiddenOnly", true, true}, Case{"both", false, true}})
        EXPECT_EQ(HasSubfolder(folder.File(c.name), c.withHidden), c.has) << c.name << " " << c.withHidden;
}

// A folder's entries as the file chooser offers them: files and folders alike, a link as what it
// points to, names as the file system's bytes.
TEST(ListFolder, GivesFilesAndFoldersWithLinksAsWhatTheyPointTo)
{
    TempFolder folder;
    WriteTestFile(folder.File("song.fs4"), "12345");
    WriteTestFile(folder.File(".hidden"), "");
    // The bytes FF and FE never occur in valid UTF-8, so the name only matches if it is passed on
    // without conversion.
    WriteTestFile(folder.File("score-\xFF\xFE.fs4"), "ab");
    ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink(folder.File("song.fs4").c_str(), folder.File("to song").c_str()), 0);
    ASSERT_EQ(symlink(folder.File("sub").c_str(), folder.File("to sub").c_str()), 0);
    ASSERT_EQ(symlink(folder.File("gone").c_str(), folder.File("to nothing").c_str()), 0);
    // Neither the pipe nor the dangling link appears in the expected list, since neither leads to
    // a file or a folder.
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0644), 0);
    const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.File("song.fs4").c_str(), times, 0), 0);

    std::vector<TFolderEntry> entries = ListFolder(folder.Path());
    // Sorting fixes the positions used below: entry 2 is "song.fs4" and entry 4 is "to song".
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    std::vector<std::string> shown;
    // A folder is written with a slash and a file with its size, so one string checks name, kind
    // and size. "to song 5" carries the size of the file, not of the link.
    for (const TFolderEntry& entry : entries)
        shown.push_back(entry.Name + (entry.IsFolder ? "/" : " " + std::to_string(entry.Size)));
    EXPECT_EQ(shown, (std::vector<std::string>{".hidden 0", "score-\xFF\xFE.fs4 2", "song.fs4 5", "sub/",
                                               "to song 5", "to sub/"}));
    EXPECT_EQ(entries[2].Modified, 1'700'000'000);
    EXPECT_EQ(entries[4].Modified, 1'700'000'000) << "the link's file's";
    EXPECT_TRUE(ListFolder(folder.File("missing")).empty());
}

// The local moment of a date and time, in seconds since the epoch.
std::int64_t LocalMoment(int year, int month, int day, int hour, int minute, int second)
{
    // The structure counts years from 1900 and months from zero, so 14 March 2026 is stored as
    // 126, 2 and 14.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies at that moment; a fixed 0
    // or 1 could shift the result by an hour.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(ShortDateTimeText, ShowsHoursAndMinutesButNoSecondsAndNoTimeAtMidnight)
{
    const std::string midnight = ShortDateTimeText(LocalMoment(2026, 3, 14, 0, 0, 0));
    const std::string afternoon = ShortDateTimeText(LocalMoment(2026, 3, 14, 13, 7, 45));
    // The same date begins both; only the afternoon carries a time after it.
    ASSERT_FALSE(midnight.empty());
    EXPECT_EQ(midnight.find(':'), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the afternoon text begins with the midnight text and a space.
    ASSERT_EQ(afternoon.rfind(midnight + " ", 0), 0U) << afternoon;
    // The date is cut off first, so that its digits cannot be taken for the minutes "07" or the
    // seconds "45".
    const std::string time = afternoon.substr(midnight.size() + 1);
    EXPECT_NE(time.find("07"), std::string::npos) << time;
    EXPECT_EQ(time.find("45"), std::string::npos) << time;
}

} // namespace
