#include "widgets/RzCommon.h"

#include "tests/support/CaseName.h"
#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr TColor Background = clFuchsia;

// The colours a border leaves on one side of a 20 x 20 square when it is drawn on that side only:
// the line on the edge and the line one pixel inside it (clNone for one-pixel styles).
struct SideLines
{
    TColor Outer;
    TColor Inner;
};
struct BorderCase
{
    TFrameStyle Style;
    const char* Name;
    SideLines Left, Top, Right, Bottom;
};

// Grey shades of the tinted border of base 0x808080 (luminance 120, no saturation): a grey of
// luminance L is round(L / 240 x 255) in every channel.
constexpr TColor Grey(int level)
{
    return level * 0x010101;
}
constexpr TColor L70 = Grey(74);   // L - 50
constexpr TColor L20 = Grey(21);   // L - 100
constexpr TColor L160 = Grey(170); // L + 40
constexpr TColor L170 = Grey(181); // L + 50
constexpr TColor L220 = Grey(234); // L + 100

const TColor Sh = clBtnShadow;
const TColor Hi = clBtnHighlight;
const TColor Tx = clBtnText;
const TColor Lt = cl3DLight;
const TColor Dk = cl3DDkShadow;
const TColor WF = clWindowFrame;

// A side on its own: the outer ring gives the edge line and the inner ring the next one. A groove
// on the left or top is its upper-left colour outside and its lower-right colour inside, on the
// right or bottom the other way round.
const std::vector<BorderCase> SystemBorders = {
    {fsFlat, "Flat", {WF, clNone}, {WF, clNone}, {WF, clNone}, {WF, clNone}},
    {fsGroove, "Groove", {Sh, Hi}, {Sh, Hi}, {Hi, Sh}, {Hi, Sh}},
    {fsBump, "Bump", {Hi, Sh}, {Hi, Sh}, {Sh, Hi}, {Sh, Hi}},
    {fsLowered, "Lowered", {Sh, Tx}, {Sh, Tx}, {Hi, Lt}, {Hi, Lt}},
    {fsButtonDown, "ButtonDown", {Tx, Sh}, {Tx, Sh}, {Tx, Sh}, {Tx, Sh}},
    {fsRaised, "Raised", {Lt, Hi}, {Lt, Hi}, {Tx, Sh}, {Tx, Sh}},
    {fsButtonUp, "ButtonUp", {Hi, Lt}, {Hi, Lt}, {Dk, Sh}, {Dk, Sh}},
    {fsStatus, "Status", {Sh, clNone}, {Sh, clNone}, {Hi, clNone}, {Hi, clNone}},
    {fsPopup, "Popup", {Hi, clNone}, {Hi, clNone}, {Sh, clNone}, {Sh, clNone}},
};

const std::vector<BorderCase> GreyBorders = {
    {fsFlat, "Flat", {L70, clNone}, {L70, clNone}, {L70, clNone}, {L70, clNone}},
    {fsGroove, "Groove", {L70, L220}, {L70, L220}, {L220, L70}, {L220, L70}},
    {fsBump, "Bump", {L220, L70}, {L220, L70}, {L70, L220}, {L70, L220}},
    {fsLowered, "Lowered", {L70, L20}, {L70, L20}, {L220, L170}, {L220, L170}},
    {fsButtonDown, "ButtonDown", {L20, L70}, {L20, L70}, {L20, L70}, {L20, L70}},
    {fsRaised, "Raised", {L170, L220}, {L170, L220}, {L20, L70}, {L20, L70}},
    {fsButtonUp, "ButtonUp", {L220, L160}, {L220, L160}, {L20, L70}, {L20, L70}},
    {fsStatus, "Status", {L70, clNone}, {L70, clNone}, {L220, clNone}, {L220, clNone}},
    {fsPopup, "Popup", {L220, clNone}, {L220, clNone}, {L70, clNone}, {L70, clNone}},
};

// The pixel a side's lines put at (x, y) of the 20 x 20 square, or the background.
TColor Expected(TSide side, SideLines lines, int x, int y)
{
    const int fromEdge = side == sdLeft ? x : side == sdTop ? y : side == sdRight ? 19 - x : 19 - y;
    if (fromEdge == 0)
        return ColorToRGB(lines.Outer);
    if (fromEdge == 1 && lines.Inner != clNone)
        return ColorToRGB(lines.Inner);
    return Background;
}

