#include "toolbars/TB2View.h"

#include "platform/ui/Edges.h"
#include "platform/ui/SystemSettings.h"
#include "toolbars/TB2ImageList.h"
#include "toolbars/TB2Item.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Items of a toolbar or menu, 16 x 16 images and a font whose characters are 13
// pixels high (Arial of an 11-pixel em: an ascent of 1854 x 11 / 2048 rounded
// up to 10 and a descent of 434 x 11 / 2048 rounded up to 3, no external
// leading). Widths at this size, from the advances, each glyph at the rounded sum of
// those before it and the text ending at its last glyph's rounded advance: "File"
// F 6.72, i 2.44, l 2.44, e 6.12, the e at 11.60, 12, and 6 further, 18; "Ctrl+F"
// C 7.94, t 3.06, r 3.66, l 2.44, + 6.42, F 6.72, the F at 23.53, 24, and 7 further, 31.
class ViewTest : public testing::Test
{
protected:
    ViewTest() : images(nullptr)
    {
        // Red images; the strip's bottom-left pixel gives the transparent colour.
        TBitmap strip;
        strip.Canvas().Brush().SetColor(clRed);
        strip.SetSize(32, 16);
        strip.Canvas().SetPixels(0, 15, clFuchsia);
        images.SetImagesBitmap(strip);
        font.SetName("Arial");
        font.SetHeight(-11);
    }

    template <class T = TTBItem> T* Add(const std::string& caption = "", int image = -1)
    {
        auto* item = new T(nullptr);
        item->SetCaption(caption);
        item->SetImageIndex(image);
        if (image >= 0)
            item->SetImages(&images);
        root.Add(item);
        return item;
    }

    TTBSeparatorItem* AddSeparator() { return Add<TTBSeparatorItem>(); }

    TTBView& MakeView(bool toolbar)
    {
        view = std::make_unique<TTBView>(nullptr, nullptr, &root, nullptr, toolbar, false, toolbar);
        view->SetFont(font);
        return *view;
    }

    TSize Measure(int index)
    {
        TCanvas canvas;
        canvas.Font() = font;
        return view->Viewers(index)->CalcSize(canvas);
    }

    std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (int i = 0; i < view->ViewerCount(); ++i)
            shown.push_back(view->Viewers(i)->Show);
        return shown;
    }

    TRect Bounds(int index) { return view->Viewers(index)->BoundsRect; }

    TTBImageList images;
    TFont font;
    TTBRootItem root;
    std::unique_ptr<TTBView> view;
};

} // namespace

TEST_F(ViewTest, ToolbarButtonsMeasureByCaptionImageAndArrow)
{
    struct Case
    {
        const char* name;
        TSize expected;
    };
    Add();                                            // 6 x 6
    Add("Open", 0);                                   // the image alone: 6 + 16 + 1 by 16 + 6
    Add("File", 0)->SetDisplayMode(nbdmImageAndText); // 6 + 18 + 6 + 16 + 1 wide
    auto* split = Add<TTBSubmenuItem>("", 0);         // 11 wider
    split->SetDropdownCombo(true);
    Add<TTBSubmenuItem>("", 0)->SetOptions(tboDropdownArrow); // 8 wider
    const Case cases[] = {
        {"empty", {6, 6}},   {"image", {23, 22}}, {"image and text", {47, 22}},
        {"split", {34, 22}}, {"arrow", {31, 22}},
    };
    MakeView(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Measure(i), cases[i].expected) << cases[i].name;
}

TEST_F(ViewTest, MenuRowsFitTheImageAndMakeRoomForShortcutAndArrow)
{
    root.SetSubMenuImages(&images);
    Add("File", 0);
    Add("File\tCtrl+F", 0);
    AddSeparator();
    MakeView(false);
    // Row: 13 + 0 + 4 = 17, at least 16 + 3 = 19; image column (16 + 3) x 19 / 19
    // = 19. Width: 18 + 19 + 6, then the row height for the arrow; the shortcut
    // adds 31 + 19 - 6.
    EXPECT_EQ(Measure(0), (TSize{62, 19}));
    EXPECT_EQ(Measure(1), (TSize{62 + 44, 19}));
    // Two thirds of 13, rounded up.
    EXPECT_EQ(Measure(2), (TSize{0, 9}));
}

