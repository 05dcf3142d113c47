/*
 * Checks a string list as lines of text: splitting and joining them, saving and loading files,
 * looking lines up and editing them by index. Contents are copied into a vector where a test
 * compares them as a whole.
 */
#include "platform/ui/StringList.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> LinesOf(const TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace

TEST(StringList, SetTextAcceptsEveryLineEnd)
{
    // A line end closes the line before it and opens no new one at the end of the text: "a\nb\n"
    // is two lines, "\r\n" is one empty line, and an empty text has none.
    const struct
    {
        std::string_view text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR are two line ends
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << testing::PrintToString(std::string(c.text));
    }
}

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    TStringList list;
    list.Add("one");
    list.Add("");
    list.Add("three");
    EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");
}

TEST(StringList, FileHoldsWindows1252WithCrLfAndReadsBack)
{
    TempFolder folder;
    TStringList list;
    list.Add("R\u00E9 ouvert");
    list.Add("\u20AC 5");
    ASSERT_TRUE(list.SaveToFile(folder.File("list.txt")));
    // In Windows-1252 the accented e is the single byte E9 and the euro sign the byte 80, instead
    // of the two and three bytes they take in UTF-8.
    EXPECT_EQ(ReadTestFile(folder.File("list.txt")), "R\xE9 ouvert\r\n\x80 5\r\n");

    TStringList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder.File("list.txt")));
    EXPECT_EQ(loaded, list);
}

TEST(StringList, MissingFileLoadsAsFailureAndEmpty)
{
    TempFolder folder;
    TStringList list;
    // This line must be gone after the failed load: failure empties the list rather than keeping
    // what it held.
    list.Add("old");
    EXPECT_FALSE(list.LoadFromFile(folder.File("absent.txt")));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.SaveToFile(folder.File("no/such/folder.txt")));
}

TEST(StringList, LooksUpLinesAndNamesWithoutRegardToCase)
{
    TStringList list;
    list.Add("Standard");
    list.Add("Drop D=38,45,50,55,59,64");
    list.Add("\u00C9t\u00E9=summer");
    EXPECT_EQ(list.IndexOf("STANDARD"), 0);
    // The beginning of a line is not enough for IndexOf; the whole line has to match.
    EXPECT_EQ(list.IndexOf("Stand"), -1);
    EXPECT_EQ(list.IndexOfName("drop d"), 1);
    // The accented capitals show that ignoring case reaches beyond ASCII.
    EXPECT_EQ(list.Values("\u00C9T\u00C9"), "summer");
    EXPECT_EQ(list.Values("Standard"), ""); // a line without '=' has no name
}

TEST(StringList, EditsIgnoreIndexesOutOfRange)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.Insert(4, "x");
    list.Insert(-1, "x");
    // Three lines have the indexes 0 to 2, so deleting at 3 changes nothing.
    list.Delete(3);
    list.Delete(-1);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b", "c"}));
    list.Delete(1);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "c"}));
}
