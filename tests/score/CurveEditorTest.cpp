// The bend and tremolo-bar editors: models, point editing with the mouse, the drawn grid and curve,
// their texts, and what their opener reads from a score and writes back.
#include "EntryFixture.h"
#include "dialogs/DlgEffetBend.h"
#include "dialogs/DlgEffetTremoloBar.h"
#include "shell/uTraduction.h"
#include "tests/support/Translations.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TPoints = std::vector<std::tuple<int, int, int>>; // position, value, vibrato

// Reduces the editor's per-position arrays to the positions that hold a point, in rising order.
// The test is against the editor's own EmptyValue, not 0, since a point at value 0 is a real point
// and has to appear in the result.
TPoints PointsOf(const TFEffetCourbe& editor)
{
    TPoints points;
    for (int p = 0; p < TFEffetCourbe::PositionCount; ++p)
        if (editor.CurveValues[std::size_t(p)] != editor.EmptyValue)
            points.emplace_back(p, editor.CurveValues[std::size_t(p)], editor.CurveVibrato[std::size_t(p)]);
    return points;
}

// Chooses the amplitude entry and the model as a click would.
void ChooseModel(TFEffetCourbe& editor, int item, TSpeedButton* model)
{
    // The entry and the button are set before ModelClick because the handler works from both: the
    // button gives the shape and the entry the height. Entry 6 with BendReleaseBend, for example,
    // gives peaks of 150.
    editor.ValueList->SetItemIndex(item);
    model->SetDown(true);
    editor.ModelClick();
}

// The bend amounts read as a column: a blank between a whole number and its fraction in every one
// of them ("1 ¾" stood as "1¾" between "2" and "1 ½").
TEST(CurveEditorTest, TheBendAmountsAreSpacedAlike)
{
    TFEffetBend bend(nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < bend.ValueList->ItemCount(); ++i)
        items.push_back(bend.ValueList->Items(i));
    // The order matters as much as the spelling, since the other tests pick amplitudes by index.
    // Entry i stands for 300 - 25 * i: entry 6 is 150 ("1 ½") and entry 8 is 100 ("Full").
    EXPECT_EQ(items,
              (std::vector<std::string>{"3", "2 \u00be", "2 \u00bd", "2 \u00bc", "2", "1 \u00be", "1 \u00bd",
                                        "1 \u00bc", "Full", "\u00be", "\u00bd", "\u00bc"}));
}

TEST(CurveEditorTest, ModelsAreScaledByTheChosenAmplitude)
{
    TFEffetBend bend(nullptr);
    ChooseModel(bend, 6, bend.Model_BendReleaseBend); // "1 ½"
    EXPECT_EQ(bend.CurveType, 3);
    EXPECT_EQ(bend.CurveAmplitude, 150);
    // The model fixes the positions and the amplitude fills in the peaks: up by 10, held to 20,
    // down by 30, held to 40, up again by 50 and held to 60.
    EXPECT_EQ(
        PointsOf(bend),
        (TPoints{{0, 0, 0}, {10, 150, 0}, {20, 150, 0}, {30, 0, 0}, {40, 0, 0}, {50, 150, 0}, {60, 150, 0}}));

    TFEffetTremoloBar bar(nullptr);
    // The tremolo bar's entries used here fit 600 - 50 * i: entry 0 gives 600, entry 10 gives 100
    // and entry 11 gives 50.
    ChooseModel(bar, 0, bar.Model_ReleaseDown); // "± 6"
    EXPECT_EQ(bar.CurveType, 11);
    EXPECT_EQ(PointsOf(bar), (TPoints{{0, 600, 0}, {45, 600, 0}, {60, 0, 0}}));
    ChooseModel(bar, 11, bar.Model_Dive); // "± ½"
    EXPECT_EQ(bar.CurveType, 7);
    // The entry carries no sign; the model supplies it. ReleaseDown starts above the plain pitch
    // at 600, while Dive turns the chosen 50 into -50, reached at position 45 and held to the end.
    EXPECT_EQ(PointsOf(bar), (TPoints{{0, 0, 0}, {45, -50, 0}, {60, -50, 0}}));

    // Raising the model that is down leaves no curve.
    bar.Model_Dive->SetDown(false);
    // With no model down the handler has to empty the positions as well as reset the type to 0, or
    // the points of the last Dive would stay behind.
    bar.ModelClick();
    EXPECT_EQ(bar.CurveType, 0);
    EXPECT_EQ(PointsOf(bar), TPoints{});
}

