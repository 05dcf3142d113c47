#include "toolbars/TB2Toolbar.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/OpenMenu.h"
#include "toolbars/TB2FloatingWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Runs a check once the toolbar's own tracking loop (no menu open) runs, then ends the loop with
// Escape.
class TWhileToolbarTracks
{
public:
    TWhileToolbarTracks(TControl& form, std::function<void()> check) : form(form), check(std::move(check))
    {
        handle = AllocateHWnd([this](TMessage&) {
            // The loop may start only once the input queued before has been handled.
            if (TrackingDepth() == 0) {
                PostMessage(handle, WM_USER, 0, 0);
                return;
            }
            ran = true;
            this->check();
            QueueKey(this->form, VK_ESCAPE, 0);
        });
        PostMessage(handle, WM_USER, 0, 0);
    }
    ~TWhileToolbarTracks() { DeallocateHWnd(handle); }
    TWhileToolbarTracks(const TWhileToolbarTracks&) = delete;
    TWhileToolbarTracks& operator=(const TWhileToolbarTracks&) = delete;

    bool ran = false;

private:
    TControl& form;
    std::function<void()> check;
    HWND handle = 0;
};

// Presses Escape, each press once the one before has been handled, until one reaches the form
// instead of a menu's loop, and gives how many the menus took before the keys were the form's
// again.
int EscapesTheMenusTake(TForm& form)
{
    // Menus that take this many are taken as menus that never give the keys back.
    constexpr int tooMany = 5;
    int pressed = 0;
    bool reached = false;
    form.SetKeyPreview(true);
    form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { reached = reached || key == VK_ESCAPE; };
    HWND handle = 0;
    handle = AllocateHWnd([&](TMessage&) {
        if (reached)
            return;
        if (pressed > tooMany)
            EndTracking();
        QueueKey(form, VK_ESCAPE, 0);
        ++pressed;
        PostMessage(handle, WM_USER, 0, 0);
    });
    // Posted behind the input queued before, which opens the menus first.
    PostMessage(handle, WM_USER, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return reached; }));
    DeallocateHWnd(handle);
    form.OnKeyDown = nullptr;
    return pressed - 1;
}

// A form with a top dock that holds one toolbar; the toolbar's items are made by the tests.
// Image buttons of a 16 x 16 list are 23 x 22; the docked frame adds 2 + 6 (grip) + 2 along the
// row.
struct ToolbarTest : ::testing::Test
{
    TForm form{nullptr};
    TTBDock* dock = new TTBDock(&form);
    TTBImageList images{&form};
    TTBToolbar* toolbar = new TTBToolbar(&form);
    std::vector<std::string> log;

    ToolbarTest()
    {
        form.SetBounds(100, 100, 400, 200);
        dock->SetParent(&form);
        TBitmap strip;
        strip.SetSize(64, 16);
        images.SetImagesBitmap(strip);
        toolbar->SetImages(&images);
        toolbar->SetCurrentDock(dock);
        form.Show();
        SetBeepResponder([this] { log.push_back("beep"); });
    }
    ~ToolbarTest() override { SetBeepResponder(nullptr); }

    template <class T = TTBItem> T* Add(TTBCustomItem& parent, const std::string& caption, int image = -1)
    {
        auto* item = new T(&form);
        item->SetCaption(caption);
        item->SetImageIndex(image);
        item->OnClick = [this, caption](TObject*) { log.push_back(caption); };
        parent.Add(item);
        return item;
    }

    TTBItemViewer& Viewer(const TTBCustomItem* item) const
    {
        TTBView& view = toolbar->View();
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Item == item)
                return *view.Viewers(i);
        throw std::runtime_error("no viewer");
    }

    TPoint Centre(const TTBCustomItem* item) const
    {
        const TRect r = Viewer(item).BoundsRect;
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    // Queues a click of the left button at a point of the toolbar.
    void ClickAt(TPoint at)
    {
        QueueMouse(*toolbar, maDown, mbLeft, 0, at);
        QueueMouse(*toolbar, maUp, mbLeft, ssLeft, at);
    }

    // The items a menu shows, in order.
    static std::vector<const TTBCustomItem*> Shown(const TTBView& view)
    {
        std::vector<const TTBCustomItem*> shown;
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Show)
                shown.push_back(view.Viewers(i)->Item);
        return shown;
    }
};
} // namespace

TEST_F(ToolbarTest, ButtonsLineUpAlongTheRowAndTheToolbarTakesTheirLength)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    auto* separator = new TTBSeparatorItem(&form);
    toolbar->Items()->Add(separator);
    auto* play = Add<TTBSubmenuItem>(*toolbar->Items(), "Play", 1);
    play->SetDropdownCombo(true);
    auto* more = Add<TTBSubmenuItem>(*toolbar->Items(), "More", 2);
    Add(*play, "From the start");

    // 23 button, 6 separator stretched over the row, 23 + 11 split button, 23 drop-down button.
    EXPECT_EQ(Viewer(open).BoundsRect, Rect(0, 0, 23, 22));
    EXPECT_EQ(Viewer(separator).BoundsRect, Rect(23, 0, 29, 22));
    EXPECT_EQ(Viewer(play).BoundsRect, Rect(29, 0, 63, 22));
    EXPECT_EQ(Viewer(more).BoundsRect, Rect(63, 0, 86, 22));
    EXPECT_EQ(toolbar->BoundsRect(), Rect(0, 0, 96, 26));
    EXPECT_EQ(dock->Height(), 26);

    // A hidden item gives up its place.
    more->SetVisible(false);
    EXPECT_FALSE(Viewer(more).Show);
    EXPECT_EQ(toolbar->Width(), 73);
}

