/*
 * Drives a list of recently used files through additions, clicks, limits and settings, and checks
 * that its names and its menu items stay in step. Add puts a name first, OnChange reports the
 * change, and the items in Container carry the numbered captions a user sees. The settings tests
 * send the same list through an ini file on disk and back. The last tests link the list to a menu
 * item, which shows the entries in its own place until the link is cleared or the list is deleted.
 */
#include "toolbars/TB2MRU.h"

#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

std::vector<std::string> Captions(TTBCustomItem& item)
{
    std::vector<std::string> captions;
    // EffectiveContainer follows a link to another item's children. The helper therefore reads the
    // same captions from the list's own container and from a menu item linked to it.
    TTBCustomItem& shown = *item.EffectiveContainer();
    for (int i = 0; i < shown.Count(); ++i)
        captions.push_back(shown.GetItem(i)->Caption());
    return captions;
}

// The main window's list: ten files under the keys "MRUFiles1" to "MRUFiles10".
class RecentFiles : public testing::Test
{
protected:
    RecentFiles()
    {
        // The limit also bounds the keys used in the settings: with 10, loading and saving deal
        // with numbers 1 to 10 and leave 11 alone.
        List.SetMaxItems(10);
        List.SetPrefix("MRUFiles");
    }

    // The test framework builds a new fixture for each test, so entries and settings never carry
    // over from one test to the next.
    TTBMRUList List{nullptr};
};

TEST(RecentFilesDefaults, FourEntriesUnderTheMRUKeysWithFullPathsAndFileNames)
{
    TTBMRUList list(nullptr);
    EXPECT_EQ(list.MaxItems(), 4);
    EXPECT_EQ(list.Prefix(), "MRU");
    EXPECT_TRUE(list.AddFullPath());
    EXPECT_TRUE(list.HidePathExtension());
    // Five names go into a list of four, so the first one added, /a/1.fs4, is dropped.
    for (const char* name : {"/a/1.fs4", "/a/2.fs4", "/a/3.fs4", "/a/4.fs4", "/a/5.fs4"})
        list.Add(name);
    EXPECT_EQ(list.Items(), (Paths{"/a/5.fs4", "/a/4.fs4", "/a/3.fs4", "/a/2.fs4"}));
}

TEST_F(RecentFiles, TheNewestComesFirstOnceAndTheEleventhDropsTheOldestWithItsItem)
{
    for (int n = 1; n <= 11; ++n)
        List.Add("/f/" + std::to_string(n) + ".fs4");
    EXPECT_EQ(List.Items(), (Paths{"/f/11.fs4", "/f/10.fs4", "/f/9.fs4", "/f/8.fs4", "/f/7.fs4", "/f/6.fs4",
                                   "/f/5.fs4", "/f/4.fs4", "/f/3.fs4", "/f/2.fs4"}));
    EXPECT_EQ(List.Container()->Count(), 10);
    // Index 9 is the tenth entry. The digits end at 9, so its access key is A, and it holds file 2
    // because file 1 fell off the end.
    EXPECT_EQ(List.Container()->GetItem(9)->Caption(), "&A 2.fs4");

    // Named another way, a file already listed moves up rather than coming twice.
    List.Add("/f/tabs/../5.fs4");
    List.Add("/f/./9.fs4");
    EXPECT_EQ(List.Items(), (Paths{"/f/9.fs4", "/f/5.fs4", "/f/11.fs4", "/f/10.fs4", "/f/8.fs4", "/f/7.fs4",
                                   "/f/6.fs4", "/f/4.fs4", "/f/3.fs4", "/f/2.fs4"}));

    // A bare name is completed with the current directory. It is new to the list, so the last
    // entry, /f/2.fs4, makes room and /f/3.fs4 becomes the last.
    List.Add("song.fs4");
    EXPECT_EQ(List.Items().front(), std::filesystem::current_path().string() + "/song.fs4");
    EXPECT_EQ(List.Items().size(), 10u);
    EXPECT_EQ(List.Items().back(), "/f/3.fs4");
}

