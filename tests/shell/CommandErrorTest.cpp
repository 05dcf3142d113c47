#include "platform/ui/ActnList.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/OpenMenu.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2ItemViewer.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using A = TMainAction;

// The File menu's New, which the cases make fail as a command fails that writes into a folder
// that has gone.
class CommandErrorTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetTranslation("Dlg-Erreur", "Error");
        MainFormLink.Action(A::Fichier_Nouveau)->OnExecute = [](TObject*) {
            throw std::runtime_error("Unable to create wave file");
        };
    }

    // Clicks New in the open File menu.
    static void ClickNew(TTBPopupWindow& menu)
    {
        const TTBView& view = *menu.View();
        for (int i = 0; i < view.ViewerCount(); ++i) {
            const TTBItemViewer& viewer = *view.Viewers(i);
            if (viewer.Item->Action() == MainFormLink.Action(A::Fichier_Nouveau)) {
                const TPoint centre{viewer.BoundsRect.Left + viewer.BoundsRect.Width() / 4,
                                    (viewer.BoundsRect.Top + viewer.BoundsRect.Bottom) / 2};
                QueueMouse(*menu.Client(), maDown, mbLeft, 0, centre);
                QueueMouse(*menu.Client(), maUp, mbLeft, ssLeft, centre);
                return;
            }
        }
        ADD_FAILURE() << "New is not in the File menu";
    }
};

// However the command was started, the user reads what went wrong in the program's message box,
// titled as an error, once; the window goes on.
TEST_F(CommandErrorTest, AFailingCommandIsShownInTheMessageBox)
{
    const struct
    {
        const char* way;
        std::function<void()> start;
    } ways[] = {
        {"menu",
         [] {
             TWhenMenuOpens opens(ClickNew);
             MainFormLink.Item(TMainItem::TBSI_File)->Popup(0, 0, false, TTBPopupAlignment::Left, false);
             EXPECT_TRUE(opens.Ran());
         }},
        {"shortcut", [] { QueueKey(*MainForm, 'N', ssCtrl); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ModalWindows.clear();
        MessageText.clear();
        way.start();
        EXPECT_TRUE(PumpMessagesUntil([&] { return !ModalWindows.empty(); }));
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMyMsg"});
        EXPECT_EQ(MessageTitle, "Error");
        EXPECT_EQ(MessageText, "Unable to create wave file");
    }
}

} // namespace
