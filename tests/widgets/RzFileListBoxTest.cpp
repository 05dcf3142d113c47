#include "platform/os/Process.h"
#include "platform/ui/BitmapPixels.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TempFolder.h"
#include "widgets/RzFilSys.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A double click on the selected entry, and what it does once the toolkit is done with it.
void DoubleClick(TRzFileListBox& list)
{
    static_cast<TControl&>(list).DblClick();
    ASSERT_TRUE(HandleQueuedMessages());
}

std::vector<std::string> Names(const TRzFileListBox& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.ItemCount(); ++i)
        names.push_back(list.Items(i));
    return names;
}

// A folder with folders Zeta and alpha (each with a file), text files in both letter cases, a
// read-only one, a score, a hidden file and a file without an extension.
class FileListBox : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* folder : {"Zeta", "alpha"}) {
            fs::create_directory(root + folder);
            WriteTestFile(root + folder + "/inside.txt", "x");
        }
        for (const char* file : {"b.TXT", "a.txt", "r.txt", "song.fs4", ".hidden.txt", "README"})
            WriteTestFile(root + file, "x");
        fs::permissions(root + "r.txt",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        form.SetBounds(0, 0, 400, 300);
        list.SetParent(&form);
        list.SetBounds(0, 0, 200, 200);
        form.Show();
        // The window becomes active, and the list gets the focus, before anything is clicked.
        ASSERT_TRUE(HandleQueuedMessages());
        list.SetDirectory(root);
    }

    TempFolder temp;
    const std::string root = fs::canonical(temp.Path()).string() + "/";
    // The folder as the list names it: without the trailing "/".
    const std::string folder = root.substr(0, root.size() - 1);
    TForm form{nullptr};
    TRzFileListBox list{&form};
};

TEST_F(FileListBox, ListsTheEntriesOfTheMaskAndTheFileTypeFoldersFirst)
{
    struct Case
    {
        std::string mask;
        TFileType type;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        // Masks compare letters ignoring case; "*.*" takes names without a dot too.
        {"*.txt", ftNormal, {"a.txt", "b.TXT", "r.txt"}},
        {"*.*", ftNormal, {"a.txt", "b.TXT", "r.txt", "README", "song.fs4"}},
        // Two parts that both match a file list it once.
        {"*.txt;?.TXT", ftNormal, {"a.txt", "b.TXT", "r.txt"}},
        {"*.fs4;READ*", ftNormal, {"README", "song.fs4"}},
        {"*.txt", ftNormal | ftHidden, {".hidden.txt", "a.txt", "b.TXT", "r.txt"}},
        // Folders first, then files, each in name order ignoring case.
        {"*", ftNormal | ftDirectory, {"alpha", "Zeta", "a.txt", "b.TXT", "r.txt", "README", "song.fs4"}},
        // Without ftNormal only the kinds asked for.
        {"*", ftDirectory, {"alpha", "Zeta"}},
        {"*", ftReadOnly, {"r.txt"}},
    };
    for (const Case& c : cases) {
        list.SetMask(c.mask);
        list.SetFileType(c.type);
        EXPECT_EQ(Names(list), c.names) << c.mask << " " << c.type;
    }
    list.SetFileType(ftNormal | ftDirectory);
    EXPECT_TRUE(list.FileInfo(1).IsFolder);
    EXPECT_FALSE(list.FileInfo(2).IsFolder);
}

TEST_F(FileListBox, ItemsAreThreePixelsShorterThanATextLineAndAtLeast18WithGlyphs)
{
    // A font whose text line is 15 pixels high, whichever the machine's fonts are.
    bool found = false;
    for (int pixels = 6; pixels <= 30 && !found; ++pixels) {
        list.Font().SetHeight(-pixels);
        found = TextLineHeight(list.Font()) == 15;
    }
    ASSERT_TRUE(found);
    list.FontChanged();
    EXPECT_EQ(list.ItemHeight(), 18);
    list.SetShowGlyphs(false);
    EXPECT_EQ(list.ItemHeight(), 12);
}