TEST_F(RecentFiles, ANameInOtherLettersMovesItsEntryToTheTopAsNowWritten)
{
    List.Add("/Tabs/Song.fs4");
    List.Add("/tabs/other.fs4");
    List.Add("/tabs/third.fs4");
    List.Add("/TABS/SONG.FS4");
    // Names are matched without regard to case, so the fourth call adds no entry. The newest
    // spelling replaces the old one, and the caption has to follow it.
    EXPECT_EQ(List.Items(), (Paths{"/TABS/SONG.FS4", "/tabs/third.fs4", "/tabs/other.fs4"}));
    EXPECT_EQ(List.Container()->Count(), 3);
    EXPECT_EQ(Captions(*List.Container()), (Paths{"&1 SONG.FS4", "&2 third.fs4", "&3 other.fs4"}));

    // Already first: only the letters change.
    List.Add("/tabs/song.fs4");
    EXPECT_EQ(List.Items().front(), "/tabs/song.fs4");
    EXPECT_EQ(List.Items().size(), 3u);
}

TEST_F(RecentFiles, AccessKeysAreTheDigitsThenTheLettersThenNone)
{
    List.SetMaxItems(40);
    // Counting down leaves 1.fs4 on top, so that file n stands at entry n and each expected
    // caption can be read off its position.
    for (int n = 40; n >= 1; --n)
        List.Add("/f/" + std::to_string(n) + ".fs4");
    const Paths captions = Captions(*List.Container());
    ASSERT_EQ(captions.size(), 40u);
    const struct
    {
        // Counted from 1, hence the subtraction when indexing. Nine digits and 26 letters give 35
        // keys: entry 10 gets A, entry 35 gets Z, and entry 36 has no key or leading space.
        int entry;
        const char* caption;
    } cases[] = {{1, "&1 1.fs4"},   {9, "&9 9.fs4"}, {10, "&A 10.fs4"}, {11, "&B 11.fs4"},
                 {35, "&Z 35.fs4"}, {36, "36.fs4"},  {40, "40.fs4"}};
    for (const auto& c : cases)
        EXPECT_EQ(captions[std::size_t(c.entry - 1)], c.caption) << "entry " << c.entry;

    // Lowering the limit drops the entries beyond it at once.
    List.SetMaxItems(2);
    EXPECT_EQ(List.Items(), (Paths{"/f/1.fs4", "/f/2.fs4"}));
    EXPECT_EQ(List.Container()->Count(), 2);
}

TEST_F(RecentFiles, CaptionsShowTheWholeNameWhenThePathIsNotHidden)
{
    List.Add("/a/rock & roll.fs4");
    // The setting applies to entries already listed, so their captions must be rebuilt at once.
    // The ampersand inside the name stays single in both forms.
    List.SetHidePathExtension(false);
    EXPECT_EQ(Captions(*List.Container()), (Paths{"&1 /a/rock & roll.fs4"}));
    List.SetHidePathExtension(true);
    EXPECT_EQ(Captions(*List.Container()), (Paths{"&1 rock & roll.fs4"}));
}

TEST_F(RecentFiles, NamesAreKeptAsGivenWithoutFullPaths)
{
    List.SetAddFullPath(false);
    List.Add("song.fs4");
    List.Add("tabs/../song.fs4");
    // Both spellings lead to the same file, but with no expansion they are compared as written and
    // stay two entries.
    EXPECT_EQ(List.Items(), (Paths{"tabs/../song.fs4", "song.fs4"}));
}

