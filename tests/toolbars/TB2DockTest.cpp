#include "toolbars/TB2Dock.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SimulatedInput.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/TempFolder.h"
#include "toolbars/TB2Toolbar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A window 400 x 300 with a dock on each side and toolbars that hold a control of a known size,
// so that each toolbar is that size plus its border of 2 pixels all round.
struct DockFixture : ::testing::Test
{
    TForm window{nullptr};
    TTBDock* top = NewDock("Dock_Top", dpTop);
    TTBDock* bottom = NewDock("Dock_Bottom", dpBottom);
    TTBDock* left = NewDock("Dock_Left", dpLeft);

    DockFixture() { window.SetBounds(0, 0, 400, 300); }

    TTBDock* NewDock(const std::string& name, TTBDockPosition position)
    {
        auto* dock = new TTBDock(&window);
        dock->SetName(name);
        dock->SetParent(&window);
        dock->SetPosition(position);
        return dock;
    }

    TTBToolbar* NewToolbar(const std::string& name, TTBDock* dock, int row, int pos, int contentWidth,
                           int contentHeight)
    {
        auto* toolbar = new TTBToolbar(&window);
        toolbar->SetName(name);
        auto* content = new TControl(&window);
        content->SetBounds(0, 0, contentWidth, contentHeight);
        toolbar->SetContent(content);
        toolbar->SetDockRow(row);
        toolbar->SetDockPos(pos);
        toolbar->SetCurrentDock(dock);
        return toolbar;
    }
};
} // namespace

TEST_F(DockFixture, RowsStackByDockRowAndToolbarsLineUpByDockPos)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 1, 30, 20); // 34 x 24
    TTBToolbar* b = NewToolbar("B", top, 0, 0, 50, 10); // 54 x 14
    TTBToolbar* c = NewToolbar("C", top, 5, 0, 40, 30); // 44 x 34; rows between take no room
    EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 54, 14));
    EXPECT_EQ(a->BoundsRect(), Rect(54, 0, 88, 24));
    EXPECT_EQ(c->BoundsRect(), Rect(0, 24, 44, 58));
    EXPECT_EQ(top->Height(), 58);
    EXPECT_EQ(top->Width(), 400);

    // A hidden toolbar gives up its place; its row is then as high as B.
    a->SetVisible(false);
    EXPECT_EQ(c->BoundsRect(), Rect(0, 14, 44, 48));
    EXPECT_EQ(top->Height(), 48);

    // The empty docks take no room.
    EXPECT_EQ(bottom->Height(), 0);
    EXPECT_EQ(left->Width(), 0);
    // Moving C to the bottom dock takes it out of the top one.
    c->SetCurrentDock(bottom);
    EXPECT_EQ(top->Height(), 14);
    EXPECT_EQ(bottom->Height(), 34);
    EXPECT_EQ(bottom->Top(), 300 - 34);
}

TEST_F(DockFixture, ASideDockStandsItsRowsAsColumns)
{
    TTBToolbar* a = NewToolbar("A", left, 0, 0, 20, 50); // 24 x 54
    TTBToolbar* b = NewToolbar("B", left, 0, 1, 30, 10); // 34 x 14
    TTBToolbar* c = NewToolbar("C", left, 1, 0, 10, 10); // 14 x 14
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 24, 54));
    EXPECT_EQ(b->BoundsRect(), Rect(0, 54, 34, 68));
    EXPECT_EQ(c->BoundsRect(), Rect(34, 0, 48, 14));
    EXPECT_EQ(left->Width(), 48);
}

TEST_F(DockFixture, BeginUpdateHoldsTheArrangingUntilTheLastEndUpdate)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20); // 34 x 24
    TTBToolbar* b = NewToolbar("B", top, 0, 1, 30, 20);
    top->BeginUpdate();
    top->BeginUpdate();
    b->SetDockRow(1);
    a->SetDockPos(2);
    b->SetVisible(true);
    EXPECT_EQ(b->BoundsRect(), Rect(34, 0, 68, 24));
    top->EndUpdate();
    EXPECT_EQ(b->BoundsRect(), Rect(34, 0, 68, 24));
    EXPECT_EQ(top->Height(), 24);
    top->EndUpdate();
    EXPECT_EQ(b->BoundsRect(), Rect(0, 24, 34, 48));
    EXPECT_EQ(top->Height(), 48);
    top->EndUpdate(); // one too many changes nothing
    EXPECT_EQ(top->Height(), 48);
}

TEST_F(DockFixture, VisibleChangedFiresOnAChangeOnlyOnceTheDockIsArranged)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20);
    std::vector<int> heightsSeen;
    a->OnVisibleChanged = [&](TObject* sender) {
        EXPECT_EQ(sender, a);
        heightsSeen.push_back(top->Height());
    };
    a->SetVisible(true); // unchanged
    a->SetVisible(false);
    a->SetVisible(false);
    a->Show();
    EXPECT_EQ(heightsSeen, (std::vector<int>{0, 24}));
}

