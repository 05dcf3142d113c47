// The web search dialog: the site list kept in the settings file, its update from the site-list
// server, and the address a search opens.

#include "platform/os/Http.h"
#include "platform/os/Process.h"
#include "platform/vcl/IniFiles.h"
#include "shell/uConfig.h"
#include "tests/shell/LanguageFixture.h"
#include "tests/shell/SettingsFixture.h"
#include "tools/DlgSearchOnWeb.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const NoSiteText =
    "No site available. Please use first the [Update the Search Site List] button.";

class SearchOnWebTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        SetUrlOpenerHook([this](const std::string& url) {
            OpenedUrls.push_back(url);
            return true;
        });
        SetHttpResponder([this](const std::string& host, const std::string& path) {
            RequestedHost = host;
            RequestedPath = path;
            return Reply;
        });
    }

    void TearDown() override
    {
        SetHttpResponder(nullptr);
        SetUrlOpenerHook(nullptr);
        SettingsFixture::TearDown();
    }

    // Shows the dialog and runs the actions while it is on screen, as the user would.
    void RunDialog(std::function<void(TFSearchOnWeb&)> actions)
    {
        Drive = std::move(actions);
        std::make_unique<TFSearchOnWeb>(nullptr)->ShowModal();
    }

    TModalResult AnswerModal(TForm& form) override
    {
        auto* dialog = dynamic_cast<TFSearchOnWeb*>(&form);
        if (!dialog)
            return SettingsFixture::AnswerModal(form);
        Drive(*dialog);
        return mrOk;
    }

    std::string StoredSite(int n) const
    {
        return TMemIniFile(SettingsFilePath()).ReadString("WebSearch", "Site" + std::to_string(n), "<none>");
    }

    std::optional<std::string> Reply;
    std::string RequestedHost;
    std::string RequestedPath;
    std::vector<std::string> OpenedUrls;
    std::function<void(TFSearchOnWeb&)> Drive;
};

struct UpdateCase
{
    const char* name;
    std::string reply;
    std::vector<std::string> stored;
    const char* report;
    int listed;
};

TEST_F(SearchOnWebTest, UpdateReplacesTheStoredListWithTheLinesOfTheReply)
{
    const UpdateCase cases[] = {
        {"last line without line end",
         "[searchweblist]\r\nTabs One|http://one.test/?q=%s\r\nTabs Two|http://two.test/%s",
         {"Tabs One|http://one.test/?q=%s", "Tabs Two|http://two.test/%s"},
         "The site list was updated: 2 entries.",
         2},
        // The text after the last line end is an entry too; reading the list stops at it.
        {"last line with line end",
         "[searchweblist]\r\nTabs One|http://one.test/?q=%s\r\nTabs Two|http://two.test/%s\r\n",
         {"Tabs One|http://one.test/?q=%s", "Tabs Two|http://two.test/%s", ""},
         "The site list was updated: 3 entries.",
         2},
        // Whatever follows the marker on the first line is no site.
        {"marker line with more",
         "[searchweblist] v2\r\nOnly|http://only.test/%s",
         {"Only|http://only.test/%s"},
         "The site list was updated: 1 entries.",
         1},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings("[WebSearch]\r\nSite1=Old A|http://a.test/%s\r\nSite2=Old B|http://b.test/%s\r\n"
                      "Site3=Old C|http://c.test/%s\r\nSite4=Old D|http://d.test/%s\r\n");
        Reply = c.reply;
        int listed = -1;
        RunDialog([&](TFSearchOnWeb& dialog) {
            dialog.BT_Refresh->Click();
            listed = dialog.SiteListe->ItemCount();
        });
        EXPECT_EQ(RequestedHost, SiteListHost);
        EXPECT_EQ(RequestedPath, "/ZEDevore/searchweblist");
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(StoredSite(int(i) + 1), c.stored[i]) << "Site" << i + 1;
        EXPECT_EQ(StoredSite(int(c.stored.size()) + 1), "<none>");
        EXPECT_EQ(MessageText, c.report);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(SearchOnWebTest, AFailedOrForeignReplyKeepsTheStoredList)
{
    const std::optional<std::string> replies[] = {
        std::nullopt, "<html>Not found</html>\r\nA|http://a.test/%s", "[searchweblis]\r\nA|http://a.test/%s",
        "[SearchWebList]\r\nA|http://a.test/%s"};
    const std::string settings = "[WebSearch]\r\nSite1=Kept|http://kept.test/%s\r\n";
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.value_or("no connection"));
        WriteSettings(settings);
        Reply = reply;
        MessageText.clear();
        RunDialog([](TFSearchOnWeb& dialog) { dialog.BT_Refresh->Click(); });
        EXPECT_EQ(MessageText, "The site list could not be downloaded.");
        EXPECT_EQ(SettingsText(), settings);
    }
}