TEST_F(RecentFiles, EveryChangeIsTold)
{
    int changes = 0;
    List.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &List);
        ++changes;
    };
    List.Add("/a/one.fs4");
    EXPECT_EQ(changes, 1);
    List.Add("/a/two.fs4");
    EXPECT_EQ(changes, 2);
    // Moved up, then renamed in place.
    List.Add("/A/ONE.fs4");
    // One call to Add can raise OnChange twice: the move takes the count from 2 to 3 and the new
    // spelling takes it to 4. Handlers must not take one event for one added file.
    EXPECT_EQ(changes, 4);
}

TEST_F(RecentFiles, ClickingTheThirdEntryMakesItFirstAndReportsItsName)
{
    for (const char* name : {"/a/3.fs4", "/a/2.fs4", "/a/1.fs4"})
        List.Add(name);
    std::vector<std::pair<TObject*, std::string>> clicks;
    // Opening the chosen file adds it again, which rearranges the entries under the click.
    List.OnClick = [&](TObject* sender, const std::string& fileName) {
        // Add runs before the name is recorded, so fileName must still read /a/3.fs4 after the
        // entries have moved. A reference into a shifting list would not guarantee that.
        List.Add(fileName);
        clicks.emplace_back(sender, fileName);
    };
    List.Container()->GetItem(2)->Click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, &List);
    EXPECT_EQ(clicks[0].second, "/a/3.fs4");
    EXPECT_EQ(List.Items(), (Paths{"/a/3.fs4", "/a/1.fs4", "/a/2.fs4"}));
    EXPECT_EQ(Captions(*List.Container()), (Paths{"&1 3.fs4", "&2 1.fs4", "&3 2.fs4"}));

    // An item no longer in the list does nothing.
    TTBCustomItem stray(nullptr);
    // The stray item borrows the handler of the first entry. If that handler were tied to its
    // entry, the click would report /a/3.fs4; the unchanged count shows that the entry is found
    // from the item clicked.
    stray.OnClick = List.Container()->GetItem(0)->OnClick;
    stray.Click();
    EXPECT_EQ(clicks.size(), 1u);
}

// The settings file as the program finds it and as it must leave it.
class RecentFilesSettings : public RecentFiles
{
protected:
    void Load(std::string_view text)
    {
        // The file must be written before the ini object is built, because that object reads its
        // contents on construction.
        WriteTestFile(Folder.File("Frsc400.ini"), text);
        TMemIniFile ini(Folder.File("Frsc400.ini"));
        List.LoadFromIni(ini, "Config");
    }
    // Saves the list into the file that holds text and gives the file's bytes afterwards.
    std::string SavedOver(std::string_view text)
    {
        WriteTestFile(Folder.File("Frsc400.ini"), text);
        TMemIniFile ini(Folder.File("Frsc400.ini"));
        List.SaveToIni(ini, "Config");
        // SaveToIni changes the copy in memory. UpdateFile puts it on disk, so it has to come
        // before the file is read back.
        EXPECT_TRUE(ini.UpdateFile());
        return ReadTestFile(Folder.File("Frsc400.ini"));
    }

    TempFolder Folder;
};

TEST_F(RecentFilesSettings, LoadingReadsTheKeysInTheirOrderAndSkipsEmptyOnes)
{
    // This entry must be gone after loading, which shows that Load replaces the list instead of
    // adding to it.
    List.Add("/old/entry.fs4");
    // Keys are taken by number, not by their place in the file, so key 1 comes before key 3. The
    // empty key 2 is skipped, 0 and 11 lie outside the range, and key 5 belongs to another
    // section.
    Load("[Config]\r\n"
         "MRUFiles3=/a/three.fs4\r\n"
         "MRUFiles1=/a/one.fs4\r\n"
         "MRUFiles2=\r\n"
         "MRUFiles4=/a/one.fs4\r\n"
         "MRUFiles10=rel/ten.fs4\r\n"
         "MRUFiles11=/a/eleven.fs4\r\n"
         "MRUFiles0=/a/zero.fs4\r\n"
         "[Other]\r\n"
         "MRUFiles5=/a/elsewhere.fs4\r\n");
    // As written: neither expanded nor checked for repeats.
    EXPECT_EQ(List.Items(), (Paths{"/a/one.fs4", "/a/three.fs4", "/a/one.fs4", "rel/ten.fs4"}));
    EXPECT_EQ(List.Container()->Count(), 4);

    // A section with none of the keys empties the list; the earlier entries do not survive.
    Load("[Config]\r\nLanguage=English\r\n");
    EXPECT_EQ(List.Items(), Paths{});
    EXPECT_EQ(List.Container()->Count(), 0);
}

