/*
 * Drives a toolbar view with queued key and mouse messages and checks which items get selected,
 * clicked or passed over. A shared fixture builds the form and the view, and its item handlers
 * write to one log. Because the modal loop takes its input from the message queue, a test queues
 * everything first, including whatever ends the loop, then enters the loop and compares the log or
 * the state it leaves behind. Two tests need no loop and query the view's search functions
 * directly.
 */
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2View.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The defaults describe an ordinary item, so {"&Edit", false} is a disabled one and {"&Quiet",
// true, false} is enabled but hidden.
struct ItemSpec
{
    const char* caption;
    bool enabled = true;
    bool visible = true;
};

// A horizontal toolbar on a form, beside an edit that has the focus and a panel that counts
// presses. The items note their selection ("File+", "File-") and clicks ("File!") in one log.
class Tracking : public testing::Test
{
protected:
    Tracking()
    {
        form.SetBounds(100, 100, 400, 200);
        bar = PlaceControl<TWinControl>(form, 0, 0, 10, 10);
        panel = PlaceControl<TWinControl>(form, 0, 100, 100, 50);
        edit = PlaceControl<TEdit>(form, 200, 100, 100, 24);
        panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("panel");
        };
        form.Show();
        edit->SetFocus();
        SetBeepResponder([this] { log.push_back("beep"); });
        // The pointer starts away from the toolbar.
        QueueMouse(*panel, maMove, mbLeft, 0, TPoint{50, 25});
        // Handles the move now, so that it cannot turn up inside the first loop a test runs.
        EXPECT_TRUE(HandleQueuedMessages());
    }
    // The responder captures this and is installed outside the fixture, so it must be taken out
    // before the log it writes to goes away.
    ~Tracking() override { SetBeepResponder(nullptr); }

    // Appends to root, so items a test added beforehand keep the lower indexes. Centre and RunLoop
    // use the view made here and need this call first. The returned reference lasts until another
    // call replaces the view.
    TTBView& MakeView(const std::vector<ItemSpec>& specs, bool toolbar = true)
    {
        for (const ItemSpec& spec : specs) {
            auto* item = new TTBItem(nullptr);
            item->SetCaption(spec.caption);
            item->SetEnabled(spec.enabled);
            item->SetVisible(spec.visible);
            // The handlers outlive the spec they are made from, so each captures its own copy of
            // the name.
            const std::string name = Name(spec.caption);
            item->OnSelect = [this, name](TTBCustomItem*, TTBItemViewer*, bool selecting) {
                log.push_back(name + (selecting ? "+" : "-"));
            };
            item->OnClick = [this, name](TObject*) { log.push_back(name + "!"); };
            root.Add(item);
        }
        view = std::make_unique<TTBView>(nullptr, nullptr, &root, bar, toolbar, false, false);
        // Centre reads the bounds of the viewers, so the positions have to be worked out before a
        // test aims the mouse.
        view->UpdatePositions();
        return *view;
    }

    // The caption without its "&" marks.
    static std::string Name(const std::string& caption)
    {
        std::string name;
        for (char c : caption)
            if (c != '&')
                name += c;
        return name;
    }

    // The midpoint of an item's bounds, which the tests pass to QueueMouse together with bar.
    TPoint Centre(int index)
    {
        const TRect r = view->Viewers(index)->BoundsRect;
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // Runs the toolbar's loop on what was queued, then lets a chosen click arrive.
    void RunLoop()
    {
        view->EnterToolbarLoop(0);
        EXPECT_TRUE(HandleQueuedMessages());
        // However the loop ended, it must leave no tracking level and no mouse capture, or the
        // next case in a table would start from a changed state.
        EXPECT_EQ(TrackingDepth(), 0);
        EXPECT_EQ(GetCapture(), 0u);
    }

    TForm form{nullptr};
    TWinControl* bar = nullptr;
    TWinControl* panel = nullptr;
    TEdit* edit = nullptr;
    TTBRootItem root;
    // Built on root and bar, and declared after root and form so that it is destroyed before them.
    std::unique_ptr<TTBView> view;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

// Gives a missing viewer the index -1, so that a table can write "none" as a plain number.
int IndexIn(TTBView& view, const TTBItemViewer* viewer)
{
    return viewer ? view.IndexOf(viewer) : -1;
}
} // namespace

TEST_F(Tracking, FindAccelMatchesAcceleratorsFirstAndTellsWhetherTheMatchIsTheOnlyOne)
{
    // The hidden "&Quiet" still takes up index 7, which is why "Quit" is found at 8. "Format" has
    // no accelerator, so F goes from 1 back to 0 and not on to 2: first characters count only
    // where no accelerator matches.
    TTBView& v = MakeView({{"&File"},
                           {"&Fold"},
                           {"Format"},
                           {"&Edit", false},
                           {"E&xit"},
                           {"Tom && Jerry"},
                           {"&Options"},
                           {"&Quiet", true, false},
                           {"Quit"},
                           {" Spaced"}});
    struct Case
    {
        // The search starts after this item; -1 passes a null viewer and starts from the
        // beginning.
        int from;
        char key;
        bool accelOnly;
        int found;
        bool unique;
    };
    const Case cases[] = {
        {-1, 'f', false, 0, false}, // two enabled "F" accelerators: the first after the start
        {0, 'F', false, 1, false},  // then the next one
        {1, 'f', false, 0, false},  // and round again
        {-1, 'x', false, 4, true},  // one enabled item
        {-1, 'e', false, 3, true},  // only a disabled item: unique, so that Enter ends the loop
        {-1, 't', false, 5, true},  // "&&" is a literal "&": the caption has no accelerator
        {-1, 't', true, -1, false}, // and first characters count only when asked for
        {-1, 'q', false, 8, true},  // a hidden item never answers
        {-1, 'r', false, -1, false},
        {-1, ' ', false, -1, false}, // Space is no first character, even of a caption that starts with one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from ") + std::to_string(c.from) + " key " + c.key);
        // Starts as the opposite of the expected answer, so a search that never writes the flag
        // fails the check.
        bool unique = !c.unique;
        TTBItemViewer* from = c.from < 0 ? nullptr : v.Viewers(c.from);
        EXPECT_EQ(IndexIn(v, v.FindAccel(from, c.key, c.accelOnly, unique)), c.found);
        EXPECT_EQ(unique, c.unique);
    }
}

TEST_F(Tracking, NextSelectableSkipsSeparatorsAndHiddenItemsButNotDisabledOnes)
{
    // Goes into root ahead of MakeView's items. The indexes become A 0, the separator 1, the
    // disabled B 2, the hidden C 3 and D 4.
    auto* first = new TTBItem(nullptr);
    first->SetCaption("A");
    root.Add(first);
    root.Add(new TTBSeparatorItem(nullptr));
    TTBView& v = MakeView({{"B", false}, {"C", true, false}, {"D"}});
    struct Case
    {
        int from;
        bool forward;
        int next;
    };
    // Going forward from 0 skips the separator to 2, from 2 skips the hidden item to 4, and from 4
    // wraps to 0. With no start, the search gives the first item going forward and the last going
    // back.
    const Case cases[] = {
        {-1, true, 0}, {0, true, 2}, {2, true, 4}, {4, true, 0}, {-1, false, 4}, {0, false, 4}, {4, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " forward" : " back"));
        TTBItemViewer* from = c.from < 0 ? nullptr : v.Viewers(c.from);
        EXPECT_EQ(IndexIn(v, v.NextSelectable(from, c.forward)), c.next);
    }
}

