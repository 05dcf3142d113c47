// The main window's own toolbars and menus measured, laid out and painted off screen by the item
// views, as the toolbars and menus will show them.

#include "shell/MainActions.h"
#include "tests/shell/MainWindowFixture.h"
#include "toolbars/TB2Toolbar.h"
#include "toolbars/TB2View.h"

#include <memory>
#include <vector>

namespace {

using T = TMainToolbar;

class ItemViewsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Arial of an 11-pixel em: characters 13 pixels high (an ascent of 10 and a descent of 3).
        font.SetName("Arial");
        font.SetHeight(-11);
    }

    std::unique_ptr<TTBView> View(TTBCustomItem* root, bool toolbar, TTBView* parent = nullptr)
    {
        auto view = std::make_unique<TTBView>(nullptr, parent, root, nullptr, toolbar, false, false);
        view->SetFont(font);
        return view;
    }

    // Lays the view out in one row (or a menu column) and paints it on a ground of its colour;
    // gives the painting.
    static std::unique_ptr<TBitmap> Paint(TTBView& view, TColor ground)
    {
        const TTBLayoutResult layout = view.CalculatePositions(true, tbvoHorizontal, 4000, 0, 0);
        auto picture = std::make_unique<TBitmap>();
        picture->Canvas().Brush().SetColor(ground);
        picture->SetSize(layout.TotalSize.X, layout.TotalSize.Y);
        view.DrawAll(picture->Canvas());
        return picture;
    }

    TFont font;
};

TEST_F(ItemViewsTest, TheStandardToolbarIsARowOfImageButtonsAndSeparators)
{
    // New, Open, Save | Information, Properties | Print Setup, Preview | Undo, Redo | four bar
    // buttons | two track buttons | Preferences: 16 buttons of 23 x 22 and 6 separators 6 wide.
    // Open is a split button, with an arrow part 11 wide for the recent files.
    const auto view = View(MainForm->Toolbar(T::TBToolbar_Standard)->Items(), true);
    const auto picture = Paint(*view, clBtnFace);
    EXPECT_EQ(picture->Width(), 16 * 23 + 11 + 6 * 6);
    EXPECT_EQ(picture->Height(), 22);
    int buttons = 0;
    for (int i = 0; i < view->ViewerCount(); ++i) {
        const TTBItemViewer& viewer = *view->Viewers(i);
        const bool separator = viewer.Item->ItemStyle() & sfSeparator;
        EXPECT_EQ(viewer.BoundsRect.Width(), separator ? 6 : (i == 1 ? 23 + 11 : 23)) << i;
        buttons += separator ? 0 : 1;
    }
    EXPECT_EQ(buttons, 16);
    // The first button's picture is painted: its centre is not the ground.
    EXPECT_NE(picture->Canvas().Pixels(11, 11), ColorToRGB(clBtnFace));
}

TEST_F(ItemViewsTest, EveryToolbarAndMenuOfTheProgramIsMeasuredAndPainted)
{
    const auto menuBar = View(MainForm->Toolbar(T::TBToolbar_MainMenu)->Items(), true);
    Paint(*menuBar, clBtnFace);
    for (std::size_t t = 0; t < MainToolbarCount; ++t) {
        const auto view = View(MainForm->Toolbar(TMainToolbar(t))->Items(), true);
        const auto picture = Paint(*view, clBtnFace);
        EXPECT_GT(picture->Width(), 0) << t;
    }
    // Each menu of the menu bar opens below it: 19-pixel rows (the pictures' 16 + 3) and separators
    // of 13 x 2 / 3 = 8.7, rounded up to 9, pixels.
    TTBCustomItem& bar = *MainForm->Toolbar(T::TBToolbar_MainMenu)->Items();
    for (int m = 0; m < bar.Count(); ++m) {
        const auto menu = View(bar.GetItem(m), false, menuBar.get());
        Paint(*menu, clMenu);
        for (int i = 0; i < menu->ViewerCount(); ++i) {
            const TTBItemViewer& viewer = *menu->Viewers(i);
            if (!viewer.Show)
                continue;
            const bool separator = viewer.Item->ItemStyle() & sfSeparator;
            EXPECT_EQ(viewer.BoundsRect.Height(), separator ? 9 : 19) << "menu " << m << " entry " << i;
        }
    }
}

} // namespace