TEST_F(ToolbarTest, OnAVerticalToolbarCaptionsTurnUnlessTheToolbarsOptionsSayNoRotation)
{
    auto* left = new TTBDock(&form);
    left->SetPosition(dpLeft);
    left->SetParent(&form);
    toolbar->SetCurrentDock(left);
    TTBItem* mixer = Add(*toolbar->Items(), "Mixer and effects");
    const TRect turned = Viewer(mixer).BoundsRect;
    EXPECT_GT(turned.Height(), turned.Width());

    toolbar->SetOptions(tboNoRotation);
    EXPECT_EQ(toolbar->Options(), tboNoRotation);
    const TRect level = Viewer(mixer).BoundsRect;
    EXPECT_GT(level.Width(), level.Height());
    EXPECT_EQ(level.Width(), turned.Height());
}

TEST_F(ToolbarTest, AButtonIsPressedNotDraggedWhileASeparatorDragsTheToolbar)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    auto* separator = new TTBSeparatorItem(&form);
    toolbar->Items()->Add(separator);
    Add(*toolbar->Items(), "Save", 1);
    // Dragged from either far below the dock, the toolbar would float.
    const TPoint away = toolbar->ScreenToClient(Point(300, 400));
    for (const TTBCustomItem* pressed :
         {static_cast<const TTBCustomItem*>(open), static_cast<const TTBCustomItem*>(separator)}) {
        QueueMouse(*toolbar, maMove, mbLeft, ssLeft, away);
        QueueMouse(*toolbar, maUp, mbLeft, ssLeft, away);
        SimulateMouse(*toolbar, maDown, mbLeft, 0, Centre(pressed));
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(toolbar->Floating(), pressed == separator) << pressed->Caption();
    }
    // The button's press tracked it and its release away from it clicked nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolbarTest, APressOnAButtonClicksItsItemAndTheHoveredItemsHintBecomesTheToolbars)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    open->SetHint("Open a score|Opens a score from a file");
    Add(*toolbar->Items(), "Save", 1);

    SimulateMouse(*toolbar, maMove, mbLeft, 0, Centre(open));
    EXPECT_EQ(toolbar->View().Selected(), &Viewer(open));
    // The whole hint, whose part after '|' is for a status line.
    EXPECT_EQ(toolbar->Hint(), "Open a score|Opens a score from a file");

    QueueMouse(*toolbar, maDown, mbLeft, 0, Centre(open));
    QueueMouse(*toolbar, maUp, mbLeft, 0, Centre(open));
    EXPECT_TRUE(HandleQueuedMessages());
    // The click comes once the loop has returned.
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, std::vector<std::string>{"Open"});

    // An item's hint follows its action's without telling its views: the toolbar takes it when the
    // pointer comes over the item again.
    auto* action = new TAction(&form);
    action->SetHint("Loop");
    open->SetAction(action);
    action->SetHint("Boucle");
    SimulateMouse(*toolbar, maMove, mbLeft, 0, Point(300, 10));
    SimulateMouse(*toolbar, maMove, mbLeft, 0, Centre(open));
    EXPECT_EQ(toolbar->Hint(), "Boucle");
}

namespace {
// An item that counts the times it was asked to take its action's state.
class TCountingItem : public TTBItem
{
public:
    using TTBItem::TTBItem;
    void InitiateAction() override { ++Initiated; }
    int Initiated = 0;
};

int TextWidth(const TFont& font, const std::string& text)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    bitmap.Canvas().Font().Assign(font);
    return bitmap.Canvas().TextWidth(text);
}
} // namespace

TEST_F(ToolbarTest, EachIdleUpdatesTheItemsOfAShowingToolbarThatUpdatesActions)
{
    EXPECT_TRUE(toolbar->UpdateActions());
    auto* play = Add<TCountingItem>(*toolbar->Items(), "Play", 0);
    const struct
    {
        bool updateActions;
        bool toolbarVisible;
        bool formVisible;
        int initiated;
    } cases[] = {
        {true, true, true, 1},
        {false, true, true, 0},
        {true, false, true, 0},
        {true, true, false, 0},
    };
    for (const auto& c : cases) {
        toolbar->SetUpdateActions(c.updateActions);
        toolbar->SetVisible(c.toolbarVisible);
        form.SetVisible(c.formVisible);
        EXPECT_TRUE(HandleQueuedMessages());
        play->Initiated = 0;
        Application->ProcessMessages();
        EXPECT_EQ(play->Initiated, c.initiated)
            << c.updateActions << ' ' << c.toolbarVisible << ' ' << c.formVisible;
    }
}

