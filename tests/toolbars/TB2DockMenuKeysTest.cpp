// The form's menu and dialog keys reach a window that floats out of a dock through that dock, and a
// dock stands only on a form or a panel.

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/toolbars/FakeDockableWindow.h"
#include "toolbars/TB2Dock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A window that answers the menu and dialog keys it hears with Answer, and writes down which.
class TMenuKeysWindow : public TFakeWindow
{
public:
    // The list is kept by reference, so windows given the same one write into it in the order in
    // which they hear the keys.
    TMenuKeysWindow(TComponent* AOwner, std::string AName, std::vector<std::string>& AHeard)
        : TFakeWindow(AOwner), name(std::move(AName)), heard(AHeard)
    {
        base = TSize{60, 20};
    }

    bool takesMenuKeys = true;
    // What the sender gets back. With 0 the key counts as unanswered and the dock asks the next
    // window.
    LRESULT answer = 1;

    bool TakesMenuKeys() const override { return takesMenuKeys; }

protected:
    // The three key messages stop here, so their result is exactly the chosen answer. The others
    // must go on to the base class, which the window needs to work as a control.
    void DefaultHandler(TMessage& Message) override
    {
        if (Message.Msg != WM_SYSCOMMAND && Message.Msg != CM_DIALOGKEY && Message.Msg != CM_DIALOGCHAR) {
            TFakeWindow::DefaultHandler(Message);
            return;
        }
        // One entry per message, with the numbers in decimal: an 'f' in LParam is written as 102.
        heard.push_back(name + " " + std::to_string(Message.Msg) + " " + std::to_string(Message.WParam) +
                        " " + std::to_string(Message.LParam));
        Message.Result = answer;
    }

private:
    std::string name;
    std::vector<std::string>& heard;
};

// A shown form with a top dock, and windows that float out of it.
struct MenuKeysFixture : ::testing::Test
{
    TForm form{nullptr};
    // Owned by the form, which frees it; the form must therefore be declared before it.
    TTBDock* dock = new TTBDock(&form);
    std::vector<std::string> heard;

    MenuKeysFixture()
    {
        form.SetBounds(100, 50, 400, 300);
        dock->SetParent(&form);
        form.Show();
    }

    // The window is docked first and floated afterwards, which ties it to the dock that is to pass
    // it the keys. The form owns it.
    TMenuKeysWindow* FloatingWindow(const std::string& name)
    {
        auto* window = new TMenuKeysWindow(&form, name, heard);
        window->SetCurrentDock(dock);
        window->SetFloating(true);
        return window;
    }

    // Must build the same text as TMenuKeysWindow::DefaultHandler, since the tests compare whole
    // entries.
    static std::string Heard(const std::string& name, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return name + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
               std::to_string(lParam);
    }
};
} // namespace

TEST_F(MenuKeysFixture, AltWithALetterReachesTheMenuBarFloatingOutOfTheDockThroughTheForm)
{
    TMenuKeysWindow* menuBar = FloatingWindow("menu bar");
    ASSERT_TRUE(menuBar->Floating());
    // Sent to the form, not to the dock, so that the whole way through form, dock and window is
    // covered; the 1 is the window's default answer.
    EXPECT_EQ(form.Perform(WM_SYSCOMMAND, SC_KEYMENU, 'f'), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{Heard("menu bar", WM_SYSCOMMAND, SC_KEYMENU, 'f')}));
}

TEST_F(MenuKeysFixture, EachMenuOrDialogKeyGoesOnWithItsParametersAndItsAnswerComesBack)
{
    // Unlike the default 1, a 7 shows that the window's own answer is handed back unchanged.
    FloatingWindow("menu bar")->answer = 7;
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    for (const Case& c : {Case{WM_SYSCOMMAND, SC_KEYMENU, 0}, Case{CM_DIALOGKEY, VK_ESCAPE, 0},
                          Case{CM_DIALOGCHAR, 'F', 0}}) {
        heard.clear();
        EXPECT_EQ(dock->Perform(c.message, c.wParam, c.lParam), 7) << c.message;
        EXPECT_EQ(heard, (std::vector<std::string>{Heard("menu bar", c.message, c.wParam, c.lParam)}));
    }
}

// Each case starts from a window that would hear the key and takes away one condition, so a
// failure points at that condition.
TEST_F(MenuKeysFixture, OnlyAFloatingShowingEnabledWindowThatTakesMenuKeysHearsThem)
{
    struct Case
    {
        const char* what;
        void (*make)(TMenuKeysWindow& window, TTBDock& dock);
    };
    const Case cases[] = {
        {"takes no menu keys", [](TMenuKeysWindow& w, TTBDock&) { w.takesMenuKeys = false; }},
        {"hidden", [](TMenuKeysWindow& w, TTBDock&) { w.Hide(); }},
        {"disabled", [](TMenuKeysWindow& w, TTBDock&) { w.SetEnabled(false); }},
        // Docked, it is the form's own control, which the dock does not speak for.
        {"docked", [](TMenuKeysWindow& w, TTBDock& d) { w.SetCurrentDock(&d); }},
    };
    for (const Case& c : cases) {
        heard.clear();
        TMenuKeysWindow* window = FloatingWindow(c.what);
        c.make(*window, *dock);
        // 0 means that no window answered.
        EXPECT_EQ(dock->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'f'), 0) << c.what;
        EXPECT_TRUE(heard.empty()) << c.what;
        // Otherwise this window would still belong to the dock in the next case, which is meant to
        // have one window alone.
        delete window;
    }
}

TEST_F(MenuKeysFixture, TheFirstWindowToAnswerTakesTheKeyAndTheOthersDoNotHearIt)
{
    TMenuKeysWindow* first = FloatingWindow("first");
    FloatingWindow("second");
    // An answer of 0 lets the key pass on: both windows hear it, and the 1 that comes back is the
    // second's.
    first->answer = 0;
    EXPECT_EQ(dock->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'e'), 1);
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    // Now the first window answers, so the search ends there and the list holds its entry alone.
    first->answer = 1;
    EXPECT_EQ(dock->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'e'), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{Heard("first", WM_SYSCOMMAND, SC_KEYMENU, 'e')}));
}

TEST(DockParent, ADockRefusesADockableWindowOrAnotherDockAsItsParentAndKeepsItsOwn)
{
    TForm form(nullptr);
    auto* dock = new TTBDock(&form);
    dock->SetParent(&form);
    auto* otherDock = new TTBDock(&form);
    otherDock->SetParent(&form);
    auto* window = new TFakeWindow(&form);
    window->SetParent(&form);
    // Both refused parents stand on the same form as the dock, so it is their kind that rules them
    // out.
    for (TWinControl* refused : std::vector<TWinControl*>{window, otherDock}) {
        try {
            dock->SetParent(refused);
            // Reached only if SetParent returned without throwing.
            ADD_FAILURE() << "a dock went into " << refused;
        } catch (const EInvalidOperation& e) {
            EXPECT_STREQ(e.what(),
                         "A TTBDock control cannot be placed inside a tool window or another TTBDock");
        }
        // A refusal must leave the dock where it was; this also gives the next round the same
        // start.
        EXPECT_EQ(dock->Parent(), &form);
    }
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    // The dock already has a parent here, so this also covers a move from the form to a panel.
    dock->SetParent(panel);
    EXPECT_EQ(dock->Parent(), panel);
}