struct TClick
{
    TMouseButton Button;
    int X, Y;
};

// The clicks of a case go to one editor in the order listed, so a later click meets the points
// left by the earlier ones. Only the state after the last click is compared.
struct EditCase
{
    std::string Name;
    std::vector<TClick> Clicks;
    TPoints Points; // after the clicks
};

// On the Bend model at "Full" (0:0, 30:100, 60:100), whose value 0 lies at y 130 and which rises 10
// pixels a quarter tone, a position every 5 pixels from x 10.
const std::vector<EditCase> BendEdits{
    {"LeftOnTheFirstPointAtItsValueKeepsIt", {{mbLeft, 10, 130}}, {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
    {"LeftOnTheLastPointAtItsValueKeepsIt", {{mbLeft, 310, 90}}, {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
    {"LeftOnAnInnerPointAtItsValueRemovesIt", {{mbLeft, 160, 90}}, {{0, 0, 0}, {60, 100, 0}}},
    {"RightAtItsValueCyclesTheVibrato", {{mbRight, 160, 90}}, {{0, 0, 0}, {30, 100, 1}, {60, 100, 0}}},
    {"FourRightClicksBringTheVibratoBack",
     {{mbRight, 160, 90}, {mbRight, 160, 90}, {mbRight, 160, 90}, {mbRight, 160, 90}},
     {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
    {"RightOnTheFirstPointAtItsValueCyclesToo",
     {{mbRight, 10, 130}},
     {{0, 0, 1}, {30, 100, 0}, {60, 100, 0}}},
    {"RightElsewhereMovesThePointAndGivesItVibrato",
     {{mbRight, 160, 110}},
     {{0, 0, 0}, {30, 50, 1}, {60, 100, 0}}},
    {"LeftElsewhereMovesThePoint", {{mbLeft, 310, 70}}, {{0, 0, 0}, {30, 100, 0}, {60, 150, 0}}},
    {"AnEmptyPositionTakesAPoint",
     {{mbLeft, 60, 110}, {mbRight, 110, 100}},
     {{0, 0, 0}, {10, 50, 0}, {20, 75, 1}, {30, 100, 0}, {60, 100, 0}}},
    {"NoPointAtPositionOneNorFiftyNineNorNextToAPoint",
     {{mbLeft, 15, 110}, {mbLeft, 305, 110}, {mbLeft, 165, 110}, {mbLeft, 60, 110}, {mbLeft, 65, 110}},
     {{0, 0, 0}, {10, 50, 0}, {30, 100, 0}, {60, 100, 0}}},
    // 13 steps up is 325, beyond 3 tones; one step down is below the plain pitch.
    {"NoValueAboveThreeTonesNorBelowZero",
     {{mbLeft, 110, 0}, {mbLeft, 110, 140}},
     {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
    // x 6 and 3 round to position -1, x 314 to 61; x 2 and 318 round to -2 and 62.
    {"ClicksJustOutsideActOnTheEnds",
     {{mbLeft, 6, 100}, {mbLeft, 314, 120}, {mbLeft, 2, 110}, {mbLeft, 318, 110}},
     {{0, 75, 0}, {30, 100, 0}, {60, 25, 0}}},
};

// The table fixes these rules: a left click on an inner point at its own value removes it, but the
// two end points stay; a right click there steps the vibrato through 0, 1, 2, 3 and back to 0; a
// click at another value moves the point; and a new point needs at least one empty position
// between it and its neighbours.
TEST(CurveEditorTest, PointEditing)
{
    for (const EditCase& c : BendEdits) {
        SCOPED_TRACE(c.Name);
        // A new editor for each case keeps the edits of one case out of the next.
        TFEffetBend bend(nullptr);
        ChooseModel(bend, 8, bend.Model_Bend);
        // A click becomes position (x - 10) / 5 and value 25 * (130 - y) / 10, with both quotients
        // rounded. The click at 160, 110 is position 30, two steps up, so 50; the one at 110, 100
        // is position 20, three steps up, so 75.
        for (const TClick& click : c.Clicks)
            bend.PaintBox_DessinMouseDown(click.Button, click.X, click.Y);
        EXPECT_EQ(PointsOf(bend), c.Points);
    }
}

// The bend's clicks stop at 0 downwards, but the tremolo bar takes values on both sides of the
// zero line, so both of its limits are tried here.
TEST(CurveEditorTest, TremoloBarPointsGoDownToSixTonesAndNoFurther)
{
    TFEffetTremoloBar bar(nullptr);
    ChooseModel(bar, 10, bar.Model_Dip);
    // A tremolo-bar step is a half tone: y 255 is 12.5 steps down, which rounds to 12; y 258 to 13.
    bar.PaintBox_DessinMouseDown(mbLeft, 110, 255);
    // Position 40 stays empty: 13 steps down would be -650, and the click is dropped rather than
    // pulled back to -600.
    bar.PaintBox_DessinMouseDown(mbLeft, 210, 258);
    // The same holds upwards: y 0 is 13 steps up, or 650, so position 50 stays empty too.
    bar.PaintBox_DessinMouseDown(mbLeft, 260, 0);
    EXPECT_EQ(PointsOf(bar), (TPoints{{0, 0, 0}, {20, -600, 0}, {30, -100, 0}, {60, 0, 0}}));
}

TEST(CurveEditorTest, WithoutACurveClicksChangeNothing)
{
    TFEffetBend bend(nullptr);
    ChooseModel(bend, 8, bend.Model_Bend);
    // Clearing raises the model button as well as emptying the points, so the button does not go
    // on showing a shape that is gone.
    bend.BT_clearClick();
    EXPECT_FALSE(bend.Model_Bend->Down());
    // Position 20 at 50 is free and within range on the Bend model, so a missing curve is what
    // makes this click do nothing.
    bend.PaintBox_DessinMouseDown(mbLeft, 110, 110);
    EXPECT_EQ(PointsOf(bend), TPoints{});
}

// Pixels of the drawing box, worked out from its geometry: position p at x 10 + 5p, value 0 at y 130,
// 10 pixels a quarter tone (bend) or a half tone (tremolo bar).
struct PixelCase
{
    int X, Y;
    TColor Colour;
    const char* What;
};

// Draws the editor's first model at the amplitude entry and checks the pixels.
void ExpectFirstModelPixels(TFEffetCourbe& editor, int item, const std::vector<PixelCase>& cases)
{
    // The first model is Bend in the bend editor and Dip in the tremolo-bar editor; the
    // coordinates in both tests below rest on that order.
    ChooseModel(editor, item, editor.Models.front());
    // The drawing goes to an off-screen canvas, so its pixels can be read without showing a
    // window. It has to follow ChooseModel, which sets the points it draws.
    editor.DrawCurve();
    const TCanvas& canvas = editor.OffScreen().Canvas();
    for (const PixelCase& c : cases)
        EXPECT_EQ(canvas.Pixels(c.X, c.Y), c.Colour) << c.What << " at " << c.X << ", " << c.Y;
}

// The Bend model at "Full": 0:0, 30:100, 60:100.
TEST(CurveEditorTest, BendGridAndCurvePixels)
{
    TFEffetBend bend(nullptr);
    // Point 30 at 100 lies at x 10 + 150 = 160, y 130 - 40 = 90, and its black square reaches 3
    // pixels each way, 157 to 163 by 87 to 93. The rising segment from 10, 130 passes 85, 110,
    // where a blue and a red grid line cross; silver there shows that the curve is drawn over the
    // grid.
    ExpectFirstModelPixels(bend, 8,
                           {
                               {10, 10, clGray, "frame top left"},
                               {310, 130, clGray, "frame bottom right"},
                               {311, 130, clWhite, "right of the frame"},
                               {10, 9, clWhite, "above the frame"},
                               {15, 120, clGray, "first dot"},
                               {16, 120, clWhite, "beside the first dot"},
                               {85, 11, clBlue, "top of the quarter line"},
                               {85, 129, clBlue, "bottom of the quarter line"},
                               {60, 127, clBlue, "first dash of position 10"},
                               {60, 123, clBlue, "first dash's end"},
                               {60, 122, clWhite, "gap between dashes"},
                               {60, 128, clWhite, "below the first dash"},
                               {13, 110, clRed, "first dash of the half tone"},
                               {17, 110, clRed, "its end"},
                               {18, 110, clWhite, "gap of the half-tone line"},
                               {20, 110, clGray, "dot in the gap"},
                               {100, 90, clRed, "whole-tone line"},
                               {85, 110, clSilver, "middle of the rising segment"},
                               {240, 89, clSilver, "flat segment, top row"},
                               {240, 91, clSilver, "flat segment, bottom row"},
                               {240, 92, clWhite, "under the flat segment"},
                               {157, 87, clBlack, "point 30, top left"},
                               {163, 93, clBlack, "point 30, bottom right"},
                               {164, 90, clSilver, "right of point 30"},
                               {7, 127, clBlack, "point 0, top left"},
                           });
}

// The Dip model at "± 1": 0:0, 30:-100, 60:0.
TEST(CurveEditorTest, TremoloBarGridIsMirroredBelowTheZeroLine)
{
    TFEffetTremoloBar bar(nullptr);
    // Twelve half-tone steps of 10 pixels put the lower edge at 130 + 120 = 250. The dip's lowest
    // point, -100, is two steps down at y 150, so the middle of its fall from 10, 130 to 160, 150
    // is 85, 140.
    ExpectFirstModelPixels(bar, 10,
                           {
                               {200, 129, clBlack, "zero line, top row"},
                               {200, 131, clBlack, "zero line, bottom row"},
                               {200, 132, clWhite, "under the zero line"},
                               {10, 250, clGray, "frame bottom left"},
                               {310, 250, clGray, "frame bottom right"},
                               {10, 251, clWhite, "under the frame"},
                               {15, 140, clGray, "first dot below"},
                               {85, 249, clBlue, "bottom of the quarter line"},
                               {11, 150, clRed, "the tone below, solid"},
                               {14, 170, clRed, "two tones below"},
                               {160, 150, clBlack, "point 30 at one tone down"},
                               {85, 140, clSilver, "middle of the dip's fall"},
                           });
}

TEST(CurveEditorTest, VibratoSegmentsAreDottedOnOneTwoOrThreeRows)
{
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        TFEffetBend bend(nullptr);
        ChooseModel(bend, 8, bend.Model_Bend);
        // The level is written straight into the array, without clicks. A point's vibrato marks
        // the segment that starts at it, so position 30 governs the flat stretch up to 60.
        bend.CurveVibrato[30] = level;
        bend.DrawCurve();
        const TCanvas& canvas = bend.OffScreen().Canvas();
        std::array<int, 3> black{}; // rows 89, 90, 91 of the flat segment at one tone
        // The scan stays between the black squares of points 30 and 60, which end at x 163 and
        // begin at x 307; their pixels would otherwise count as vibrato.
        for (int x = 170; x < 300; ++x)
            for (int row = 0; row < 3; ++row)
                black[std::size_t(row)] += canvas.Pixels(x, 89 + row) == clBlack;
        // The middle row comes first, then the lower one, then the upper: level 1 marks row 90,
        // level 2 adds row 91 and level 3 adds row 89.
        EXPECT_EQ(black[0] > 0, level == 3);
        EXPECT_EQ(black[1] > 0, level >= 1);
        EXPECT_EQ(black[2] > 0, level >= 2);
        // Dotted: never the whole row.
        EXPECT_LT(black[1], 130);
    }
}

// Each case loads a patch of its own, with automatic accelerators.
class CurveEditorTextsTest : public testing::Test
{
protected:
    // The accelerator tests need the switch on whatever an earlier test left in it.
    void SetUp() override { AutoShortcuts = true; }

    // As a member it is built before SetUp changes the switch and destroyed after the test body
    // has ended.
    SavedPatch saved;
};

// The first string names the section and the texts after it are found by their place, so inserting
// or reordering one shifts the captions of the buttons.
const std::vector<std::string> SharedSection{"DLG_000", "\"Ok\"",   "\"Cancel\"", "\"Yes\"",
                                             "\"No\"",  "\"Help\"", "\"Clear\"",  "\"Close\""};
// The last two texts are joined with a blank into one range warning, "Too wide. Really."
const std::vector<std::string> BendSection{"DLG300_BEND_000", "\"Bend\"",     "\"Play\"",      "\"Type:\"",
                                           "\"Click:\"",      "\"Length =\"", "\"Too wide.\"", "\"Really.\""};

// The tremolo bar takes its caption and type label from its own section and the click label from
// the bend's, so a change to the bend section reaches both editors.
TEST_F(CurveEditorTextsTest, BothEditorsShareTheBendSection)
{
    UsePatch({SharedSection, BendSection, {"DLG400_TREMOLOBAR_000", "\"Bar\"", "\"Bar type:\""}});
    TFEffetBend bend(nullptr);
    EXPECT_EQ(bend.Caption(), "Bend");
    EXPECT_EQ(bend.Label_Type->Caption(), "Type:");
    EXPECT_EQ(bend.Label_Click->Caption(), "Click:");
    EXPECT_EQ(bend.LibNoteDuration->Caption(), "Length =");
    EXPECT_EQ(bend.RangeWarning, "Too wide. Really.");
    // One set of accelerators: OK, Cancel, Clear, Play.
    EXPECT_EQ(bend.BT_OK->Caption(), "&Ok");
    EXPECT_EQ(bend.BT_Annuler->Caption(), "&Cancel");
    // Cancel already holds C, so Clear moves on to its next letter, L.
    EXPECT_EQ(bend.BT_clear->Caption(), "C&lear");
    EXPECT_EQ(bend.BT_Play->Caption(), "&Play");

    TFEffetTremoloBar bar(nullptr);
    EXPECT_EQ(bar.Caption(), "Bar");
    EXPECT_EQ(bar.Label_Type->Caption(), "Bar type:");
    EXPECT_EQ(bar.Label_Click->Caption(), "Click:");
    EXPECT_EQ(bar.BT_Play->Caption(), "&Play");
}

// The switch is on and the shared section is loaded, yet the buttons stay without an ampersand:
// accelerators here depend on the editor's own section being there.
TEST_F(CurveEditorTextsTest, WithoutItsOwnSectionTheTremoloBarGetsNoAccelerators)
{
    UsePatch({SharedSection, BendSection});
    TFEffetTremoloBar bar(nullptr);
    EXPECT_EQ(bar.Caption(), "Tremolo Bar");
    EXPECT_EQ(bar.Label_Type->Caption(), "Select the tremolo bar type:");
    EXPECT_EQ(bar.BT_Play->Caption(), "Play");
    EXPECT_EQ(bar.BT_OK->Caption(), "Ok");
}

// The opener on the entry fixture's score: the cursor on a quarter note at fret 5 of string 1.
class CurveOpenerTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the calls below work on the score it provides.
        EntryFixture::SetUp();
        MakeGrid(1, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 2);
    }
};

TEST_F(CurveOpenerTest, ANewTremoloBarShowsTheDipAtOneTone)
{
    TPoints shown;
    // The answer is only registered here; it runs when ApplyEffect opens the dialog. The points
    // are copied out inside it, so they can still be compared once the dialog has closed.
    Answer<TFEffetTremoloBar>([&](TFEffetTremoloBar& dialog) {
        EXPECT_TRUE(dialog.Model_Dip->Down());
        EXPECT_EQ(dialog.CurveType, 6);
        shown = PointsOf(dialog);
        return mrOk;
    });
    EXPECT_TRUE(Score().ApplyEffect(ecTremoloBar));
    EXPECT_EQ(shown, (TPoints{{0, 0, 0}, {30, -100, 0}, {60, 0, 0}}));
    // An assertion that stops the test, because the next line reads through this pointer.
    ASSERT_NE(Score().CursorBeat->Effects(), nullptr);
    // The amplitude is stored without its sign, 100, although the dip's middle point is -100.
    EXPECT_EQ(Score().CursorBeat->Effects()->TremoloBar->Value, 100);
}

TEST_F(CurveOpenerTest, VibratoLevelsOutsideZeroToThreeAreReadAsNone)
{
    auto bend = std::make_unique<cEffet_Bend>();
    bend->Type = cvBend;
    bend->Value = 100;
    // AppendPoint takes the point to append after, null for the first, and returns the new one for
    // the next call. The levels -1 and 4 lie just outside the range and are read as 0, while 3 is
    // kept.
    cEffet_Forme* last = bend->AppendPoint(nullptr, 0, 0, -1);
    last = bend->AppendPoint(last, 30, 100, 4);
    bend->AppendPoint(last, 60, 100, 3);
    NoteEffects(*Score().CursorNote).Bend = std::move(bend);
    TPoints shown;
    Answer<TFEffetBend>([&](TFEffetBend& dialog) {
        EXPECT_TRUE(dialog.Model_Bend->Down());
        shown = PointsOf(dialog);
        return mrCancel;
    });
    EXPECT_FALSE(Score().ApplyEffect(ecBend));
    EXPECT_EQ(shown, (TPoints{{0, 0, 0}, {30, 100, 0}, {60, 100, 3}}));
}

TEST_F(CurveOpenerTest, ABendPointBelowZeroFromAFileIsNoPoint)
{
    auto bend = std::make_unique<cEffet_Bend>();
    bend->Type = cvBend;
    bend->Value = 100;
    // The calls nest, so the innermost runs first and the points are appended in the order 0, 20,
    // 60.
    bend->AppendPoint(bend->AppendPoint(bend->AppendPoint(nullptr, 0, 0, 0), 20, -25, 0), 60, 100, 0);
    NoteEffects(*Score().CursorNote).Bend = std::move(bend);
    // OK without any edit still writes the curve back from what the editor read, so the point at
    // -25 disappears from the score as well.
    Answer<TFEffetBend>([](TFEffetBend&) { return mrOk; });
    EXPECT_TRUE(Score().ApplyEffect(ecBend));
    std::vector<std::pair<int, int>> points;
    for (const cEffet_Forme* p = Score().CursorNote->Effects->Bend->FirstPoint; p; p = p->Next)
        points.emplace_back(p->Position, p->Value);
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{0, 0}, {60, 100}}));
}

TEST_F(CurveOpenerTest, CancelAfterEditsLeavesTheScoreAsBefore)
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = cvDive;
    curve->Value = 200;
    curve->AppendPoint(curve->AppendPoint(nullptr, 0, 0, 0), 60, -200, 2);
    BeatEffects(*Score().CursorBeat).TremoloBar = std::move(curve);
    // The beat already has a tremolo bar, while no bend is set up here, so cancelling is tried
    // both with and without an effect to begin with.
    for (const TEffectCode code : {ecTremoloBar, ecBend}) {
        SCOPED_TRACE(code);
        SetModalResponder([](TForm& form) {
            // The cast is to a reference, so a form that is not a curve editor throws instead of
            // passing unnoticed.
            auto& editor = dynamic_cast<TFEffetCourbe&>(form);
            editor.PaintBox_DessinMouseDown(mbRight, 110, 110);
            editor.Models.back()->SetDown(true);
            editor.ModelClick();
            editor.BT_clearClick();
            return mrCancel;
        });
        ExpectNoChange([&] { EXPECT_FALSE(Score().ApplyEffect(code)); });
    }
}

} // namespace
