// The main window's Language submenu, the run-time language switch and the help commands.

#include "platform/os/Process.h"
#include "platform/ui/ActnList.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "shell/DlgApropos.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"

#include <iterator>

namespace {

// The known languages have flags; the others follow them, after a separator, without one.
constexpr int FlaggedCount = static_cast<int>(std::size(KnownLanguages));

// The help index's topic.
constexpr int HelpIndexTopic = 1213;

} // namespace

void TMainForm::BuildLanguageMenu()
{
    TTBCustomItem* menu = MainFormLink.Item(TMainItem::TBSI_Language);
    menu->Clear();
    menu->SetImageIndex(-1);
    for (int i = 0; i < LanguageList.Count(); ++i) {
        if (i == FlaggedCount)
            menu->Add(new TTBSeparatorItem(menu));
        auto* item = new TTBItem(menu);
        menu->Add(item);
        const std::string& name = LanguageList[i];
        item->SetCaption(name);
        item->SetTag(i);
        item->OnClick = [this](TObject* sender) { Mn_Options_LangueLogNClick(sender); };
        const bool current = name == CurrentLanguage;
        item->SetChecked(current);
        if (i < FlaggedCount) {
            item->SetImageIndex(i);
            item->SetVisible(PatchInstalled(KnownLanguages[i]));
            if (current)
                menu->SetImageIndex(i);
        }
    }
}

void TMainForm::Mn_Options_LangueLogNClick(TObject* Sender)
{
    // The rebuild at the end frees the clicked item: it is read here only.
    const int index = static_cast<TComponent*>(Sender)->Tag();
    if (index < 0 || index >= LanguageList.Count())
        return;
    if (SwitchLanguage(LanguageList[index]))
        BuildLanguageMenu();
}

void TMainForm::AttachHelpCommands()
{
    AttachAction(TMainAction::Aide_Index, [](TObject*) { ShowContextHelp(HelpIndexTopic); });
    // F1 on a menu entry with a help context opens its topic.
    Application->OnHelp = [](int context) { return ShowContextHelp(context); };
    for (TMainAction helpLanguage : {TMainAction::Options_LangueAide_US, TMainAction::Options_LangueAide_FR,
                                     TMainAction::Options_LangueAide_DE}) {
        AttachAction(helpLanguage, [](TObject* sender) {
            HelpLanguage = static_cast<TAction*>(sender)->Tag();
            SelectHelpFile();
            UpdateHelpLanguageChecks();
        });
    }
    // The site the packager named, in the desktop's browser; without one, the help's page on where
    // the program and its updates come from, so that the update messages that send the user here
    // lead somewhere.
    AttachAction(TMainAction::Aide_Site, [](TObject*) {
        const std::string site = WebSiteAddress();
        if (site.empty()) {
            ShowHelpPage(WebSiteHelpPage);
        } else if (!OpenUrl(site, [site] { ReportNoBrowser(site); })) {
            ReportNoBrowser(site);
        }
    });
    AttachAction(TMainAction::Aide_APropos, [](TObject*) { ShowAboutBox(); });
}
