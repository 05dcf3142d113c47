#include "toolbars/TB2MRU.h"

#include "platform/vcl/Menus.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

TEST(RecentFiles, TheNewestComesFirstOnceAndTheOldestBeyondTenGo)
{
    TTBMRUList list(nullptr);
    for (int n = 1; n <= 11; ++n)
        list.Add("/f/" + std::to_string(n) + ".fs4");
    EXPECT_EQ(list.Items(), (Paths{"/f/11.fs4", "/f/10.fs4", "/f/9.fs4", "/f/8.fs4", "/f/7.fs4", "/f/6.fs4",
                                   "/f/5.fs4", "/f/4.fs4", "/f/3.fs4", "/f/2.fs4"}));

    // Named another way, a file already listed moves up rather than coming twice.
    list.Add("/f/tabs/../5.fs4");
    list.Add("/f/./9.fs4");
    EXPECT_EQ(list.Items(), (Paths{"/f/9.fs4", "/f/5.fs4", "/f/11.fs4", "/f/10.fs4", "/f/8.fs4", "/f/7.fs4",
                                   "/f/6.fs4", "/f/4.fs4", "/f/3.fs4", "/f/2.fs4"}));

    list.Add("song.fs4");
    EXPECT_EQ(list.Items().front(), std::filesystem::current_path().string() + "/song.fs4");
    EXPECT_EQ(list.Items().size(), 10u);
    EXPECT_EQ(list.Items().back(), "/f/3.fs4");
}

// The settings file as the program finds it and as it must leave it.
class RecentFilesSettings : public testing::Test
{
protected:
    void Load(std::string_view text)
    {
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
        EXPECT_TRUE(ini.UpdateFile());
        return ReadTestFile(Folder.File("Frsc400.ini"));
    }

    TempFolder Folder;
    TTBMRUList List{nullptr};
};

TEST_F(RecentFilesSettings, LoadingKeepsTheFileOrderAndSkipsEmptyRepeatedAndExtraKeys)
{
    List.Add("/old/entry.fs4");
    Load("[Config]\r\n"
         "MRUFiles3=/a/three.fs4\r\n"
         "MRUFiles1=/a/one.fs4\r\n"
         "MRUFiles2=\r\n"
         "MRUFiles4=/a/one.fs4\r\n"
         "MRUFiles10=/a/ten.fs4\r\n"
         "MRUFiles11=/a/eleven.fs4\r\n"
         "MRUFiles0=/a/zero.fs4\r\n"
         "[Other]\r\n"
         "MRUFiles5=/a/elsewhere.fs4\r\n");
    EXPECT_EQ(List.Items(), (Paths{"/a/one.fs4", "/a/three.fs4", "/a/ten.fs4"}));

    Load("[Config]\r\nLanguage=English\r\n");
    EXPECT_EQ(List.Items(), Paths{});
}

TEST_F(RecentFilesSettings, SavingWritesEachEntryAndDeletesTheKeysAfterTheLast)
{
    List.Add("/a/one.fs4");
    List.Add("/b/two & more.fs4");
    EXPECT_EQ(SavedOver("[Config]\r\n"
                        "MRUFiles1=/x/1.fs4\r\n"
                        "Language=English\r\n"
                        "MRUFiles3=/x/3.fs4\r\n"
                        "MRUFiles10=/x/10.fs4\r\n"
                        "MRUFiles11=/x/11.fs4\r\n"
                        "[ToolBars]\r\n"
                        "MRUFiles4=/x/other.fs4\r\n"),
              "[Config]\r\n"
              "MRUFiles1=/b/two & more.fs4\r\n"
              "Language=English\r\n"
              "MRUFiles11=/x/11.fs4\r\n"
              "MRUFiles2=/a/one.fs4\r\n"
              "[ToolBars]\r\n"
              "MRUFiles4=/x/other.fs4\r\n");
}

std::vector<std::string> Captions(const TTBCustomItem& item)
{
    std::vector<std::string> captions;
    for (int i = 0; i < item.Count(); ++i)
        captions.push_back(item.GetItem(i)->Caption());
    return captions;
}

TEST(RecentFilesItem, ShowsOneNumberedEntryPerFileAsTheListChanges)
{
    auto* list = new TTBMRUList(nullptr);
    TTBMRUListItem item(nullptr);
    list->Add("/a/one.fs4");
    item.SetMRUList(list);
    EXPECT_EQ(Captions(item), (Paths{"&1 /a/one.fs4"}));

    int childChanges = 0;
    item.AddViewLink(&childChanges,
                     [&childChanges](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind kind) {
                         childChanges += kind == ickInserted;
                     });
    list->Add("/b/rock & roll.fs4");
    EXPECT_EQ(Captions(item), (Paths{"&1 /b/rock && roll.fs4", "&2 /a/one.fs4"}));
    EXPECT_GT(childChanges, 0); // the menus and toolbars that show the item rebuild too
    item.RemoveViewLink(&childChanges);

    item.SetMRUList(nullptr);
    EXPECT_EQ(item.Count(), 0);
    item.SetMRUList(list);
    EXPECT_EQ(item.Count(), 2);
    delete list;
    EXPECT_EQ(item.Count(), 0);
    EXPECT_EQ(item.MRUList(), nullptr);
}

TEST(RecentFilesItem, AClickPassesTheEntrysPathEvenWhenTheHandlerChangesTheList)
{
    TTBMRUList list(nullptr);
    TTBMRUListItem item(nullptr);
    item.SetMRUList(&list);
    list.Add("/a/one.fs4");
    list.Add("/b/two.fs4");
    std::vector<std::pair<TObject*, std::string>> clicks;
    // Opening the chosen file puts it at the top, which rebuilds the entries under the click.
    list.OnClick = [&](TObject* sender, const std::string& fileName) {
        list.Add(fileName);
        clicks.emplace_back(sender, fileName);
    };
    item.GetItem(1)->Click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, &list);
    EXPECT_EQ(clicks[0].second, "/a/one.fs4");
    EXPECT_EQ(Captions(item), (Paths{"&1 /a/one.fs4", "&2 /b/two.fs4"}));
}

} // namespace

namespace {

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
    SetPopupMenuResponder([&](const std::vector<TMenuEntry>& entries, TPoint) {
        for (const TMenuEntry& entry : entries.at(0).Entries)
            shown.push_back(entry.Caption);
        // The second file, a direct entry of the Open submenu.
        return TMenuPath{0, 1};
    });
    PopupItems(root, Point(0, 0));
    SetPopupMenuResponder(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"&1 /a/two.fs4", "&2 /a/one.fs4"}));
    EXPECT_EQ(clicked, "/a/one.fs4");
}

} // namespace