TEST_F(FileListBox, KeepsItsFolderToItselfAndTakesRelativePathsFromIt)
{
    const fs::path before = fs::current_path();
    list.SetFileType(ftNormal | ftDirectory);
    list.SetDirectory("Zeta");
    EXPECT_EQ(list.Directory(), folder + "/Zeta");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"inside.txt"}));
    list.ApplyFilePath("../alpha/*.txt");
    EXPECT_EQ(list.Directory(), folder + "/alpha");
    EXPECT_EQ(list.Mask(), "*.txt");
    list.SetDirectory("..");
    list.SetMask("*");
    // The user's double click on Zeta, the second entry.
    const TRect zeta = list.ItemRect(1);
    const TPoint at{zeta.Left + 30, (zeta.Top + zeta.Bottom) / 2};
    SimulateMouse(list, maDown, mbLeft, 0, at);
    SimulateMouse(list, maUp, mbLeft, ssLeft, at);
    SimulateMouse(list, maDblClick, mbLeft, 0, at);
    SimulateMouse(list, maUp, mbLeft, ssLeft, at);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(list.Directory(), folder + "/Zeta");
    // A folder entered has nothing selected yet.
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(fs::current_path(), before);
}

// The desktop takes the file but its opener finds no program for it: the list says so once the
// opener has given up.
TEST_F(FileListBox, AFileTheDesktopFindsNoProgramForIsSaidLater)
{
    const FakeDesktopOpener desktop("3");
    std::vector<std::string> told;
    SetMessageDlgResponder([&](const std::string& text, TMsgDlgType) { told.push_back(text); });
    list.SetAllowOpen(true);
    const std::vector<std::string> names = Names(list);
    list.SetItemIndex(int(std::find(names.begin(), names.end(), "a.txt") - names.begin()));
    DoubleClick(list);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !told.empty(); }));
    EXPECT_TRUE(HandleQueuedMessages());
    SetMessageDlgResponder(nullptr);
    EXPECT_EQ(told, std::vector<std::string>{"Could not open file."});
}

// Entries whose names are bytes that are no UTF-8 show each such byte as U+FFFD, while the file
// chosen keeps its bytes, and a folder named so has the folder's picture.
TEST_F(FileListBox, EntriesNamedInAnyBytesKeepTheirBytesAndTheirKind)
{
    fs::create_directory(root + "folder-\xFF");
    WriteTestFile(root + "score-\xFF.fs4", "x");
    list.SetFileType(ftNormal | ftDirectory);
    list.Update();
    const auto indexOf = [&](const std::string& name) {
        for (int i = 0; i < list.ItemCount(); ++i)
            if (list.FileInfo(i).Name == name)
                return i;
        ADD_FAILURE() << name << " is not listed";
        return 0;
    };
    EXPECT_EQ(list.Items(indexOf("score-\xFF.fs4")), "score-\xEF\xBF\xBD.fs4");
    list.SetItemIndex(indexOf("score-\xFF.fs4"));
    EXPECT_EQ(list.FileName(), "score-\xFF.fs4");
    EXPECT_EQ(ReadTestFile(list.FilePath()), "x");

    const auto pixels = [&](const std::string& name) {
        return BitmapPixelsRGB(*list.FileInfo(indexOf(name)).Icon);
    };
    ASSERT_NE(pixels("alpha"), pixels("README")) << "a folder's picture is not a file's";
    EXPECT_EQ(pixels("folder-\xFF"), pixels("alpha"));
}

