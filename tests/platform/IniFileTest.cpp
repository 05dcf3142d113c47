/*
 * Pins down how TMemIniFile reads, changes and saves a settings file, using real files in a
 * temporary folder. A typical test writes raw bytes to the fixture's path, builds a TMemIniFile on
 * it, and looks keys up or changes them in memory. Only UpdateFile brings the changes to disk, so
 * tests that save compare the bytes on disk afterwards, and some build a second object to read
 * them back. Text passes through the class as UTF-8 while the file holds Windows-1252, which is
 * why expected file bytes and expected values are spelled differently. The last tests cover files
 * that cannot be read as settings, and paths whose bytes the file cannot hold as text.
 */
#include "platform/ui/IniFiles.h"
#include "tests/support/FilePasses.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using namespace std::string_literals;

// Copies the list into a vector, so that a test can compare its lines, their order and their
// number in one expectation.
std::vector<std::string> LinesOf(const TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// A file in the shapes found in the wild: mixed line ends, blanks, comments, repeats, Windows-1252.
constexpr std::string_view kMixedFile = "orphan=before any section\r\n"
                                        "[General]\r\n"
                                        "  Version = 400  \r\n"
                                        "; comment=not a key\n"
                                        "line without equals\r"
                                        "Dup=first\r\n"
                                        "DUP=second\r\n"
                                        "Quoted=\"  spaced  \"\r\n"
                                        "Single='x'\r\n"
                                        "Lonely=\"\r\n"
                                        "Empty=\r\n"
                                        "\r\n"
                                        "[ Tunings 6 ]\r\n"
                                        "R\xE9 ouvert=38,45,50,55,59,64\r\n"
                                        "[general]\r\n"
                                        "Version=999\r\n"
                                        "Hidden=in a repeated section\r\n";

// GoogleTest builds a new fixture for each test, so each starts with its own folder and with no
// settings file until the test writes one.
class IniFileTest : public testing::Test
{
protected:
    // Reads the bytes from disk rather than through an ini object, so a change still held in
    // memory does not show here.
    std::string Contents() const { return ReadTestFile(path); }

    // Must stay declared before path: members are initialised in order of declaration, and path's
    // initialiser calls folder.File.
    TempFolder folder;
    std::string path = folder.File("Frsc400.ini");
};

} // namespace

