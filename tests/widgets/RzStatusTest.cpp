#include "widgets/RzStatus.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"
#include "widgets/RzPanel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A glyph pane that paints on demand and counts how often it measures its caption.
class CountingGlyphPane : public TRzGlyphStatus
{
public:
    using TRzGlyphStatus::Paint;
    using TRzGlyphStatus::TRzGlyphStatus;

    int GetAutoWidth() override
    {
        ++measures;
        return TRzGlyphStatus::GetAutoWidth();
    }

    int measures = 0;
};

// width x 16 pixels, one colour to each 16-pixel image.
void MakeStrip(TBitmap& strip, int width, const std::vector<TColor>& images)
{
    strip.SetSize(width, 16);
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        strip.Canvas().Brush().SetColor(images[static_cast<size_t>(i)]);
        strip.Canvas().FillRect(Rect(16 * i, 0, 16 * (i + 1), 16));
    }
}

// The width the screen gives the text in the pane's font.
int MeasuredWidth(const TControl& pane, const std::string& text)
{
    TCanvas screen;
    screen.Font() = pane.Font();
    return screen.TextWidth(text);
}
} // namespace

TEST(StatusPane, AutoSizeFollowsTheCaptionAndTheGlyph)
{
    TRzStatusPane pane(nullptr);
    pane.SetCaptionOffset(5);
    pane.SetAutoSize(true);
    EXPECT_EQ(pane.Width(), 40) << "an empty caption takes DefaultWidth";
    pane.SetCaption("001 : 012");
    // The text, both border gaps (1 each), the caption offset (5) and 6.
    const int text = MeasuredWidth(pane, "001 : 012");
    EXPECT_EQ(pane.Width(), text + 2 + 5 + 6);

    TRzGlyphStatus glyphPane(nullptr);
    glyphPane.SetCaptionOffset(5);
    glyphPane.SetGlyphOffset(5);
    TBitmap picture;
    MakeStrip(picture, 16, {clRed});
    glyphPane.SetGlyph(picture);
    glyphPane.SetAutoSize(true);
    glyphPane.SetCaption("001 : 012");
    EXPECT_EQ(glyphPane.Width(), text + 2 + 5 + 6 + 5 + 16);
}

TEST(StatusPane, ASquareImagedStripSetsTheImageCount)
{
    struct Case
    {
        int width;
        int expected;
    };
    // 32 x 16 holds two images; 80 x 16 five, over the limit of four; 30 x 16 is no strip at all.
    for (const Case& c : {Case{32, 2}, Case{80, 1}, Case{30, 3}}) {
        TRzGlyphStatus pane(nullptr);
        pane.SetNumGlyphs(3);
        TBitmap picture;
        picture.SetSize(c.width, 16);
        pane.SetGlyph(picture);
        EXPECT_EQ(pane.NumGlyphs(), c.expected) << c.width;
    }
}

TEST(StatusPane, ADisabledPaneShowsTheSecondImageWhenThereIsOne)
{
    struct Case
    {
        std::vector<TColor> images;
        TColor shown;
    };
    for (const Case& c : {Case{{clRed, clBlue}, clBlue}, Case{{clRed}, clRed}}) {
        CountingGlyphPane pane(nullptr);
        pane.SetBounds(0, 0, 100, 20);
        pane.SetGlyphOffset(5);
        TBitmap picture;
        MakeStrip(picture, 16 * static_cast<int>(c.images.size()), c.images);
        // The lower left pixel of the strip names the see-through colour.
        for (int image = 0; image < static_cast<int>(c.images.size()); ++image)
            picture.Canvas().SetPixels(16 * image, 15, clLime);
        pane.SetGlyph(picture);
        pane.SetEnabled(false);
        pane.Paint();
        // x = GlyphOffset 5 + BorderWidth 1 + 1 for the status frame; y = BorderWidth 1 +
        // |20 - 16 - 1 - 1| / 2 = 2.
        EXPECT_EQ(pane.Canvas().Pixels(7, 2), c.shown) << c.images.size();
        EXPECT_EQ(pane.Canvas().Pixels(22, 16), c.shown);
        EXPECT_NE(pane.Canvas().Pixels(6, 9), c.shown) << "the image starts at x = 7";
        EXPECT_EQ(pane.Canvas().Pixels(7, 17), ColorToRGB(clBtnFace)) << "the fill shows through";
    }
}

