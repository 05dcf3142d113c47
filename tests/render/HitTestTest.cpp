#include "DrawingFixture.h"

namespace {

// Two bars of four quarter notes on one line, painted so that every beat has its screen place.
class HitTestTest : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        GrowTo(2);
        for (int b = 1; b <= 2; ++b) {
            SetBeats(Score().CellAt(b, 1), {Q, Q, Q, Q});
        }
        PutCursor(1, 1);
        Paint();
    }
    void Paint()
    {
        Layout();
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
    }
    int BeatX(int bar, int beat) const { return Score().CellAt(bar, 1)->Beats[beat]->ScreenX; }
    static int StringY(int string) { return ParamEcran.FirstStringY + (string - 1) * ParamEcran.EspLignes; }
    void ExpectCursor(int bar, int beat, int string) const
    {
        EXPECT_EQ(Score().CursorBarNumber, bar);
        EXPECT_EQ(Score().CursorBeatNumber, beat);
        EXPECT_EQ(Score().CursorStringNumber, string);
    }
    const cPartition& Score() const { return *CurrentScore; }
    using DrawingFixture::Score;

    static constexpr BeatSpec Q{0};
};

struct ClickCase
{
    const char* Name;
    int Bar;
    int Beat;
    int DyFromString1; // y of the click, from the first string
    int String;        // the cursor string number it gives
};

class ClickTest : public HitTestTest, public testing::WithParamInterface<ClickCase>
{
};

TEST_P(ClickTest, PutsTheCursorUnderThePoint)
{
    const ClickCase& c = GetParam();
    Affichage->ClickToCursor(BeatX(c.Bar, c.Beat) + 3, ParamEcran.FirstStringY + c.DyFromString1);
    ExpectCursor(c.Bar, c.Beat, c.String);
    EXPECT_EQ(Score().CursorNote, c.String > 0 ? Score().CursorBeat->Strings[c.String] : Score().CursorNote);
}

// The default row: strings at 70..120, the notation staff's lines at 210..238, step 34 in the middle.
INSTANTIATE_TEST_SUITE_P(Table, ClickTest,
                         testing::Values(ClickCase{"OnAString", 2, 3, 20, 3},
                                         ClickCase{"BetweenStrings", 1, 2, 14, 2},
                                         ClickCase{"BelowTheLastString", 2, 1, 90, 6},
                                         ClickCase{"HighAboveTheStrings", 1, 4, -65, 1},
                                         ClickCase{"OnTheStaffsMiddleLine", 2, 2, 154, -34},
                                         ClickCase{"BelowTheStaff", 1, 3, 205, -21}),
                         [](const auto& info) { return std::string(info.param.Name); });

// On a view 255 pixels wide bar 2 opens line 2 (y from 280) alone: its header of 23 and the clef's
// 20 leave 212 pixels to its quarters, which start at 15 + 43 = 58, 53 apart, and the bar reaches
// x = 15 + 255. Bar 3 follows on line 3.
TEST_F(HitTestTest, ABarOpeningALineTakesClicksUpToItsEnd)
{
    GrowTo(3);
    SetBeats(Score().CellAt(3, 1), {Q, Q, Q, Q});
    SetAvailableWidth(255);
    Paint();
    ASSERT_EQ(Score().Bars[2]->LineNumber, 2);
    ASSERT_EQ(Score().Bars[3]->LineNumber, 3);
    const int y = 280 + StringY(3);
    const struct
    {
        int X;
        int Beat;
    } clicks[] = {{58 + 3, 1}, {111 - 3, 2}, {217, 4}, {265, 4}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.X);
        Affichage->ClickToCursor(click.X, y);
        ExpectCursor(2, click.Beat, 3);
    }
}

TEST_F(HitTestTest, LeftOfEveryBarGoesToTheLastBeatOfTheTrack)
{
    Score().CellAt(2, 1)->Beats[4]->Status = 0;
    Affichage->ClickToCursor(0, StringY(2));
    ExpectCursor(2, 4, 2);
}

TEST_F(HitTestTest, LeftOfEveryBarGoesPastAPlayedLastBeat)
{
    cAccord* last = Score().CellAt(2, 1)->Beats[4];
    PutNote(Score().CellAt(2, 1), 4, 1, 5);
    Affichage->ClickToCursor(0, StringY(1));
    EXPECT_NE(Score().CursorBeat, last);
    EXPECT_GE(Score().CursorBarNumber, 2);
}