TEST_F(SearchOnWebTest, SearchPutsTheTextAsTypedAtEveryMarker)
{
    WriteSettings("[WebSearch]\r\nSite1=First|http://first.test/%s\r\n"
                  "Site2=Second|http://second.test/find?a=%s&b=%S&c=%d\r\n");
    RunDialog([](TFSearchOnWeb& dialog) {
        dialog.Ed_Search->SetText(" two words ");
        dialog.SiteListe->SetItemIndex(1);
        dialog.BT_Search->Click();
    });
    EXPECT_EQ(OpenedUrls,
              std::vector<std::string>{"http://second.test/find?a= two words &b= two words &c=%d"});
    EXPECT_TRUE(ModalWindows.empty());
}

TEST_F(SearchOnWebTest, AValueWithoutBarIsASiteWithoutNameAndTheWholeValueAsTemplate)
{
    WriteSettings("[WebSearch]\r\nSite1=http://bare.test/%s\r\nSite2=Named|http://named.test/%s\r\n");
    std::vector<std::string> names;
    RunDialog([&](TFSearchOnWeb& dialog) {
        for (int i = 0; i < dialog.SiteListe->ItemCount(); ++i)
            names.push_back(dialog.SiteListe->Items(i));
        EXPECT_EQ(dialog.SiteListe->ItemIndex(), 0);
        dialog.Ed_Search->SetText("song");
        dialog.BT_Search->Click();
    });
    EXPECT_EQ(names, (std::vector<std::string>{"", "Named"}));
    EXPECT_EQ(OpenedUrls, std::vector<std::string>{"http://bare.test/song"});
}

TEST_F(SearchOnWebTest, ASearchIsRefusedWithoutTextOrWithoutSites)
{
    struct Case
    {
        const char* settings;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[WebSearch]\r\nSite1=A|http://a.test/%s\r\n", "   ", "Please type the text to search for."},
        {"[WebSearch]\r\nSite1=A|http://a.test/%s\r\n", "", "Please type the text to search for."},
        // An empty first entry ends the list before any site.
        {"[WebSearch]\r\nSite1=\r\nSite2=B|http://b.test/%s\r\n", "song", NoSiteText},
        {"", "song", NoSiteText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + std::string(" / '") + c.text + "'");
        WriteSettings(c.settings);
        MessageText.clear();
        bool editFocused = false;
        RunDialog([&](TFSearchOnWeb& dialog) {
            dialog.Ed_Search->SetText(c.text);
            dialog.BT_Refresh->SetFocus();
            dialog.BT_Search->Click();
            editFocused = dialog.ActiveControl() == dialog.Ed_Search;
        });
        EXPECT_EQ(MessageText, c.message);
        EXPECT_TRUE(OpenedUrls.empty());
        // A refused text takes the focus back to its edit.
        if (c.message != NoSiteText) {
            EXPECT_TRUE(editFocused);
        }
    }
}

} // namespace

namespace {

class SearchOnWebTranslationTest : public LanguageFixture
{
};

TEST_F(SearchOnWebTranslationTest, TakesItsTextsFromThePatch)
{
    LoadPatch({"### PATCH CONFIGURATION ###",
               Quoted("a"),
               "AUTOMATIC SHORTCUTS",
               "DLG_000",
               Quoted("Ok"),
               Quoted("Cancel"),
               Quoted("Yes"),
               Quoted("No"),
               Quoted("Help me"),
               Quoted("Clear"),
               Quoted("Shut"),
               "DLG400_SEARCHONWEB_000",
               Quoted("Web"),
               Quoted("Find:"),
               Quoted("Hint"),
               Quoted("at:"),
               Quoted("Go"),
               Quoted("Refresh"),
               Quoted("Done %s"),
               Quoted("Empty"),
               Quoted("Failed")});
    TFSearchOnWeb dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Web");
    EXPECT_EQ(dialog.BT_Aide->Hint(), "Help me");
    // Only the close button gets an accelerator.
    EXPECT_EQ(dialog.BT_Close->Caption(), "&Shut");
    EXPECT_EQ(dialog.Lab_search->Caption(), "Find:");
    EXPECT_EQ(dialog.Lab_search2->Caption(), "Hint");
    EXPECT_EQ(dialog.Lab_on->Caption(), "at:");
    EXPECT_EQ(dialog.BT_Search->Caption(), "Go");
    EXPECT_EQ(dialog.BT_Refresh->Caption(), "Refresh");
    EXPECT_EQ(dialog.UpdateDoneText, "Done %s");
    EXPECT_EQ(dialog.EmptySearchText, "Empty");
    EXPECT_EQ(dialog.DownloadFailedText, "Failed");
}

TEST_F(SearchOnWebTranslationTest, KeepsItsOwnTextsWithoutItsSection)
{
    LoadPatch({"### PATCH CONFIGURATION ###", Quoted("a"), "AUTOMATIC SHORTCUTS", "DLG_000", Quoted("Ok"),
               Quoted("Cancel"), Quoted("Yes"), Quoted("No"), Quoted("Help me"), Quoted("Clear"),
               Quoted("Shut")});
    TFSearchOnWeb dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Search on the Web");
    EXPECT_EQ(dialog.BT_Close->Caption(), "Shut");
    EXPECT_EQ(dialog.BT_Search->Caption(), "Search!");
    EXPECT_EQ(dialog.EmptySearchText, "Please type the text to search for.");
}

} // namespace