TEST_F(FileListBox, FreesTheIconsOfItsEntriesAndSharesThoseOfAnExtension)
{
    list.SetFileType(ftNormal | ftDirectory);
    ASSERT_EQ(Names(list),
              (std::vector<std::string>{"alpha", "Zeta", "a.txt", "b.TXT", "r.txt", "README", "song.fs4"}));
    for (int i = 0; i < list.ItemCount(); ++i) {
        ASSERT_NE(list.FileInfo(i).Icon, nullptr) << i;
        EXPECT_EQ(list.FileInfo(i).Icon->Width(), 16);
    }
    // Extensions in either case share one picture.
    EXPECT_EQ(list.FileInfo(2).Icon, list.FileInfo(3).Icon);
    const std::weak_ptr<const TBitmap> folderIcon = list.FileInfo(0).Icon;
    const std::weak_ptr<const TBitmap> plainIcon = list.FileInfo(5).Icon;
    const std::weak_ptr<const TBitmap> textIcon = list.FileInfo(2).Icon;
    list.Update();
    EXPECT_TRUE(folderIcon.expired());
    EXPECT_TRUE(plainIcon.expired());
    EXPECT_EQ(textIcon.lock(), list.FileInfo(2).Icon);

    list.SetShowGlyphs(false);
    list.Update();
    EXPECT_EQ(list.FileInfo(0).Icon, nullptr);
}

TEST_F(FileListBox, ADoubleClickEntersAFolderWithTheLinkedTreeAndOpensAFileOnlyWhenAllowed)
{
    TRzDirectoryTree tree(&form);
    tree.SetParent(&form);
    tree.SetFileList(&list);
    EXPECT_EQ(list.DirectoryTree(), &tree);
    list.SetFileType(ftNormal | ftDirectory);
    list.SetItemIndex(0);
    DoubleClick(list);
    EXPECT_EQ(tree.GetDirectory(), folder + "/alpha");
    EXPECT_EQ(list.Directory(), folder + "/alpha");
    // The tree hands the list each folder selected.
    tree.SetDirectory(root + "Zeta");
    EXPECT_EQ(list.Directory(), folder + "/Zeta");

    std::vector<std::string> opened;
    bool opens = true;
    SetUrlOpenerHook([&](const std::string& path) {
        opened.push_back(path);
        return opens;
    });
    std::vector<std::string> told;
    SetMessageDlgResponder([&](const std::string& text, TMsgDlgType type) {
        told.push_back(text + (type == mtInformation ? " (information)" : " (error)"));
    });
    list.SetItemIndex(0);
    DoubleClick(list);
    EXPECT_TRUE(opened.empty());
    list.SetAllowOpen(true);
    DoubleClick(list);
    opens = false;
    DoubleClick(list);
    SetMessageDlgResponder(nullptr);
    SetUrlOpenerHook(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/Zeta/inside.txt", folder + "/Zeta/inside.txt"}));
    EXPECT_EQ(told, (std::vector<std::string>{"Could not open file. (information)"}));
}

TEST_F(FileListBox, ATypedNameSelectsItsFileWidensTheMaskOrIsRefused)
{
    list.SetMask("*.txt");
    list.ApplyFilePath("b.TXT");
    EXPECT_EQ(list.FileName(), "b.TXT");
    EXPECT_EQ(list.FilePath(), folder + "/b.TXT");
    // A file the mask hides becomes the mask.
    list.ApplyFilePath("song.fs4");
    EXPECT_EQ(list.Mask(), "song.fs4");
    EXPECT_EQ(list.FileName(), "song.fs4");
    try {
        list.ApplyFilePath("Zeta/missing.txt");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "The Zeta/missing.txt file does not exist");
    }
    EXPECT_EQ(list.Directory(), folder + "/Zeta");
}

TEST_F(FileListBox, WithColumnsIsAtLeastThreePixelsWide)
{
    struct Case
    {
        int columns;
        int width;
        int shown;
    };
    for (const Case& c :
         std::vector<Case>{{0, 1, 1}, {0, 0, 0}, {2, 0, 3}, {2, 2, 3}, {2, 3, 3}, {1, 50, 50}}) {
        list.SetColumns(c.columns);
        list.SetWidth(c.width);
        EXPECT_EQ(list.Width(), c.shown) << c.columns << " columns, " << c.width << " wide";
    }
}

