#include "PainterFixture.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"

#include <string>
#include <vector>

namespace {

// The ink of a part of a bitmap cut to its bounding box, a row a string ('#' ink, '.' none), so that
// two drawings of the same text compare equal wherever they stand.
std::vector<std::string> InkShape(const TBitmap& bitmap, int left, int top, int right, int bottom)
{
    int l = right + 1;
    int t = bottom + 1;
    int r = left - 1;
    int b = top - 1;
    const auto ink = [&](int x, int y) { return bitmap.Canvas().Pixels(x, y) != clWhite; };
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (ink(x, y)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
        }
    }
    std::vector<std::string> rows;
    for (int y = t; y <= b; ++y) {
        std::string row;
        for (int x = l; x <= r; ++x) {
            row += ink(x, y) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The shape of a text in the legato label's font, 6-point "Small Fonts".
std::vector<std::string> LabelShape(const std::string& text)
{
    TBitmap bitmap;
    bitmap.SetSize(60, 30);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 60, 30});
    SetScreenFont(canvas, "Small Fonts", 6, 0, clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(10, 10, text);
    return InkShape(bitmap, 0, 0, 59, 29);
}

struct LegatoLabelCase
{
    const char* Name;
    int From;
    bool Ghost;
    int To;
    const char* Label; // "H.O." going up the neck, "P.O." going down
};

void PrintTo(const LegatoLabelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LegatoLabelTextTest : public PainterFixture, public testing::WithParamInterface<LegatoLabelCase>
{
};

TEST_P(LegatoLabelTextTest, NamesTheDirectionOfTheLegato)
{
    const LegatoLabelCase& c = GetParam();
    ASSERT_NE(LabelShape("H.O."), LabelShape("P.O.")) << "the two labels must be told apart";
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, c.From)->Ghost = c.Ghost;
    Play(Beat(2), 1, c.To);
    NoteEffects(Beat(1)->NoteAt(1)).HammerOn = 1;
    Prepare();
    const int y = ParamEcran.FirstStringY;
    const std::string text = c.Ghost ? "(" + std::to_string(c.From) + ")" : std::to_string(c.From);
    PaintLegatoArc(Bitmap, *Cell(), *Beat(1), false, 0, 1, text, y, Beat(1)->ScreenX - Beat(1)->LayoutX);
    // The arc reaches up to y - 8; the label stands above it.
    EXPECT_EQ(InkShape(Bitmap, 0, 0, Bitmap.Width() - 1, y - 9), LabelShape(c.Label));
}

INSTANTIATE_TEST_SUITE_P(Frets, LegatoLabelTextTest,
                         testing::Values(LegatoLabelCase{"Up", 5, false, 7, "H.O."},
                                         LegatoLabelCase{"UpFromAGhostNote", 5, true, 7, "H.O."},
                                         LegatoLabelCase{"Down", 7, false, 5, "P.O."},
                                         LegatoLabelCase{"UpToTwoDigits", 9, false, 10, "H.O."}),
                         [](const testing::TestParamInfo<LegatoLabelCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
