#include "LayoutFixture.h"
#include "dialogs/DlgMesureMarker.h"
#include "midi/FS_Common.h"
#include "platform/ui/Forms.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinOutils.h"
#include "tests/support/CaseName.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor Face = 0xF0F0F0;
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// The overview's paint boxes and scroll bars linked as the main window links them: a grid of 10
// columns and 4 rows (the last ones partly shown) under a header.
class OverviewTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        for (auto* box : {&header, &grid}) {
            *box = std::make_unique<TPaintBox>(nullptr);
        }
        header->SetBounds(0, 0, 190, 23);
        grid->SetBounds(0, 0, 190, 70);
        scrollH = std::make_unique<TScrollBar>(nullptr);
        scrollH->SetParams(0, 0, 200);
        scrollV = std::make_unique<TScrollBar>(nullptr);
        scrollV->SetKind(sbVertical);
        Affichage->PaintBox_Orchestre_Droite_Entete = header.get();
        Affichage->PaintBox_Orchestre_Droite = grid.get();
        Affichage->ScrollBarH_Orchestre_Droite = scrollH.get();
        Affichage->ScrollBarV_Orchestre_Droite = scrollV.get();
    }
    void TearDown() override
    {
        SetModalResponder({});
        LayoutFixture::TearDown();
    }

    // A score of that many bars and tracks, the tracks in red, then blue, then red...
    void MakeScore(int bars, int tracks)
    {
        GrowTo(bars);
        AddTracks(tracks - 1);
        for (int t = 1; t <= tracks; ++t) {
            Score().Tracks[t]->Colour = t % 2 ? Red : Blue;
        }
    }
    // Gives the cell a beat with a played note.
    void Fill(int bar, int track)
    {
        cMesurePiste* cell = Score().CellAt(bar, track);
        SetBeats(cell, {{0, 1, 0, 1}});
        cell->FirstBeat->NoteAt(1).Kind = 1;
    }
    // The colour at a point of a cell of the grid bitmap: column and row from 1, dx and dy from the
    // cell's top-left corner.
    static TColor CellPixel(int column, int row, int dx, int dy)
    {
        return Affichage->OverviewGridBitmap->Canvas().Pixels((column - 1) * 20 + dx,
                                                              (row - 1) * 20 + 2 + dy);
    }
    static TColor HeaderPixel(int x, int y) { return Affichage->OverviewHeaderBitmap->Canvas().Pixels(x, y); }

    // Double-clicks the header at x (y within the flag band) and answers the marker dialog.
    void DoubleClickHeader(int x, int y, TModalResult answer, const std::string& name, TColor colour)
    {
        dialogShown = false;
        SetModalResponder([&, answer](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureMarker&>(form);
            dialogShown = true;
            shownBar = dialog.MesDeb->Text();
            shownName = dialog.NameMarker->Text();
            shownColour = dialog.Couleur->SelectedColor();
            barEditEnabled =
                dialog.MesDeb->Enabled() || dialog.MesDebUp->Enabled() || dialog.MesDebDown->Enabled();
            dialog.NameMarker->SetText(name);
            dialog.Couleur->SetSelectedColor(colour);
            return answer;
        });
        StoreOverviewClick(x, y);
        EditMarkerAtOverviewClick();
    }

    std::unique_ptr<TPaintBox> header;
    std::unique_ptr<TPaintBox> grid;
    std::unique_ptr<TScrollBar> scrollH;
    std::unique_ptr<TScrollBar> scrollV;
    bool dialogShown = false;
    bool barEditEnabled = true;
    std::string shownBar;
    std::string shownName;
    TColor shownColour = 0;
};

struct CellCase
{
    const char* Name;
    int Bars, Tracks;
    std::vector<std::pair<int, int>> Filled; // (bar, track)
    int CursorBar, CursorTrack;
    // Expected colour at the top-left area of cells (column, row) for the listed places.
    std::vector<std::tuple<int, int, TColor>> Expected;
};

class OverviewCellTest : public OverviewTest, public testing::WithParamInterface<CellCase>
{
};

// The cursor's row is shaded from the top: at dy = 10 the factor is 1.2 - 8 / 30, so face 0xF0 becomes
// 0xE0 and red 0xFF becomes 0xEE.
constexpr TColor ShadedFace = 0xE0E0E0;
constexpr TColor ShadedRed = 0x0000EE;