TEST_F(ToolbarTest, ADesktopFontChangeLaysTheToolbarOutAgainInTheMenuFont)
{
    const std::string caption = "Mixer and effects";
    TTBItem* mixer = Add(*toolbar->Items(), caption);
    const int button = Viewer(mixer).BoundsRect.Width();
    const int width = toolbar->Width();
    const TFont desktop = SystemSettings().MenuFont;
    TFont larger = desktop;
    larger.SetHeight(-16);
    SystemSettings().MenuFont = larger;
    SimulateDesktopFontChange();
    const int largerButton = Viewer(mixer).BoundsRect.Width();
    const int largerWidth = toolbar->Width();
    SystemSettings().MenuFont = desktop;
    SimulateDesktopFontChange();

    // The caption's room grows by what the larger font adds to the text, and so does the toolbar.
    const int grown = TextWidth(larger, caption) - TextWidth(desktop, caption);
    ASSERT_GT(grown, 0);
    EXPECT_EQ(largerButton, button + grown);
    EXPECT_EQ(largerWidth, width + grown);
    EXPECT_EQ(Viewer(mixer).BoundsRect.Width(), button);
}

TEST_F(ToolbarTest, TheHintByThePointerIsTheButtonsShortHintWithItsShortCutOverThatButtonOnly)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    TTBItem* save = Add(*toolbar->Items(), "Save", 1);
    auto* action = new TAction(&form);
    action->SetCaption("Save");
    action->SetImageIndex(1);
    action->SetHint("Save the score|Writes the score to its file");
    action->SetShortCut(scCtrl | 'S');
    save->SetAction(action);
    open->SetHint("Open a score|Opens a score from a file");
    // The buttons are 23 x 22 from the toolbar's client origin: Open at 0, Save at 23.
    const struct
    {
        TPoint at;
        bool shows;
        TRect rect;
        std::string text;
    } cases[] = {
        {{11, 11}, true, Rect(0, 0, 23, 22), "Open a score"},
        {{30, 5}, true, Rect(23, 0, 46, 22), "Save the score (Ctrl+S)"},
        {{60, 11}, false, {}, ""},
    };
    for (const auto& c : cases) {
        THintInfo info;
        EXPECT_EQ(RequestHint(*toolbar, c.at, info), c.shows) << c.at.X;
        EXPECT_EQ(info.HintStr, c.text) << c.at.X;
        if (c.shows) {
            EXPECT_EQ(info.CursorRect, c.rect) << c.at.X;
        }
    }
}

TEST_F(ToolbarTest, AButtonWithoutAHintOfItsOwnIsNamedByItsCaption)
{
    const struct
    {
        const char* caption;
        int image;
        bool dropDown;
        const char* hint;
        const char* shown;
    } cases[] = {
        {"piano pianissimo", 0, false, "", "piano pianissimo"},
        {"&Go To", 1, true, "", "Go To"},
        {"Quarter Note", 2, true, "", "Quarter Note"},
        {"Tempo...", 3, false, "", "Tempo"},
        {"Position:", 0, false, "", "Position"},
        {"Loop", 1, false, "Play in a loop|Plays the same bars again", "Play in a loop"},
        {"Mixer", -1, false, "", "Mixer"},
        {"", 2, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TTBCustomItem* item =
            c.dropDown
                ? static_cast<TTBCustomItem*>(Add<TTBSubmenuItem>(*toolbar->Items(), c.caption, c.image))
                : Add(*toolbar->Items(), c.caption, c.image);
        if (c.dropDown)
            Add(*item, "Entry");
        item->SetHint(c.hint);
        THintInfo info;
        EXPECT_EQ(RequestHint(*toolbar, Centre(item), info), *c.shown != 0);
        EXPECT_EQ(info.HintStr, c.shown);
        delete item;
    }
}

TEST_F(ToolbarTest, ADropDownButtonShowsNoHintOverItsOpenMenu)
{
    auto* goTo = Add<TTBSubmenuItem>(*toolbar->Items(), "Go To", 0);
    auto* play = Add<TTBSubmenuItem>(*toolbar->Items(), "Play", 1);
    play->SetDropdownCombo(true);
    for (TTBSubmenuItem* button : {goTo, play}) {
        SCOPED_TRACE(button->Caption());
        Add(*button, "First");
        Add(*button, "Second");
        button->SetHint(button->Caption() + " button");
        // The pointer rests on the drop-down arrow, which opens the menu of either kind of button.
        const TRect r = Viewer(button).BoundsRect;
        const TPoint arrow = Point(r.Right - 4, 11);
        THintInfo closed;
        EXPECT_TRUE(RequestHint(*toolbar, arrow, closed));
        EXPECT_EQ(closed.HintStr, button->Caption() + " button");

        std::vector<std::string> shown;
        SetHintResponder([&shown](TControl&, const THintInfo& info) { shown.push_back(info.HintStr); });
        bool hintWhileOpen = true;
        QueueMouse(*toolbar, maDown, mbLeft, 0, arrow);
        TWhenMenuOpens opens({[&](TTBPopupWindow&) {
                                  QueueMouse(*toolbar, maUp, mbLeft, ssLeft, arrow);
                                  shown.clear();
                                  QueueMouse(*toolbar, maMove, mbLeft, 0, Point(arrow.X - 1, 12));
                              },
                              [&](TTBPopupWindow&) {
                                  THintInfo open;
                                  hintWhileOpen = RequestHint(*toolbar, arrow, open);
                                  QueueKey(form, VK_ESCAPE, 0);
                                  QueueKey(form, VK_ESCAPE, 0);
                              }});
        EXPECT_TRUE(HandleQueuedMessages());
        SetHintResponder(nullptr);
        ASSERT_TRUE(opens.Ran());
        EXPECT_FALSE(hintWhileOpen);
        EXPECT_EQ(shown, std::vector<std::string>{});
    }
}

TEST_F(ToolbarTest, LinkSubitemsShowsAnotherItemsChildrenInPlaceOfItsOwn)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    auto* tools = new TTBSubmenuItem(&form);
    TTBItem* tuner = Add(*tools, "Tuner", 1);
    TTBItem* scales = Add(*tools, "Scales", 2);
    toolbar->SetLinkSubitems(tools);
    EXPECT_EQ(toolbar->LinkSubitems(), tools);
    EXPECT_EQ(toolbar->View().Viewers(0)->Item, tuner);
    EXPECT_EQ(Viewer(tuner).BoundsRect, Rect(0, 0, 23, 22));
    EXPECT_EQ(Viewer(scales).BoundsRect, Rect(23, 0, 46, 22));
    EXPECT_EQ(toolbar->Width(), 56);

    toolbar->SetLinkSubitems(nullptr);
    EXPECT_EQ(toolbar->View().Viewers(0)->Item, open);
    EXPECT_EQ(toolbar->Width(), 33);
}

