// Feeds arbitrary bytes, as the site-list server's reply, to the web search's update: the sites it
// stores must be written to the settings file and read back within the list's bounds, and the
// dialog must then list them as their entries say. A reply that is no site list must leave the
// settings as they were.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Codec1252.h"
#include "platform/ui/IniFiles.h"
#include "shell/uConfig.h"
#include "tools/DlgSearchOnWeb.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The site-list server, a stored list and another section: an update replaces the list alone.
constexpr std::string_view SettingsBefore = "[Config]\r\nSiteListServer=sitelist.test\r\n"
                                            "[WebSearch]\r\nSite1=Old|http://old.test/%s\r\n"
                                            "[ToolBars]\r\nCount=2\r\n";
constexpr std::string_view Marker = "[searchweblist]";
// How much of a reply a list may take, and of an entry an address template, in stored characters.
constexpr std::size_t MaxListCharacters = 50000;
constexpr std::size_t MaxTemplateCharacters = 2000;

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; });
}

std::string SiteKey(int n)
{
    return "Site" + std::to_string(n);
}

// No text makes a sign of a missing entry: any may come as a line of the reply.
bool HasSite(const TMemIniFile& ini, int n)
{
    return ini.ValueExists("WebSearch", SiteKey(n));
}

std::string Site(const TMemIniFile& ini, int n)
{
    return ini.ReadString("WebSearch", SiteKey(n), "");
}

// What the settings file keeps is text of its code page: a text that is no whole character there (a
// character cut in two) does not come back the same.
bool Storable(const std::string& text)
{
    return AnsiToUtf8(Utf8ToAnsi(text)) == text;
}

// The dialog lists the stored entries up to the first empty one, each cut at its first bar into its
// name and at most so many characters of its template; an entry without a bar is all template.
void CheckListed(const TFSearchOnWeb& dialog, const TMemIniFile& stored, int written)
{
    FuzzCheck(dialog.SiteCount >= 0 && dialog.SiteCount <= written);
    FuzzCheck(dialog.SiteListe->ItemCount() == dialog.SiteCount);
    for (int i = 0; i < dialog.SiteCount; ++i) {
        const std::string entry = Site(stored, i + 1);
        const std::string& name = dialog.SiteNames[std::size_t(i)];
        const std::string& address = dialog.SiteTemplates[std::size_t(i)];
        FuzzCheck(!entry.empty() && dialog.SiteListe->Items(i) == name);
        const std::size_t bar = entry.find('|');
        if (bar == std::string::npos) {
            FuzzCheck(name.empty() && address == entry);
            continue;
        }
        FuzzCheck(name == entry.substr(0, bar) && entry.compare(bar + 1, address.size(), address) == 0);
        const std::size_t rest = Utf8Characters(std::string_view(entry).substr(bar + 1)).size();
        FuzzCheck(Storable(address) &&
                  Utf8Characters(address).size() == std::min(rest, MaxTemplateCharacters));
    }
    if (dialog.SiteCount < written)
        FuzzCheck(Site(stored, dialog.SiteCount + 1).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzProgram();
    static TFSearchOnWeb* const dialog = [] {
        auto* made = new TFSearchOnWeb(nullptr);
        KeepUntilExit(made);
        return made;
    }();
    WriteProgramFile("data/Frsc400.ini", SettingsBefore);
    const std::string_view reply = FuzzBytes(data, size);

    TMemIniFile ini(SettingsFilePath());
    const std::optional<int> written = StoreSiteList(ini, reply);
    FuzzCheck(written.has_value() == reply.starts_with(Marker));
    FuzzCheck(ini.UpdateFile());
    const TMemIniFile stored(SettingsFilePath());
    FuzzCheck(stored.ReadString("Config", "SiteListServer", "") == "sitelist.test");
    FuzzCheck(stored.ReadInteger("ToolBars", "Count", 0) == 2);
    if (!written) {
        FuzzCheck(Site(stored, 1) == "Old|http://old.test/%s" && !HasSite(stored, 2));
        return 0;
    }

    // Every entry came whole from the list's part of the reply: together they are no longer.
    FuzzCheck(*written >= 0 && *written <= TFSearchOnWeb::MaxSites);
    std::size_t characters = 0;
    for (int n = 1; n <= *written; ++n) {
        const std::string entry = Site(stored, n);
        FuzzCheck(HasSite(stored, n) && !HasControlCharacter(entry));
        characters += Utf8Characters(entry).size();
    }
    FuzzCheck(characters <= MaxListCharacters);
    FuzzCheck(!HasSite(stored, *written + 1));

    dialog->FormActivate(dialog);
    CheckListed(*dialog, stored, *written);
    return 0;
}
