#include "tools/DlgSearchOnWeb.h"

#include "dialogs/uDialogueValide.h"
#include "platform/os/Codec1252.h"
#include "platform/os/Http.h"
#include "platform/os/Process.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/VirtualKeys.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

constexpr const char* Section = "WebSearch";
constexpr std::string_view ListMarker = "[searchweblist]";
// In characters, as the settings file stores them: one byte each there, up to three in memory.
constexpr std::size_t MaxTemplateLength = 2000;
// Only so much of a reply is read: a site list is far shorter, anything longer is no list.
constexpr std::size_t MaxListLength = 50000;
constexpr int SearchOnWebHelpTopic = 1215;

std::string SiteKey(int n)
{
    return "Site" + std::to_string(n);
}

// The template with every "%s", in either case, replaced by the text as it stands.
std::string FillTemplate(const std::string& address, const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 1 < address.size() &&
            std::tolower(static_cast<unsigned char>(address[i + 1])) == 's') {
            result += text;
            ++i;
        } else {
            result += address[i];
        }
    }
    return result;
}

bool HasControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; });
}

// Writes the lines of the list, ended by CR and the character after it, as Site1, Site2, ... up to
// MaxSites; the text after the last line end is one more entry, even when empty. A line holding a
// control character is no site (a line feed would even end the settings file's line) and is left
// out without a gap in the numbering, which would end the list there. A line that is no UTF-8 is
// taken in the settings file's own code page, so that its bytes are stored as they came rather than
// each as a question mark. Returns the number written.
int StoreSiteLines(TMemIniFile& ini, std::string_view list)
{
    int n = 0;
    std::size_t start = 0;
    while (n < TFSearchOnWeb::MaxSites) {
        const std::size_t end = list.find('\r', start);
        const std::string_view line = list.substr(start, end == std::string_view::npos ? end : end - start);
        if (!HasControlCharacter(line))
            ini.WriteString(Section, SiteKey(++n), TextLineToUtf8(line));
        if (end == std::string_view::npos)
            break;
        start = std::min(end + 2, list.size());
    }
    return n;
}

} // namespace

std::optional<int> StoreSiteList(TMemIniFile& ini, std::string_view reply)
{
    if (!reply.starts_with(ListMarker))
        return std::nullopt;
    const std::size_t firstEnd = reply.find('\r');
    const std::string_view list = firstEnd == std::string_view::npos
                                      ? std::string_view()
                                      : reply.substr(std::min(firstEnd + 2, reply.size()), MaxListLength);
    ini.EraseSection(Section);
    return StoreSiteLines(ini, list);
}

TFSearchOnWeb::TFSearchOnWeb(TComponent* AOwner)
    : TForm(AOwner), Panel2(new TPanel(this)), Lab_search(new TLabel(this)), Ed_Search(new TEdit(this)),
      Lab_on(new TLabel(this)), SiteListe(new TComboBox(this)), BT_Search(new TButton(this)),
      Lab_search2(new TLabel(this)), RzURLLabel1(new TRzURLLabel(this)), Panel1(new TPanel(this)),
      BT_Aide(new TImage(this)), BT_Close(new TButton(this)), BT_Refresh(new TButton(this))
{
    ShapeDialog(this, "Search on the Web", 440, 200);
    SetHelpContext(36);
    SetKeyPreview(true);

    Panel2->SetParent(this);
    Panel2->SetBounds(0, 0, 440, 130);
    Lab_search->SetParent(Panel2);
    Lab_search->SetCaption("Search:");
    Lab_search->SetBounds(12, 16, 60, 13);
    Ed_Search->SetParent(Panel2);
    Ed_Search->SetBounds(76, 12, 250, 21);
    Lab_on->SetParent(Panel2);
    Lab_on->SetCaption("on:");
    Lab_on->SetBounds(12, 48, 60, 13);
    SiteListe->SetParent(Panel2);
    SiteListe->SetBounds(76, 44, 250, 21);
    BT_Search->SetParent(Panel2);
    BT_Search->SetCaption("Search!");
    BT_Search->SetBounds(340, 12, 85, 53);
    BT_Search->SetDefault(true);
    BT_Search->OnClick = [this](TObject* sender) { BT_SearchClick(sender); };
    Lab_search2->SetParent(Panel2);
    Lab_search2->SetWordWrap(true);
    Lab_search2->SetCaption("Example: the artist and the title of the song");
    Lab_search2->SetBounds(12, 80, 410, 40);
    RzURLLabel1->SetParent(Panel2);
    RzURLLabel1->SetShowAccelChar(false);
    RzURLLabel1->SetVisible(false);
    // The desktop may take the address and only then find that it has no browser; the user hears
    // of it also when this window has closed meanwhile.
    RzURLLabel1->OnOpenFailed = [](const std::string& address) { ReportNoBrowser(address); };

    Panel1->SetParent(this);
    Panel1->SetBounds(0, 130, 440, 70);
    BT_Aide->SetParent(Panel1);
    BT_Aide->SetBounds(12, 20, 16, 16);
    BT_Aide->SetCursor(crHandPoint);
    BT_Aide->OnClick = [this](TObject* sender) { BT_AideClick(sender); };
    BT_Close->SetParent(Panel1);
    BT_Close->SetCaption("&Close");
    BT_Close->SetModalResult(mrOk);
    // Escape closes the dialog, as the button does.
    BT_Close->SetCancel(true);
    BT_Close->SetBounds(340, 16, 85, 25);
    BT_Close->OnClick = [this](TObject* sender) { BT_CloseClick(sender); };
    BT_Refresh->SetParent(Panel1);
    BT_Refresh->SetCaption("Update Site List from the Web");
    BT_Refresh->SetBounds(40, 16, 200, 25);
    BT_Refresh->OnClick = [this](TObject* sender) { BT_RefreshClick(sender); };

    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    FormCreate(this);
}

