#include "shell/uRoutines.h"

#include "platform/os/Help.h"
#include "platform/os/Paths.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

std::string HelpFilePath;

namespace {
// The order in which each help language looks for a help that exists.
struct HelpPreference
{
    int language;
    int order[3];
};

constexpr HelpPreference HelpPreferences[] = {
    {HelpFrench, {HelpFrench, HelpEnglish, HelpGerman}},
    {HelpEnglish, {HelpEnglish, HelpFrench, HelpGerman}},
    {HelpGerman, {HelpGerman, HelpEnglish, HelpFrench}},
};

TTodayHook& TodayHook()
{
    static TTodayHook hook;
    return hook;
}
} // namespace

std::string HelpIndexPath(int helpLanguage)
{
    switch (helpLanguage) {
    case HelpFrench:
        return ProgramFolder() + "Help/Fretscript_FR/index.html";
    case HelpEnglish:
        return ProgramFolder() + "Help/Fretscript_EN/index.html";
    case HelpGerman:
        return ProgramFolder() + "Help/Fretscript_DE/index.html";
    default:
        return {};
    }
}

bool HelpFileExists(int helpLanguage)
{
    const std::string path = HelpIndexPath(helpLanguage);
    return !path.empty() && FileExists(path);
}

bool AnyHelpFileExists()
{
    return HelpFileExists(HelpFrench) || HelpFileExists(HelpEnglish) || HelpFileExists(HelpGerman);
}

void SelectHelpFile()
{
    HelpFilePath.clear();
    for (const HelpPreference& preference : HelpPreferences) {
        if (preference.language != HelpLanguage)
            continue;
        for (int candidate : preference.order) {
            if (HelpFileExists(candidate)) {
                HelpLanguage = candidate;
                HelpFilePath = HelpIndexPath(candidate);
                return;
            }
        }
        HelpLanguage = HelpEnglish;
        return;
    }
}

bool ShowHelpPage(const std::string& page)
{
    if (HelpFilePath.empty())
        return false;
    const std::string path = ExtractFilePath(HelpFilePath) + page;
    const std::string shown = FileExists(path) ? path : HelpFilePath;
    // F1 or a help button that does nothing would look like a dead key: the user hears of a desktop
    // that has no browser at once, or once its opener has given up.
    if (OpenHelpPage(shown, [shown] { ReportNoBrowser(shown); }))
        return true;
    ReportNoBrowser(shown);
    return false;
}

bool ShowContextHelp(int topic)
{
    return ShowHelpPage(std::to_string(topic) + ".html");
}

void ReportNoBrowser(const std::string& target)
{
    ShowErrorMessage(FillPlaceholder(Translate("Gene-NoBrowser"), target));
}

std::chrono::sys_days Today()
{
    if (TodayHook())
        return TodayHook()();
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

void SetTodayHook(TTodayHook hook)
{
    TodayHook() = std::move(hook);
}

std::string DateDigits(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return digits;
}

double RoundToDecimals(int digits, double value)
{
    // Powers of ten up to 10^9 are exact doubles, as pow gives them, but pow costs more than the
    // rounding: opening a score rounds the length of every cell this way.
    static constexpr std::array<double, 10> powers{1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale =
        digits >= 0 && digits < static_cast<int>(powers.size()) ? powers[digits] : std::pow(10.0, digits);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(value * scale) / scale;
}

std::string FileSizeText(std::int64_t bytes, const std::string& unit)
{
    const std::int64_t units = bytes <= 0 ? 0 : (bytes - 1) / BytesPerSizeUnit + 1;
    return std::to_string(units) + " " + unit;
}

std::string FormatZeroPadded(int number, int width)
{
    std::string text = std::to_string(number);
    if (number < 10 && width > 1)
        text.insert(0, 1, '0');
    if (number < 100 && width > 2)
        text.insert(0, 1, '0');
    if (number < 1000 && width > 3)
        text.insert(0, 1, '0');
    return text;
}

std::string SanitizeFileName(const std::string& name)
{
    constexpr std::string_view forbidden = "\"*/:<>?\\|";
    std::string sanitized = name;
    for (char& c : sanitized)
        if (forbidden.find(c) != std::string_view::npos)
            c = '_';
    return sanitized;
}

std::string GetVersionText(int)
{
    return "4.1.0";
}