TEST_F(IniFileTest, ReadsTheWayTheProfileFunctionsDo)
{
    WriteTestFile(path, kMixedFile);
    const TMemIniFile ini(path);
    // The "Tunings 6" row looks up a key stored with the byte E9 (é) by a name spelled with É. It
    // is found only if the file's bytes are converted from Windows-1252 and case is ignored beyond
    // ASCII.
    const struct
    {
        const char* section;
        const char* key;
        const char* value; // nullptr: absent, the default comes back
    } cases[] = {
        {"General", "Version", "400"},
        {"GENERAL", "version", "400"},     // names are caseless, the first section counts
        {" General ", " Version ", "400"}, // blanks around names are trimmed
        {"General", "Dup", "first"},       // the first of repeated keys
        {"General", "Quoted", "  spaced  "},
        {"General", "Single", "x"},
        {"General", "Lonely", "\""}, // one quote alone stays
        {"General", "Empty", ""},
        {"General", "orphan", nullptr}, // lines before the first section belong to none
        {"General", "; comment", nullptr},
        {"General", "line without equals", nullptr},
        {"General", "Hidden", nullptr}, // only the first section of a name is read
        {"Tunings 6", "r\u00C9 OUVERT", "38,45,50,55,59,64"},
        {"Missing", "Version", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The null check comes first because a null value in the table stands for an absent key
        // and must not be compared as a string.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.value ? c.value : "default");
        // For the Empty row the value is "" but not null, so the key must count as existing.
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value != nullptr);
        // ReadValue tells a key with an empty value from an absent one: Empty gives an optional
        // holding "", Hidden gives nullopt. ReadString could show that difference only through its
        // default.
        EXPECT_EQ(ini.ReadValue(c.section, c.key),
                  c.value ? std::optional<std::string>(c.value) : std::nullopt);
    }
    // The header is written "[ Tunings 6 ]", so this needs both the blanks inside the brackets
    // trimmed and the case ignored.
    EXPECT_TRUE(ini.SectionExists("tunings 6"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
}

// One pair of the same quote around the whole value goes; any other quote is part of the value.
TEST_F(IniFileTest, OnlyAMatchingPairOfQuotesIsStripped)
{
    WriteTestFile(path, "[Q]\r\n"
                        "Mixed=\"x'\r\n"
                        "Opening=\"abc\r\n"
                        "Closing=abc'\r\n"
                        "Doubled=\"\"x\"\"\r\n"
                        "Inner=a\"b\"c\r\n"
                        "Pair=''\r\n");
    const TMemIniFile ini(path);
    // At most one pair is removed: ""x"" becomes "x" with its inner quotes kept, and a lone pair
    // '' becomes an empty value, not the default.
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {
        {"Mixed", "\"x'"},    {"Opening", "\"abc"}, {"Closing", "abc'"},
        {"Doubled", "\"x\""}, {"Inner", "a\"b\"c"}, {"Pair", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString("Q", c.key, "default"), c.value) << c.key;
}

TEST_F(IniFileTest, ListsSectionsKeysAndValuesInFileOrder)
{
    WriteTestFile(path, kMixedFile);
    const TMemIniFile ini(path);
    TStringList list;
    ini.ReadSections(list);
    // The later [general] header repeats the first section's name, so it adds no entry.
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"General", "Tunings 6"}));
    ini.ReadSection("general", list);
    // Repeated keys are both listed, each in its own spelling, although a read of either gives the
    // first value. The comment line and the line without '=' are left out, as are the keys under
    // the second [general].
    EXPECT_EQ(LinesOf(list),
              (std::vector<std::string>{"Version", "Dup", "DUP", "Quoted", "Single", "Lonely", "Empty"}));
    // The same list is passed again without being cleared, so each call has to replace what the
    // previous one left in it.
    ini.ReadSectionValues("Tunings 6", list);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"R\u00E9 ouvert=38,45,50,55,59,64"}));
    ini.ReadSectionValues("General", list);
    // Index 2 is the third key line, after Version and Dup. The file says DUP=second, but the
    // listed value is the one a lookup finds, from the first Dup.
    EXPECT_EQ(list[2], "DUP=first"); // as a read of that key gives
    ini.ReadSection("Missing", list);
    // The list held the lines of General just before, so a count of 0 shows that a missing section
    // empties it.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniFileTest, ReadIntegerTakesWholeDecimalNumbersOnly)
{
    // An expected -1 means the text was refused and the default came back; no row stores -1
    // itself. 2147483647 is the largest int and is accepted, while 2147483648 is one too many and
    // must give the default rather than wrap round or stop at the limit.
    const struct
    {
        const char* stored;
        int expected;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {"  42  ", 42},
        {"0", 0},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", -1},
        {"12abc", -1},
        {"abc", -1},
        {"", -1},
        {"+-3", -1},
        {"1 2", -1},
        {"0x10", -1},
    };
    for (const auto& c : cases) {
        // The file is written before the object is built, because the contents are read on
        // construction. A fresh object per row keeps one row's value from answering for the next.
        WriteTestFile(path, std::string("[S]\r\nK=") + c.stored + "\r\n");
        const TMemIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.expected) << '"' << c.stored << '"';
        // A default other than -1 shows that the caller's own default is returned, not a fixed
        // failure value.
        EXPECT_EQ(ini.ReadInteger("S", "Absent", 17), 17);
    }
}

