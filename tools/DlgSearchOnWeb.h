#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzLabel.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The site-list server ("host" or "host:port") is the key "SiteListServer" of the settings file's
// section "Config". No server exists yet: by default a reserved name that never resolves, so an
// update reports a failed download instead of asking a stranger's server.
inline constexpr const char* DefaultSiteListServer = "sitelist.fretscript.invalid";
inline constexpr const char* SiteListPath = "/ZEDevore/searchweblist";

class TMemIniFile;

// Takes a reply of the site-list server: when it begins with the list's marker line, the lines after
// that line (so much of them as a list can hold) replace the site list of the settings (section
// "WebSearch", in memory: the caller writes the file), and the number of entries written is
// returned; any other reply changes nothing and gives nothing.
std::optional<int> StoreSiteList(TMemIniFile& ini, std::string_view reply);

// The web search: sends a text to one of the tablature sites kept in the settings file by opening
// the site's search address, with the text put in, in the desktop's browser. The site list can be
// replaced by the one the site-list server hands out.
class TFSearchOnWeb : public TForm
{
public:
    // The most sites the dialog keeps; later entries of the settings file are not offered.
    static constexpr int MaxSites = 1000;

    TPanel* Panel2;
    TLabel* Lab_search;
    TEdit* Ed_Search;
    TLabel* Lab_on;
    TComboBox* SiteListe;
    TButton* BT_Search;
    TLabel* Lab_search2;
    // Hidden: a search opens its address by clicking it.
    TRzURLLabel* RzURLLabel1;
    TPanel* Panel1;
    TImage* BT_Aide;
    TButton* BT_Close;
    TButton* BT_Refresh;

    // Its "%s" takes the number of entries written.
    std::string UpdateDoneText = "The site list was updated: %s {entry|entries}.";
    std::string EmptySearchText = "Please type the text to search for.";
    std::string DownloadFailedText = "The site list could not be downloaded.";
    // Said when there is no site to search on; its "#1" takes the caption of BT_Refresh.
    std::string NoSiteText = "No site is listed to search on yet. Click '#1' to download the list of sites.";
    // Follows DownloadFailedText: what the user can do without the network. Its "#1" takes the
    // settings file; its "%s" stays, as the user is to write it.
    std::string ListByHandText =
        "Check the connection to the Internet, then try again. You can also list the sites yourself in the "
        "settings file #1: below a line [WebSearch], one line per site, such as "
        "Site1=Example|https://www.example.com/search?q=%s (the site's name, a vertical bar and its search "
        "address, with %s where the search text goes), then Site2= and so on.";
    // The names and address templates of the sites, in the order of SiteListe; SiteCount are valid.
    std::array<std::string, MaxSites> SiteNames;
    std::array<std::string, MaxSites> SiteTemplates;
    int SiteCount = 0;
    // How long the download waits for the server to connect or to send more; a test shortens it.
    std::chrono::milliseconds SiteListTimeout{15000};

    explicit TFSearchOnWeb(TComponent* AOwner);

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void BT_CloseClick(TObject* Sender);
    void BT_SearchClick(TObject* Sender);
    void BT_RefreshClick(TObject* Sender);
    void BT_AideClick(TObject* Sender);

private:
    void LoadSiteList();
    void TranslateCaptions();
};