TRect ExpectedInside(TSide side, bool twoPixels)
{
    const int width = twoPixels ? 2 : 1;
    TRect inside = Rect(0, 0, 20, 20);
    (side == sdLeft    ? inside.Left
     : side == sdTop   ? inside.Top
     : side == sdRight ? inside.Right
                       : inside.Bottom) += side == sdLeft || side == sdTop ? width : -width;
    return inside;
}

using Painter = TRect (*)(TCanvas&, const TRect&, TFrameStyle, TSides);

void CheckEachSide(const BorderCase& c, Painter paint)
{
    const SideLines perSide[] = {c.Left, c.Top, c.Right, c.Bottom};
    for (TSide side : {sdLeft, sdTop, sdRight, sdBottom}) {
        SCOPED_TRACE(testing::Message() << c.Name << " side " << side);
        TBitmap bitmap;
        FillBitmap(bitmap, 20, 20, Background);
        const TRect inside = paint(bitmap.Canvas(), Rect(0, 0, 20, 20), c.Style, SideBit(side));
        EXPECT_EQ(inside, ExpectedInside(side, perSide[side].Inner != clNone));
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (bitmap.Canvas().Pixels(x, y) != Expected(side, perSide[side], x, y) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        EXPECT_EQ(wrong, 0);
    }
}

class SystemColourBorder : public testing::TestWithParam<BorderCase>
{
};
class TintedBorder : public testing::TestWithParam<BorderCase>
{
};
} // namespace

TEST_P(SystemColourBorder, DrawsItsRingsOnEachSide)
{
    CheckEachSide(GetParam(), &PaintStyledBorderSides);
}
INSTANTIATE_TEST_SUITE_P(Styles, SystemColourBorder, testing::ValuesIn(SystemBorders),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST_P(TintedBorder, DrawsShadesOfAGreyBaseOnEachSide)
{
    CheckEachSide(GetParam(), [](TCanvas& canvas, const TRect& rect, TFrameStyle style, TSides sides) {
        return PaintTintedBorderSides(canvas, rect, clGray, sides, style);
    });
}
INSTANTIATE_TEST_SUITE_P(Styles, TintedBorder, testing::ValuesIn(GreyBorders),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(FrameStyles, NoneAndFlatWithoutSidesDrawNothing)
{
    for (auto [style, sides] : {std::pair{fsNone, sdAllSides}, std::pair{fsFlat, sdNoSides}}) {
        TBitmap bitmap;
        FillBitmap(bitmap, 20, 20, Background);
        EXPECT_EQ(PaintStyledBorderSides(bitmap.Canvas(), Rect(2, 3, 15, 17), style, sides),
                  Rect(2, 3, 15, 17));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(bitmap.Canvas().Pixels(x, y), Background) << x << ", " << y;
    }
}

TEST(FrameStyles, TintsOfWhiteAndBlackStopAtTheEndsOfTheScale)
{
    // White is luminance 240: 100 lighter is 255, which is still white; 50 darker is 190, a grey
    // of 202. Black is 0: 50 darker stays black; 100 lighter is a grey of 106.
    TBitmap bitmap;
    FillBitmap(bitmap, 20, 20, Background);
    PaintTintedBorderSides(bitmap.Canvas(), Rect(0, 0, 20, 20), clWhite, sdAllSides, fsStatus);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 5), Grey(202));
    EXPECT_EQ(bitmap.Canvas().Pixels(19, 5), clWhite);
    PaintTintedBorderSides(bitmap.Canvas(), Rect(0, 0, 20, 20), clBlack, sdAllSides, fsStatus);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 5), clBlack);
    EXPECT_EQ(bitmap.Canvas().Pixels(19, 5), Grey(106));
}