TEST_F(ViewTest, SeparatorsBetweenGroupsOnlyAreShown)
{
    AddSeparator();
    Add("File");
    AddSeparator();
    AddSeparator();
    Add("File");
    AddSeparator();
    MakeView(false).UpdatePositions();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, false, true, false}));
    // Menu entries are widened to the widest: 18 + 17 + 6 + 17.
    EXPECT_EQ(Bounds(1), Rect(0, 0, 58, 17));
    EXPECT_EQ(Bounds(2), Rect(0, 17, 58, 26));
    EXPECT_EQ(Bounds(4), Rect(0, 26, 58, 43));
}

TEST_F(ViewTest, AnEmptyToolbarIsTheSizeOfOneButton)
{
    MakeView(true).UpdatePositions();
    EXPECT_EQ(view->Size(), Point(23, 22));
    EXPECT_EQ(view->BaseSize(), Point(23, 22));
}

namespace {

// A toolbar view with a chevron item of its own, as toolbars have.
class ChevronView : public TTBView
{
public:
    ChevronView(TTBCustomItem* items, TTBCustomItem* chevron)
        : TTBView(nullptr, nullptr, items, nullptr, true, false, true), chevron(chevron)
    {
        RecreateAllViewers();
    }
    TTBCustomItem* GetChevronItem() const override { return chevron; }

private:
    TTBCustomItem* chevron;
};

} // namespace

TEST_F(ViewTest, TheChevronHidesTheLeastRecentlyUsedButtonsFirstAndNeverTheLast)
{
    for (int i = 0; i < 4; ++i)
        Add("", 0);
    TTBCustomItem chevron(nullptr);
    auto* chevronView = new ChevronView(&root, &chevron);
    view.reset(chevronView);
    view->SetChevronSize(12);
    // 4 x 23 = 92 wanted, 60 - 12 = 48 available: the two last in the priority
    // order go.
    view->SetChevronOffset(60);
    view->UpdatePositions();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_TRUE(view->Viewers(2)->OffEdge);
    EXPECT_TRUE(chevron.Enabled());
    EXPECT_EQ(Bounds(4), Rect(48, 0, 60, 22));

    // A used button comes back; the next least recently used goes instead.
    view->GivePriority(view->Viewers(3));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_EQ(Bounds(3), Rect(23, 0, 46, 22));

    // However little room there is, the most recently used button stays.
    view->SetChevronOffset(13);
    view->UpdatePositions();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true}));
    view.reset();
}

TEST_F(ViewTest, AWrappingToolbarBreaksAtTheSeparatorBeforeTheGroupThatDoesNotFit)
{
    // [A B] | [C D] | [E], buttons 23 wide, separators 6: at the first separator
    // 46 + 6 + 46 > 80.
    Add("", 0);
    Add("", 0);
    AddSeparator();
    Add("", 0);
    Add("", 0);
    AddSeparator();
    Add("", 0);
    MakeView(true).SetWrapOffset(80);
    view->UpdatePositions();
    EXPECT_EQ(Bounds(1), Rect(23, 0, 46, 22));
    EXPECT_EQ(Bounds(2), Rect(0, 22, 80, 28)); // the row break, across the whole toolbar
    EXPECT_TRUE(view->Viewers(2)->State & tbisLineSep);
    EXPECT_EQ(Bounds(3), Rect(0, 28, 23, 50));
    EXPECT_EQ(Bounds(5), Rect(46, 28, 52, 50)); // 46 + 6 + 23 fits: an ordinary separator
    EXPECT_EQ(Bounds(6), Rect(52, 28, 75, 50));
    EXPECT_EQ(view->Size(), Point(80, 50));
}

TEST_F(ViewTest, AGroupWiderThanTheToolbarBreaksBeforeTheButtonThenAtTheNextSeparator)
{
    // [A B C] | [D] in 50: C wraps, and the separator after it breaks the row
    // again.
    for (int i = 0; i < 3; ++i)
        Add("", 0);
    AddSeparator();
    Add("", 0);
    MakeView(true).SetWrapOffset(50);
    view->UpdatePositions();
    EXPECT_EQ(Bounds(2), Rect(0, 22, 23, 44));
    EXPECT_EQ(Bounds(3), Rect(0, 44, 50, 50));
    EXPECT_EQ(Bounds(4), Rect(0, 50, 23, 72));
}