TEST_F(RecentFilesSettings, AnEmptyFirstKeyLeavesTheSecondAsEntryOne)
{
    Load("[Config]\r\nMRUFiles1=\r\nMRUFiles2=/a/second.fs4\r\n");
    EXPECT_EQ(List.Items(), Paths{"/a/second.fs4"});
    EXPECT_EQ(Captions(*List.Container()), Paths{"&1 second.fs4"});
}

TEST_F(RecentFilesSettings, SavingWritesEachEntryAndDeletesTheKeysAfterTheLast)
{
    List.Add("/a/one.fs4");
    List.Add("/b/two & more.fs4");
    List.Add("/c/three.fs4");
    // Three entries fill keys 1 to 3, and keys 4 and 10 go because they lie past the last entry
    // but within the limit. Key 11 and the other section stay untouched. Key 1 keeps its line,
    // while the new keys 2 and 3 are put at the end of the section.
    EXPECT_EQ(SavedOver("[Config]\r\n"
                        "MRUFiles1=/x/1.fs4\r\n"
                        "Language=English\r\n"
                        "MRUFiles4=/x/4.fs4\r\n"
                        "MRUFiles10=/x/10.fs4\r\n"
                        "MRUFiles11=/x/11.fs4\r\n"
                        "[ToolBars]\r\n"
                        "MRUFiles5=/x/other.fs4\r\n"),
              "[Config]\r\n"
              "MRUFiles1=/c/three.fs4\r\n"
              "Language=English\r\n"
              "MRUFiles11=/x/11.fs4\r\n"
              "MRUFiles2=/b/two & more.fs4\r\n"
              "MRUFiles3=/a/one.fs4\r\n"
              "[ToolBars]\r\n"
              "MRUFiles5=/x/other.fs4\r\n");
}

// A recent file is reached again at the next start whatever the bytes of its name: the settings
// file holds the code page's bytes, and a name it cannot hold is kept in the form of a file URL.
TEST_F(RecentFilesSettings, EveryFileNameComesBackFromTheSettings)
{
    List.Add("/a/\xC3\xA9t\xC3\xA9.fs4"); // "été", in the code page
    List.Add("/a/\xE6\x9B\xB2.fs4");      // a character the code page lacks
    List.Add("/a/score-\xFF\xFE.fs4");    // bytes that are no UTF-8
    const Paths added = List.Items();
    // The é becomes the single byte E9. The other two names are written as URLs with their bytes
    // escaped one by one, so even FF FE, which is not valid text, can be restored exactly.
    EXPECT_EQ(SavedOver("[Config]\r\n"), "[Config]\r\n"
                                         "MRUFiles1=file:///a/score-%FF%FE.fs4\r\n"
                                         "MRUFiles2=file:///a/%E6%9B%B2.fs4\r\n"
                                         "MRUFiles3=/a/\xE9t\xE9.fs4\r\n");
    // Emptied first, so that the names compared below can come only from the file.
    List.Strings().Clear();
    TMemIniFile ini(Folder.File("Frsc400.ini"));
    List.LoadFromIni(ini, "Config");
    EXPECT_EQ(List.Items(), added);
}