TEST(StatusPane, TheSameCaptionAgainMeasuresNothing)
{
    CountingGlyphPane pane(nullptr);
    pane.SetAutoSize(true);
    pane.SetCaption("Bass");
    const int measures = pane.measures;
    EXPECT_GT(measures, 0);
    pane.SetCaption("Bass");
    EXPECT_EQ(pane.measures, measures);
    pane.SetCaption("Lead");
    EXPECT_EQ(pane.measures, measures + 1);
}

TEST(StatusPane, TheCaptionAreaLiesInsideTheBorderGapAndTheFrame)
{
    struct Case
    {
        TFrameStyle style;
        int inset;
    };
    // BorderWidth 3, plus the frame's width.
    for (const Case& c : {Case{fsNone, 3}, Case{fsStatus, 4}, Case{fsFlat, 4}, Case{fsGroove, 5}}) {
        TRzStatusPane pane(nullptr);
        pane.SetBounds(0, 0, 50, 20);
        pane.SetBorderWidth(3);
        pane.SetFrameStyle(c.style);
        EXPECT_EQ(pane.GetTextRect(), Rect(c.inset, c.inset, 50 - c.inset, 20 - c.inset)) << c.style;
    }
}

TEST(StatusPane, BlinksOnlyWhileAskedTo)
{
    TRzStatusPane pane(nullptr);
    EXPECT_EQ(pane.Perform(CM_QUERYBLINK), 0);
    pane.SetBlinking(true);
    EXPECT_EQ(pane.Perform(CM_QUERYBLINK), 1);
    // Every pane shares the one timer's phases.
    TRzStatusPane other(nullptr);
    pane.SetBlinkIntervalOff(1000);
    EXPECT_EQ(other.BlinkIntervalOff(), 1000);
}

namespace {
bool Shows(CountingGlyphPane& pane, TColor color)
{
    pane.Paint();
    for (int y = 0; y < pane.Height(); ++y)
        for (int x = 0; x < pane.Width(); ++x)
            if (pane.Canvas().Pixels(x, y) == color)
                return true;
    return false;
}
} // namespace

TEST(StatusPane, TheBlinkPhaseColoursTheCaption)
{
    CountingGlyphPane pane(nullptr);
    pane.SetBounds(0, 0, 60, 20);
    pane.SetCaption("MMMM");
    pane.SetBlinkColor(clRed);
    // Not blinking, the tick is not the pane's.
    pane.Perform(CM_BLINKTOGGLE, 1);
    EXPECT_FALSE(Shows(pane, clRed));
    pane.SetBlinking(true);
    EXPECT_FALSE(Shows(pane, clRed)) << "turned on, it waits for the next tick";
    pane.Perform(CM_BLINKTOGGLE, 1);
    EXPECT_TRUE(Shows(pane, clRed));
    pane.Perform(CM_BLINKTOGGLE, 0);
    EXPECT_FALSE(Shows(pane, clRed));
    pane.Perform(CM_BLINKTOGGLE, 1);
    pane.SetBlinking(false);
    EXPECT_FALSE(Shows(pane, clRed)) << "turned off, it shows its own colour at once";
}

namespace {
// A form with a status bar whose last pane fills the rest of it, as the title pane does.
class PaneOverTheGrip : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        bar = new TRzStatusBar(&form);
        bar->SetParent(&form);
        title = new TRzStatusPane(&form);
        title->SetParent(bar);
        title->SetAlign(alClient);
        title->OnClick = [this](TObject*) { ++clicks; };
        form.SetMessageHandler(WM_SYSCOMMAND, [this](TMessage& m) { commands.push_back(m.WParam); });
        form.Show();
    }

    // The pane reaches a pixel past each end of the bar, out of sight.
    void PressRightmostPixel()
    {
        const TPoint at{bar->Width() - 1 - title->Left(), 8};
        SimulateMouse(*title, maDown, mbLeft, 0, at);
        SimulateMouse(*title, maUp, mbLeft, ssLeft, at);
    }

    TForm form{nullptr};
    TRzStatusBar* bar = nullptr;
    TRzStatusPane* title = nullptr;
    int clicks = 0;
    std::vector<WPARAM> commands;
};
} // namespace

TEST_F(PaneOverTheGrip, APressOnTheGripSizesTheForm)
{
    PressRightmostPixel();
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_SIZE + WMSZ_BOTTOMRIGHT}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PaneOverTheGrip, OnAMaximizedFormThePressClicksThePane)
{
    form.SetWindowState(wsMaximized);
    PressRightmostPixel();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(clicks, 1);
}
