// A bar's last beat text runs on over the bars after it on its line rather than widen its bar: the
// bar widens only where something stands at the text's height too soon after it, or where the line
// ends. Bars of four quarters are 100 pixels of content (columns of 25) after a header of 23, the
// score's first 48 (its 4/4 and the gap of the first bar); the staff is hidden.
#include "DrawingFixture.h"
#include "InkSpans.h"
#include "render/uAffichage.h"
#include "render/uDessinPartition.h"
#include "score/uTexte.h"
#include "tests/support/CaseName.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// 39 letters, which the texts' font (Arial 8 italic) sets some 200 pixels wide.
const std::string LongText = "accelerando poco a poco al fine, forte!";

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

int WidthIn(const char* face, int points, TFontStyles style, const std::string& text)
{
    TCanvas canvas;
    canvas.Font().SetName(face);
    canvas.Font().SetPixelsPerInch(96);
    canvas.Font().SetSize(points);
    canvas.Font().SetStyle(style);
    return canvas.TextWidth(text);
}

// What the rule reads of the long text: its width T, and half the width of a bar number, which
// stands centred on a bar line.
struct Measures
{
    int T = WidthIn("Arial", 8, fsItalic, LongText);
    int Half3 = Round(WidthIn("Small Fonts", 7, 0, "3") / 2.0);
};

class TextRunsTest : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        Affichage->ShowNotation = 0;
        SetViewHeight(900);
    }

    // Bars of four quarters, each playing the fifth fret of the third string.
    void QuarterBars(int count)
    {
        GrowTo(count);
        for (int n = 1; n <= count; ++n) {
            SetBar(n, std::vector<BeatSpec>(4, Q));
        }
        PutCursor(1, 1);
    }
    void SetBar(int n, const std::vector<BeatSpec>& beats)
    {
        cMesurePiste* cell = Score().CellAt(n, 1);
        SetBeats(cell, beats);
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            Play(*beat, 3, 5);
        }
    }
    cAccord& BeatOf(int bar, int beat)
    {
        return *Score().CellAt(bar, 1)->Beats[static_cast<std::size_t>(beat)];
    }
    void Write(int bar, int beat, const std::string& text)
    {
        BeatOf(bar, beat).Text() = std::make_unique<cTexte>(cTexte{text});
    }
    cMesure& Bar(int n) { return *Score().Bars[static_cast<std::size_t>(n)]; }

    TCanvas& View() { return PaintBox->Canvas(); }
    std::vector<TColor> Picture()
    {
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
        std::vector<TColor> pixels;
        for (int y = 0; y < PaintBox->Height(); ++y) {
            for (int x = 0; x < PaintBox->Width(); ++x) {
                pixels.push_back(View().Pixels(x, y));
            }
        }
        return pixels;
    }

    const Measures M;
};

// ---- how wide the text's bar is ------------------------------------------------------------------

class TextRunTest;

