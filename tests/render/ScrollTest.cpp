#include "LayoutFixture.h"

#include <algorithm>

namespace {

constexpr int Row = 280; // a six-string row with the notation staff

// Ten bars, each on a line of its own, the cursor on a chosen one.
class ScrollTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        GrowTo(10);
        SetAvailableWidth(60);
        Affichage->CountVisibleTracks();
        PutCursor(1, 1);
        Affichage->RelayoutTrack(Score().FirstTrack);
    }
};

struct PageCase
{
    const char* Name;
    int ViewHeight;
    int CursorBar; // its line: one bar to a line
    int Position;
    bool Playing;
    int TypeScrolling;
    int Expected;
};

class PageScrollTest : public ScrollTest, public testing::WithParamInterface<PageCase>
{
};

TEST_P(PageScrollTest, ShowsTheCursorRow)
{
    const PageCase& c = GetParam();
    SetViewHeight(c.ViewHeight);
    PutCursor(c.CursorBar, 1);
    ScrollV->SetPosition(c.Position);
    Midi->Playing = c.Playing ? 1 : 0;
    Config->TypeScrolling = c.TypeScrolling;
    Affichage->ScrollToCursorPage();
    EXPECT_EQ(ScrollV->Position(), c.Expected);
    Midi->Playing = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageScrollTest,
    testing::Values(PageCase{"AlreadyShown", 600, 2, 0, false, 1, 0},
                    // (840 + 280 - 600) / 280 = 1.86: the smallest scroll that shows the row.
                    PageCase{"BelowTheView", 600, 4, 0, false, 1, 2},
                    PageCase{"BelowTheViewWhilePlaying", 600, 4, 0, true, 1, 3},
                    PageCase{"AboveTheView", 600, 2, 5, false, 1, 1},
                    PageCase{"ViewShorterThanARow", 100, 3, 0, false, 1, 2},
                    PageCase{"StaffPerStaffWhilePlaying", 600, 2, 0, true, 2, 1},
                    PageCase{"StaffPerStaffNotPlaying", 600, 2, 0, false, 2, 0},
                    PageCase{"ClampedToTheMaximum", 100, 10, 0, false, 1, 9}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two lyric lines under the staff make the rows 280 + 31 = 311 high, in a view of 600. Line 4 starts at
// 933: (933 + 311 - 600) / 311 = 2.07 scrolls three rows, where rows of 280 need two (see above); from
// row 4 it lies above the view and comes to the top. Line 2 (311 to 622) no longer fits under row 0,
// where a row of 280 would: (622 - 600) / 311 + 1 = 1.
TEST_F(ScrollTest, RowsGrownForLyricsScrollByTheirOwnHeight)
{
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "one two"};
    Score().Informations->Lyrics[1] = {1, "three four"};
    Affichage->RelayoutTrack(Score().FirstTrack);
    SetViewHeight(600);
    const struct
    {
        int CursorBar;
        int From;
        int Expected;
    } cases[] = {{4, 0, 3}, {4, 4, 3}, {2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.CursorBar << " from row " << c.From);
        PutCursor(c.CursorBar, 1);
        ScrollV->SetPosition(c.From);
        Affichage->ScrollToCursorPage();
        EXPECT_EQ(ScrollV->Position(), c.Expected);
    }
}

// Five tracks, two lyric lines of track 2 under the staff: only track 2's row grows, to 311. The rows of
// a line start at 0, 280, 591, 871 and 1151 and the line is 1431 high, so the scroll positions 0 to 9
// show the rows from score y 0, 280, 591, 871, 1151, 1431, 1711, 2022, 2302 and 2582. The view is 600
// high.
struct MultitrackCase
{
    const char* Name;
    bool PageView;
    int CursorBar; // its line: one bar to a line
    int CursorTrack;
    int Position;
    bool Playing;
    int Expected;
};

void PrintTo(const MultitrackCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MultitrackScrollTest : public ScrollTest, public testing::WithParamInterface<MultitrackCase>
{
};

TEST_P(MultitrackScrollTest, ScrollsByEachRowsOwnHeight)
{
    const MultitrackCase& c = GetParam();
    ShowFiveTracksWithLyricsOnTheSecond();
    Affichage->PageView = c.PageView ? 1 : 0;
    Affichage->RelayoutTrack(Score().FirstTrack);
    ASSERT_EQ(ParamEcran.LineHeight, 1431);
    SetViewHeight(600);
    PutCursor(c.CursorBar, c.CursorTrack);
    ScrollV->SetPosition(c.Position);
    Midi->Playing = c.Playing ? 1 : 0;
    if (c.PageView) {
        Affichage->ScrollToCursorPage();
    } else {
        Affichage->ScrollToCursorLinear();
    }
    EXPECT_EQ(ScrollV->Position(), c.Expected);
    Midi->Playing = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MultitrackScrollTest,
    testing::Values(
        // Track 3 of line 2 (2022 to 2302): its foot shows from 2302 - 600 = 1702 down, which position 6
        // (1711) gives first; position 5 (1431) would leave it 871 under the view's top.
        MultitrackCase{"PageRowBelowTheView", true, 2, 3, 0, false, 6},
        // The lyrics row of line 2 (1711 to 2022): from 1422 down, position 5 (1431).
        MultitrackCase{"PageLyricsRowBelowTheView", true, 2, 2, 0, false, 5},
        // While playing the row comes to the top: position 7.
        MultitrackCase{"PageRowBelowTheViewWhilePlaying", true, 2, 3, 0, true, 7},
        // Track 4 of line 1 (871) above a view scrolled to 2582: it comes to the top, position 3.
        MultitrackCase{"PageRowAboveTheView", true, 1, 4, 9, false, 3},
        // The lyrics row of line 1 (280 to 591) shows whole in the view at 0.
        MultitrackCase{"PageLyricsRowShown", true, 1, 2, 0, false, 0},
        // Track 3 of line 1 (591 to 871) from 271 down: position 1 (280).
        MultitrackCase{"PageRowUnderTheLyricsRow", true, 1, 3, 0, false, 1},
        // The linear view's one line: track 5 (1151 to 1431) shows from 831 down, which position 3 (871)
        // gives first.
        MultitrackCase{"LinearRowBelowTheView", false, 1, 5, 0, false, 3},
        // Track 2 (280) above a view scrolled to 1151 comes to the top: position 1.
        MultitrackCase{"LinearRowAboveTheView", false, 1, 2, 4, false, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

struct LinearCase
{
    const char* Name;
    int CursorBar;
    int Position;
    bool Playing;
    char Side; // where the cursor lies: 'i' inside the margins, 'r' right of them, 'l' left of them
};

class LinearScrollTest : public ScrollTest, public testing::WithParamInterface<LinearCase>
{
};

TEST_P(LinearScrollTest, KeepsTheCursorInsideTheMargins)
{
    const LinearCase& c = GetParam();
    constexpr int W = 200;
    constexpr int g = 70; // min(W / 2, 70)
    Affichage->PageView = 0;
    PaintBox->SetWidth(W);
    Affichage->RelayoutTrack(Score().FirstTrack);
    PutCursor(c.CursorBar, 1);
    ScrollH->SetPosition(c.Position);
    Midi->Playing = c.Playing ? 1 : 0;
    Affichage->ScrollToCursorLinear();
    // The cursor's x on the linear line: its bar's content start, the first bar 10 further.
    const cMesure& bar = *Score().Bars[c.CursorBar];
    const int m =
        static_cast<int>(ParamEcran.MargeGaucheLignes + bar.LayoutX + 23) + (c.CursorBar == 1 ? 10 + 20 : 0);
    int expected = c.Position;
    if (c.Side == 'r') {
        ASSERT_GT(m, c.Position + W - g);
        expected = c.Playing ? m - g : m + g - W;
    } else if (c.Side == 'l') {
        ASSERT_LT(m, c.Position + g);
        expected = std::max(m - g, 0);
    }
    EXPECT_EQ(ScrollH->Position(), std::min(expected, ScrollH->Max()));
    Midi->Playing = 0;
}

INSTANTIATE_TEST_SUITE_P(Table, LinearScrollTest,
                         testing::Values(LinearCase{"InsideTheView", 2, 0, false, 'i'},
                                         LinearCase{"RightOfTheView", 8, 0, false, 'r'},
                                         LinearCase{"RightOfTheViewWhilePlaying", 8, 0, true, 'r'},
                                         LinearCase{"LeftOfTheView", 5, 2000, false, 'l'},
                                         LinearCase{"NeverBeforeTheStart", 1, 300, false, 'l'}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
