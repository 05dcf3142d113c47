// The web search dialog: the site list kept in the settings file, its update from the site-list
// server, and the address a search opens.

#include "platform/os/Process.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/SimulatedInput.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/LanguageFixture.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ModalKeys.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"
#include "tools/DlgSearchOnWeb.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TBehaviour = HttpTestServer::TBehaviour;

// The button that downloads the list is named as it reads.
const char* const NoSiteText = "No site is listed to search on yet. Click 'Update Site List from the Web' to "
                               "download the list of sites.";
const char* const FailedText = "The site list could not be downloaded.";

// What a failed download says: that it failed, and what the user can do without the network.
std::string FailedMessage()
{
    return std::string(FailedText) +
           "\n\nCheck the connection to the Internet, then try again. You can also list the sites yourself "
           "in the settings file " +
           SettingsFilePath() +
           ": below a line [WebSearch], one line per site, such as "
           "Site1=Example|https://www.example.com/search?q=%s (the site's name, a vertical bar and its "
           "search address, with %s where the search text goes), then Site2= and so on.";
}

// A reply of a server that ends its body by closing the connection, so no length is needed.
std::string HttpOk(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

// The settings naming the test's server as the site-list server, then more sections.
std::string SettingsFor(const HttpTestServer& server, const std::string& more)
{
    return "[Config]\r\nSiteListServer=" + server.Address() + "\r\n" + more;
}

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
    }

    void TearDown() override
    {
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

    // Presses the update button; the number of sites listed afterwards.
    int RefreshWithTimeout(std::chrono::milliseconds timeout)
    {
        int listed = -1;
        RunDialog([&](TFSearchOnWeb& dialog) {
            dialog.SiteListTimeout = timeout;
            dialog.BT_Refresh->Click();
            listed = dialog.SiteListe->ItemCount();
        });
        return listed;
    }

    std::string StoredSite(int n) const
    {
        return TMemIniFile(SettingsFilePath()).ReadString("WebSearch", "Site" + std::to_string(n), "<none>");
    }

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

std::string ManySites(int count)
{
    std::string lines = "[searchweblist]";
    for (int n = 1; n <= count; ++n)
        lines += "\r\nS" + std::to_string(n) + "|http://s.test/%s";
    return lines;
}

std::vector<std::string> ManyStored(int count)
{
    std::vector<std::string> stored;
    for (int n = 1; n <= count; ++n)
        stored.push_back("S" + std::to_string(n) + "|http://s.test/%s");
    return stored;
}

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
         "The site list was updated: 1 entry.",
         1},
        // A bare line feed would make lines, even sections, of the settings file: such a line is no
        // site, and the next one takes its number.
        {"line with bare line feeds",
         "[searchweblist]\r\nA|http://a.test/%s\r\nEvil|x\n[Config]\nSiteListServer=evil.test\r\n"
         "B|http://b.test/%s",
         {"A|http://a.test/%s", "B|http://b.test/%s"},
         "The site list was updated: 2 entries.",
         2},
        {"lines with other control characters",
         "[searchweblist]\r\nTab\t|http://t.test/%s\r\nA|http://a.test/%s\r\nDel\x7F|http://d.test/%s\r\n"
         "Nul|http://n.test/\x01%s",
         {"A|http://a.test/%s"},
         "The site list was updated: 1 entry.",
         1},
        // A carriage return as the reply's last character ends a line; the empty rest is the last.
        {"carriage return at the very end",
         "[searchweblist]\r\nA|http://a.test/%s\r",
         {"A|http://a.test/%s", ""},
         "The site list was updated: 2 entries.",
         1},
        {"marker line ended by a carriage return alone",
         "[searchweblist]\r",
         {""},
         "The site list was updated: 1 entry.",
         0},
        // 50,000 characters after the first line are used: here the cut falls within the site's line.
        {"reply over 50,000 characters",
         "[searchweblist]\r\nA|" + std::string(59998, 'x'),
         {"A|" + std::string(49998, 'x')},
         "The site list was updated: 1 entry.",
         1},
        // Here the 50,000th character is the carriage return ending the first site: the line feed
        // and the second site lie beyond.
        {"cut after a carriage return",
         "[searchweblist]\r\nA|" + std::string(49997, 'x') + "\r\nB|http://b.test/%s",
         {"A|" + std::string(49997, 'x'), ""},
         "The site list was updated: 2 entries.",
         1},
        // A line that is no UTF-8 is in the settings file's own code page: its letters arrive too.
        {"lines in either encoding",
         "[searchweblist]\r\nGuitare \xE0 tabs|http://fr.test/%s\r\nGitarre \xC3\xA4|http://de.test/%s",
         {"Guitare \u00E0 tabs|http://fr.test/%s", "Gitarre \u00E4|http://de.test/%s"},
         "The site list was updated: 2 entries.",
         2},
        {"more than 1000 sites", ManySites(1001), ManyStored(1000),
         "The site list was updated: 1000 entries.", 1000},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpTestServer server(HttpOk(c.reply));
        WriteSettings(SettingsFor(server,
                                  "[WebSearch]\r\nSite1=Old A|http://a.test/%s\r\n"
                                  "Site2=Old B|http://b.test/%s\r\nSite3=Old C|http://c.test/%s\r\n"));
        const int listed = RefreshWithTimeout(std::chrono::seconds(15));
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(StoredSite(int(i) + 1), c.stored[i]) << "Site" << i + 1;
        EXPECT_EQ(StoredSite(int(c.stored.size()) + 1), "<none>");
        EXPECT_EQ(MessageText, c.report);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(TMemIniFile(SettingsFilePath()).ReadString("Config", "SiteListServer", ""),
                  server.Address());
    }
}