TEST(ColorHsl, SplitsAndMakesColours)
{
    struct Case
    {
        TColor color;
        int h, s, l;
    };
    // Pure red: hue 0, full saturation, half luminance. Pure blue: hue 4/6 of the circle.
    for (const Case& c : {Case{clWhite, 0, 0, 240}, Case{clBlack, 0, 0, 0}, Case{clRed, 0, 240, 120},
                          Case{clBlue, 160, 240, 120}, Case{clGray, 0, 0, 120}}) {
        const THsl hsl = SplitColorHsl(c.color);
        EXPECT_EQ((std::vector<int>{hsl.H, hsl.S, hsl.L}), (std::vector<int>{c.h, c.s, c.l}))
            << std::hex << c.color;
    }
    // No saturation is a grey of the luminance whatever the hue; no luminance is black; a red of
    // luminance 70 keeps only red, at 70 / 120 of full: 148.75.
    EXPECT_EQ(MakeColorHsl(100, 0, 120), Grey(128));
    EXPECT_EQ(MakeColorHsl(200, 0, 120), Grey(128));
    EXPECT_EQ(MakeColorHsl(100, 240, 0), clBlack);
    EXPECT_EQ(MakeColorHsl(0, 240, 70), 0x000095);
    EXPECT_EQ(MakeColorHsl(0, 0, 255), clWhite);
}

TEST(FrameStyles, AGrooveOnTheLeftAloneKeepsItsOpenEndsClean)
{
    // Only the left edge moves in; the pixel at the foot of the outer line and the one at the
    // head of the inner line come from the corner pixels, not from lines along other sides.
    TBitmap bitmap;
    FillBitmap(bitmap, 20, 20, Background);
    EXPECT_EQ(PaintStyledBorderSides(bitmap.Canvas(), Rect(0, 0, 20, 20), fsGroove, SideBit(sdLeft)),
              Rect(2, 0, 20, 20));
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 19), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(bitmap.Canvas().Pixels(2, 0), Background);
    EXPECT_EQ(bitmap.Canvas().Pixels(19, 0), Background);
}

TEST(ControlFrame, UsesSystemColoursOnlyForAWindowColouredControl)
{
    TBitmap window;
    FillBitmap(window, 20, 20, Background);
    PaintControlFrame(window.Canvas(), 20, 20, fsStatus, clWindow, clBlack, sdAllSides);
    EXPECT_EQ(window.Canvas().Pixels(0, 5), ColorToRGB(clBtnShadow));
    // The second ring is cleared to the control's colour.
    EXPECT_EQ(window.Canvas().Pixels(1, 5), ColorToRGB(clWindow));

    TBitmap face;
    FillBitmap(face, 20, 20, Background);
    PaintControlFrame(face.Canvas(), 20, 20, fsStatus, clBtnFace, clBlack, sdAllSides);
    TBitmap tinted;
    FillBitmap(tinted, 20, 20, Background);
    PaintTintedBorderSides(tinted.Canvas(), Rect(0, 0, 20, 20), clBtnFace, sdAllSides, fsStatus);
    EXPECT_EQ(face.Canvas().Pixels(0, 5), tinted.Canvas().Pixels(0, 5));
    EXPECT_EQ(face.Canvas().Pixels(19, 5), tinted.Canvas().Pixels(19, 5));
    EXPECT_EQ(face.Canvas().Pixels(1, 5), ColorToRGB(clBtnFace));

    // A flat frame is drawn in the frame colour whatever the control's colour.
    PaintControlFrame(face.Canvas(), 20, 20, fsFlat, clBtnFace, clRed, SideBit(sdTop));
    EXPECT_EQ(face.Canvas().Pixels(5, 0), clRed);
    EXPECT_EQ(face.Canvas().Pixels(0, 5), ColorToRGB(clBtnFace));
}

TEST(StringHelpers, CopyToNthChar)
{
    EXPECT_EQ(CopyToNthChar("C:\\Music\\Tabs\\a.fs4", 1, '\\', 2), "C:\\Music\\");
    EXPECT_EQ(CopyToNthChar("C:\\Music", 1, '\\', 2), "C:\\Music");
    EXPECT_EQ(CopyToNthChar("a\\b\\c", 3, '\\', 1), "b\\");
    EXPECT_EQ(LastChar(""), '\0');
    EXPECT_EQ(CountChar('\\', "a\\b\\c"), 2);
}