TEST_F(ToolbarTest, AFreedItemGivesUpItsPlace)
{
    Add(*toolbar->Items(), "Open", 0);
    delete Add(*toolbar->Items(), "Save", 1);
    EXPECT_EQ(toolbar->Width(), 33);
}

TEST_F(ToolbarTest, TheMenuBarOpensTheMenuOfTheTitlePressed)
{
    toolbar->SetMenuBar(true);
    auto* file = Add<TTBSubmenuItem>(*toolbar->Items(), "&File");
    TTBItem* open = Add(*file, "&Open...");
    EXPECT_TRUE(toolbar->FullSize());
    EXPECT_EQ(toolbar->ShrinkMode(), smWrap);
    // A menu bar floats without a close button; its docked grip is left as it was.
    EXPECT_FALSE(toolbar->CloseButton());
    EXPECT_FALSE(toolbar->CloseButtonWhenDocked());

    // The press first: the steps wait for the menu it opens.
    QueueMouse(*toolbar, maDown, mbLeft, 0, Centre(file));
    TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
        EXPECT_EQ(Shown(*menu.View()), std::vector<const TTBCustomItem*>{open});
        // Below the title's bottom-left corner.
        const TRect r = Viewer(file).BoundsRect;
        const TPoint title = toolbar->ClientToScreen(Point(r.Left, r.Bottom));
        EXPECT_EQ(menu.Left(), title.X);
        EXPECT_EQ(menu.Top(), title.Y);
        // The release on the title leaves the menu open; the keys then choose in it.
        QueueMouse(*toolbar, maUp, mbLeft, ssLeft, Centre(file));
        QueueKey(form, VK_DOWN, 0);
        QueueKey(form, VK_RETURN, 0);
    });
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(opens.Ran());
    // Opening a submenu clicks its item first.
    EXPECT_EQ(log, (std::vector<std::string>{"&File", "&Open..."}));
}

TEST_F(ToolbarTest, AToolbarNoLongerAMenuBarGetsBackItsCloseButtonAndChevron)
{
    toolbar->SetMenuBar(true);
    toolbar->SetMenuBar(false);
    EXPECT_FALSE(toolbar->FullSize());
    EXPECT_EQ(toolbar->ShrinkMode(), smChevron);
    EXPECT_TRUE(toolbar->CloseButton());
    EXPECT_FALSE(toolbar->ProcessShortCuts());
}

namespace {
// A menu bar: File (New, Open) and Edit (Undo).
struct KeyboardOpenTest : ToolbarTest
{
    TTBSubmenuItem* file = Add<TTBSubmenuItem>(*toolbar->Items(), "&File");
    TTBItem* newItem = Add(*file, "&New");
    TTBItem* openItem = Add(*file, "&Open");
    TTBSubmenuItem* edit = Add<TTBSubmenuItem>(*toolbar->Items(), "&Edit");
    TTBItem* undo = Add(*edit, "&Undo");

    KeyboardOpenTest() { toolbar->SetMenuBar(true); }
};
} // namespace

