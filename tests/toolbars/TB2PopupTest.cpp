#include "toolbars/TB2Popup.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/EscapeDialog.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/PlaceControl.h"
#include "toolbars/TB2Anim.h"
#include "toolbars/TB2Item.h"

#include <gtest/gtest.h>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// A right-click menu over a form whose edit has the focus, beside a panel that notes presses:
//   Cut, Copy, ---, Note > (0, 1, 2), Dynamics > (pp, ff), Close
// Every item notes its clicks in the log.
class PopupMenu : public testing::Test
{
protected:
    PopupMenu()
    {
        form.SetBounds(100, 100, 400, 300);
        panel = PlaceControl<TWinControl>(form, 0, 200, 100, 50);
        edit = PlaceControl<TEdit>(form, 200, 200, 100, 24);
        panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("panel");
        };
        form.Show();
        edit->SetFocus();
        SetBeepResponder([this] { log.push_back("beep"); });
        delay = SystemSettings().MenuShowDelay;
        Add(*menu.Items(), "Cu&t");
        Add(*menu.Items(), "&Copy");
        menu.Items()->Add(new TTBSeparatorItem(&form));
        note = AddSubmenu("&Note", {"0", "1", "2"});
        dynamics = AddSubmenu("&Dynamics", {"pp", "ff"});
        Add(*menu.Items(), "C&lose");
    }
    ~PopupMenu() override
    {
        SetBeepResponder(nullptr);
        SystemSettings().MenuShowDelay = delay;
    }

    TTBItem* Add(TTBCustomItem& parent, const std::string& caption)
    {
        auto* item = new TTBItem(&form);
        item->SetCaption(caption);
        std::string name;
        for (char c : caption)
            if (c != '&')
                name += c;
        item->OnClick = [this, name](TObject*) { log.push_back(name + "!"); };
        parent.Add(item);
        return item;
    }

    TTBSubmenuItem* AddSubmenu(const std::string& caption, const Strings& entries)
    {
        auto* submenu = new TTBSubmenuItem(&form);
        submenu->SetCaption(caption);
        for (const std::string& entry : entries)
            Add(*submenu, entry);
        menu.Items()->Add(submenu);
        return submenu;
    }

    // The screen centre of the viewer of item in the view.
    static TPoint CentreOf(TTBView& view, const TTBCustomItem* item)
    {
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Item == item) {
                const TRect r = view.Viewers(i)->BoundsRect;
                return view.Window()->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            }
        ADD_FAILURE() << "no viewer";
        return {};
    }

    // Queues the mouse moving to a screen point over the menu's window.
    static void QueueMoveTo(TTBPopupWindow& window, TPoint screen)
    {
        QueueMouse(*window.Client(), maMove, mbLeft, 0, window.Client()->ScreenToClient(screen));
    }

    // Pops the menu up at (300, 150), runs the steps while it tracks and returns once it closed and
    // its choice, if any, ran.
    void Run(std::vector<TWhenMenuOpens::TStep> steps)
    {
        TWhenMenuOpens opens(std::move(steps));
        menu.Popup(300, 150);
        log.push_back("closed");
        EXPECT_TRUE(opens.Ran());
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(TrackingDepth(), 0);
        EXPECT_EQ(GetCapture(), 0u);
    }

    TForm form{nullptr};
    TWinControl* panel = nullptr;
    TEdit* edit = nullptr;
    TTBPopupMenu menu{&form};
    TTBSubmenuItem* note = nullptr;
    TTBSubmenuItem* dynamics = nullptr;
    Strings log;
    std::optional<int> delay;
};
} // namespace

TEST_F(PopupMenu, StandsAtThePointAsItsAlignmentSays)
{
    struct Case
    {
        TTBPopupAlignment alignment;
        // Where the menu's left edge stands, against its width W: at the point, W before it, or half.
        int widthsBefore2; // in halves of W
    };
    for (const Case c : {Case{TTBPopupAlignment::Left, 0}, Case{TTBPopupAlignment::Right, 2},
                         Case{TTBPopupAlignment::Centre, 1}}) {
        menu.SetAlignment(c.alignment);
        TRect bounds;
        Run({[&](TTBPopupWindow& window) {
            bounds = window.BoundsRect();
            QueueKey(form, VK_ESCAPE, 0);
        }});
        EXPECT_EQ(bounds.Top, 150);
        EXPECT_EQ(bounds.Left, 300 - bounds.Width() * c.widthsBefore2 / 2);
    }
    EXPECT_EQ(log, (Strings{"closed", "closed", "closed"}));
}

