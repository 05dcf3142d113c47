#include "toolbars/TB2DockPositions.h"

#include "platform/ui/Forms.h"
#include "platform/ui/IniFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbars/FakeDockableWindow.h"
#include "toolbars/TB2FloatingWindow.h"
#include "toolbars/TB2Toolbar.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {
// A window 400 x 300 with four docks, the one on the right letting nothing be dragged, and three
// toolbars on rows 0, 1 and 2 of the top dock, each holding a 10 x 10 control. The work area is
// (0, 0) to (800, 800).
struct Layout
{
    TempFolder folder;
    std::string path = folder.File("Frsc400.ini");
    TForm form{nullptr};
    TTBDock* top = NewDock("TBDock_Top", dpTop);
    TTBDock* bottom = NewDock("TBDock_Bottom", dpBottom);
    TTBDock* left = NewDock("TBDock_Left", dpLeft);
    TTBDock* fixed = NewDock("TBDock_Fixed", dpRight);
    TTBToolbar* a = NewToolbar("TBToolbar_A", top, 0);
    TTBToolbar* b = NewToolbar("TBToolbar_B", top, 1);
    TTBToolbar* c = NewToolbar("TBToolbar_C", top, 2);

    Layout()
    {
        form.SetBounds(0, 0, 400, 300);
        fixed->SetAllowDrag(false);
    }

    TTBDock* NewDock(const std::string& name, TTBDockPosition position)
    {
        auto* dock = new TTBDock(&form);
        dock->SetName(name);
        dock->SetParent(&form);
        dock->SetPosition(position);
        return dock;
    }

    TTBToolbar* NewToolbar(const std::string& name, TTBDock* dock, int row)
    {
        auto* toolbar = new TTBToolbar(&form);
        toolbar->SetName(name);
        auto* content = new TControl(&form);
        content->SetBounds(0, 0, 10, 10);
        // A control on a toolbar stands among its items.
        content->SetParent(toolbar);
        toolbar->SetDockRow(row);
        toolbar->SetDockPos(0);
        toolbar->SetCurrentDock(dock);
        return toolbar;
    }

    void Load(const std::string& text)
    {
        WriteTestFile(path, text);
        LoadToolbarPositionsFromIni(form, path, "ToolBars");
    }
    void Save() { SaveToolbarPositionsToIni(form, path, "ToolBars"); }

    TPoint FramePlace(const TTBCustomDockableWindow& window) const
    {
        const TRect frame = window.FloatingWindowParent()->BoundsRect();
        return Point(frame.Left, frame.Top);
    }
};

struct PositionsTest : ::testing::Test, Layout
{
};

std::string DockErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

const std::string UnnamedWindow = "Cannot save dockable window's position because Name property is not set";
const std::string UnnamedDock =
    "Cannot save dockable window's position because DockedTo's Name property not set";
} // namespace

TEST_F(PositionsTest, SaveWritesEachDockedOrFloatingWindowsKeysInOrderAndKeepsTheRestOfTheFile)
{
    WriteTestFile(path, "[Config]\r\nX=1\r\n[ToolBarsTBToolbar_D]\r\nRev=2000\r\nDockedTo=TBDock_Top\r\n");
    b->SetFloatingWidth(40);
    b->SetFloatPoint(Point(100, 120));
    b->SetFloating(true);
    c->SetDockPos(3);
    c->SetCurrentDock(fixed);
    c->SetVisible(false);
    // Lying plainly on the form, D is neither docked nor floating: its section stays as it was.
    auto* d = new TTBToolbar(&form);
    d->SetName("TBToolbar_D");
    d->SetParent(&form);

    Save();
    EXPECT_EQ(ReadTestFile(path),
              "[Config]\r\nX=1\r\n"
              "[ToolBarsTBToolbar_D]\r\nRev=2000\r\nDockedTo=TBDock_Top\r\n"
              "[ToolBarsTBToolbar_A]\r\nRev=2000\r\nVisible=1\r\nDockedTo=TBDock_Top\r\n"
              "LastDock=TBDock_Top\r\nDockRow=0\r\nDockPos=0\r\nFloatLeft=0\r\nFloatTop=0\r\n"
              "FloatRightX=0\r\n"
              "[ToolBarsTBToolbar_B]\r\nRev=2000\r\nVisible=1\r\nDockedTo=+\r\n"
              "LastDock=TBDock_Top\r\nDockRow=1\r\nDockPos=0\r\nFloatLeft=100\r\nFloatTop=120\r\n"
              "FloatRightX=40\r\n"
              // A dock whose windows cannot be dragged is not named: C keeps the
              // place the form gives it.
              "[ToolBarsTBToolbar_C]\r\nRev=2000\r\nVisible=0\r\nDockedTo=\r\n"
              "LastDock=TBDock_Fixed\r\nDockRow=2\r\nDockPos=3\r\nFloatLeft=0\r\nFloatTop=0\r\n"
              "FloatRightX=0\r\n");
}