TEST_F(KeyboardOpenTest, AltAndALetterOpensThatMenuWithItsFirstEntrySelected)
{
    const TTBCustomItem* selected = nullptr;
    TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
        selected = menu.View()->Selected() ? menu.View()->Selected()->Item : nullptr;
        QueueKey(form, VK_ESCAPE, 0);
        QueueKey(form, VK_ESCAPE, 0);
    });
    EXPECT_TRUE(toolbar->KeyboardOpen('f', false));
    EXPECT_TRUE(HandleQueuedMessages());
    ASSERT_TRUE(opens.Ran());
    EXPECT_EQ(selected, newItem);
    // Opening the menu clicked its title; Escape chose nothing.
    EXPECT_EQ(log, std::vector<std::string>{"&File"});
}

TEST_F(KeyboardOpenTest, AltAloneSelectsTheFirstTitleWithoutOpeningIt)
{
    const TTBItemViewer* selected = nullptr;
    bool menuOpen = true;
    TWhileToolbarTracks tracks(form, [&] {
        selected = toolbar->View().Selected();
        menuOpen = toolbar->View().OpenPopup() != nullptr;
    });
    EXPECT_TRUE(toolbar->KeyboardOpen(0, false));
    EXPECT_TRUE(tracks.ran);
    EXPECT_EQ(selected, &Viewer(file));
    EXPECT_FALSE(menuOpen);
    // Once the loop is over nothing stays selected.
    EXPECT_EQ(toolbar->View().Selected(), nullptr);
}