void TFSearchOnWeb::FormCreate(TObject*)
{
    TranslateCaptions();
}

void TFSearchOnWeb::FormActivate(TObject*)
{
    LoadSiteList();
    Ed_Search->SetFocus();
}

void TFSearchOnWeb::FormKeyDown(TObject* sender, WORD& Key, TShiftState)
{
    if (Key == VK_F1)
        BT_AideClick(sender);
}

void TFSearchOnWeb::BT_CloseClick(TObject*)
{
    Close();
}

void TFSearchOnWeb::BT_SearchClick(TObject*)
{
    const std::string text = Ed_Search->Text();
    if (text.find_first_not_of(' ') == std::string::npos) {
        ShowErrorMessage(EmptySearchText);
        Ed_Search->SetFocus();
        return;
    }
    if (SiteListe->ItemCount() == 0) {
        ShowErrorMessage(FillPlaceholder(NoSiteText, StripAccelerators(BT_Refresh->Caption()).text));
        return;
    }
    const std::string address = FillTemplate(SiteTemplates[SiteListe->ItemIndex()], text);
    RzURLLabel1->SetURL(address);
    // The label turns visited only when the desktop took this address.
    RzURLLabel1->SetVisited(false);
    RzURLLabel1->Click();
    if (RzURLLabel1->Visited())
        return;
    // Say why nothing opened rather than do nothing: the template, which came from the network, is
    // no web address, or there is no desktop browser to take it.
    if (!IsWebAddress(address))
        ShowErrorMessage(Translate("Dlg-SaisieIncorrecte") + "\n" + address);
    else
        ReportNoBrowser(address);
}

void TFSearchOnWeb::BT_RefreshClick(TObject*)
{
    Screen->SetCursor(crHourGlass);
    const std::string server =
        TMemIniFile(SettingsFilePath()).ReadString("Config", "SiteListServer", DefaultSiteListServer);
    const std::optional<std::string> reply = HttpGet(server, SiteListPath, SiteListTimeout);
    // Read after the wait, which runs the program's events: what they wrote to the file stays.
    TMemIniFile ini(SettingsFilePath());
    const std::optional<int> written = reply ? StoreSiteList(ini, *reply) : std::nullopt;
    if (!written) {
        Screen->SetCursor(crDefault);
        ShowErrorMessage(DownloadFailedText + "\n\n" + FillPlaceholder(ListByHandText, SettingsFilePath()));
        return;
    }
    ini.UpdateFile();
    LoadSiteList();
    Screen->SetCursor(crDefault);
    ShowMessageBox(Translate("Dlg-Information"),
                   ReplaceFirst(AgreeWithCount(UpdateDoneText, *written), "%s", std::to_string(*written)),
                   MsgIconInformation, false, MsgDefaultOk, MsgButtonOk);
}

void TFSearchOnWeb::BT_AideClick(TObject*)
{
    ShowContextHelp(HelpFilePath.empty() ? HelpContext() : SearchOnWebHelpTopic);
}

void TFSearchOnWeb::LoadSiteList()
{
    SiteListe->ClearItems();
    const TMemIniFile ini(SettingsFilePath());
    SiteCount = 0;
    while (SiteCount < MaxSites) {
        const std::string value = ini.ReadString(Section, SiteKey(SiteCount + 1), "");
        if (value.empty())
            break;
        const std::size_t bar = value.find('|');
        if (bar == std::string::npos) {
            SiteNames[SiteCount].clear();
            SiteTemplates[SiteCount] = value;
        } else {
            SiteNames[SiteCount] = value.substr(0, bar);
            const std::string_view address = std::string_view(value).substr(bar + 1);
            SiteTemplates[SiteCount] = address.substr(0, Utf8PrefixLength(address, MaxTemplateLength));
        }
        SiteListe->AddItem(SiteNames[SiteCount]);
        ++SiteCount;
    }
    SiteListe->SetItemIndex(0);
}

void TFSearchOnWeb::TranslateCaptions()
{
    const PatchSection common("DLG_000");
    if (!common.Found())
        return;
    BT_Aide->SetHint(common.Item(5));
    BT_Close->SetCaption(common.Item(7));
    const PatchSection own("DLG400_SEARCHONWEB_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    Lab_search->SetCaption(own.Item(2));
    Lab_search2->SetCaption(own.Item(3));
    Lab_on->SetCaption(own.Item(4));
    BT_Search->SetCaption(own.Item(5));
    BT_Refresh->SetCaption(own.Item(6));
    UpdateDoneText = own.Item(7);
    EmptySearchText = own.Item(8);
    DownloadFailedText = own.Item(9);
    // A patch of before these lines keeps the built-in texts.
    if (const std::string text = own.Item(10); !text.empty())
        NoSiteText = text;
    if (const std::string text = own.Item(11); !text.empty())
        ListByHandText = text;
    std::string used;
    BT_Close->SetCaption(AddAutoAccelerator(BT_Close->Caption(), used));
}
