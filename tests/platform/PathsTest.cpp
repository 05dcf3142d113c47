/*
 * Checks the functions that take file names apart, join and expand them, and those that look up,
 * create, rename, delete and list files on disk. The tests on names alone run through tables of
 * inputs and expected texts. Those that need real files share a fixture with a temporary folder
 * and put their files there first. Folder names come back with a separator at the end, which lets
 * path and name be put together by plain appending.
 */
#include "platform/os/Paths.h"

#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// The extension starts at the last dot of the name and includes it; the folder part keeps its last
// separator. For "song.tar.gz" only ".gz" is the extension, so the change gives "song.tar.bak".
// The dot in "/home/u.v/song" belongs to the folder, so ".bak" is added there and replaces
// nothing.
TEST(Paths, NameParts)
{
    const struct
    {
        const char* path;
        const char* ext;
        const char* path_part;
        const char* name;
        const char* as_bak;
    } cases[] = {
        {"/home/u/song.fs4", ".fs4", "/home/u/", "song.fs4", "/home/u/song.bak"},
        {"/home/u.v/song", "", "/home/u.v/", "song", "/home/u.v/song.bak"},
        {"song.tar.gz", ".gz", "", "song.tar.gz", "song.tar.bak"},
        {"/data/", "", "/data/", "", "/data/.bak"},
        {".ini", ".ini", "", ".ini", ".bak"},
        {"", "", "", "", ".bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.path_part) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".bak"), c.as_bak) << c.path;
    }
    // An empty new extension takes the old one away together with its dot.
    EXPECT_EQ(ChangeFileExt("/a/b.fs4", ""), "/a/b");
}

TEST(Paths, AnExtensionMatchesInAnyLetterCase)
{
    const struct
    {
        const char* path;
        const char* ext;
        bool has;
    } cases[] = {
        {"song.fst", ".fst", true},
        {"SONG.FST", ".fst", true},
        {"/tabs/Song.Fs3", ".fs3", true},
        {"x.FS4", ".fs4", true},
        {"a.b.fst", ".fst", true},
        {".fst", ".fst", true},      // a name that is all extension
        {"SONG.FST ", ".fst", true}, // blanks after the name are not seen
        {"SONG.FST  ", ".fst", true},
        {"Tune.MIDI", ".midi", true},
        {"Caf\xC3\xA9.\xC3\x89T\xC3\x89", ".\xC3\xA9t\xC3\xA9", true}, // accented letters fold too
        {"song.fst", ".fs4", false},
        {"song.fst.bak", ".fst", false},
        {"song.fs", ".fst", false},
        {"song.fst4", ".fst", false},
        {"songfst", ".fst", false},
        {"/my.fst/song", ".fst", false}, // a dot in the folder is none
        {"SONG. FST", ".fst", false},
        {"noext", "", true}, // the empty extension is a name without one
        {"noext", ".fst", false},
        {"", ".fst", false},
        {" ", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasFileExt(c.path, c.ext), c.has) << '"' << c.path << "\" " << c.ext;
}

// A separator is put in only where neither side brings one, and one is dropped where both do. An
// empty first part adds none, so "data" stays relative, while an empty second part still leaves
// "/p/" with its separator.
TEST(Paths, JoinPutsOneSeparatorBetween)
{
    const struct
    {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"/p", "data/Frsc400.ini", "/p/data/Frsc400.ini"},
        {"/p/", "data", "/p/data"},
        {"/p/", "/data", "/p/data"},
        {"", "data", "data"},
        {"/p", "", "/p/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(Paths, ExpandGivesOneFullNamePerFile)
{
    // Relative names are completed from the working folder, which depends on where the tests are
    // run, so it is asked for here.
    const std::string current = std::filesystem::current_path().string();
    const struct
    {
        std::string path;
        std::string full;
    } cases[] = {
        {"/home/u/song.fs4", "/home/u/song.fs4"},    {"/home/u/./tabs/../song.fs4", "/home/u/song.fs4"},
        {"/home//u/song.fs4", "/home/u/song.fs4"},   {"song.fs4", current + "/song.fs4"},
        {"tabs/../song.fs4", current + "/song.fs4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileName(c.path), c.full) << c.path;
}

TEST(Paths, ProgramFolderIsTheExecutablesFolderUnlessATestSetsIt)
{
    // The program folder is shared by the whole process, so the value found is kept and put back
    // for the tests that run after this one.
    const std::string original = ProgramFolder();
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(original, ExtractFilePath(executable));

    SetProgramFolder("/tmp/somewhere");
    // The folder was set without a separator at the end and comes back with one.
    EXPECT_EQ(ProgramFolder(), "/tmp/somewhere/");
    SetProgramFolder(original);
    // This one already ended with a separator, and no second one is added.
    EXPECT_EQ(ProgramFolder(), original);
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class PathsOnDisk : public testing::Test
{
protected:
    TempFolder folder;
};

TEST_F(PathsOnDisk, FoldersAreCreatedWholeAndAreNoFiles)
{
    // None of the three levels exists yet, so creating the last one means creating its parents
    // too.
    const std::string nested = folder.File("a/b/c");
    EXPECT_FALSE(DirectoryExists(nested));
    EXPECT_TRUE(ForceDirectories(nested));
    EXPECT_TRUE(ForceDirectories(nested)); // already there
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_FALSE(FileExists(nested));
    EXPECT_FALSE(ForceDirectories(""));

    WriteTestFile(folder.File("file"), "x");
    EXPECT_FALSE(ForceDirectories(folder.File("file/sub"))); // a file stands in the way
    EXPECT_FALSE(DirectoryExists(folder.File("file")));
}

TEST_F(PathsOnDisk, DeleteRemovesFilesOnly)
{
    WriteTestFile(folder.File("f"), "x");
    ASSERT_TRUE(ForceDirectories(folder.File("d")));
    EXPECT_TRUE(FileExists(folder.File("f")));
    EXPECT_TRUE(DeleteFile(folder.File("f")));
    EXPECT_FALSE(FileExists(folder.File("f")));
    // Deleting fails when the file is already gone.
    EXPECT_FALSE(DeleteFile(folder.File("f")));
    // A folder is refused even when it is empty, and stays where it is.
    EXPECT_FALSE(DeleteFile(folder.File("d")));
    EXPECT_TRUE(DirectoryExists(folder.File("d")));
}

TEST_F(PathsOnDisk, RenameNeverReplacesAnExistingFile)
{
    WriteTestFile(folder.File("old"), "old");
    WriteTestFile(folder.File("taken"), "taken");
    EXPECT_FALSE(RenameFile(folder.File("old"), folder.File("taken")));
    // The refused rename must leave the target's text alone; the source stays too, since the next
    // rename still needs it.
    EXPECT_EQ(ReadTestFile(folder.File("taken")), "taken");
    EXPECT_TRUE(RenameFile(folder.File("old"), folder.File("new")));
    EXPECT_FALSE(FileExists(folder.File("old")));
    EXPECT_EQ(ReadTestFile(folder.File("new")), "old");
    EXPECT_FALSE(RenameFile(folder.File("absent"), folder.File("other")));
}

TEST_F(PathsOnDisk, FilesOfAnExtensionAreFoundWhateverItsLetterCase)
{
    // Two files differ only in the case of their extension, which takes a file system that tells
    // letter cases apart.
    for (const char* name : {"English.fsl", "Italiano.FSL", "Deutsch.Fsl", "Deutsch.fsl", "notes.txt", ".fsl",
                             "Francais.fsl.bak"})
        WriteTestFile(folder.File(name), "x");
    ASSERT_TRUE(ForceDirectories(folder.File("Folder.fsl")));
    // Both Deutsch files give one stem, and the stems come sorted. Left out are ".fsl", which has
    // no stem, "Francais.fsl.bak", whose last extension is another one, and the folder made above.
    EXPECT_EQ(ListFileStems(folder.Path(), ".fsl"),
              (std::vector<std::string>{"Deutsch", "English", "Italiano"}));
    EXPECT_TRUE(ListFileStems(folder.File("missing"), ".fsl").empty());

    // The stem is matched letter for letter, the extension in any case: "Italiano" finds the file
    // ending in ".FSL", but "english" does not find "English.fsl" and comes back as asked for.
    const struct
    {
        const char* stem;
        std::string file;
    } cases[] = {
        {"English", folder.File("English.fsl")}, {"Italiano", folder.File("Italiano.FSL")},
        {"Deutsch", folder.File("Deutsch.fsl")}, // the name as asked for first
        {"Espanol", folder.File("Espanol.fsl")}, // none: the name asked for, to report
        {"english", folder.File("english.fsl")}, // the name itself keeps its letters
        {"Folder", folder.File("Folder.fsl")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileOfStem(folder.Path(), c.stem, ".fsl"), c.file) << c.stem;
}

// HOME counts only when it names a folder that exists. With or without a separator at its end it
// gives the same result, and a missing folder, an empty value and no value at all each give an
// empty text.
TEST_F(PathsOnDisk, TheHomeFolderIsTheOneHomeNames)
{
    const struct
    {
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {folder.Path(), folder.Path()},
        {folder.Path().substr(0, folder.Path().size() - 1), folder.Path()},
        {folder.File("gone"), ""},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const ScopedVariable home("HOME", c.home);
        // The optional may hold no value, so the message needs a text to stand in for it.
        EXPECT_EQ(HomeFolder(), c.folder) << c.home.value_or("(none)");
    }
}