TEST_F(ViewTest, ATallMenuScrollsBetweenItsArrows)
{
    root.SetSubMenuImages(&images);
    for (int i = 0; i < 10; ++i)
        Add("File", 0);
    MakeView(false).SetMaxHeight(100);
    view->UpdatePositions();
    // Ten rows of 19 in 100: only the down arrow; rows reaching below 100 - 19
    // are hidden.
    EXPECT_FALSE(view->ShowUpArrow());
    EXPECT_TRUE(view->ShowDownArrow());
    EXPECT_EQ(view->Size().Y, 100);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false, false, false, false, false, false}));
    EXPECT_TRUE(view->Viewers(4)->Clipped);

    for (int step = 0; step < 20 && view->ShowDownArrow(); ++step)
        view->Scroll(true);
    // At the end, 190 - 100 = 90 down: rows from 6 x 19 - 90 = 24 below the up
    // arrow show.
    EXPECT_TRUE(view->ShowUpArrow());
    EXPECT_FALSE(view->ShowDownArrow());
    EXPECT_EQ(view->ScrollOffset(), 90);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false, false, true, true, true, true}));
    EXPECT_EQ(Bounds(6), Rect(0, 24, 62, 43));
}

namespace {

// Paints the view onto a bitmap and reads its pixels by the letters of the
// classic colours.
class PaintTest : public ViewTest
{
protected:
    char At(int x, int y)
    {
        const TColor pixel = picture.Canvas().Pixels(x, y);
        const std::pair<TColor, char> letters[] = {
            {ColorToRGB(clBtnHighlight), 'H'}, {ColorToRGB(clBtnShadow), 'S'}, {ColorToRGB(clBtnFace), 'F'},
            {ColorToRGB(clHighlight), 'h'},    {ColorToRGB(clBtnText), 'T'},   {clRed, 'r'}};
        for (const auto& [colour, letter] : letters)
            if (pixel == colour)
                return letter;
        return '?';
    }

    void Paint()
    {
        view->UpdatePositions();
        picture.SetSize(view->Size().X, view->Size().Y);
        view->DrawAll(picture.Canvas());
    }

    TBitmap picture;
};

} // namespace

TEST_F(PaintTest, ACheckedButtonIsDitheredUnlessHot)
{
    Add("", 0)->SetChecked(true);
    MakeView(true);
    Paint();
    // Sunken frame; inside it the dither (highlight where x + y is even); the
    // image moved to (4, 4).
    EXPECT_EQ(std::string({At(0, 0), At(21, 0), At(22, 0), At(0, 21)}), "SSHH");
    EXPECT_EQ(std::string({At(1, 1), At(2, 1), At(1, 2), At(21, 20)}), "HFFF");
    EXPECT_EQ(std::string({At(3, 3), At(4, 4), At(19, 19), At(20, 20)}), "HrrH");

    view->SetSelected(view->Viewers(0));
    Paint();
    EXPECT_EQ(std::string({At(1, 1), At(2, 1), At(1, 2), At(4, 4)}), "FFFr");
}

TEST_F(PaintTest, ADisabledButtonIsEmbossed)
{
    Add("", 0)->SetEnabled(false);
    MakeView(true);
    Paint();
    // The image at (3, 3): its ink in shadow, and in highlight one pixel down and
    // right; its transparent bottom-left pixel is left out of both.
    EXPECT_EQ(std::string({At(3, 3), At(18, 18), At(19, 19), At(19, 3), At(3, 18), At(5, 19)}), "SSHFFH");
}

TEST_F(PaintTest, ASplitButtonHasItsArrowInTheStripAtTheRight)
{
    Add<TTBSubmenuItem>("", 0)->SetDropdownCombo(true);
    MakeView(true);
    Paint();
    // The strip (23, 0)-(32, 22) centres the arrow on (27, 11): rows of 5, 3 and
    // 1 pixels.
    std::string rows;
    for (int y = 9; y <= 13; ++y)
        for (int x = 24; x <= 30; ++x)
            rows += At(x, y);
    // Presses in the rightmost 11 pixels open the submenu; elsewhere they click.
    EXPECT_TRUE(view->Viewers(0)->IsPtInButtonPart(22, 5));
    EXPECT_FALSE(view->Viewers(0)->IsPtInButtonPart(23, 5));
    EXPECT_EQ(rows, "FFFFFFF"
                    "FTTTTTF"
                    "FFTTTFF"
                    "FFFTFFF"
                    "FFFFFFF");
}