TEST(Positions, LoadTakesARevision2000SectionOnlyAndDocksOnlyInADockThatLetsItsWindowsBeDragged)
{
    struct Case
    {
        const char* what;
        const char* section; // of TBToolbar_A, which stands visible at the start of the top dock
        bool visible;
        const char* dock;
        int row;
        int pos;
    };
    const Case cases[] = {
        {"no revision", "Visible=0\r\nDockedTo=TBDock_Bottom\r\nDockRow=3\r\n", true, "TBDock_Top", 0, 0},
        {"another revision", "Rev=1999\r\nVisible=0\r\nDockedTo=TBDock_Bottom\r\nDockRow=3\r\n", true,
         "TBDock_Top", 0, 0},
        {"no dock", "Rev=2000\r\nVisible=0\r\nDockedTo=\r\nDockRow=3\r\n", false, "TBDock_Top", 0, 0},
        {"a dock in lower case",
         "Rev=2000\r\nVisible=1\r\nDockedTo=tbdock_bottom\r\nDockRow=3\r\nDockPos=5\r\n", true,
         "TBDock_Bottom", 3, 5},
        {"an unknown dock", "Rev=2000\r\nVisible=0\r\nDockedTo=TBDock_Nowhere\r\nDockRow=3\r\n", false,
         "TBDock_Top", 0, 0},
        {"a dock that drags nothing", "Rev=2000\r\nVisible=0\r\nDockedTo=TBDock_Fixed\r\nDockRow=3\r\n",
         false, "TBDock_Top", 0, 0},
        {"keys missing or not numbers", "Rev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=x\r\n", true,
         "TBDock_Bottom", 0, 0},
        // A damaged file: the row and place are brought back into what a layout can take.
        {"absurd row and place",
         "Rev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=2000000000\r\nDockPos=2147483647\r\n", true,
         "TBDock_Bottom", 255, 32767},
        {"a negative row", "Rev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=-5\r\nDockPos=-2147483648\r\n",
         true, "TBDock_Bottom", 0, -32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout;
        layout.Load(std::string("[ToolBarsTBToolbar_A]\r\n") + c.section);
        EXPECT_EQ(layout.a->Visible(), c.visible);
        ASSERT_NE(layout.a->CurrentDock(), nullptr);
        EXPECT_EQ(layout.a->CurrentDock()->Name(), c.dock);
        EXPECT_EQ(layout.a->DockRow(), c.row);
        EXPECT_EQ(layout.a->DockPos(), c.pos);
        // The others have no section.
        EXPECT_EQ(layout.b->CurrentDock(), layout.top);
        EXPECT_EQ(layout.b->DockRow(), 1);
    }
}

TEST_F(PositionsTest, AWindowSavedFloatingFloatsThereWithItsWidthAndRegainsItsLastDock)
{
    c->SetUseLastDock(false);
    Load("[ToolBarsTBToolbar_B]\r\nRev=2000\r\nVisible=1\r\nDockedTo=+\r\nLastDock=tbdock_left\r\n"
         "DockRow=4\r\nDockPos=7\r\nFloatLeft=100\r\nFloatTop=120\r\nFloatRightX=40\r\n"
         "[ToolBarsTBToolbar_C]\r\nRev=2000\r\nDockedTo=+\r\nLastDock=TBDock_Left\r\n");
    ASSERT_TRUE(b->Floating());
    EXPECT_EQ(b->CurrentDock(), nullptr);
    EXPECT_EQ(FramePlace(*b), Point(100, 120));
    EXPECT_EQ(b->FloatingWidth(), 40);
    EXPECT_EQ(b->DockRow(), 4);
    EXPECT_EQ(b->DockPos(), 7);
    EXPECT_EQ(b->LastDock(), left);
    // Without UseLastDock the stored last dock is not read.
    ASSERT_TRUE(c->Floating());
    EXPECT_EQ(c->LastDock(), nullptr);

    // A double click on the caption docks it back into its last dock.
    b->ToggleDockFloat();
    EXPECT_EQ(b->CurrentDock(), left);
}

// A window that never floated, as earlier runs saved it (at 0,0), floats first where it stood docked
// rather than in the screen's corner, over the form's menus.
TEST_F(PositionsTest, AWindowThatNeverFloatedFloatsWhereItStoodDocked)
{
    Load(
        "[ToolBarsTBToolbar_B]\r\nRev=2000\r\nVisible=1\r\nDockedTo=TBDock_Top\r\nDockRow=1\r\nDockPos=20\r\n"
        "FloatLeft=0\r\nFloatTop=0\r\n");
    ASSERT_EQ(b->CurrentDock(), top);
    const TPoint docked = b->Parent()->ClientToScreen(Point(b->Left(), b->Top()));
    ASSERT_NE(docked, Point(0, 0));
    b->ToggleDockFloat();
    ASSERT_TRUE(b->Floating());
    EXPECT_EQ(FramePlace(*b), docked);
}

TEST(Positions, AFloatingWindowIsBroughtOntoTheWorkAreaOnlyWhenNoneOfItIsLeftThere)
{
    struct Case
    {
        const char* floatPlace;
        TPoint placed;
    };
    const Case cases[] = {
        {"FloatLeft=760\r\nFloatTop=780\r\n", Point(760, 780)},
        {"FloatLeft=5000\r\nFloatTop=5000\r\n", Point(782, 766)},
        {"FloatLeft=-300\r\nFloatTop=-500\r\n", Point(0, 0)},
        // Damaged: a frame there would overflow the coordinates; it comes to the nearest corner.
        {"FloatLeft=2147483647\r\nFloatTop=-2147483648\r\n", Point(782, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floatPlace);
        Layout layout;
        // A window of 10 x 10 floats in a frame of 18 x 34: a border of 4 and a caption of 16.
        auto* window = new TFakeWindow(&layout.form);
        window->SetName("TBToolbar_Z");
        window->base = TSize{10, 10};
        window->SetParent(&layout.form);
        layout.Load(std::string("[ToolBarsTBToolbar_Z]\r\nRev=2000\r\nDockedTo=+\r\n") + c.floatPlace);
        ASSERT_TRUE(window->Floating());
        EXPECT_EQ(layout.FramePlace(*window), c.placed);
    }
}

TEST_F(PositionsTest, RowsAndPlacesThatOverlapStillGiveAValidLayoutMadeOnce)
{
    // Three windows on rows 0, 1 and 2 of the bottom dock, 20 x 14 each when docked.
    TFakeWindow* windows[3];
    for (int i = 0; i < 3; ++i) {
        windows[i] = new TFakeWindow(&form);
        windows[i]->SetName("Window" + std::to_string(i));
        windows[i]->base = TSize{10, 10};
        windows[i]->SetDockRow(i);
        windows[i]->SetCurrentDock(bottom);
    }
    for (TFakeWindow* window : windows)
        window->measured = 0;
    // All three in row 0, each wanted inside the one before it in the order of their places.
    Load("[ToolBarsWindow0]\r\nRev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=0\r\nDockPos=30\r\n"
         "[ToolBarsWindow1]\r\nRev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=0\r\nDockPos=0\r\n"
         "[ToolBarsWindow2]\r\nRev=2000\r\nDockedTo=TBDock_Bottom\r\nDockRow=0\r\nDockPos=10\r\n");
    EXPECT_EQ(windows[1]->BoundsRect(), Rect(0, 0, 20, 14));
    EXPECT_EQ(windows[2]->BoundsRect(), Rect(20, 0, 40, 14));
    EXPECT_EQ(windows[0]->BoundsRect(), Rect(40, 0, 60, 14));
    EXPECT_EQ(bottom->Height(), 14);
    // One layout measures each window twice.
    for (const TFakeWindow* window : windows)
        EXPECT_EQ(window->measured, 2) << window->Name();
}

TEST_F(PositionsTest, AWindowWithoutNameStopsTheSaveAndTheLoadAndTheDocksStillLayOut)
{
    NewToolbar("", bottom, 0);
    EXPECT_EQ(DockErrorOf([this] { Save(); }), UnnamedWindow);
    // What was written before stays written.
    const TMemIniFile saved(path);
    EXPECT_EQ(saved.ReadString("ToolBarsTBToolbar_C", "DockedTo", ""), "TBDock_Top");

    // A moves to the left dock before the load stops at the nameless window; the docks it left
    // and joined are laid out all the same.
    EXPECT_EQ(DockErrorOf([this] { Load("[ToolBarsTBToolbar_A]\r\nRev=2000\r\nDockedTo=TBDock_Left\r\n"); }),
              UnnamedWindow);
    EXPECT_EQ(a->CurrentDock(), left);
    EXPECT_EQ(left->Width(), 14);
    EXPECT_EQ(b->Top(), 0);
}

TEST_F(PositionsTest, AWindowInANamelessDockThatDragsStopsTheSave)
{
    TTBDock* nameless = NewDock("", dpBottom);
    c->SetCurrentDock(nameless);
    EXPECT_EQ(DockErrorOf([this] { Save(); }), UnnamedDock);
    const TMemIniFile saved(path);
    EXPECT_TRUE(saved.SectionExists("ToolBarsTBToolbar_B"));
    EXPECT_FALSE(saved.SectionExists("ToolBarsTBToolbar_C"));

    // A dock that drags nothing is not named anyway.
    nameless->SetAllowDrag(false);
    EXPECT_EQ(DockErrorOf([this] { Save(); }), "");
    EXPECT_EQ(TMemIniFile(path).ReadString("ToolBarsTBToolbar_C", "Rev", ""), "2000");
}