TEST_F(DockFixture, ARightClickOnTheDockOrAToolbarPopsTheDocksMenuUp)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20);
    TTBPopupMenu menu(&window);
    auto* standard = new TTBItem(&window);
    standard->SetCaption("Standard");
    menu.Items()->Add(standard);
    top->SetPopupMenu(&menu);
    int shown = 0;
    for (TControl* clicked : std::initializer_list<TControl*>{top, a}) {
        TWhenMenuOpens opens([&](TTBPopupWindow& popup) {
            EXPECT_EQ(popup.View()->Viewers(0)->Item, standard);
            ++shown;
            QueueKey(window, VK_ESCAPE, 0);
        });
        clicked->OnMouseUp(clicked, mbRight, 0, 1, 1);
    }
    a->OnMouseUp(a, mbLeft, 0, 1, 1);
    EXPECT_EQ(shown, 2);
}

namespace {
// A toolbar of items on the top dock, with an image list of four images.
struct ToolbarFixture : DockFixture
{
    TTBImageList images{&window};
    TTBToolbar* toolbar = new TTBToolbar(&window);

    ToolbarFixture()
    {
        TBitmap strip;
        strip.SetSize(64, 16);
        images.SetImagesBitmap(strip);
        toolbar->SetImages(&images);
        toolbar->SetCurrentDock(top);
    }

    TTBItem* NewItem(const std::string& caption, int imageIndex)
    {
        auto* item = new TTBItem(&window);
        item->SetCaption(caption);
        item->SetImageIndex(imageIndex);
        toolbar->Items()->Add(item);
        return item;
    }

    TToolButton& Button(int index) const { return dynamic_cast<TToolButton&>(*toolbar->Controls(index)); }
};
} // namespace

TEST_F(ToolbarFixture, ButtonsLineUpImageButtonsSeparatorsAndArrows)
{
    NewItem("New", 0);
    toolbar->Items()->Add(new TTBSeparatorItem(&window));
    auto* play = new TTBSubmenuItem(&window);
    auto* playAction = new TAction(&window);
    playAction->SetImageIndex(2);
    play->SetAction(playAction);
    play->SetDropdownCombo(true);
    auto* fromStart = new TTBItem(&window);
    fromStart->SetCaption("From the start");
    play->Add(fromStart);
    toolbar->Items()->Add(play);
    auto* coef = new TTBSubmenuItem(&window); // no action: a drop-down button
    coef->SetImageIndex(3);
    toolbar->Items()->Add(coef);

    ASSERT_EQ(toolbar->ControlCount(), 4);
    EXPECT_EQ(Button(1).Style(), tbsSeparator);
    EXPECT_EQ(Button(2).Style(), tbsSplit);
    EXPECT_EQ(Button(3).Style(), tbsDropDown);
    EXPECT_EQ(Button(2).Image(), images.Image(2));
    // 2 border, 23 button, 6 separator, 23 + 11 split button, 23 + 11 drop-down button, 2 border.
    EXPECT_EQ(Button(0).BoundsRect(), Rect(2, 2, 25, 24));
    EXPECT_EQ(Button(1).BoundsRect(), Rect(25, 2, 31, 24));
    EXPECT_EQ(Button(2).BoundsRect(), Rect(31, 2, 65, 24));
    EXPECT_EQ(Button(3).BoundsRect(), Rect(65, 2, 99, 24));
    EXPECT_EQ(toolbar->BoundsRect(), Rect(0, 0, 101, 26));
    EXPECT_EQ(top->Height(), 26);

    // A hidden item gives up its place.
    coef->SetVisible(false);
    EXPECT_FALSE(Button(3).Visible());
    EXPECT_EQ(toolbar->Width(), 67);
}

TEST_F(ToolbarFixture, ButtonsFollowTheirActionsAndClickTheirItems)
{
    auto* action = new TAction(&window);
    action->SetHint("Loop");
    action->SetImageIndex(1);
    int runs = 0;
    action->OnExecute = [&runs](TObject*) { ++runs; };
    TTBItem* loop = NewItem("", -1);
    loop->SetAction(action);
    TToolButton& button = Button(0);
    EXPECT_EQ(button.Hint(), "Loop");
    EXPECT_EQ(button.Image(), images.Image(1));

    action->SetChecked(true);
    EXPECT_TRUE(button.Down());
    button.Click();
    EXPECT_EQ(runs, 1);
    action->SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    action->SetImageIndex(2);
    EXPECT_EQ(button.Image(), images.Image(2));

    // A new strip gives every button its new picture.
    TBitmap strip;
    strip.SetSize(48, 16);
    images.SetImagesBitmap(strip);
    EXPECT_EQ(button.Image(), images.Image(2));
    action->SetImageIndex(3); // beyond the new strip: no picture, the caption shows
    EXPECT_EQ(button.Image(), nullptr);
}

TEST_F(ToolbarFixture, AButtonTakesItsItemsQuietlyChangedHintWhenThePointerComesOverIt)
{
    auto* action = new TAction(&window);
    action->SetHint("Loop");
    TTBItem* loop = NewItem("", 1);
    loop->SetAction(action);
    TToolButton& button = Button(0);
    action->SetHint("Boucle"); // the item follows without telling its views
    EXPECT_EQ(loop->Hint(), "Boucle");
    SimulateMouse(button, maMove, mbLeft, {}, Point(3, 3));
    EXPECT_EQ(button.Hint(), "Boucle");
}