TEST_F(PaintTest, ASelectedMenuEntryIsHighlightedRightOfItsImageColumn)
{
    root.SetSubMenuImages(&images);
    Add("File", 0);
    MakeView(false);
    view->SetBackgroundColor(clBtnFace);
    view->SetSelected(view->Viewers(0));
    Paint();
    // The image column (0, 0)-(19, 19) is framed raised; the highlight starts
    // at 20.
    EXPECT_EQ(std::string({At(0, 0), At(18, 5), At(19, 5), At(20, 5), At(60, 18)}), "HSFhh");
}

TEST_F(PaintTest, AToolbarSeparatorIsAnEtchedLineAcrossTheRow)
{
    Add("", 0);
    AddSeparator();
    Add("", 0);
    MakeView(true);
    Paint();
    // The separator (23, 0)-(29, 22): its line at 23 + 6 / 2 - 1, shadow then
    // highlight.
    EXPECT_EQ(std::string({At(24, 5), At(25, 0), At(26, 21), At(27, 5)}), "FSHF");
}

TEST_F(ViewTest, ViewersFollowTheItemTree)
{
    TTBItem* a = Add("A");
    TTBItem* b = Add("B");
    MakeView(false).UpdatePositions();
    const auto items = [&] {
        std::vector<TTBCustomItem*> shown;
        for (int i = 0; i < view->ViewerCount(); ++i)
            shown.push_back(view->Viewers(i)->Item);
        return shown;
    };
    auto* c = new TTBItem(nullptr);
    root.Insert(1, c);
    EXPECT_EQ(items(), (std::vector<TTBCustomItem*>{a, c, b}));
    root.Remove(a);
    delete a;
    EXPECT_EQ(items(), (std::vector<TTBCustomItem*>{c, b}));

    // A new caption is measured again at once: "File" is 18 wide, so the rows
    // grow to 58.
    EXPECT_TRUE(view->Validated());
    b->SetCaption("File");
    EXPECT_TRUE(view->Validated());
    EXPECT_EQ(view->Size().X, 58);
}

TEST_F(PaintTest, AMenuBarHidesAcceleratorsUntilRevealedWhenTheDesktopSaysSo)
{
    // "&File" on a 29 x 19 button: the text centred at (2 + (25 - 17) / 2, 2 +
    // (15 - 13) / 2) = (6, 3), its underline on row 3 + 10 + 1 = 14 from column 6
    // to 6 + 7 - 2 = 11.
    Add("&File");
    MakeView(true).SetStyle(vsMenuBar);
    const auto underline = [&] {
        std::string row;
        for (int x = 5; x <= 12; ++x)
            row += At(x, 14);
        return row;
    };
    const bool cues = SystemSettings().KeyboardCues;
    SystemSettings().KeyboardCues = true;
    Paint();
    EXPECT_EQ(underline(), "FTTTTTTF");

    SystemSettings().KeyboardCues = false;
    Paint();
    EXPECT_EQ(underline(), "FFFFFFFF");
    view->SetState(vsShowAccels);
    Paint();
    EXPECT_EQ(underline(), "FTTTTTTF");
    SystemSettings().KeyboardCues = cues;
}

TEST_F(PaintTest, ACheckedMenuEntryWithoutAnImageGetsACheckMark)
{
    Add("File")->SetChecked(true);
    MakeView(false);
    Paint();
    // Rows of 17 and an image column of 17 without images: the column is framed sunken and
    // dithered; moved by (1, 1) its centre gives the mark's origin (1 + 18) / 2 - 2 = 7,
    // (1 + 18) / 2 + 1 = 10, with the dark stroke through (7, 10) and the light one below it.
    EXPECT_EQ(std::string({At(0, 0), At(16, 0), At(2, 2), At(3, 2)}), "SHHF");
    EXPECT_EQ(std::string({At(5, 8), At(6, 9), At(7, 10), At(9, 8), At(8, 10), At(10, 8)}), "TTTTTT");
    EXPECT_EQ(std::string({At(4, 8), At(5, 10), At(7, 12), At(11, 8), At(12, 6)}), "HHHHH");
}