TEST_F(KeyboardOpenTest, AKeyWithoutAnEnabledMatchOpensNothing)
{
    Add(*toolbar->Items(), "&Quit")->SetEnabled(false);
    Add(*toolbar->Items(), "Help");
    struct Case
    {
        char key;
        bool requirePrimary;
    };
    // Q: its only item is disabled; Z: none; H: the first letter of a caption, not an accelerator.
    for (const Case c : {Case{'q', false}, Case{'z', false}, Case{'h', true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(toolbar->KeyboardOpen(c.key, c.requirePrimary));
        EXPECT_EQ(TrackingDepth(), 0);
        EXPECT_EQ(toolbar->View().OpenPopup(), nullptr);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardOpenTest, TheEscapeThatClosesTheLastMenuTheMouseOpenedGivesTheKeysBack)
{
    auto* recent = Add<TTBSubmenuItem>(*file, "&Recent");
    Add(*recent, "song.fs4");
    struct Case
    {
        const char* how;
        std::function<void()> open;
        int escapes;
    };
    const Case cases[] = {
        {"a click on File's title", [&] { ClickAt(Centre(file)); }, 1},
        // The keys open the submenu; Escape closes it alone, then File with the loop.
        {"a click on File's title, then the keys into Recent",
         [&] {
             ClickAt(Centre(file));
             for (const WORD key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT})
                 QueueKey(form, key, 0);
         },
         2},
        // Opened from the keyboard, the menu closes back to its title, which keeps the keys.
        {"Alt+F", [&] { QueueKey(form, 'F', ssAlt); }, 2},
        {"Alt alone", [&] { QueueKey(form, VK_MENU, 0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        log.clear();
        c.open();
        EXPECT_EQ(EscapesTheMenusTake(form), c.escapes);
        EXPECT_EQ(toolbar->View().OpenPopup(), nullptr);
        // Nothing was chosen: only the menus' own items heard of their opening.
        for (const std::string& entry : log)
            EXPECT_TRUE(entry == "&File" || entry == "&Recent") << entry;
    }
}

TEST_F(ToolbarTest, OnAToolbarAnAcceleratorClicksItsButtonAtOnceAndTwoMatchesDoNothing)
{
    // Text buttons: an image button shows no caption, so it has no accelerator.
    Add(*toolbar->Items(), "&Play");
    Add(*toolbar->Items(), "&Stop");
    Add(*toolbar->Items(), "&Step");
    EXPECT_TRUE(toolbar->KeyboardOpen('p', true));
    EXPECT_EQ(log, std::vector<std::string>{"&Play"});
    // Two buttons answer to S: a toolbar that is no menu bar leaves them alone.
    EXPECT_TRUE(toolbar->KeyboardOpen('s', true));
    EXPECT_EQ(TrackingDepth(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"&Play"});
}

namespace {
// A narrow form: the dock is 70 wide, the toolbar's row shrinks to it, which leaves 70 - 10 of
// frame - 12 of chevron = 48 for buttons: two buttons of 23 (or one and a control of 30) fit.
struct ChevronTest : ToolbarTest
{
    TTBItem* a = Add(*toolbar->Items(), "A", 0);

    ChevronTest() { form.SetBounds(100, 100, 70, 200); }

    TTBItemViewer& Chevron() const { return *toolbar->View().Viewers(toolbar->View().ViewerCount() - 1); }
};
} // namespace

TEST_F(ChevronTest, TheChevronPopsUpExactlyTheButtonsThatDidNotFit)
{
    TTBItem* b = Add(*toolbar->Items(), "B", 1);
    auto* separator = new TTBSeparatorItem(&form);
    toolbar->Items()->Add(separator);
    TTBItem* c = Add(*toolbar->Items(), "C", 2);
    TTBItem* d = Add(*toolbar->Items(), "D", 3);
    ASSERT_EQ(dock->ClientWidth(), 70);
    // The least recently added go first: D, C, the separator left trailing, then B stays.
    EXPECT_TRUE(Viewer(a).Show);
    EXPECT_TRUE(Viewer(b).Show);
    EXPECT_TRUE(Viewer(c).OffEdge);
    EXPECT_TRUE(Viewer(d).OffEdge);
    ASSERT_TRUE(Chevron().Show);
    EXPECT_TRUE(toolbar->ChevronItem().Enabled());
    EXPECT_EQ(Chevron().BoundsRect.Width(), 12);
    EXPECT_EQ(toolbar->ChevronItem().GetHintText(), "More Buttons");

    std::vector<const TTBCustomItem*> shown;
    const TRect r = Chevron().BoundsRect;
    QueueMouse(*toolbar, maDown, mbLeft, 0, Point(r.Left + 6, r.Top + 11));
    TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
        shown = Shown(*menu.View());
        QueueMouse(*toolbar, maUp, mbLeft, ssLeft, Point(r.Left + 6, r.Top + 11));
        QueueKey(form, VK_ESCAPE, 0);
        QueueKey(form, VK_ESCAPE, 0);
    });
    EXPECT_TRUE(HandleQueuedMessages());
    ASSERT_TRUE(opens.Ran());
    // The separator before C leads the popup's list and is dropped.
    EXPECT_EQ(shown, (std::vector<const TTBCustomItem*>{c, d}));
}

TEST_F(ChevronTest, TheEscapeThatClosesTheChevronsPopupGivesTheKeysBack)
{
    Add(*toolbar->Items(), "B", 1);
    Add(*toolbar->Items(), "C", 2);
    const TRect r = Chevron().BoundsRect;
    ClickAt(Point(r.Left + 6, r.Top + 11));
    EXPECT_EQ(EscapesTheMenusTake(form), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolbarTest, ASplitButtonsArrowOpensItsMenuThatOneEscapeClosesAndItsButtonPartClicks)
{
    auto* play = Add<TTBSubmenuItem>(*toolbar->Items(), "Play", 0);
    play->SetDropdownCombo(true);
    Add(*play, "From the start");
    // The arrow is the button's last 11 pixels.
    const TRect r = Viewer(play).BoundsRect;
    const TPoint arrow = Point(r.Right - 5, 11);
    const TPoint button = Point(r.Left + 5, 11);
    struct Case
    {
        const char* part;
        TPoint at;
        int escapes;
        std::vector<std::string> log;
    };
    // In turns, so that each press lands away from where the one before did.
    const Case cases[] = {
        {"the arrow", arrow, 1, {}},
        {"the button part", button, 0, {"Play"}},
        {"the arrow again", arrow, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        log.clear();
        ClickAt(c.at);
        EXPECT_EQ(EscapesTheMenusTake(form), c.escapes);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(ChevronTest, TheChevronHintIsWhatThePointerOverTheChevronShows)
{
    Add(*toolbar->Items(), "B", 1);
    Add(*toolbar->Items(), "C", 2);
    EXPECT_EQ(toolbar->ChevronHint(), "More Buttons|");
    toolbar->SetChevronHint("Other tools|Shows the tools that did not fit");
    const TRect r = Chevron().BoundsRect;
    SimulateMouse(*toolbar, maMove, mbLeft, 0, Point(r.Left + 6, r.Top + 11));
    EXPECT_EQ(toolbar->Hint(), "Other tools|Shows the tools that did not fit");
}

TEST_F(ChevronTest, TheButtonsInTheChevronsPopupShowTheirHintsAsTheToolbarDoes)
{
    Add(*toolbar->Items(), "B", 1);
    TTBItem* c = Add(*toolbar->Items(), "C", 2);
    c->SetHint("Cut|Moves the selection to the clipboard");
    std::vector<std::string> shown;
    SetHintResponder([&shown](TControl&, const THintInfo& info) { shown.push_back(info.HintStr); });
    const TRect r = Chevron().BoundsRect;
    for (const bool showHint : {true, false}) {
        SCOPED_TRACE(showHint ? "hints on" : "hints off");
        toolbar->SetShowHint(showHint);
        shown.clear();
        THintInfo info;
        EXPECT_EQ(RequestHint(*toolbar, Point(r.Left + 6, r.Top + 11), info), showHint);
        QueueMouse(*toolbar, maDown, mbLeft, 0, Point(r.Left + 6, r.Top + 11));
        TWhenMenuOpens opens({[&](TTBPopupWindow& menu) {
                                  QueueMouse(*toolbar, maUp, mbLeft, ssLeft, Point(r.Left + 6, r.Top + 11));
                                  // C is the only button hidden: the popup shows it alone.
                                  const TRect button = menu.View()->Viewers(0)->BoundsRect;
                                  QueueMouse(*menu.Client(), maMove, mbLeft, 0,
                                             Point((button.Left + button.Right) / 2, button.Top + 2));
                              },
                              [&](TTBPopupWindow&) {
                                  QueueKey(form, VK_ESCAPE, 0);
                                  QueueKey(form, VK_ESCAPE, 0);
                              }});
        EXPECT_TRUE(HandleQueuedMessages());
        ASSERT_TRUE(opens.Ran());
        // The chevron's own hint does not show over its open popup: only the button in it does.
        const std::vector<std::string> expected =
            showHint ? std::vector<std::string>{"Cut"} : std::vector<std::string>{};
        EXPECT_EQ(shown, expected);
    }
    SetHintResponder(nullptr);
}

TEST_F(ChevronTest, AChevronHidingOnlyControlsIsDisabled)
{
    auto* control = new TWinControl(&form);
    control->SetBounds(0, 0, 40, 22);
    control->SetParent(toolbar);
    ASSERT_EQ(toolbar->Items()->Count(), 2);
    EXPECT_FALSE(Viewer(toolbar->Items()->GetItem(1)).Show);
    EXPECT_TRUE(Chevron().Show);
    EXPECT_FALSE(toolbar->ChevronItem().Enabled());
    // Out of sight, at the bottom-right corner of the toolbar's client area.
    EXPECT_EQ(control->Left(), toolbar->ClientWidth());
}

TEST_F(ToolbarTest, AChildControlStandsAmongTheButtonsUntilItIsTakenAway)
{
    TTBItem* open = Add(*toolbar->Items(), "Open", 0);
    auto* control = new TWinControl(&form);
    control->SetBounds(0, 0, 40, 20);
    control->SetParent(toolbar);
    ASSERT_EQ(toolbar->Items()->Count(), 2);
    auto* item = dynamic_cast<TTBControlItem*>(toolbar->Items()->GetItem(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Control(), control);
    EXPECT_EQ(item->Owner(), &form);
    // After the button, centred across the row of 22.
    EXPECT_EQ(control->BoundsRect(), Rect(23, 1, 63, 21));
    EXPECT_EQ(toolbar->Width(), 73);

    control->SetParent(nullptr);
    ASSERT_EQ(toolbar->Items()->Count(), 1);
    EXPECT_EQ(toolbar->Items()->GetItem(0), open);
    EXPECT_EQ(toolbar->Width(), 33);
    delete control;
}

TEST_F(KeyboardOpenTest, TheKeyboardReachesTheMenuBarThroughTheForm)
{
    // Alt+F opens the File menu with New selected.
    {
        const TTBCustomItem* selected = nullptr;
        QueueKey(form, 'F', ssAlt);
        TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
            selected = menu.View()->Selected() ? menu.View()->Selected()->Item : nullptr;
            QueueKey(form, VK_ESCAPE, 0);
            QueueKey(form, VK_ESCAPE, 0);
        });
        EXPECT_TRUE(HandleQueuedMessages());
        ASSERT_TRUE(opens.Ran());
        EXPECT_EQ(selected, newItem);
    }
    // Alt alone and F10 select the File title without opening its menu.
    for (const WORD key : {VK_MENU, VK_F10}) {
        SCOPED_TRACE(key);
        const TTBItemViewer* selected = nullptr;
        bool menuOpen = true;
        QueueKey(form, key, 0);
        TWhileToolbarTracks tracks(form, [&] {
            selected = toolbar->View().Selected();
            menuOpen = toolbar->View().OpenPopup() != nullptr;
        });
        EXPECT_TRUE(PumpMessagesUntil([&] { return tracks.ran; }));
        EXPECT_EQ(selected, &Viewer(file));
        EXPECT_FALSE(menuOpen);
    }
    // Alt+Q answers to nothing on the menu bar and beeps; Alt+- is left to the form.
    log.clear();
    QueueKey(form, 'Q', ssAlt);
    QueueKey(form, VK_OEM_MINUS, ssAlt);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, std::vector<std::string>{"beep"});
}

TEST_F(ToolbarTest, TheItemsShortcutsReachItemsInClosedSubmenusBeforeTheFocusedControl)
{
    auto* file = Add<TTBSubmenuItem>(*toolbar->Items(), "&File");
    Add(*file, "&Save")->SetShortCut(scCtrl | 'S');
    Add(*file, "&Print")->SetShortCut(scCtrl | 'P');
    form.SetKeyPreview(true);
    form.OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        log.push_back("form " + std::to_string(key));
    };

    // Without ProcessShortCuts the form has the key.
    QueueKey(form, 'S', ssCtrl);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, std::vector<std::string>{"form 83"});

    log.clear();
    toolbar->SetProcessShortCuts(true);
    toolbar->OnShortCut = [this](TObject*, WORD key, TShiftState shift, bool& handled) {
        handled = key == 'P' && shift == ssCtrl;
        if (handled)
            log.push_back("OnShortCut");
    };
    // Ctrl+S clicks Save; OnShortCut takes Ctrl+P before Print could; Ctrl+Q is no one's.
    for (const WORD key : {'S', 'P', 'Q'})
        QueueKey(form, key, ssCtrl);
    EXPECT_TRUE(HandleQueuedMessages());
    // The File submenu hears of the shortcut as of its opening, so that it may bring its items
    // up to date first.
    EXPECT_EQ(log, (std::vector<std::string>{"&File", "&Save", "OnShortCut", "form 81"}));

    // A toolbar of another form that is not the main one leaves this form's keys alone.
    log.clear();
    TForm other{nullptr};
    toolbar->SetCurrentDock(nullptr);
    toolbar->SetParent(&other);
    QueueKey(form, 'S', ssCtrl);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, std::vector<std::string>{"form 83"});
    toolbar->SetParent(nullptr);
}

TEST(ToolbarShortCutsTest, TheMainFormsShortcutsWorkFromItsOtherWindowsButNotFromAModalOne)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    auto* toolbar = new TTBToolbar(main);
    toolbar->SetParent(main);
    toolbar->SetProcessShortCuts(true);
    auto* save = new TTBItem(main);
    save->SetShortCut(scCtrl | 'S');
    int saved = 0;
    save->OnClick = [&](TObject*) { ++saved; };
    toolbar->Items()->Add(save);
    main->Show();

    TForm other{nullptr};
    other.Show();
    QueueKey(other, 'S', ssCtrl);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(saved, 1);

    // A modal dialog shuts the main form out: its keys stay its own.
    TForm dialog{nullptr};
    QueueKey(dialog, 'S', ssCtrl);
    PostMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(saved, 1);
    delete main;
}

namespace {
// A floating toolbar of six image buttons. Floating, its buttons stand inside margins of 4 left
// and right, 2 above and 1 below: in one row it is 4 + 6 * 23 + 4 = 146 wide and 2 + 22 + 1 = 25
// high; three to a row 77 x 47, two to a row 54 x 69, one 31 x 135.
struct FloatingSizingTest : ToolbarTest
{
    TRect frame;

    FloatingSizingTest()
    {
        for (int i = 0; i < 6; ++i)
            Add(*toolbar->Items(), "B" + std::to_string(i), i % 4);
        toolbar->SetFloating(true);
        frame = toolbar->GetFloatingNCArea();
    }

    // The frame around content of that size.
    int FrameWidth(int width) const { return width + frame.Left + frame.Right; }
    TSize FrameOf(TSize content) const
    {
        return TSize{FrameWidth(content.cx), content.cy + frame.Top + frame.Bottom};
    }

    // Where the frame goes when its right edge is dragged to give it that width.
    TSize DragRightEdge(int width)
    {
        TRect proposed = toolbar->FloatingWindowParent()->BoundsRect();
        proposed.Right = proposed.Left + width;
        toolbar->SizingTrack(proposed);
        return TSize{proposed.Width(), proposed.Height()};
    }
};
} // namespace

TEST_F(FloatingSizingTest, TheSizesAreTheNarrowestOfEachRowCount)
{
    const std::vector<TSize> sizes = toolbar->BuildPotentialSizesList();
    EXPECT_EQ(sizes, (std::vector<TSize>{{146, 25}, {77, 47}, {54, 69}, {31, 135}}));
    EXPECT_EQ(toolbar->FloatingWidth(), 0);
}

TEST_F(FloatingSizingTest, TheRightEdgeSnapsToTheWidthsAtWhichTheRowsChange)
{
    ASSERT_EQ(toolbar->FloatingWindowParent()->Width(), FrameWidth(146));
    struct Case
    {
        int content;
        TSize snapped;
    };
    // Less than 12 narrower stays in one row; then the widest size not wider than the drag.
    for (const Case c : {Case{140, {146, 25}}, Case{100, {77, 47}}, Case{76, {54, 69}}, Case{60, {54, 69}},
                         Case{10, {31, 135}}}) {
        SCOPED_TRACE(c.content);
        toolbar->SizingBegin(1);
        EXPECT_EQ(DragRightEdge(FrameWidth(c.content)), FrameOf(c.snapped));
        toolbar->SizingEnd();
    }

    // Accepted, two rows wrap at the client's width.
    toolbar->SizingBegin(1);
    DragRightEdge(FrameWidth(100));
    toolbar->SizingApply();
    toolbar->SizingEnd();
    EXPECT_EQ(toolbar->FloatingWidth(), 77);
    EXPECT_EQ(toolbar->ClientWidth(), 77);
    EXPECT_EQ(toolbar->ClientHeight(), 47);

    // Growing from two rows takes the next wider size: one row.
    toolbar->FloatingWindowParent()->SetBounds(toolbar->FloatingWindowParent()->Left(),
                                               toolbar->FloatingWindowParent()->Top(), FrameWidth(77),
                                               FrameOf({77, 47}).cy);
    toolbar->SizingBegin(1);
    EXPECT_EQ(DragRightEdge(FrameWidth(100)), FrameOf({146, 25}));
    toolbar->SizingApply();
    toolbar->SizingEnd();
    EXPECT_EQ(toolbar->FloatingWidth(), 0);
}