struct RunCase
{
    const char* Name;
    int Bars;
    int Available;
    // The text's bar (its last beat holds LongText) and what else the score holds.
    int TextBar;
    std::function<void(TextRunTest&)> Score;
    std::function<std::vector<double>(const Measures&)> Content;
    std::vector<int> Lines;
    // The first line's stretch, where the case looks at it.
    double Stretch = 0;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TextRunTest : public TextRunsTest, public testing::WithParamInterface<RunCase>
{
public:
    using TextRunsTest::Bar;
    using TextRunsTest::SetBar;
    using TextRunsTest::Write;
};

// The text's band: it starts 3 left of its beat and ends T - 3 + 2 (its last letter's lean) right of
// it, so it asks for T - 1 + 2 (the gap) + 2 (the slack of two bars placed at whole pixels) = T + 3
// right of its beat; from the last quarter's beat, at 75, that is T - 22 past the end line of its bar
// at the bar's own width. Ended inside its bar as before, it asks the last quarter's column of 25 for
// T - 1 + 2 + 1 and the room of the next bar's number (or the final bar's inner line, 3).
TEST_P(TextRunTest, TheBarWidensOnlyWhereTheTextFindsNoRoomAfterIt)
{
    const RunCase& c = GetParam();
    // The cases are worked out for a text that reaches past the next bar but not past two (T - 22
    // between 123 and 246) and finds room on a line stretched as FindsMoreRoom... stretches it.
    ASSERT_GT(M.T - 22, 143);
    ASSERT_LT(M.T, 222);
    QuarterBars(c.Bars);
    Write(c.TextBar, 4, LongText);
    c.Score(*this);
    SetAvailableWidth(c.Available);
    Layout();

    const std::vector<double> content = c.Content(M);
    for (int n = 1; n <= c.Bars; ++n) {
        SCOPED_TRACE(testing::Message() << "bar " << n);
        EXPECT_NEAR(Bar(n).ContentWidth, content[static_cast<std::size_t>(n - 1)], 1e-9);
        EXPECT_EQ(Bar(n).LineNumber, c.Lines[static_cast<std::size_t>(n - 1)]);
    }
    if (c.Stretch > 0) {
        EXPECT_NEAR(Bar(1).Stretch, c.Stretch, 1e-9);
    }
    // The text's beats stand at the bar's widening, before any stretch.
    const double factor = content[static_cast<std::size_t>(c.TextBar - 1)] / 100;
    EXPECT_EQ(BeatPositions(Score().CellAt(c.TextBar, 1)),
              (std::vector<int>{0, Round(25 * factor), Round(50 * factor), Round(75 * factor)}));

    // Drawn, the text meets nothing: no other ink stands within a column of its own, and it ends whole
    // before the line's end.
    const std::vector<TColor> with = Picture();
    BeatOf(c.TextBar, 4).Text().reset();
    const std::vector<TColor> without = Picture();
    const int width = PaintBox->Width();
    const PixelBox text = DifferenceBox(with, without, width);
    ASSERT_LE(text.Left, text.Right);
    EXPECT_GE(text.Right - text.Left + 1, M.T - 3) << "the text is cut";
    const cMesure* lineEnd = &Bar(c.TextBar);
    while (lineEnd->Next && lineEnd->Next->LineNumber == lineEnd->LineNumber) {
        lineEnd = lineEnd->Next;
    }
    EXPECT_LT(text.Right, Round(ParamEcran.MargeGaucheLignes + lineEnd->LayoutX + lineEnd->DrawnWidth()) + 1);
    for (int y = text.Top; y <= text.Bottom; ++y) {
        for (int x = text.Left - 1; x <= text.Right + 1; ++x) {
            const TColor other = without[static_cast<std::size_t>(y * width + x)];
            EXPECT_EQ(other, ParamEcran.ColBackG) << "other ink at " << x << ", " << y;
            if (other != ParamEcran.ColBackG) {
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunTest,
    testing::Values(
        // Bars 3 and 4 hold nothing at the text's height: the text reaches T - 22 past bar 2, at most the
        // 2 x 123 of bars 3 and 4, and bar 2 keeps its 100. The four bars (148 + 3 x 123) end the score
        // on one line at their natural widths.
        RunCase{"KeepsItsBeatsWidthWhereTheBarsAfterItHaveRoom",
                4,
                600,
                2,
                [](TextRunTest&) {},
                [](const Measures&) {
                    return std::vector<double>{100, 100, 100, 100};
                },
                {1, 1, 1, 1}},
        // Bar 3's first beat has a text starting 3 left of it, 23 - 3 = 20 after bar 2's end line: bar 2
        // widens until its text ends there, its last quarter's column growing from 25 by T + 3 - 20.
        RunCase{"WidensUntilItEndsBeforeTheNextText",
                4,
                1400,
                2,
                [](TextRunTest& t) { t.Write(3, 1, "rit."); },
                [](const Measures& m) {
                    return std::vector<double>{100, 100 * (m.T + 3 - 20) / 25.0, 100, 100};
                },
                {1, 1, 1, 1}},
        // On its natural widths bar 2's text finds 123 + 23 - 3 = 143 before bar 4's "rit.", short of
        // T - 22, and bar 2 would take 4 (T - 140) for its 100. Bar 5 (32 thirty-seconds, 407) does not
        // join the first line, which is stretched to 900 - 117 for the bars' headers: at its stretch s,
        // "rit." stands 43 + 100 s after bar 2's end line and the text ends T + 3 - 25 s after it, which
        // leaves bar 2 its own width for s = 783 / (300 + 4 (T - 140)) and more (T under 222). The line
        // then takes its four bars of 100, stretched by 783 / 400.
        RunCase{"FindsMoreRoomOnALineStretchedToTheView",
                5,
                900,
                2,
                [](TextRunTest& t) {
                    t.Write(4, 1, "rit.");
                    t.SetBar(5, std::vector<BeatSpec>(32, BeatSpec{3}));
                },
                [](const Measures&) {
                    return std::vector<double>{100, 100, 100, 100, 384};
                },
                {1, 1, 1, 1, 2},
                783 / 400.0},
        // The score's last bar ends its line: its text ends inside it, T - 1 + 2 + 1 and the final bar's
        // inner line (3) after its last beat.
        RunCase{"WidensAtTheScoresEnd",
                4,
                1400,
                4,
                [](TextRunTest&) {},
                [](const Measures& m) {
                    return std::vector<double>{100, 100, 100, 100 * (m.T + 5) / 25.0};
                },
                {1, 1, 1, 1}},
        // Bar 3 (32 thirty-seconds, 32 x 12 = 384) takes a line of its own on 500 pixels, with bar 2 at
        // its own width or not (123 + 407 > 500): bar 2 ends its line, and its text ends inside it, clear
        // of bar 3's number. Bar 1 cannot take bar 2 at that width either and stands alone; bar 2 alone
        // is squeezed onto its line.
        RunCase{"WidensWhereTheNextBarTakesTheNextLine",
                3,
                500,
                2,
                [](TextRunTest& t) { t.SetBar(3, std::vector<BeatSpec>(32, BeatSpec{3})); },
                [](const Measures& m) {
                    return std::vector<double>{100, 100 * (m.T + 2 + m.Half3) / 25.0, 384};
                },
                {1, 2, 3}},
        // Bar 3's ending rises from its start line to above the texts: bar 2's text ends before that
        // line, its column growing by T + 3, unless ending it inside the bar asks less.
        RunCase{
            "StopsBeforeAnEnding",
            4,
            1400,
            2,
            [](TextRunTest& t) { t.Bar(3).AlternateEnding = 1; },
            [](const Measures& m) {
                return std::vector<double>{100, 100 * std::min(m.T + 3, m.T + 2 + m.Half3) / 25.0, 100, 100};
            },
            {1, 1, 1, 1}},
        // A repeat count stands 15 pixels over the first string, under the texts (31 + 6 over it): the
        // text runs on over bar 3's "3x" into bar 4, 23 + 100 + 10 (the repeat's dots) + 123 after bar 2.
        RunCase{"RunsOnOverARepeatCountUnderIt",
                4,
                1400,
                2,
                [](TextRunTest& t) { t.Bar(3).RepeatEnd = 3; },
                [](const Measures&) {
                    return std::vector<double>{100, 100, 100, 100};
                },
                {1, 1, 1, 1}},
        // Texts 8 + 6 pixels over the first string stand as high as the bar numbers (14 over it): bar 3's
        // number on bar 2's end line leaves the text no room past it, and it ends inside its bar.
        RunCase{"EndsInsideItsBarWhereTheNumbersStandAsHigh",
                4,
                1400,
                2,
                [](TextRunTest&) { ParamEcran.EspTexte = 8; },
                [](const Measures& m) {
                    return std::vector<double>{100, 100 * (m.T + 2 + m.Half3) / 25.0, 100, 100};
                },
                {1, 1, 1, 1}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.Name); });

// ---- laid out again after an edit ----------------------------------------------------------------

// Every place and width the layout gives the bars and the beats, with the lines.
std::vector<double> LayoutValues(const cPartition& score)
{
    std::vector<double> values;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        values.insert(values.end(),
                      {static_cast<double>(bar->LineNumber), bar->LayoutX, bar->ContentWidth, bar->Stretch});
        for (const cAccord* beat = bar->FirstCell->FirstBeat; beat; beat = beat->Next) {
            values.push_back(beat->LayoutX);
        }
    }
    return values;
}

// Bar 2's text has no room before bar 3's first text: bar 2 widens past what the first line can hold
// beside bar 1 (148 + 23 + 4 (T - 17) with T some 200), and the line stays bar 1 alone, having tried
// bars 2 to 5 beside it (at their least widths, 4 x 123 beside bar 1's 148, they would have fitted).
// Bar 2 ends up alone on line 2. Once bar 3's text goes, bar 2's text runs on over bars 3 and 4, and
// bars 1 to 4 fit the first line: the edit of bar 3 lays the lines out from the one before it, line 2,
// and must place line 1 again too, which tried it.
TEST_F(TextRunsTest, AnEditPlacesAgainTheLinesThatTriedItsBar)
{
    QuarterBars(8);
    Write(2, 4, LongText);
    Write(3, 1, "rit.");
    SetAvailableWidth(600);
    PutCursor(3, 1);
    Layout();
    Score().Refresh();
    ASSERT_EQ(Bar(1).LineNumber, 1);
    ASSERT_EQ(Bar(2).LineNumber, 2);
    ASSERT_EQ(Bar(3).LineNumber, 3);

    BeatOf(3, 1).Text().reset();
    Affichage->RelayoutCell(Score().CursorCell);
    const std::vector<double> edited = LayoutValues(Score());
    Layout();
    EXPECT_EQ(edited, LayoutValues(Score()));
    EXPECT_EQ(Bar(4).LineNumber, 1);
}

// ---- painting ------------------------------------------------------------------------------------

// A line repainted for a change in a bar that the text of the bar before runs on over shows the text
// whole: lines are painted whole, the text with its bar.
TEST_F(TextRunsTest, ARepaintForTheNextBarShowsTheTextWhole)
{
    QuarterBars(8);
    Write(2, 4, LongText);
    SetAvailableWidth(600);
    Layout();
    ASSERT_EQ(Bar(3).LineNumber, Bar(2).LineNumber);
    ASSERT_EQ(Bar(2).ContentWidth, 100);
    const std::vector<TColor> whole = Picture();

    View().Brush().SetColor(clBlack);
    View().FillRect(Rect(0, 0, PaintBox->Width(), PaintBox->Height()));
    Bar(3).Changed = 1;
    Affichage->DrawPage();
    const int width = PaintBox->Width();
    for (int y = 0; y < ParamEcran.LineHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(View().Pixels(x, y), whole[static_cast<std::size_t>(y * width + x)]) << x << ", " << y;
        }
    }
}

// In the linear view a bar scrolled out to the left still paints its text where it runs on into the
// view.
TEST_F(TextRunsTest, TheLinearViewPaintsATextRunningInFromTheLeft)
{
    QuarterBars(8);
    Write(1, 4, LongText);
    Affichage->PageView = 0;
    SetAvailableWidth(400);
    Layout();
    ASSERT_EQ(Bar(1).ContentWidth, 100);
    // Bar 1 ends at 148, from the view's left edge, its text well after.
    const int from = 150;
    ASSERT_GT(from, Round(Bar(1).LayoutX + Bar(1).DrawnWidth()));
    ScrollH->SetPosition(from);
    ASSERT_EQ(ScrollH->Position(), from);

    const std::vector<TColor> with = Picture();
    BeatOf(1, 4).Text().reset();
    const std::vector<TColor> without = Picture();
    const PixelBox text = DifferenceBox(with, without, PaintBox->Width());
    // The text starts 3 left of the beat at 15 + 48 + 75, left of the view, and ends about T to the
    // right of that.
    ASSERT_LE(text.Left, text.Right) << "the text is not drawn";
    EXPECT_LE(text.Left, 3);
    EXPECT_NEAR(text.Right, 15 + 48 + 75 - 3 + M.T - from, 3);
}

} // namespace