TEST_F(ToolbarFixture, TheMenuBarShowsTitlesThatDropTheirMenusDown)
{
    auto* file = new TTBSubmenuItem(&window);
    file->SetCaption("&File");
    file->SetImageIndex(0); // a menu title shows its caption all the same
    int opened = 0;
    auto* open = new TTBItem(&window);
    file->Add(open);
    open->SetCaption("&Open...");
    open->OnClick = [&opened](TObject*) { ++opened; };
    toolbar->Items()->Add(file);
    toolbar->SetMenuBar(true);
    TToolButton& title = Button(0);
    EXPECT_EQ(title.Style(), tbsMenuTitle);
    EXPECT_EQ(title.Image(), nullptr);
    EXPECT_EQ(title.Caption(), "&File");

    TPoint at;
    SetPopupMenuResponder([&at](const std::vector<TMenuEntry>& entries, TPoint point) {
        EXPECT_EQ(entries.at(0).Caption, "&Open...");
        at = point;
        return TMenuPath{0};
    });
    title.OnDropdown(&title);
    SetPopupMenuResponder(nullptr);
    EXPECT_EQ(opened, 1);
    // Below the title's bottom-left corner.
    EXPECT_EQ(at, title.ClientToScreen(TPoint{0, 22}));
}

TEST_F(ToolbarFixture, RemovedAndFreedItemsLoseTheirButtons)
{
    TTBItem* a = NewItem("A", 0);
    TTBItem* b = NewItem("B", 1);
    toolbar->Items()->Remove(a);
    ASSERT_EQ(toolbar->ControlCount(), 1);
    EXPECT_EQ(Button(0).Image(), images.Image(1));
    delete b;
    EXPECT_EQ(toolbar->ControlCount(), 0);
    a->SetCaption("no longer shown"); // heard by nobody
    EXPECT_EQ(toolbar->Width(), 4);
}

namespace {
struct PositionsFixture : DockFixture
{
    TempFolder folder;
    std::string path = folder.File("settings.ini");
    TTBToolbar* a = NewToolbar("TBToolbar_A", top, 0, 0, 10, 10);
    TTBToolbar* b = NewToolbar("TBToolbar_B", top, 1, 0, 10, 10);
    TTBToolbar* c = NewToolbar("TBToolbar_C", top, 2, 0, 10, 10);
};
} // namespace

TEST_F(PositionsFixture, LoadTakesWhatTheFileHoldsAndLeavesTheRest)
{
    WriteTestFile(path, "[ToolBarsTBToolbar_A]\r\n"
                        "Visible=0\r\n"
                        "DockedTo=Dock_Bottom\r\n"
                        "DockRow=3\r\n"
                        "DockPos=2\r\n"
                        "[ToolBarsTBToolbar_B]\r\n"
                        "DockRow=4\r\n"
                        "DockedTo=NoSuchDock\r\n"
                        "[Other]\r\n"
                        "DockRow=9\r\n");
    LoadToolbarPositionsFromIni(window, path, "ToolBars");
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(a->CurrentDock(), bottom);
    EXPECT_EQ(a->DockRow(), 3);
    EXPECT_EQ(a->DockPos(), 2);
    EXPECT_TRUE(b->Visible());
    EXPECT_EQ(b->CurrentDock(), top);
    EXPECT_EQ(b->DockRow(), 4);
    EXPECT_EQ(c->DockRow(), 2);
    // The docks arranged afterwards: B (row 4) below C (row 2); A is hidden.
    EXPECT_EQ(c->Top(), 0);
    EXPECT_EQ(b->Top(), 14);
    EXPECT_EQ(bottom->Height(), 0);
}

TEST_F(PositionsFixture, SaveWritesEveryToolbarAndLoadBringsThePlacesBack)
{
    a->SetVisible(false);
    b->SetCurrentDock(left);
    c->SetDockPos(7);
    SaveToolbarPositionsToIni(window, path, "ToolBars");
    EXPECT_EQ(ReadTestFile(path),
              "[ToolBarsTBToolbar_A]\r\nVisible=0\r\nDockedTo=Dock_Top\r\nDockRow=0\r\nDockPos=0\r\n"
              "[ToolBarsTBToolbar_B]\r\nVisible=1\r\nDockedTo=Dock_Left\r\nDockRow=1\r\nDockPos=0\r\n"
              "[ToolBarsTBToolbar_C]\r\nVisible=1\r\nDockedTo=Dock_Top\r\nDockRow=2\r\nDockPos=7\r\n");

    a->SetVisible(true);
    b->SetCurrentDock(bottom);
    b->SetDockRow(5);
    c->SetDockPos(0);
    LoadToolbarPositionsFromIni(window, path, "ToolBars");
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(b->CurrentDock(), left);
    EXPECT_EQ(b->DockRow(), 1);
    EXPECT_EQ(c->DockPos(), 7);
}