TEST_F(IniFileTest, ReadBoolIsAnyIntegerOtherThanZero)
{
    // Each value is read with both defaults. Where the two columns agree, the stored number
    // decided; where they differ, as for "yes" and the empty value, the text was no integer and
    // the default came through.
    const struct
    {
        const char* stored;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } cases[] = {
        {"0", false, false}, {"1", true, true},    {"2", true, true},
        {"-1", true, true},  {"yes", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        WriteTestFile(path, std::string("[S]\r\nK=") + c.stored + "\r\n");
        const TMemIniFile ini(path);
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.whenDefaultFalse) << c.stored;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.whenDefaultTrue) << c.stored;
    }
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedByUpdateFile)
{
    // No file exists at this path yet. Building the object must still succeed, and reads must
    // behave as on an empty file.
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("General", "Version", "none"), "none");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    ini.EraseSection("General"); // nothing to erase
    ini.DeleteKey("General", "Version");
    ASSERT_TRUE(ini.WriteInteger("General", "Version", 400));
    ASSERT_TRUE(ini.WriteBool("General", "SoftIsOpen", true));
    ASSERT_TRUE(ini.WriteString("Config", "MRUFiles1", "/home/u/Caf\u00E9.fs4"));
    // The three writes succeeded, yet the file must not exist before UpdateFile runs.
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(ini.UpdateFile());
    // Sections and keys appear in the order they were first written, a true bool is stored as 1,
    // and the é given as UTF-8 is saved as the single byte E9.
    EXPECT_EQ(Contents(),
              "[General]\r\nVersion=400\r\nSoftIsOpen=1\r\n[Config]\r\nMRUFiles1=/home/u/Caf\xE9.fs4\r\n");
    const TMemIniFile reread(path);
    EXPECT_EQ(reread.ReadString("config", "mrufiles1", ""), "/home/u/Caf\u00E9.fs4");
    EXPECT_TRUE(reread.ReadBool("General", "SoftIsOpen", false));
}