namespace {
// A control that publishes a frame style and whether it follows the controller.
class FramedControl : public TControl, public TRzPublishedProperties
{
public:
    explicit FramedControl(bool follows) : TControl(nullptr), useFrameController(follows)
    {
        Publish("UseFrameController", {pkBoolean, [this] { return useFrameController ? 1 : 0; }, nullptr});
        Publish("FrameStyle",
                {pkEnumeration, nullptr, [this](int v) { frameStyle = static_cast<TFrameStyle>(v); }});
        Publish("FrameVisible", {pkBoolean, nullptr, [this](int v) { frameVisible = v != 0; }});
        // Published with another kind than the controller writes: left alone.
        Publish("FrameColor", {pkBoolean, nullptr, [this](int) { ++wrongKindWrites; }});
    }
    bool useFrameController;
    TFrameStyle frameStyle = fsNone;
    bool frameVisible = false;
    int wrongKindWrites = 0;
};
} // namespace

TEST(FrameController, WritesOnlyControlsThatFollowIt)
{
    TRzFrameController controller(nullptr);
    FramedControl follows(true);
    FramedControl ignores(false);
    controller.LinkControl(&follows);
    controller.LinkControl(&ignores);
    controller.LinkControl(&follows);
    EXPECT_EQ(controller.LinkCount(), 2);
    // Linking pushes every setting.
    EXPECT_EQ(follows.frameStyle, fsFlat);

    controller.SetFrameStyle(fsGroove);
    controller.SetFrameFlat(true);
    EXPECT_EQ(follows.frameStyle, fsGroove);
    EXPECT_TRUE(follows.frameVisible);
    EXPECT_EQ(follows.wrongKindWrites, 0);
    EXPECT_EQ(ignores.frameStyle, fsNone);
    EXPECT_FALSE(ignores.frameVisible);
    // Going flat takes the flat style without pushing it.
    EXPECT_EQ(controller.FrameStyle(), fsStatus);
    EXPECT_EQ(follows.frameStyle, fsGroove);

    controller.UnlinkControl(&follows);
    controller.UnlinkControl(&ignores);
    EXPECT_EQ(controller.LinkCount(), 0);
}

namespace {
// A blink-capable control: it joins the shared list while it exists and records the phases it is
// told of while it blinks.
class Blinker : public TControl
{
public:
    Blinker() : TControl(nullptr)
    {
        JoinBlinkingControls(this);
        SetMessageHandler(CM_QUERYBLINK, [this](TMessage& m) { m.Result = blinking ? 1 : 0; });
        SetMessageHandler(CM_BLINKTOGGLE,
                          [this](TMessage& m) { phases.push_back(static_cast<int>(m.WParam)); });
    }
    ~Blinker() override { LeaveBlinkingControls(this); }
    bool blinking = false;
    std::vector<int> phases;
};
} // namespace

TEST(BlinkingControls, AlternatePhasesOfTheSharedIntervalsForBlinkingControlsOnly)
{
    Blinker steady;
    Blinker blinking;
    blinking.blinking = true;
    ASSERT_TRUE(BlinkingControls);
    EXPECT_EQ(BlinkingControls->Count(), 2);
    EXPECT_EQ(BlinkingControls->TimerInterval(), 500);
    BlinkingControls->SetIntervalOff(1000);
    BlinkingControls->SetIntervalOn(200);
    // A changed interval waits for the next tick.
    EXPECT_EQ(BlinkingControls->TimerInterval(), 500);
    BlinkingControls->BlinkTimerTick();
    EXPECT_EQ(BlinkingControls->TimerInterval(), 1000);
    BlinkingControls->BlinkTimerTick();
    EXPECT_EQ(BlinkingControls->TimerInterval(), 200);
    EXPECT_EQ(blinking.phases, (std::vector<int>{0, 1}));
    EXPECT_TRUE(steady.phases.empty());
}

TEST(BlinkingControls, TheListLivesWhileABlinkCapableControlDoes)
{
    EXPECT_FALSE(BlinkingControls);
    {
        Blinker first;
        BlinkingControls->SetIntervalOn(1000);
        {
            Blinker second;
            EXPECT_EQ(BlinkingControls->IntervalOn(), 1000);
        }
        ASSERT_TRUE(BlinkingControls);
    }
    EXPECT_FALSE(BlinkingControls);
    Blinker again;
    ASSERT_TRUE(BlinkingControls);
    EXPECT_EQ(BlinkingControls->IntervalOn(), 500);
    EXPECT_EQ(BlinkingControls->IntervalOff(), 500);
}