TEST_F(PopupMenu, KeysWalkAndChooseAndTheCommandRunsOnceTheMenuHasClosed)
{
    // Down from nothing selects the first entry, again the second; the separator is skipped from
    // Copy to Note on the way back up from Close.
    Run({[&](TTBPopupWindow&) {
        for (WORD key : {VK_DOWN, VK_DOWN, VK_END, VK_UP, VK_UP, VK_UP, VK_RETURN})
            QueueKey(form, key, 0);
    }});
    EXPECT_EQ(log, (Strings{"closed", "Copy!"}));
}

TEST_F(PopupMenu, TypedCharactersChooseByAcceleratorAndNeverReachTheFocusedControl)
{
    // "q" matches nothing and beeps; "l" is Close's accelerator, the only one, and chooses it.
    Run({[&](TTBPopupWindow&) {
        QueueKey(form, 'Q', 0);
        QueueKey(form, 'L', 0);
    }});
    EXPECT_EQ(log, (Strings{"beep", "closed", "Close!"}));
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(PopupMenu, EscapeClosesOnlyTheSubmenuThenTheMenu)
{
    bool submenuOpened = false;
    bool submenuClosedAlone = false;
    Run({[&](TTBPopupWindow&) {
             // N selects Note, the only entry it names, and Enter opens its submenu.
             QueueKey(form, 'N', 0);
         },
         [&](TTBPopupWindow& window) {
             submenuOpened = window.View()->OpenViewerView() != nullptr;
             QueueKey(form, VK_ESCAPE, 0);
         },
         [&](TTBPopupWindow& window) {
             submenuClosedAlone = window.View()->OpenViewerView() == nullptr && TrackingDepth() == 1;
             QueueKey(form, VK_ESCAPE, 0);
         }});
    EXPECT_TRUE(submenuOpened);
    EXPECT_TRUE(submenuClosedAlone);
    EXPECT_EQ(log, (Strings{"closed"}));
}

TEST_F(PopupMenu, LeftClosesASubmenuButLeavesTheMenuItself)
{
    bool submenuClosedAlone = false;
    Run({[&](TTBPopupWindow&) { QueueKey(form, 'N', 0); },
         [&](TTBPopupWindow&) { QueueKey(form, VK_LEFT, 0); },
         [&](TTBPopupWindow& window) {
             submenuClosedAlone = window.View()->OpenViewerView() == nullptr && TrackingDepth() == 1;
             // The menu has no level above it: Left there does nothing, and Up still walks from Note.
             for (WORD key : {VK_LEFT, VK_UP, VK_RETURN})
                 QueueKey(form, key, 0);
         }});
    EXPECT_TRUE(submenuClosedAlone);
    EXPECT_EQ(log, (Strings{"closed", "Copy!"}));
}

TEST_F(PopupMenu, ThePressThatPoppedItUpIsNoChoiceButASecondReleaseOutsideCloses)
{
    // The menu stands right of and below the point: (290, 140) is outside it.
    bool openAfterFirstRelease = false;
    Run({[&](TTBPopupWindow& window) {
             QueueMouse(*window.Client(), maUp, mbRight, ssRight,
                        window.Client()->ScreenToClient({290, 140}));
         },
         [&](TTBPopupWindow& window) {
             openAfterFirstRelease = TrackingDepth() == 1;
             QueueMouse(*window.Client(), maUp, mbRight, ssRight,
                        window.Client()->ScreenToClient({290, 140}));
         }});
    EXPECT_TRUE(openAfterFirstRelease);
    EXPECT_EQ(log, (Strings{"closed"}));
}

TEST_F(PopupMenu, APressOutsideClosesTheMenuAndReachesTheWindowUnderTheMouse)
{
    Run({[&](TTBPopupWindow&) { QueueMouse(*panel, maDown, mbLeft, 0, TPoint{10, 10}); }});
    // The press waits for the menu's loop to return, as it waits in the queue.
    EXPECT_EQ(log, (Strings{"closed", "panel"}));
}

TEST_F(PopupMenu, TheMouseChoosesAnEntryOfASubmenu)
{
    SystemSettings().MenuShowDelay = 1;
    Run({[&](TTBPopupWindow& window) { QueueMoveTo(window, CentreOf(*window.View(), note)); },
         [&](TTBPopupWindow& window) {
             // The submenu opens once the delay has passed.
             EXPECT_TRUE(PumpMessagesUntil([&] { return window.View()->OpenViewerView() != nullptr; }));
             TTBView& submenu = *window.View()->OpenViewerView();
             const TPoint two = CentreOf(submenu, note->GetItem(2));
             QueueMoveTo(window, two);
             QueueMouse(*submenu.Window(), maDown, mbLeft, 0, submenu.Window()->ScreenToClient(two));
             QueueMouse(*submenu.Window(), maUp, mbLeft, ssLeft, submenu.Window()->ScreenToClient(two));
         }});
    EXPECT_EQ(log, (Strings{"closed", "2!"}));
}

TEST_F(PopupMenu, ReturnIsForTheEntryThePointerRestsOnOnceItsSubmenuOpenedBesideIt)
{
    // The delay never passes on its own here: the loop's timers are ticked by hand.
    SystemSettings().MenuShowDelay = 60000;
    dynamics->OnClick = [this](TObject*) { log.push_back("Dynamics!"); };
    struct Case
    {
        const char* how;
        bool split;
        std::vector<WORD> keys;
        Strings log;
    };
    const Case cases[] = {
        // A split entry runs its own command.
        {"split", true, {VK_RETURN}, {"closed", "Dynamics!"}},
        // An entry that only opens its submenu (and was clicked as it opened): Return goes to the
        // submenu's first entry, which the next Return chooses.
        {"submenu only", false, {VK_RETURN, VK_RETURN}, {"Dynamics!", "closed", "pp!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dynamics->SetDropdownCombo(c.split);
        log.clear();
        bool openedBare = false;
        // The pointer comes from Cut, so that each case moves it.
        Run({[&](TTBPopupWindow& window) {
                 QueueMoveTo(window, CentreOf(*window.View(), menu.Items()->GetItem(0)));
                 QueueMoveTo(window, CentreOf(*window.View(), dynamics));
             },
             [&](TTBPopupWindow& window) {
                 window.View()->TimerTick(vtOpen);
                 const TTBView* submenu = window.View()->OpenViewerView();
                 openedBare = submenu && !submenu->Selected();
                 for (const WORD key : c.keys)
                     QueueKey(form, key, 0);
             }});
        EXPECT_TRUE(openedBare);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(PopupMenu, MovingToAnotherSubmenuItemSwitchesSubmenusOnlyWhenTheDelayHasPassed)
{
    // The delay never passes on its own here: the loop's timers are ticked by hand.
    SystemSettings().MenuShowDelay = 60000;
    TTBView* root = nullptr;
    Run({[&](TTBPopupWindow& window) {
             root = window.View();
             QueueMoveTo(window, CentreOf(*root, note));
         },
         [&](TTBPopupWindow& window) {
             EXPECT_EQ(root->OpenViewerView(), nullptr);
             EXPECT_TRUE(root->TimerActive(vtOpen));
             root->TimerTick(vtOpen);
             ASSERT_NE(root->OpenViewerView(), nullptr);
             EXPECT_EQ(root->OpenViewerView()->ParentItem(), note);
             QueueMoveTo(window, CentreOf(*root, dynamics));
         },
         [&](TTBPopupWindow&) {
             // Note's submenu stays until a timer says otherwise.
             ASSERT_NE(root->OpenViewerView(), nullptr);
             EXPECT_EQ(root->OpenViewerView()->ParentItem(), note);
             EXPECT_TRUE(root->TimerActive(vtOpen));
             EXPECT_TRUE(root->TimerActive(vtClose));
             root->TimerTick(vtOpen);
             ASSERT_NE(root->OpenViewerView(), nullptr);
             EXPECT_EQ(root->OpenViewerView()->ParentItem(), dynamics);
             QueueKey(form, VK_ESCAPE, 0);
             QueueKey(form, VK_ESCAPE, 0);
         }});
    EXPECT_EQ(log, (Strings{"closed"}));
}

TEST_F(PopupMenu, ADialogThatASubmenuRunsAsItOpensTakesTheKeysAndEscapeThenClosesOneLevelEach)
{
    // Note gets a submenu of its own whose click, which runs as it opens, shows a dialog and
    // queues an Escape for it.
    SystemSettings().MenuShowDelay = 60000;
    auto* deep = new TTBSubmenuItem(&form);
    deep->SetCaption("&Deep");
    Add(*deep, "x");
    note->Add(deep);
    TEscapeDialog dialog;
    TModalResult answer = mrNone;
    deep->OnClick = [&](TObject*) {
        log.push_back("Deep!");
        answer = dialog.RunWithEscape();
    };
    // How many menus stand open after each step: the menu and those opened from it.
    std::vector<int> levels;
    const auto countLevels = [&](TTBPopupWindow& window) {
        int open = 0;
        for (TTBView* view = window.View(); view; view = view->OpenViewerView())
            ++open;
        levels.push_back(open);
    };
    Run({[&](TTBPopupWindow&) { QueueKey(form, 'N', 0); },
         [&](TTBPopupWindow& window) {
             countLevels(window);
             TTBView& submenu = *window.View()->OpenViewerView();
             QueueMoveTo(window, CentreOf(submenu, deep));
         },
         [&](TTBPopupWindow& window) {
             TTBView& submenu = *window.View()->OpenViewerView();
             ASSERT_TRUE(submenu.TimerActive(vtOpen));
             // The delay has passed: Deep opens, and its dialog runs before its menu shows.
             submenu.TimerTick(vtOpen);
             countLevels(window);
             QueueKey(form, VK_ESCAPE, 0);
         },
         [&](TTBPopupWindow& window) {
             countLevels(window);
             QueueKey(form, VK_ESCAPE, 0);
         },
         [&](TTBPopupWindow& window) {
             countLevels(window);
             QueueKey(form, VK_ESCAPE, 0);
         }});
    EXPECT_EQ(answer, mrAbort);
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 2, 1}));
    EXPECT_EQ(log, (Strings{"Deep!", "closed"}));
}

TEST_F(PopupMenu, OpensThroughTheRootsClickAndShowsWhatItsHandlerLeft)
{
    // The handler that fills a menu as it pops up runs before the menu is laid out.
    int popups = 0;
    menu.OnPopup = [&](TObject* sender) {
        EXPECT_EQ(sender, &menu);
        ++popups;
        Add(*menu.Items(), "&Added");
    };
    int viewers = 0;
    Run({[&](TTBPopupWindow& window) {
        viewers = window.View()->ViewerCount();
        QueueKey(form, VK_ESCAPE, 0);
    }});
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(viewers, 7);
}

TEST_F(PopupMenu, HiddenItemsAreLeftOutAndAnEntryFreedBeforeItsClickIsNotClicked)
{
    menu.Items()->GetItem(0)->SetVisible(false);
    Run({[&](TTBPopupWindow& window) {
        // Copy, the separator, Note, Dynamics, Close.
        int shown = 0;
        for (int i = 0; i < window.View()->ViewerCount(); ++i)
            shown += window.View()->Viewers(i)->Show ? 1 : 0;
        EXPECT_EQ(shown, 5);
        EXPECT_FALSE(window.View()->Viewers(0)->Show);
        // Copy's accelerator.
        QueueKey(form, 'C', 0);
    }});
    EXPECT_EQ(log, (Strings{"closed", "Copy!"}));
    // Chosen again, but freed before its click arrives.
    log.clear();
    TWhenMenuOpens opens([&](TTBPopupWindow&) { QueueKey(form, 'C', 0); });
    menu.Popup(300, 150);
    delete menu.Items()->GetItem(1);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(log.empty());
}

namespace {
// A clock that stands still: an animation stays at its first level until it is stopped.
class StoppedClock : public TTBAnimationClock
{
public:
    std::int64_t NowMs() override { return 0; }
    void Sleep(int, std::stop_token stop) override
    {
        while (!stop.stop_requested())
            std::this_thread::yield();
    }
};
} // namespace

TEST_F(PopupMenu, OnlyAMenuOpenedByTheMouseFadesInAndItEndsWhole)
{
    StoppedClock clock;
    SetMenuAnimationClock(&clock);
    SystemSettings().MenuAnimation = true;
    SystemSettings().MenuFade = true;
    struct Case
    {
        bool selectFirst;
        int opacity;
    };
    for (const Case c : {Case{false, 32}, Case{true, 255}}) {
        SCOPED_TRACE(c.selectFirst ? "keyboard" : "mouse");
        int shown = 0;
        TTBPopupWindow* seen = nullptr;
        TWhenMenuOpens opens([&](TTBPopupWindow& window) {
            seen = &window;
            shown = window.PopupOpacity();
            QueueKey(form, VK_ESCAPE, 0);
        });
        menu.Items()->Popup(300, 150, true, TTBPopupAlignment::Left, c.selectFirst);
        EXPECT_EQ(shown, c.opacity);
        EXPECT_NE(seen, nullptr);
    }
    SystemSettings().MenuAnimation = false;
    SystemSettings().MenuFade = false;
    SetMenuAnimationClock(nullptr);
}

TEST_F(PopupMenu, F1ClosesTheMenuWithTheTopicOfTheInnermostSelectedEntryThatHasOne)
{
    // Note has topic 12, its entry "0" topic 34, "1" none; Dynamics and its entries none.
    note->SetHelpContext(12);
    note->GetItem(0)->SetHelpContext(34);
    std::vector<int> topics;
    Application->OnHelp = [&topics](int context) {
        topics.push_back(context);
        return true;
    };
    struct Case
    {
        const char* what;
        // N opens Note with "0" selected, D opens Dynamics with "pp" selected.
        char submenu;
        int downs;
        std::vector<int> topics;
    };
    for (const Case& c : {Case{"an entry with a topic", 'N', 0, {34}},
                          Case{"an entry without one, in a submenu with one", 'N', 1, {12}},
                          Case{"nothing with a topic", 'D', 0, {}}}) {
        SCOPED_TRACE(c.what);
        topics.clear();
        log.clear();
        std::vector<TWhenMenuOpens::TStep> steps{[&](TTBPopupWindow&) { QueueKey(form, c.submenu, 0); },
                                                 [&](TTBPopupWindow&) {
                                                     for (int i = 0; i < c.downs; ++i)
                                                         QueueKey(form, VK_DOWN, 0);
                                                     QueueKey(form, VK_F1, 0);
                                                 }};
        // Without a topic F1 does nothing: the menu stays until Escape closes it.
        if (c.topics.empty())
            steps.push_back([&](TTBPopupWindow& window) {
                EXPECT_NE(window.View()->OpenViewerView(), nullptr);
                QueueKey(form, VK_ESCAPE, 0);
                QueueKey(form, VK_ESCAPE, 0);
            });
        Run(std::move(steps));
        // The help opens once the menu has closed.
        EXPECT_EQ(topics, c.topics);
        EXPECT_EQ(log, (Strings{"closed"}));
    }
    Application->OnHelp = nullptr;
}

TEST_F(PopupMenu, TheSelectedEntrysHintShowsOverItWhenTheEntryAsksForHints)
{
    // Copy asks for its hint in menus; Cut has one but does not ask.
    menu.Items()->GetItem(0)->SetHint("Cut it|Moves the selection to the clipboard");
    TTBCustomItem* copy = menu.Items()->GetItem(1);
    copy->SetHint("Copy it|Copies the selection");
    copy->SetOptions(tboShowHint);
    struct Shown
    {
        TControl* control;
        std::string text;
        TRect rect;
    };
    std::vector<Shown> shown;
    SetHintResponder([&shown](TControl& control, const THintInfo& info) {
        shown.push_back({&control, info.HintStr, info.CursorRect});
    });
    TRect copyRect;
    TControl* client = nullptr;
    size_t shownBeforeCut = 0;
    Run({[&](TTBPopupWindow& window) {
             client = window.Client();
             copyRect = window.View()->Viewers(1)->BoundsRect;
             QueueMoveTo(window, CentreOf(*window.View(), copy));
         },
         [&](TTBPopupWindow& window) {
             // Anywhere over the entry keeps the hint: it is asked for once.
             QueueMoveTo(window, window.Client()->ClientToScreen({copyRect.Left + 2, copyRect.Top + 1}));
         },
         [&](TTBPopupWindow& window) {
             shownBeforeCut = shown.size();
             QueueMoveTo(window, CentreOf(*window.View(), menu.Items()->GetItem(0)));
         },
         [&](TTBPopupWindow&) { QueueKey(form, VK_ESCAPE, 0); }});
    SetHintResponder(nullptr);
    EXPECT_EQ(shownBeforeCut, 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].control, client);
    EXPECT_EQ(shown[0].text, "Copy it");
    EXPECT_EQ(shown[0].rect, copyRect);
}