TEST_F(IniFileTest, WritesChangeOneLineAndKeepEverythingElse)
{
    WriteTestFile(path, "; settings\r\n"
                        "[General]\r\n"
                        "  Version = 300\r\n"
                        "free text\r\n"
                        "\r\n"
                        "[Config]\r\n"
                        "A=1\r\n"
                        "B = 2\r\n");
    TMemIniFile ini(path);
    // The line "  Version = 300  " style of blanks is not kept: a written line becomes key=value
    // with the stored key's spelling, here Version=400, not version=400.
    ASSERT_TRUE(ini.WriteString("GENERAL", "version", "400")); // keeps the stored spelling
    // The same value is written in the writer's form, whether or not the line already held it so.
    ASSERT_TRUE(ini.WriteString("Config", "A", "1"));
    // The line reads "B = 2", so the value does not change, but the line is still rewritten as
    // B=2.
    ASSERT_TRUE(ini.WriteString("Config", "B", "2"));
    ASSERT_TRUE(ini.WriteString("General", "New", "x")); // after the section's last line, before the blank
    // The section does not exist yet, so its header and key go to the end of the file.
    ASSERT_TRUE(ini.WriteString("Window Position", "PrintPreview", "1,2,3,4,0"));
    ASSERT_TRUE(ini.UpdateFile());
    // The comment, the free text and the blank line hold no key, and they have to survive the save
    // in their places.
    EXPECT_EQ(Contents(), "; settings\r\n"
                          "[General]\r\n"
                          "Version=400\r\n"
                          "free text\r\n"
                          "New=x\r\n"
                          "\r\n"
                          "[Config]\r\n"
                          "A=1\r\n"
                          "B=2\r\n"
                          "[Window Position]\r\n"
                          "PrintPreview=1,2,3,4,0\r\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyRemoveWhatTheyName)
{
    WriteTestFile(path, "[Config]\r\nMRUFiles1=a\r\nmrufiles1=again\r\nMRUFiles2=b\r\n"
                        "[ToolBars]\r\nX=1\r\n[Other]\r\nY=2\r\n");
    TMemIniFile ini(path);
    // Two lines match this name when case is ignored, and both must go. If only the first went,
    // the next lookup would find "again" from the second.
    ini.DeleteKey("config", "MRUFILES1");
    EXPECT_FALSE(ini.ValueExists("Config", "MRUFiles1")); // no repeat comes back from below
    // Removes the header together with its key X=1; the sections on either side stay.
    ini.EraseSection("toolbars");
    EXPECT_FALSE(ini.SectionExists("ToolBars"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(Contents(), "[Config]\r\nMRUFiles2=b\r\n[Other]\r\nY=2\r\n");
}

// A copy holds the contents of its own: the lookups of each follow its own changes, and the file is
// written from the one whose UpdateFile runs.
TEST_F(IniFileTest, ACopyChangesApartFromItsOriginal)
{
    WriteTestFile(path, "[Config]\r\nA=1\r\nB=2\r\n");
    TMemIniFile original(path);
    // The copy is taken before either object changes, so both start from A=1 and B=2.
    TMemIniFile copy(original);
    ASSERT_TRUE(copy.WriteString("Config", "A", "10"));
    copy.DeleteKey("Config", "B");
    ASSERT_TRUE(copy.WriteString("New", "C", "3"));
    // Changes the original after the copy has deleted the same key, so the checks below cover both
    // directions: neither object's change may reach the other.
    ASSERT_TRUE(original.WriteString("Config", "B", "20"));

    EXPECT_EQ(original.ReadString("Config", "A", ""), "1");
    EXPECT_EQ(original.ReadString("Config", "B", ""), "20");
    EXPECT_FALSE(original.SectionExists("New"));
    EXPECT_EQ(copy.ReadString("Config", "A", ""), "10");
    EXPECT_FALSE(copy.ValueExists("Config", "B"));
    EXPECT_EQ(copy.FileName(), path);
    ASSERT_TRUE(copy.UpdateFile());
    // Saving the copy writes only its own state: the original's B=20 is missing, as that object
    // was never asked to save.
    EXPECT_EQ(Contents(), "[Config]\r\nA=10\r\n[New]\r\nC=3\r\n");
}

TEST_F(IniFileTest, RefusesNamesAndValuesTheFormatCannotHold)
{
    WriteTestFile(path, "[S]\r\nK=v\r\n");
    TMemIniFile ini(path);
    // Each row would read back as something else if it were written. Key "a=b" with value "v"
    // would give the line a=b=v, which splits at the first '=' into key a; "[x" would start a
    // header, ";x" a comment, and a line break would split the line in two. A key of blanks alone
    // is trimmed to nothing.
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "K", "two\r\nlines"}, {"S", "K", "line\rend"}, {"S", "a=b", "v"}, {"S", "", "v"},
        {"S", "  ", "v"},           {"S", "[x", "v"},        {"S", ";x", "v"},  {"a]b", "K", "v"},
        {"a\nb", "K", "v"},         {"S", "a\nb", "v"},
    };
    // A NUL byte would make the file no text file, which is never written over.
    EXPECT_FALSE(ini.WriteString("S", "K", std::string_view("a\0b", 3)));
    for (const auto& c : cases)
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // Refused writes leave nothing pending that could make the save fail or alter the line K=v.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(Contents(), "[S]\r\nK=v\r\n");
}

TEST_F(IniFileTest, LeavesNoTemporaryFilesBehind)
{
    TMemIniFile ini(path);
    // Saves repeatedly, first creating the file and then replacing it, so that a leftover from
    // either way of saving would show up in the count.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ini.WriteInteger("S", "K" + std::to_string(i), i));
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_FALSE(ini.WriteString("S", "Bad", "a\nb"));
    ASSERT_TRUE(ini.UpdateFile());
    // A default-constructed directory_iterator is the end iterator, so the distance is the number
    // of entries in the folder. The one expected is the settings file.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.Path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFileTest, ReadsTheFileOnceAndWritesItOnce)
{
    WriteTestFile(path, "; kept\r\n[General]\r\nVersion=300\r\n\r\n[Config]\r\nOld=1\r\n[Gone]\r\nX=1\r\n");
    const std::string before = Contents();
    // Has to exist before the TMemIniFile, whose construction does the one read that is expected.
    // The expected counts do not include the test's own reads through Contents.
    FilePasses passes(path);
    TMemIniFile mem(path);
    // A thousand lookups have to be answered from memory; a read of the file per lookup would show
    // in passes.Reads.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(mem.ReadInteger("general", "VERSION", -1), 300);
    ASSERT_TRUE(mem.WriteInteger("General", "Version", 400));
    ASSERT_TRUE(mem.WriteString("General", "New", "x"));
    ASSERT_TRUE(mem.WriteBool("Window Position", "Maximized", true));
    mem.DeleteKey("Config", "Old");
    mem.EraseSection("gone");
    EXPECT_FALSE(mem.WriteString("Config", "a=b", "v"));
    EXPECT_EQ(mem.ReadInteger("General", "Version", -1), 400);
    EXPECT_FALSE(mem.SectionExists("Gone"));
    EXPECT_EQ(Contents(), before); // nothing written until asked
    EXPECT_EQ(passes.Reads, 1);
    EXPECT_EQ(passes.Writes, 0);

    ASSERT_TRUE(mem.UpdateFile());
    EXPECT_EQ(passes.Reads, 1);
    EXPECT_EQ(passes.Writes, 1);
    // New goes after the last key of General and before the blank line. Deleting the only key of
    // Config leaves its header in place, while erasing Gone takes header and key together.
    EXPECT_EQ(Contents(), "; kept\r\n[General]\r\nVersion=400\r\nNew=x\r\n\r\n[Config]\r\n"
                          "[Window Position]\r\nMaximized=1\r\n");
}

// A line of megabytes, with or without '=', is looked at once, not once per key looked up.
TEST_F(IniFileTest, TakesAHugeLineInOnePass)
{
    // 10 << 20 is 10,485,760 characters with no '=' among them, placed ahead of the key After.
    // Scanning it again for each of the 2000 lookups below would mean about 20 GB of text.
    const std::string noKey(10 << 20, 'x');
    const std::string longValue(4 << 20, 'v');
    // "[Unclosed" has no closing bracket but still starts a section, as the read of its key Long
    // shows.
    const std::string file =
        "[Config]\r\n" + noKey + "\r\nAfter=1\r\n[Unclosed\r\nLong=" + longValue + "\r\n[Other]\r\nK=2\r\n";
    WriteTestFile(path, file);
    FilePasses passes(path);
    TMemIniFile mem(path);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(mem.ReadInteger("Config", "After", -1), 1);
    EXPECT_EQ(mem.ReadInteger("Other", "K", -1), 2);
    EXPECT_EQ(mem.ReadString("Unclosed", "Long", ""), longValue);
    // Nothing was changed, yet the save still counts as one write and has to give back the same
    // bytes, the unclosed header included.
    ASSERT_TRUE(mem.UpdateFile());
    EXPECT_EQ(passes.Reads, 1);
    EXPECT_EQ(passes.Writes, 1);
    EXPECT_EQ(Contents(), file);
}

// A file that cannot be replaced is reported; something that is no settings file reads as empty
// and is never replaced by one, even on request.
TEST_F(IniFileTest, UpdateFileFailsWithoutTouchingWhatItCouldNotReadOrWrite)
{
    // For each row, prepare puts the obstacle in place and check confirms it is unharmed after the
    // failed save. The binary row sits on the boundary: one section and one key against two lines
    // with a NUL byte, and a tie already counts as no text. The s suffix on the literals keeps the
    // bytes after the first NUL.
    const struct
    {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> prepare;
        std::function<void(const std::string&)> check;
    } cases[] = {
        {"larger than a settings file can be", folder.File("oversized.ini"),
         [](const std::string& file) {
             WriteTestFile(file, "[S]\r\nK=v\r\n");
             // Grows the file to one byte over the limit, the smallest size that must be refused.
             // Its start stays valid settings text, so only the size can be the reason.
             std::filesystem::resize_file(file, TMemIniFile::MaxFileBytes + 1);
         },
         [](const std::string& file) {
             EXPECT_EQ(std::filesystem::file_size(file), TMemIniFile::MaxFileBytes + 1);
             EXPECT_TRUE(ReadTestFile(file).starts_with("[S]\r\nK=v\r\n"));
         }},
        {"no text: UTF-16, a NUL byte in every line", folder.File("utf16.ini"),
         [](const std::string& file) { WriteTestFile(file, "[\0S\0]\0\r\0\n\0K\0=\0v\0"s); },
         [](const std::string& file) { EXPECT_EQ(ReadTestFile(file), "[\0S\0]\0\r\0\n\0K\0=\0v\0"s); }},
        {"no text: as many lines with a NUL byte as sections and keys", folder.File("binary.ini"),
         [](const std::string& file) { WriteTestFile(file, "[S]\r\nK=v\r\n\0\x01\r\n\x02\0"s); },
         [](const std::string& file) { EXPECT_EQ(ReadTestFile(file), "[S]\r\nK=v\r\n\0\x01\r\n\x02\0"s); }},
        {"a folder in its place", folder.File("folder.ini"),
         [](const std::string& file) { std::filesystem::create_directory(file); },
         [](const std::string& file) { EXPECT_TRUE(std::filesystem::is_directory(file)); }},
        {"its folder missing", folder.File("missing folder/Frsc400.ini"), [](const std::string&) {},
         [](const std::string& file) { EXPECT_FALSE(std::filesystem::exists(file)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(c.path);
        TMemIniFile ini(c.path);
        // Readable is only required to be false where something exists at the path; in the row
        // with the missing folder nothing does, so either answer passes.
        EXPECT_FALSE(ini.Readable() && std::filesystem::exists(c.path));
        EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
        // Writing changes memory only and succeeds even here; the failure is reported by
        // UpdateFile. A caller that ignores UpdateFile's result would not learn that the setting
        // was lost.
        EXPECT_TRUE(ini.WriteString("S", "K", "new"));
        EXPECT_FALSE(ini.UpdateFile());
        c.check(c.path);
    }
}

// A NUL byte spoils only the line it is in: the rest of the file is read, and the line is written
// back as it was, a key that it held written anew beside it. A section header with one hides its
// keys rather than handing them to the section above.
TEST_F(IniFileTest, ALineWithANulByteIsPassedByAndKept)
{
    // The s suffix gives the string its full length; without it, it would end at the first NUL.
    // The letters after \0 matter too: an octal digit there would become part of the escape.
    const std::string file("[Config]\r\n"
                           "A=1\r\n"
                           "X=a\0b\r\n"
                           "B=2\r\n"
                           "[Hid\0den]\r\n"
                           "A=3\r\n"
                           "C=4\r\n"
                           "[Other]\r\n"
                           "D=5\r\n"s);
    WriteTestFile(path, file);
    TMemIniFile ini(path);
    // Only two lines hold a NUL byte, fewer than the sections and keys that can be read, so the
    // file still counts as text, unlike the binary row of the test above.
    EXPECT_TRUE(ini.Readable());
    EXPECT_EQ(ini.ReadString("Config", "A", ""), "1");
    EXPECT_EQ(ini.ReadString("Config", "X", "default"), "default");
    EXPECT_FALSE(ini.ValueExists("Config", "X"));
    EXPECT_EQ(ini.ReadString("Config", "B", ""), "2");
    // C stands below the damaged header. Finding it in Config would mean the header had been
    // skipped and its keys joined to the section above.
    EXPECT_FALSE(ini.ValueExists("Config", "C"));
    EXPECT_EQ(ini.ReadString("Other", "D", ""), "5");
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"Config", "Other"}));
    ini.ReadSection("Config", list);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"A", "B"}));

    // X counts as absent, so this adds a line after the last key of Config, above the damaged
    // header, instead of replacing the spoiled line.
    EXPECT_TRUE(ini.WriteString("Config", "X", "new"));
    EXPECT_TRUE(ini.WriteString("Config", "B", "6"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(Contents(), std::string("[Config]\r\n"
                                      "A=1\r\n"
                                      "X=a\0b\r\n"
                                      "B=6\r\n"
                                      "X=new\r\n"
                                      "[Hid\0den]\r\n"
                                      "A=3\r\n"
                                      "C=4\r\n"
                                      "[Other]\r\n"
                                      "D=5\r\n"s));
    // A new object reads the saved file: the spoiled X line comes first but is passed by, so the
    // added one answers.
    EXPECT_EQ(TMemIniFile(path).ReadString("Config", "X", ""), "new");
}

// Paths are the file system's bytes: kept as text where the file can hold them and read back as
// written, else in the form of a file URL, so that every path comes back as it was.
TEST_F(IniFileTest, PathsComeBackAsTheyWereWhateverTheirBytes)
{
    const struct
    {
        std::string path;
        std::string stored;
    } cases[] = {
        {"/home/ann/Songs/song.fs4", "/home/ann/Songs/song.fs4"},
        {"/home/ann/\xC3\x89t\xC3\xA9/\xC3\xA7"
         "a.fs4",
         "/home/ann/\xC9t\xE9/\xE7"
         "a.fs4"}, // in the code page
        {"/a b/c d.fs4", "/a b/c d.fs4"},
        {"/tmp/100%.fs4", "/tmp/100%.fs4"},
        {"", ""},
        {"/tmp/score-\xFF\xFE.fs4", "file:///tmp/score-%FF%FE.fs4"},      // no UTF-8
        {"/home/ann/\xE6\x9B\xB2.fs4", "file:///home/ann/%E6%9B%B2.fs4"}, // not in the code page
        {"/tmp/song.fs4 ", "file:///tmp/song.fs4%20"},                    // trimmed as text
        {"\"/tmp/q\"", "file://%22/tmp/q%22"},                            // unquoted as text
        {"/tmp/two\nlines", "file:///tmp/two%0Alines"},                   // no line of its own
        {"file:///tmp/x", "file://file%3A///tmp/x"},                      // as text, it would read as a URL
    };
    TMemIniFile ini(path);
    std::string expected = "[Paths]\r\n";
    // Keys are numbered by row, P0, P1 and so on, so the reading loop below can match each path to
    // its row, and the expected file grows in the same order.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "P" + std::to_string(i);
        EXPECT_TRUE(ini.WritePath("Paths", key, cases[i].path)) << cases[i].path;
        expected += key + "=" + cases[i].stored + "\r\n";
    }
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(Contents(), expected);

    const TMemIniFile again(path);
    // Reads through a new object, so the paths come from the saved bytes. The empty path of row 4
    // must come back empty and not as "missing".
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(again.ReadPath("Paths", "P" + std::to_string(i), "missing"), cases[i].path) << i;
    EXPECT_EQ(again.ReadPath("Paths", "None", "/default/"), "/default/");
}

TEST_F(IniFileTest, AFileUrlIsReadByTheBytesItsEscapesName)
{
    // These lines are written by hand because WritePath need not produce them: lower-case hex
    // digits, an escape cut short, one with no hex digits, and a host name.
    WriteTestFile(path, "[Paths]\r\n"
                        "Lower=file:///%c3%a9\r\n"
                        "Cut=file:///a%2\r\n"
                        "NotHex=file:///a%zz%\r\n"
                        "Host=file://host/a\r\n"
                        "Text=R\xE9pertoire\r\n");
    const TMemIniFile ini(path);
    const struct
    {
        const char* key;
        std::string path;
    } cases[] = {
        {"Lower", "/\xC3\xA9"},        {"Cut", "/a%2"}, {"NotHex", "/a%zz%"}, {"Host", "host/a"},
        {"Text", "R\xC3\xA9pertoire"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadPath("Paths", c.key, ""), c.path) << c.key;
}