TEST_P(OverviewCellTest, CellsShowNotesInTheTrackColourAndTheCursorRowShaded)
{
    const CellCase& c = GetParam();
    MakeScore(c.Bars, c.Tracks);
    for (auto [bar, track] : c.Filled) {
        Fill(bar, track);
    }
    PutCursor(c.CursorBar, c.CursorTrack);
    RefreshOverview(nullptr, 0, 0);
    for (auto [column, row, colour] : c.Expected) {
        EXPECT_EQ(CellPixel(column, row, 1, 10), colour)
            << c.Name << ": column " << column << ", row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scores, OverviewCellTest,
    testing::Values(
        CellCase{
            "one track", 3, 1, {{2, 1}}, 1, 1, {{1, 1, ShadedFace}, {2, 1, ShadedRed}, {3, 1, ShadedFace}}},
        CellCase{"cursor on the second track",
                 2,
                 3,
                 {{1, 1}, {2, 2}, {2, 3}},
                 1,
                 2,
                 {{1, 1, Red}, {2, 1, Face}, {1, 2, ShadedFace}, {2, 2, 0xEE0000}, {2, 3, Red}}},
        CellCase{"past the last bar and track",
                 2,
                 2,
                 {{2, 2}},
                 1,
                 1,
                 {{3, 1, ShadedFace}, {3, 2, Face}, {2, 2, Blue}, {1, 3, Face}}}),
    [](const testing::TestParamInfo<CellCase>& info) { return CaseName(info.param.Name); });

TEST_F(OverviewTest, TheCursorCellIsASunkenSquareWithABlackCentre)
{
    MakeScore(3, 2);
    PutCursor(2, 2);
    RefreshOverview(nullptr, 0, 0);
    EXPECT_EQ(CellPixel(2, 2, 8, 8), clBlack);
    EXPECT_EQ(CellPixel(2, 2, 3, 8), TColor{0xA0A0A0}); // the shadow edge
    EXPECT_NE(CellPixel(1, 2, 8, 8), clBlack);
    // What the grid painted is on its paint box.
    EXPECT_EQ(grid->Canvas().Pixels(28, 30), clBlack);
}

TEST_F(OverviewTest, FewerTracksThanRowsLeaveTheRestPlainAndTheVerticalBarDisabled)
{
    MakeScore(2, 2);
    RefreshOverview(nullptr, 0, 0);
    EXPECT_FALSE(scrollV->Enabled());
    EXPECT_EQ(scrollV->Max(), 1);
    EXPECT_EQ(CellPixel(1, 3, 1, 10), Face);

    AddTracks(5); // 7 tracks in 4 rows
    RefreshOverview(nullptr, 0, 0);
    EXPECT_TRUE(scrollV->Enabled());
    EXPECT_EQ(scrollV->Max(), 4);
}

TEST_F(OverviewTest, ARowRefreshRepaintsOnlyThatTrack)
{
    MakeScore(2, 2);
    PutCursor(1, 1);
    RefreshOverview(nullptr, 0, 0);
    Fill(1, 1);
    Fill(1, 2);
    RefreshOverview(Score().Tracks[2], 2, 0);
    EXPECT_EQ(CellPixel(1, 2, 1, 10), Blue);
    EXPECT_EQ(CellPixel(1, 1, 1, 10), ShadedFace); // not repainted yet
    EXPECT_EQ(grid->Canvas().Pixels(1, 32), Blue);
}

TEST_F(OverviewTest, KeepingTheCursorBarVisibleScrollsTheGrid)
{
    MakeScore(40, 1);
    RefreshOverviewHeader(); // sets the bar range: 40 bars, 10 columns
    Score().CursorBarNumber = 30;
    RefreshOverview(Score().Tracks[1], 1, 1);
    EXPECT_EQ(scrollH->Position(), 21); // bar 30 in the last column
    Score().CursorBarNumber = 5;
    RefreshOverview(Score().Tracks[1], 1, 1);
    EXPECT_EQ(scrollH->Position(), 4); // bar 5 in the first column

    Affichage->KeepOverviewBarVisible = false;
    Score().CursorBarNumber = 30;
    RefreshOverview(Score().Tracks[1], 1, 1);
    EXPECT_EQ(scrollH->Position(), 4);
}

// A bar added at the end or cut before the header is painted again (an undo, a fret typed past the
// last bar): the grid's refresh fits the range to the bars first, so the cursor's bar stays in sight.
TEST_F(OverviewTest, KeepingTheCursorBarVisibleFollowsBarsAddedOrCutSinceTheHeader)
{
    MakeScore(40, 1);
    RefreshOverviewHeader(); // 40 bars in 10 columns: positions up to 31
    Score().CursorBarNumber = 40;
    RefreshOverview(nullptr, 0, 1);
    ASSERT_EQ(scrollH->Position(), 31);

    GrowTo(41);
    Score().CursorBarNumber = 41;
    RefreshOverview(nullptr, 0, 1);
    EXPECT_EQ(scrollH->Max(), 32);
    EXPECT_EQ(scrollH->Position(), 32); // bar 41 in the last column

    for (int cut = 0; cut < 2; ++cut) {
        Score().DeleteBar(Score().LastBar());
        Score().RebuildBarTable();
    }
    Score().CursorBarNumber = 39;
    RefreshOverview(nullptr, 0, 1);
    EXPECT_EQ(scrollH->Max(), 30);
    EXPECT_EQ(scrollH->Position(), 30); // bars 31 to 39, none past the end
}

TEST_F(OverviewTest, HeaderShowsMarkerFlagsInTheirColour)
{
    MakeScore(5, 1);
    auto* marker = new cMarker;
    marker->Bar = Score().Bars[3];
    marker->Name = "Solo";
    marker->Colour = Blue;
    Score().AddMarker(marker);
    RefreshOverviewHeader();
    EXPECT_EQ(scrollH->Max(), 0); // every bar fits
    EXPECT_FALSE(scrollH->Enabled());
    // The flag's mast at the left edge of bar 3's column, from y 5 to 11.
    EXPECT_EQ(HeaderPixel(40, 5), Blue);
    EXPECT_EQ(HeaderPixel(40, 11), Blue);
    EXPECT_EQ(HeaderPixel(40, 12), Face);
    EXPECT_EQ(HeaderPixel(20, 8), Face);
    EXPECT_EQ(header->Canvas().Pixels(40, 8), Blue);
}

// The number font's digits take 5 pixels each with their spacing: a three-digit number is 15 pixels
// wide and fits its column of 20 with room to spare, a four-digit one takes the whole column, and side
// by side such numbers would read as one. A number that would come closer than two blank pixels to the
// one written before it is left out: from 1000 on, every other bar's.
TEST_F(OverviewTest, HeaderNumbersKeepApart)
{
    MakeScore(1010, 1);
    scrollH->SetParams(994, 0, 1001);
    RefreshOverviewHeader(); // bars 995 to 1004 in the ten columns
    ASSERT_EQ(scrollH->Position(), 994);
    std::string written;
    for (int column = 1; column <= 10; ++column) {
        // The middle of the column, where its own number is inked and no neighbour's reaches.
        bool inked = false;
        for (int x = (column - 1) * 20 + 7; x < (column - 1) * 20 + 13; ++x) {
            for (int y = 14; y < 23; ++y) {
                inked = inked || HeaderPixel(x, y) != Face;
            }
        }
        if (inked) {
            written += (written.empty() ? "" : " ") + std::to_string(994 + column);
        }
    }
    EXPECT_EQ(written, "995 996 997 998 999 1000 1002 1004");
}

// A marker's name in the header ends where its room ends, with an ellipsis when it is cut there, and
// never in the middle of a character.
struct FittedCase
{
    const char* Name;
    std::string Text;
    std::string Room; // the text whose width is the room; "" for a room of one pixel
    int Less;         // pixels the room lacks of that width
    std::string Shown;
};

class FittedTextTest : public testing::TestWithParam<FittedCase>
{
};

TEST_P(FittedTextTest, CutsWithAnEllipsisBetweenCharacters)
{
    const FittedCase& c = GetParam();
    TCanvas canvas;
    SetScreenFont(canvas, "Small Fonts", 7, fsBold, clBlack);
    const int room = c.Room.empty() ? 1 : canvas.TextWidth(c.Room) - c.Less;
    EXPECT_EQ(FittedText(canvas, c.Text, room), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Names, FittedTextTest,
                         testing::Values(FittedCase{"Fits", "Solo", "Solo", 0, "Solo"},
                                         FittedCase{"CutAfterAWord", "A very long marker name",
                                                    "A very\u2026", 0, "A very\u2026"},
                                         FittedCase{"CutBeforeAnAccentedLetter", "Caf\u00e9 cr\u00e8me",
                                                    "Caf\u00e9\u2026", 1, "Caf\u2026"},
                                         FittedCase{"NoRoomForTheEllipsis", "Solo", "", 0, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct ClickCase
{
    int X, Y;
    int Bar, Track; // where the cursor ends; 0: it stays
};

class OverviewClickTest : public OverviewTest, public testing::WithParamInterface<ClickCase>
{
};

TEST_P(OverviewClickTest, AGridClickMovesTheCursorToTheCellUnderIt)
{
    const ClickCase& c = GetParam();
    MakeScore(12, 6);
    scrollH->SetParams(2, 0, 10);
    scrollV->SetParams(1, 0, 3);
    PutCursor(1, 1);
    MoveCursorToOverviewCell(c.X, c.Y);
    EXPECT_EQ(Score().CursorBarNumber, c.Bar ? c.Bar : 1);
    EXPECT_EQ(Score().CursorTrackNumber, c.Track ? c.Track : 1);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
}

// Scrolled by 2 bars and 1 track.
INSTANTIATE_TEST_SUITE_P(Points, OverviewClickTest,
                         testing::Values(ClickCase{0, 0, 3, 2}, ClickCase{19, 19, 3, 2},
                                         ClickCase{20, 40, 4, 4}, ClickCase{185, 65, 12, 5},
                                         ClickCase{10, 100, 0, 0}, ClickCase{200, 10, 0, 0}),
                         [](const auto& info) { return CaseName("At", info.param.X, "_", info.param.Y); });

TEST_F(OverviewTest, AClickOnATrackHiddenFromTheMultitrackViewShowsIt)
{
    MakeScore(2, 3);
    Affichage->MultitrackView = 1;
    Score().Tracks[3]->ShownInMultitrack = 0;
    Affichage->CountVisibleTracks();
    PutCursor(1, 1);
    MoveCursorToOverviewCell(5, 45);
    EXPECT_EQ(Score().CursorTrackNumber, 3);
    EXPECT_EQ(Score().Tracks[3]->ShownInMultitrack, 1);
    EXPECT_EQ(Affichage->VisibleTrackCount, 3);
}

// A click on another track's cell tells the tools of the cursor's track, as a click on the score does:
// the fretboard took the strings of the track it showed before, a bass's neck its guitar's six, and the
// percussion assistant stayed as it was.
TEST_F(OverviewTest, AClickOnAnotherTrackTellsTheToolsOfTheCursorsTrack)
{
    MakeScore(2, 2);
    Score().Tracks[2]->Drum = 1;
    PutCursor(1, 1);
    int told = 0;
    MainFormLink.OnUpdatePercussionAssistant = [&told] { ++told; };
    MoveCursorToOverviewCell(25, 5);
    EXPECT_EQ(told, 0) << "the same track";
    MoveCursorToOverviewCell(5, 25);
    ASSERT_EQ(Score().CursorTrackNumber, 2);
    EXPECT_EQ(told, 1);
    MainFormLink.OnUpdatePercussionAssistant = nullptr;
}

TEST_F(OverviewTest, AClickDuringPlaybackPlaysOnFromTheNewCell)
{
    MakeScore(4, 1);
    PutCursor(1, 1);
    int timerStops = 0;
    MainFormLink.OnDisablePlaybackTimers = [&timerStops] { ++timerStops; };
    Midi->Playing = 1;
    MoveCursorToOverviewCell(45, 5);
    EXPECT_EQ(Score().CursorBarNumber, 3);
    EXPECT_EQ(Midi->Playing, 1);
    EXPECT_EQ(timerStops, 1);

    // Beyond the last bar only playback resumes.
    MoveCursorToOverviewCell(100, 5);
    EXPECT_EQ(Score().CursorBarNumber, 3);
    EXPECT_EQ(Midi->Playing, 1);
    EXPECT_EQ(timerStops, 2);
    Midi->Playing = 0;
}

struct HeaderClickCase
{
    int X;
    int Bar; // the bar whose marker is edited; 0: no dialog
};

class OverviewHeaderClickTest : public OverviewTest, public testing::WithParamInterface<HeaderClickCase>
{
};

TEST_P(OverviewHeaderClickTest, ADoubleClickAddressesTheBarWhoseFlagIsNearest)
{
    MakeScore(12, 1);
    scrollH->SetParams(3, 0, 10);
    DoubleClickHeader(GetParam().X, 8, mrCancel, "", clRed);
    EXPECT_EQ(dialogShown, GetParam().Bar != 0);
    if (dialogShown) {
        EXPECT_EQ(shownBar, std::to_string(GetParam().Bar));
    }
}

// Scrolled by 3 bars: x 0 to 8 is bar 4, 9 to 28 bar 5; nine columns show bars 4 to 12.
INSTANTIATE_TEST_SUITE_P(Points, OverviewHeaderClickTest,
                         testing::Values(HeaderClickCase{0, 4}, HeaderClickCase{8, 4}, HeaderClickCase{9, 5},
                                         HeaderClickCase{28, 5}, HeaderClickCase{29, 6},
                                         HeaderClickCase{168, 12}, HeaderClickCase{169, 0}),
                         [](const auto& info) { return CaseName("X", info.param.X); });

TEST_F(OverviewTest, ADoubleClickInTheNumberBandDoesNothing)
{
    MakeScore(3, 1);
    DoubleClickHeader(20, 14, mrOk, "Intro", clRed);
    EXPECT_FALSE(dialogShown);
    DoubleClickHeader(20, 13, mrOk, "Intro", clRed);
    EXPECT_TRUE(dialogShown);
}

TEST_F(OverviewTest, TheMarkerDialogInsertsAMarkerInOneUndoStep)
{
    MakeScore(3, 1);
    const std::unique_ptr<cPartition> before = std::make_unique<cPartition>();
    cPartition::CopyFrom(Score(), *before);
    UndoRedo->Clear();
    UndoRedo->PushSnapshot(true);

    DoubleClickHeader(25, 5, mrOk, "Verse", Blue);
    EXPECT_FALSE(barEditEnabled);
    EXPECT_EQ(shownName, "Marker 1");
    EXPECT_EQ(shownColour, Red);
    const cMarker* marker = Score().Bars[2]->Marker;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Name, "Verse");
    EXPECT_EQ(marker->Colour, Blue);
    EXPECT_EQ(Score().MarkerCount, 1);
    EXPECT_EQ(UndoRedo->Count, 2);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
}

TEST_F(OverviewTest, TheMarkerDialogEditsAnExistingMarkerAndCutsItsName)
{
    MakeScore(3, 1);
    auto* marker = new cMarker;
    marker->Bar = Score().Bars[1];
    marker->Name = "Intro";
    marker->Colour = Blue;
    Score().AddMarker(marker);

    DoubleClickHeader(2, 5, mrCancel, "Ignored", clRed);
    EXPECT_EQ(shownName, "Intro");
    EXPECT_EQ(shownColour, Blue);
    EXPECT_EQ(marker->Name, "Intro");

    DoubleClickHeader(2, 5, mrOk, std::string(120, 'a'), 0x00FF00);
    EXPECT_EQ(Score().Bars[1]->Marker, marker);
    EXPECT_EQ(Score().MarkerCount, 1);
    EXPECT_EQ(marker->Name, std::string(100, 'a'));
    EXPECT_EQ(marker->Colour, 0x00FF00);
}

TEST_F(OverviewTest, NothingIsDrawnWhileTheScoreDoesNotDraw)
{
    MakeScore(2, 1);
    Score().NoDraw = 1;
    RefreshOverview(nullptr, 0, 0);
    RefreshOverviewHeader();
    EXPECT_EQ(Affichage->OverviewGridBitmap->Width(), 0);
    EXPECT_EQ(Affichage->OverviewHeaderBitmap->Width(), 0);
    Score().NoDraw = 0;
}

TEST(ScaleColor, ScalesEachChannelWithinItsByte)
{
    EXPECT_EQ(ScaleColor(0x804020, 0.5), 0x402010);
    EXPECT_EQ(ScaleColor(0xF0F0F0, 1.2), 0xFFFFFF);              // capped
    EXPECT_EQ(ScaleColor(0x7F000000 | 0x0000FF, 1.0), 0x0000FF); // the top byte goes
    EXPECT_EQ(ScaleColor(-0x102030, 1.0), 0x102030);
    EXPECT_EQ(ScaleColor(0x102030, -1.0), 0);
    EXPECT_EQ(ScaleColor(INT_MIN, 1.0), 0);
}

} // namespace