TEST_F(FileListBox, LinksByItselfWithAFolderTreeOfTheSameOwnerWhileNeitherIsLinked)
{
    // The fixture's list came first, the tree after it.
    TRzDirectoryTree tree(&form);
    EXPECT_EQ(tree.FileList(), &list);
    EXPECT_EQ(list.DirectoryTree(), &tree);
    // A linked tree keeps its list.
    TRzFileListBox second(&form);
    EXPECT_EQ(tree.FileList(), &list);
    EXPECT_EQ(second.DirectoryTree(), nullptr);
    // A new tree takes the first list that follows no tree yet.
    TRzDirectoryTree another(&form);
    EXPECT_EQ(another.FileList(), &second);
    EXPECT_EQ(second.DirectoryTree(), &another);
    TRzDirectoryTree third(&form);
    EXPECT_EQ(third.FileList(), nullptr);

    // A list made after the tree, and nothing across owners.
    TForm elsewhere{nullptr};
    TRzDirectoryTree first(&elsewhere);
    TRzFileListBox later(&elsewhere);
    EXPECT_EQ(first.FileList(), &later);
    EXPECT_EQ(later.DirectoryTree(), &first);
    TForm apart{nullptr};
    TRzDirectoryTree alone(&apart);
    EXPECT_EQ(alone.FileList(), nullptr);
}

TEST_F(FileListBox, ListsFullNamesWhichAreAlsoTheShortOnesAndReadsThemAgainWhenAskedForOthers)
{
    EXPECT_TRUE(list.ShowLongNames());
    int reads = 0;
    list.OnChange = [&](TObject*) { ++reads; };
    list.SetShowLongNames(true);
    EXPECT_EQ(reads, 0);
    list.SetShowLongNames(false);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(list.ShowLongNames());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.txt", "b.TXT", "r.txt", "README", "song.fs4"}));
    list.SetFileName("README");
    EXPECT_EQ(list.LongFilePath(), folder + "/README");
    EXPECT_EQ(list.ShortFilePath(), folder + "/README");
}

TEST_F(FileListBox, AFolderOfOverAHundredEntriesIsListedWithTheCursorItFoundBack)
{
    // The 101st entry brings up the busy cursor; the cursor shown before is back once the entries
    // are listed, before OnChange hears of them.
    fs::create_directory(root + "many");
    for (int i = 0; i < 101; ++i)
        WriteTestFile(root + "many/" + std::to_string(i) + ".txt", "x");
    Screen->SetCursor(crHandPoint);
    TCursor told = crNone;
    list.OnChange = [&](TObject*) { told = Screen->Cursor(); };
    list.SetDirectory(root + "many");
    EXPECT_EQ(list.ItemCount(), 101);
    EXPECT_EQ(told, crHandPoint);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    Screen->SetCursor(crDefault);
}

TEST_F(FileListBox, TheSelectedEntryShowsItsPictureAsTheDesktopShowsASelection)
{
    list.SetMask("README");
    ASSERT_EQ(Names(list), std::vector<std::string>{"README"});
    // The list lays out its entries once messages are handled.
    ASSERT_TRUE(HandleQueuedMessages());
    // A row through the middle of the picture, which lies 4 to 19 pixels from the left, and a
    // pixel of the margin before it.
    const auto shown = [&] {
        std::vector<TColor> row;
        for (int x = 1; x < 20; ++x)
            row.push_back(ShownPixel(list, Point(x, 9)));
        return row;
    };
    list.SetItemIndex(-1);
    const std::vector<TColor> plain = shown();
    list.SetItemIndex(0);
    const std::vector<TColor> selected = shown();
    // The margin is not the entry's: it stays as it was, so the picture alone makes the change.
    EXPECT_EQ(selected.front(), plain.front());
    EXPECT_NE(std::vector<TColor>(selected.begin() + 3, selected.end()),
              std::vector<TColor>(plain.begin() + 3, plain.end()));
}

} // namespace