TEST_F(SearchOnWebTest, TheRequestIsAGetOfTheListWithItsHeadersFromTheServerOfTheSettings)
{
    const HttpTestServer server(HttpOk("[searchweblist]\r\nA|http://a.test/%s"));
    WriteSettings(SettingsFor(server, ""));
    RefreshWithTimeout(std::chrono::seconds(15));
    const std::string request = server.Request();
    EXPECT_TRUE(request.starts_with("GET /ZEDevore/searchweblist HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("\r\nHost: " + server.Address() + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos)
        << request;
}

TEST_F(SearchOnWebTest, AFailedOrForeignReplyKeepsTheStoredList)
{
    struct Case
    {
        const char* name;
        std::string reply;
        TBehaviour behaviour;
    };
    const Case cases[] = {
        {"error status", "HTTP/1.0 404 Not Found\r\n\r\n[searchweblist]\r\nA|http://a.test/%s",
         TBehaviour::Answer},
        {"no marker", HttpOk("<html>Not found</html>\r\nA|http://a.test/%s"), TBehaviour::Answer},
        {"marker cut short", HttpOk("[searchweblis]\r\nA|http://a.test/%s"), TBehaviour::Answer},
        {"marker in other letter case", HttpOk("[SearchWebList]\r\nA|http://a.test/%s"), TBehaviour::Answer},
        {"connection closed at once", "", TBehaviour::CloseAtOnce},
        // The time-out alone ends the wait for a server that never answers.
        {"silent server", "", TBehaviour::NeverAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpTestServer server(c.reply, c.behaviour);
        const std::string settings = SettingsFor(server, "[WebSearch]\r\nSite1=Kept|http://kept.test/%s\r\n");
        WriteSettings(settings);
        MessageText.clear();
        RefreshWithTimeout(std::chrono::milliseconds(300));
        EXPECT_EQ(MessageText, FailedMessage());
        EXPECT_EQ(SettingsText(), settings);
    }
}

TEST_F(SearchOnWebTest, SearchPutsTheTextAsTypedAtEveryMarker)
{
    struct Case
    {
        const char* text;
        const char* url;
    };
    const Case cases[] = {
        {" two words ", "http://second.test/find?a= two words &b= two words &c=%d"},
        // The marker in the search text is text: it is put in once and not filled in again.
        {"100%s", "http://second.test/find?a=100%s&b=100%s&c=%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSettings("[WebSearch]\r\nSite1=First|http://first.test/%s\r\n"
                      "Site2=Second|http://second.test/find?a=%s&b=%S&c=%d\r\n");
        OpenedUrls.clear();
        bool visited = false;
        RunDialog([&](TFSearchOnWeb& dialog) {
            dialog.Ed_Search->SetText(c.text);
            dialog.SiteListe->SetItemIndex(1);
            dialog.BT_Search->Click();
            visited = dialog.RzURLLabel1->Visited();
        });
        EXPECT_EQ(OpenedUrls, std::vector<std::string>{c.url});
        EXPECT_TRUE(visited);
        EXPECT_TRUE(ModalWindows.empty());
    }
}

// Templates come from the network: one that is no web address must not reach the desktop, which
// would open a local file or start a program for it.
TEST_F(SearchOnWebTest, ASearchAddressThatIsNoWebAddressIsRefused)
{
    LanguageDictionary.Add("Dlg-SaisieIncorrecte=Invalid entry.");
    WriteSettings("[WebSearch]\r\nSite1=Local|file:///home/%s\r\n");
    RunDialog([](TFSearchOnWeb& dialog) {
        dialog.Ed_Search->SetText("song");
        dialog.BT_Search->Click();
    });
    EXPECT_TRUE(OpenedUrls.empty());
    EXPECT_EQ(MessageText, "Invalid entry.\nfile:///home/song");
}

// A desktop without its opener (none on the PATH): the search says that the page could not be shown.
TEST_F(SearchOnWebTest, ASearchWithoutABrowserSaysSo)
{
    SetUrlOpenerHook(nullptr);
    LanguageDictionary.Add("Gene-NoBrowser=#1: no browser.");
    WriteSettings("[WebSearch]\r\nSite1=First|http://first.test/%s\r\n");
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    const TempFolder noPrograms;
    setenv("PATH", noPrograms.Path().c_str(), 1);
    RunDialog([](TFSearchOnWeb& dialog) {
        dialog.Ed_Search->SetText("song");
        dialog.BT_Search->Click();
    });
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
    EXPECT_EQ(MessageText, "http://first.test/song: no browser.");
}

// The desktop's opener takes the address, then finds no browser: the user hears of it once the
// opener has given up, also when the dialog has been closed meanwhile.
TEST_F(SearchOnWebTest, ASearchWhoseOpenerFindsNoBrowserIsSaidLater)
{
    SetUrlOpenerHook(nullptr);
    LanguageDictionary.Add("Gene-NoBrowser=#1: no browser.");
    WriteSettings("[WebSearch]\r\nSite1=First|http://first.test/%s\r\n");
    const FakeDesktopOpener desktop("3");
    RunDialog([](TFSearchOnWeb& dialog) {
        dialog.Ed_Search->SetText("song");
        dialog.BT_Search->Click();
    });
    // The dialog has gone.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !ModalWindows.empty(); }));
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
    EXPECT_EQ(MessageText, "http://first.test/song: no browser.");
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

// The settings file holds a character in one byte, memory in up to three: the template is cut after
// its 2000th character, never inside one. An entry without a bar is all template, uncut.
TEST_F(SearchOnWebTest, ATemplateIsCutAfterItsTwoThousandthCharacter)
{
    struct Case
    {
        const char* name;
        std::string settings;
        std::string address;
    };
    const std::string x1999(1999, 'x');
    const std::string y2100(2100, 'y');
    const Case cases[] = {
        {"accented 2000th character", "[WebSearch]\r\nSite1=A|" + x1999 + "\xE9\x80%s\r\n", x1999 + "\u00E9"},
        {"no bar", "[WebSearch]\r\nSite1=" + y2100 + "\r\n", y2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        std::string address;
        RunDialog([&](TFSearchOnWeb& dialog) { address = dialog.SiteTemplates[0]; });
        EXPECT_EQ(address, c.address);
    }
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

// The texts with the shipped patch, as the user reads them: the message without sites names the
// update button as it reads, and a failed download says what to do without the network.
TEST_F(SearchOnWebTest, TheShippedPatchNamesTheUpdateButtonAndTheWayWithoutNetwork)
{
    const SavedPatch saved;
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    const HttpTestServer server("", TBehaviour::CloseAtOnce);
    WriteSettings(SettingsFor(server, ""));
    std::string button;
    std::vector<std::string> messages;
    RunDialog([&](TFSearchOnWeb& dialog) {
        dialog.SiteListTimeout = std::chrono::milliseconds(300);
        button = dialog.BT_Refresh->Caption();
        dialog.Ed_Search->SetText("song");
        dialog.BT_Search->Click();
        messages.push_back(MessageText);
        dialog.BT_Refresh->Click();
        messages.push_back(MessageText);
    });
    EXPECT_EQ(button, "Update Site List from the Web");
    EXPECT_EQ(messages, (std::vector<std::string>{NoSiteText, FailedMessage()}));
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
               Quoted("Failed"),
               Quoted("No site: use #1."),
               Quoted("Offline: see #1.")});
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
    EXPECT_EQ(dialog.NoSiteText, "No site: use #1.");
    EXPECT_EQ(dialog.ListByHandText, "Offline: see #1.");
}

// A patch written before the messages about a missing list had lines of their own keeps the
// built-in ones, rather than showing nothing.
TEST_F(SearchOnWebTranslationTest, APatchOfNineLinesKeepsTheBuiltInListMessages)
{
    std::vector<std::string> lines = {"### PATCH CONFIGURATION ###", Quoted("a"), "DLG_000", Quoted("Ok"),
                                      "DLG400_SEARCHONWEB_000"};
    for (int item = 1; item <= 9; ++item)
        lines.push_back(Quoted("text " + std::to_string(item)));
    lines.push_back("");
    LoadPatch(lines);
    TFSearchOnWeb dialog(nullptr);
    EXPECT_EQ(dialog.DownloadFailedText, "text 9");
    EXPECT_EQ(dialog.NoSiteText,
              "No site is listed to search on yet. Click '#1' to download the list of sites.");
    EXPECT_TRUE(dialog.ListByHandText.starts_with("Check the connection to the Internet"))
        << dialog.ListByHandText;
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

TEST_F(SearchOnWebTest, EscapeClosesTheDialog)
{
    SetModalResponder(nullptr);
    TFSearchOnWeb dialog(nullptr);
    // As a click on Close does.
    EXPECT_EQ(ShowModalWithKeys(dialog, {{VK_ESCAPE}}), mrCancel);
    EXPECT_FALSE(dialog.Visible());
}

} // namespace