TEST_F(Tracking, KeysMoveTheSelectionAndEnterClicks)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<WORD, TShiftState>> keys;
        Strings log;
    };
    // Every case contains Enter or Escape, since one of them has to end the loop. The "-" comes
    // before the "!" because the selection is dropped before the click arrives. In the "down" case
    // the first entry is "File+": Down selected nothing, so Right still started from no selection.
    // The Enter queued behind Escape must not click File.
    const std::vector<Case> cases = {
        {"right twice",
         {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {"File+", "File-", "Fold+", "Fold-", "Fold!"}},
        {"left from nothing goes to the end: disabled, no click",
         {{VK_LEFT, 0}, {VK_RETURN, 0}},
         {"Help+", "Help-"}},
        {"end then left",
         {{VK_END, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}},
         {"Help+", "Help-", "Exit+", "Exit-", "Exit!"}},
        {"home then tab",
         {{VK_HOME, 0}, {VK_TAB, 0}, {VK_RETURN, 0}},
         {"File+", "File-", "Fold+", "Fold-", "Fold!"}},
        {"shift tab goes back",
         {{VK_HOME, 0}, {VK_TAB, ssShift}, {VK_ESCAPE, 0}},
         {"File+", "File-", "Help+", "Help-"}},
        {"down opens submenus only",
         {{VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {"File+", "File-", "File!"}},
        {"enter on nothing ends the loop", {{VK_RETURN, 0}}, {}},
        {"escape ends the loop", {{VK_HOME, 0}, {VK_ESCAPE, 0}, {VK_RETURN, 0}}, {"File+", "File-"}},
    };
    // One view serves all the cases, so each relies on the loop before it having left nothing
    // selected.
    MakeView({{"&File"}, {"F&old"}, {"E&xit"}, {"&Help", false}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        for (const auto& [key, shift] : c.keys)
            QueueKey(form, key, shift);
        RunLoop();
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(Tracking, TypedCharactersSelectExecuteOrBeepAndNeverReachTheFocusedControl)
{
    struct Case
    {
        const char* keys;
        Strings log;
    };
    const Case cases[] = {
        // Two enabled "F" items: each F selects the next without executing it.
        {"FF\x1b", {"File+", "File-", "Fixed+", "Fixed-"}},
        // One enabled "H" item beside a disabled one: H executes it.
        {"H", {"Hold+", "Hold-", "Hold!"}},
        // No caption answers to Z.
        {"Z\x1b", {"beep"}},
    };
    MakeView({{"&File"}, {"&Fixed"}, {"&Help", false}, {"&Hold"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        log.clear();
        // The codes of capital letters are also their virtual key codes, so the tables use
        // capitals; only Escape needs translating.
        for (const char* k = c.keys; *k; ++k)
            QueueKey(form, *k == '\x1b' ? VK_ESCAPE : static_cast<WORD>(*k), 0);
        // Typed behind the end of the loop, still pending when it returns.
        QueueKey(form, 'Y', 0);
        RunLoop();
        EXPECT_EQ(log, c.log);
        // The edit has had the focus since the fixture was built, so a letter that slipped past
        // the loop would show up as its text.
        EXPECT_EQ(edit->Text(), "");
    }
}

TEST_F(Tracking, TheMouseClicksAButtonOnReleaseAndAPressOutsideReachesItsTarget)
{
    MakeView({{"&File"}, {"F&old"}, {"&Help", false}});
    struct Case
    {
        const char* name;
        // Queues the mouse.
        std::function<void()> act;
        Strings log;
    };
    // The table holds functions because the messages must be queued just before their own loop,
    // not while the table is built. In the second case the press is on File and the release on
    // Fold: the selection follows the pointer, but neither item is clicked. The disabled button
    // needs no release, as the press alone ends the loop.
    const std::vector<Case> cases = {
        {"press and release on a button",
         [&] {
             QueueMouse(*bar, maMove, mbLeft, 0, Centre(1));
             QueueMouse(*bar, maDown, mbLeft, 0, Centre(1));
             QueueMouse(*bar, maUp, mbLeft, ssLeft, Centre(1));
         },
         {"Fold+", "Fold-", "Fold!"}},
        {"released off the button",
         [&] {
             QueueMouse(*bar, maDown, mbLeft, 0, Centre(0));
             QueueMouse(*bar, maMove, mbLeft, ssLeft, Centre(1));
             QueueMouse(*bar, maUp, mbLeft, ssLeft, Centre(1));
         },
         {"File+", "File-", "Fold+", "Fold-"}},
        {"a disabled button ends the loop",
         [&] { QueueMouse(*bar, maDown, mbLeft, 0, Centre(2)); },
         {"Help+", "Help-"}},
        {"a press outside",
         [&] {
             QueueMouse(*bar, maMove, mbLeft, 0, Centre(0));
             QueueMouse(*panel, maDown, mbLeft, 0, TPoint{5, 5});
             QueueMouse(*panel, maUp, mbLeft, ssLeft, TPoint{5, 5});
         },
         {"File+", "File-", "panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.act();
        RunLoop();
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(Tracking, TheRightButtonClicksOnlyInALoopThatTracksIt)
{
    MakeView({{"&File"}, {"F&old"}});
    for (bool trackRight : {false, true}) {
        SCOPED_TRACE(trackRight ? "tracked" : "not tracked");
        log.clear();
        QueueMouse(*bar, maDown, mbRight, 0, Centre(1));
        QueueMouse(*bar, maUp, mbRight, ssRight, Centre(1));
        // Ends the loop in the untracked round, where the right button neither selects nor clicks
        // anything.
        QueueKey(form, VK_ESCAPE, 0);
        TTBLoopState loop;
        loop.RootView = view.get();
        // Called directly to choose whether the right button is tracked. The chosen click is kept
        // in the loop state, so ExecuteTrackResult has to follow, and the message pump after it.
        view->TrackLoop(false, false, loop, trackRight, false);
        ExecuteTrackResult(loop);
        EXPECT_TRUE(HandleQueuedMessages());
        // Untracked, the press and release pass to the toolbar's window and select nothing.
        EXPECT_EQ(log, (trackRight ? Strings{"Fold+", "Fold!"} : Strings{}));
        // TrackLoop leaves Fold selected, as the log without "Fold-" shows. Clearing it here gives
        // the next round a fresh start; the "Fold-" this logs comes after the check and is wiped
        // by the next clear.
        view->Select(nullptr);
    }
}

TEST_F(Tracking, AnErrorInsideTheLoopEndsItAndGivesTheMouseBack)
{
    MakeView({{"&File"}});
    // Replaces the logging handler from MakeView. It throws only on selecting, so clearing the
    // selection while the first exception is on its way out does not raise a second one.
    root.GetItem(0)->OnSelect = [](TTBCustomItem*, TTBItemViewer*, bool selecting) {
        if (selecting)
            throw std::runtime_error("selection failed");
    };
    QueueKey(form, VK_HOME, 0);
    // RunLoop would be left by the exception before reaching its own checks, so they are repeated
    // below.
    EXPECT_THROW(view->EnterToolbarLoop(0), std::runtime_error);
    EXPECT_EQ(TrackingDepth(), 0);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(view->State() & vsModal, 0u);
}

TEST_F(Tracking, AMenuBarHidesItsRevealedAcceleratorsWhenItsLoopEnds)
{
    struct Case
    {
        unsigned style;
        bool cues;
        // Whether the underlines are revealed when asked, and still after the loop.
        bool revealed;
        bool after;
    };
    // Only a menu bar on a system without keyboard cues hides the underlines again. With cues on,
    // or with a plain toolbar, they stay.
    const Case cases[] = {
        {vsMenuBar, false, true, false},
        {vsMenuBar, true, true, true},
        {0, false, true, true},
    };
    // The setting is shared beyond this fixture, so the old value is kept and put back after the
    // last case.
    const bool cues = SystemSettings().KeyboardCues;
    MakeView({{"&File"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.cues ? " with cues" : ""));
        SystemSettings().KeyboardCues = c.cues;
        view->SetStyle(c.style);
        // The second case ends with the underlines still shown; without this reset the third would
        // begin with them already revealed.
        view->SetState(0);
        view->ShowAccels(true);
        // Shows that there was something to hide; otherwise the first case could pass without the
        // underlines ever appearing.
        EXPECT_EQ((view->State() & vsShowAccels) != 0, c.revealed);
        QueueKey(form, VK_ESCAPE, 0);
        RunLoop();
        EXPECT_EQ((view->State() & vsShowAccels) != 0, c.after);
    }
    SystemSettings().KeyboardCues = cues;
}