TEST_F(HitTestTest, AnEmptyBeatLeftBehindGoesAndTheClickedBeatStaysTheTarget)
{
    // The cursor on an empty beat before the clicked one, in the same bar.
    PutNote(Score().CellAt(1, 1), 4, 1, 5);
    Score().CellAt(1, 1)->Beats[2]->Status = 0;
    Score().SetCursorBeat(2);
    Score().SetCursorString(1);
    cAccord* target = Score().CellAt(1, 1)->Beats[4];
    Affichage->ClickToCursor(BeatX(1, 4), StringY(1));
    EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, 3);
    EXPECT_EQ(Score().CursorBeat, target);
    EXPECT_EQ(Score().CursorBeatNumber, 3);
}

TEST_F(HitTestTest, ARowOfTheMultitrackViewSelectsItsTrack)
{
    AddTracks(2);
    for (int b = 1; b <= 2; ++b) {
        for (int t = 2; t <= 3; ++t) {
            SetBeats(Score().CellAt(b, t), {Q, Q, Q, Q});
        }
    }
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
    Paint();
    // The second row starts at 280.
    Affichage->ClickToCursor(BeatX(1, 2), 280 + StringY(4));
    EXPECT_EQ(Score().CursorTrackNumber, 2);
    ExpectCursor(1, 2, 4);

    // A hidden track takes no row: the second row is the third track.
    Score().Tracks[2]->ShownInMultitrack = 0;
    Affichage->CountVisibleTracks();
    Paint();
    Affichage->ClickToCursor(BeatX(1, 2), 280 + StringY(4));
    EXPECT_EQ(Score().CursorTrackNumber, 3);
}

// Five tracks, two lyric lines of track 2 under the staff: only track 2's row grows, to 280 + 31 = 311;
// the other rows keep 280. The rows start at 0, 280, 591, 871 and 1151, and the line is 1431 high.
// Scrolled one row down, the view starts at 280, the top of track 2's row.
struct RowClickCase
{
    const char* Name;
    int Scroll; // the vertical scroll position, in rows
    int Y;      // in the view
    int Track;
};

void PrintTo(const RowClickCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RowClickTest : public HitTestTest, public testing::WithParamInterface<RowClickCase>
{
};

TEST_P(RowClickTest, EachRowTakesItsTracksClicks)
{
    const RowClickCase& c = GetParam();
    ShowFiveTracksWithLyricsOnTheSecond();
    for (int b = 1; b <= 2; ++b) {
        for (int t = 2; t <= 5; ++t) {
            SetBeats(Score().CellAt(b, t), {Q, Q, Q, Q});
        }
    }
    // Tall enough for the five rows to be painted, which places their beats.
    SetViewHeight(1500);
    Paint();
    ASSERT_EQ(ParamEcran.LineHeight, 1431);
    ScrollV->SetPosition(c.Scroll);

    Affichage->ClickToCursor(BeatX(1, 2), c.Y);
    EXPECT_EQ(Score().CursorTrackNumber, c.Track);
    EXPECT_EQ(Score().CursorBarNumber, 1);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowClickTest,
    testing::Values(
        // On the third string, 90 under each row's top.
        RowClickCase{"FirstRow", 0, 90, 1}, RowClickCase{"LyricsRow", 0, 280 + 90, 2},
        RowClickCase{"ThirdRow", 0, 591 + 90, 3}, RowClickCase{"FourthRow", 0, 871 + 90, 4},
        RowClickCase{"FifthRow", 0, 1151 + 90, 5},
        // The foot of the lyrics row, past where a row of 280 would end (560).
        RowClickCase{"FootOfTheLyricsRow", 0, 580, 2},
        // The top of the third row, which rows all 311 high would still give to the second (to 622).
        RowClickCase{"TopOfTheThirdRow", 0, 595, 3},
        // The foot of the fifth row, which rows all 311 high would give to the sixth (from 1244).
        RowClickCase{"FootOfTheFifthRow", 0, 1420, 5},
        // Scrolled by the first row: y 10 is 290 in the line, y 316 is 596.
        RowClickCase{"ScrolledIntoTheLyricsRow", 1, 10, 2},
        RowClickCase{"ScrolledIntoTheThirdRow", 1, 316, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HitTestTest, AClickBeforeTheTracksAreCountedDividesByNothing)
{
    Affichage->MultitrackView = 1;
    Affichage->VisibleTrackCount = 0;
    Affichage->ClickToCursor(BeatX(1, 3), StringY(2));
    EXPECT_EQ(Score().CursorTrackNumber, 1);
    ExpectCursor(1, 3, 2);
}

TEST_F(HitTestTest, AClickEndsAPendingTensDigit)
{
    Score().PendingTensDigit = 1;
    Affichage->ClickToCursor(BeatX(1, 3), StringY(2));
    EXPECT_EQ(Score().PendingTensDigit, 0);
}

} // namespace