TEST(RecentFilesItem, ShowsTheListsEntriesAndLetsGoOfAFreedList)
{
    // Created with new because the test deletes the list while the item is still linked to it.
    auto* list = new TTBMRUList(nullptr);
    TTBRootItem menu;
    auto* owned = new TTBMRUListItem(nullptr);
    menu.Add(owned);
    TTBMRUListItem& item = *owned;
    EXPECT_EQ(item.Caption(), "(MRU List)");
    EXPECT_TRUE(item.ItemStyle() & sfEmbeddedGroup);
    list->Add("/a/one.fs4");
    item.SetMRUList(list);
    EXPECT_EQ(Captions(item), (Paths{"&1 one.fs4"}));

    // The views of the menu that holds the item hear of the entries, which stand in its place.
    int childChanges = 0;
    // The counter's address also serves as the key of this link, and RemoveViewLink must be given
    // the same one.
    menu.AddViewLink(&childChanges,
                     [&childChanges](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind kind) {
                         childChanges += kind == ickInserted;
                     });
    list->Add("/b/two.fs4");
    EXPECT_EQ(Captions(item), (Paths{"&1 two.fs4", "&2 one.fs4"}));
    EXPECT_GT(childChanges, 0);
    // The callback holds a reference to childChanges, which is destroyed before menu, so the link
    // must be removed while the counter still exists.
    menu.RemoveViewLink(&childChanges);

    item.SetMRUList(nullptr);
    EXPECT_EQ(item.LinkSubitems(), nullptr);
    item.SetMRUList(list);
    EXPECT_EQ(item.LinkSubitems(), list->Container());
    // Deleting the list must clear both the item's list pointer and its link to the container, or
    // the item would go on pointing at freed memory.
    delete list;
    EXPECT_EQ(item.MRUList(), nullptr);
    EXPECT_EQ(item.LinkSubitems(), nullptr);
}

TEST(RecentFilesItem, AMenuShowsTheFilesInPlaceOfTheItem)
{
    TComponent owner(nullptr);
    TTBMRUList list(&owner);
    list.Add("/a/one.fs4");
    list.Add("/a/two.fs4");
    TTBRootItem root;
    auto* open = new TTBSubmenuItem(&owner);
    open->SetCaption("Open");
    auto* recent = new TTBMRUListItem(&owner);
    recent->SetMRUList(&list);
    open->Add(recent);
    root.Add(open);

    std::vector<std::string> shown;
    std::string clicked;
    list.OnClick = [&](TObject*, const std::string& path) { clicked = path; };
    // One step runs for each menu that opens, the first for the root and the second for the
    // submenu. They are set up before Popup because the keys have to arrive while the menus are
    // open.
    TWhenMenuOpens opens({[&](TTBPopupWindow& menu) {
                              // Into the Open submenu, its first file selected.
                              QueueKey(menu, VK_DOWN, 0);
                              QueueKey(menu, VK_RIGHT, 0);
                          },
                          [&](TTBPopupWindow& menu) {
                              // Walks down from the given window's view to the innermost open one,
                              // which is the submenu holding the files.
                              TTBView* view = menu.View();
                              while (view->OpenViewerView())
                                  view = view->OpenViewerView();
                              for (int i = 0; i < view->ViewerCount(); ++i)
                                  if (view->Viewers(i)->Show)
                                      shown.push_back(view->Viewers(i)->Item->Caption());
                              // The second file, a direct entry of the Open submenu.
                              QueueKey(menu, VK_DOWN, 0);
                              QueueKey(menu, VK_RETURN, 0);
                          }});
    root.Popup(0, 0, false, TTBPopupAlignment::Left, false);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(opens.Ran());
    EXPECT_EQ(shown, (std::vector<std::string>{"&1 two.fs4", "&2 one.fs4"}));
    EXPECT_EQ(clicked, "/a/one.fs4");
    // The handler here only stores the path and never calls Add, so the click itself moved the
    // file to the top.
    EXPECT_EQ(list.Items().front(), "/a/one.fs4");
}

} // namespace
