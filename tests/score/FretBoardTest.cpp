#include "EntryFixture.h"
#include "score/uNote.h"
#include "score/uPiste.h"
#include "shell/uConfig.h"
#include "tests/support/Translations.h"
#include "tools/uFretBoard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The neck's geometry as the view must draw it: strings at y = 5 + (s - 1) x 14, fret f at these x
// (the table's fret x plus the x offset 5), neck width 624 (the schematic six-string neck 626).
constexpr int GuitarFretX[] = {5, 34, 82, 125, 163, 198, 231, 261, 290, 317, 342, 369, 392};
constexpr int SchematicFretX[] = {5, 24, 49, 74, 99, 124, 149, 174, 199, 224, 249, 274, 299};
constexpr int StringY(int s)
{
    return 5 + (s - 1) * 14;
}

// The view hosted on a visible panel, over a one-track six-string score in standard tuning, the
// cursor on the first beat of bar 1; the beat marks, bar marks and no names shown.
class FretBoardTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        Track().Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
        Config->FretBoard_DisplayMode = 1;
        Config->FretBoard_DisplayGammeMode = 1;
        Config->FretBoard_DisplayNom = 0;
        Config->FretBoard_DisplayManche = 1;
        Config->FretBoard_DisplaySens = 1;
        View->SetParent(&Host);
        PlaceCursor(1, 1, 1);
    }
    void TearDown() override
    {
        View.reset();
        EntryFixture::TearDown();
    }

    cPiste& Track() { return *Score().Tracks[1]; }
    cAccord& CursorBeat() { return *Score().CursorBeat; }

    void Show()
    {
        View->PrepareView();
        View->RefreshForTrack();
    }
    TColor Pixel(int x, int y) { return View->Img->Canvas().Pixels(x, y); }
    // The red pixels of the square of half-size `half` around (x, y).
    int RedAround(int x, int y, int half) { return CountAround(x, y, half, clRed); }
    int CountAround(int x, int y, int half, TColor colour)
    {
        int count = 0;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                count += Pixel(px, py) == colour;
            }
        }
        return count;
    }
    std::vector<TColor> Block(int x, int y, int half)
    {
        std::vector<TColor> pixels;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                pixels.push_back(Pixel(px, py));
            }
        }
        return pixels;
    }
    void Click(int x, int y, TMouseButton button = mbLeft) { View->ImgMouseDown(button, x, y); }

    TPanel Host{nullptr};
    std::unique_ptr<TFFretBoard> View = std::make_unique<TFFretBoard>(nullptr);
};

struct NeckCase
{
    int strings;
    int look;
    int width;
    int height;
};

// Every picture's size, its strings and its frets where the geometry puts them, and the same columns
// mirrored.
TEST_F(FretBoardTest, NeckPicturesPutStringsAndFretsWhereTheGeometrySays)
{
    const NeckCase cases[] = {
        {4, 1, 624, 56}, {4, 2, 624, 56}, {4, 3, 624, 56}, {4, 4, 624, 56}, {5, 1, 624, 70}, {5, 2, 624, 70},
        {5, 3, 624, 70}, {5, 4, 624, 70}, {6, 1, 624, 83}, {6, 2, 624, 83}, {6, 3, 624, 83}, {6, 4, 626, 83},
        {7, 1, 624, 96}, {7, 2, 624, 96}, {7, 3, 624, 96}, {7, 4, 624, 96},
    };
    for (const NeckCase& c : cases) {
        for (int orientation : {1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << c.strings << " strings, look " << c.look << ", orientation " << orientation);
            Track().StringCount = c.strings;
            Config->FretBoard_DisplayManche = c.look;
            Config->FretBoard_DisplaySens = orientation;
            Show();
            ASSERT_EQ(View->Img->Width(), c.width);
            ASSERT_EQ(View->Img->Height(), c.height);
            EXPECT_EQ(View->Height(), 19 + c.height);
            const auto& frets = c.look == 4 ? SchematicFretX : GuitarFretX;
            const auto column = [&](int x) { return orientation == 2 ? c.width - 1 - x : x; };
            // Between frets 1 and 2, half-way between strings 1 and 2 and clear of any dot: bare wood.
            const int woodX = column((frets[1] + frets[2]) / 2);
            const int woodY = StringY(1) + 7;
            const TColor wood = Pixel(woodX, woodY);
            for (int s = 1; s <= c.strings; ++s) {
                EXPECT_NE(Pixel(woodX, StringY(s)), wood) << "string " << s;
                EXPECT_EQ(Pixel(woodX, StringY(s) - 2), wood) << "above string " << s;
            }
            for (int f : {1, 2, 5, 12}) {
                EXPECT_NE(Pixel(column(frets[f]), woodY), wood) << "fret " << f;
                EXPECT_EQ(Pixel(column(frets[f] - 2), woodY), wood) << "before fret " << f;
            }
        }
    }
}

struct HitCase
{
    const char* name;
    int look;
    int orientation;
    int x;
    int y;
    int string;
    int fret;
};

// x + 2 (mirrored: width - x - 2) goes to the nearest fret column, y to the nearest string, the lower
// one on a tie, and a string past the track's last is its last.
TEST_F(FretBoardTest, HitTestFindsTheNearestColumnAndString)
{
    const HitCase cases[] = {
        {"nut", 1, 1, 0, 5, 1, 0},
        {"fret 5 of look 1", 1, 1, 200, 20, 2, 5},             // 202: 198 is nearer than 231
        {"just past the middle", 1, 1, 213, 33, 3, 6},         // 215: 231 - 215 = 16 < 17
        {"fret 5 mirrored", 1, 2, 420, 47, 4, 5},              // 624 - 420 - 2 = 202
        {"a tie of strings", 2, 1, 30, 12, 1, 1},              // 32; 12 is 7 from strings 1 and 2
        {"below the last string", 3, 1, 388, 200, 6, 12},      // 390; string 7 counts as 6
        {"fret 5 of the schematic neck", 4, 1, 120, 62, 5, 5}, // 122: 124 is nearer than 99
        {"schematic mirrored", 4, 2, 500, 75, 6, 5},           // 626 - 500 - 2 = 124
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Config->FretBoard_DisplayManche = c.look;
        Config->FretBoard_DisplaySens = c.orientation;
        Show();
        const TFFretBoard::THit hit = View->HitTest(c.x, c.y);
        EXPECT_EQ(hit.String, c.string);
        EXPECT_EQ(hit.Fret, c.fret);
    }
}

TEST_F(FretBoardTest, ACapoShiftsClicksAndMarksAndNamesTheOpenString)
{
    Track().Capo = 3;
    Show();
    struct
    {
        int x;
        int fret;
    } clicks[] = {{196, 2}, {0, 0}, {32, 0}, {80, 0}, {123, 0}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.x);
        Score().CursorNote->Kind = nkNone;
        Click(click.x, StringY(3));
        EXPECT_EQ(Score().CursorStringNumber, 3);
        EXPECT_EQ(Score().CursorNote->Kind, nkNormal);
        EXPECT_EQ(Score().CursorNote->Fret, click.fret);
    }

    // A note at fret 2 sits at neck fret 5; the capo is a bar over every string at fret 3.
    CursorBeat().DeleteAllNotes();
    Play(CursorBeat(), 1, 2);
    View->CollectBeatNotes();
    View->Redraw();
    EXPECT_GT(RedAround(GuitarFretX[5], StringY(1), 2), 20);
    EXPECT_EQ(RedAround(GuitarFretX[2], StringY(1), 2), 0);
    for (int y : {StringY(1) - 4, StringY(3) + 7, StringY(6) + 4}) {
        EXPECT_EQ(Pixel(GuitarFretX[3], y), clRed) << y;
    }
    EXPECT_NE(Pixel(GuitarFretX[3], StringY(6) + 6), clRed);
}

TEST_F(FretBoardTest, TheOpenNoteOfACapoTrackIsNamedByTheCapoPitch)
{
    // Open string 2 is B and open string 4 is D; with a capo at 3, open string 2 sounds D.
    Config->FretBoard_DisplayNom = 1;
    Play(CursorBeat(), 2, 0);
    Show();
    const std::vector<TColor> openB = Block(GuitarFretX[0], StringY(2), 5);
    CursorBeat().DeleteAllNotes();
    Play(CursorBeat(), 4, 0);
    View->CollectBeatNotes();
    View->Redraw();
    const std::vector<TColor> openD = Block(GuitarFretX[0], StringY(4), 5);
    EXPECT_NE(openB, openD);

    Track().Capo = 3;
    CursorBeat().DeleteAllNotes();
    Play(CursorBeat(), 2, 0);
    View->CollectBeatNotes();
    View->Redraw();
    EXPECT_EQ(Block(GuitarFretX[0], StringY(2), 5), openD) << "B with the capo at 3 is D";
}

TEST_F(FretBoardTest, TheBanjoFifthStringStartsAtItsFifthFret)
{
    Track().StringCount = 5;
    Track().Banjo5 = 1;
    Track().Tuning = {0, 62, 59, 55, 50, 67, 0, 0};
    Show();
    for (int x : {0, 32, 80, 123, 160, 196}) { // neck frets 0..5
        SCOPED_TRACE(x);
        Score().CursorNote->Kind = nkNone;
        Click(x, StringY(5));
        EXPECT_EQ(Score().CursorStringNumber, 5);
        EXPECT_EQ(Score().CursorNote->Fret, 0);
    }
    Score().CursorNote->Kind = nkNone;
    Click(229, StringY(5));
    EXPECT_EQ(Score().CursorNote->Fret, 6);

    // Nothing of string 5 shows before its fifth fret, and its open mark sits at 193 + round(33 / 2).
    CursorBeat().DeleteAllNotes();
    Play(CursorBeat(), 5, 0);
    View->CollectBeatNotes();
    View->Redraw();
    EXPECT_EQ(Pixel(100, StringY(5)), clWhite);
    EXPECT_EQ(Pixel(150, StringY(5) + 1), clWhite);
    EXPECT_EQ(RedAround(GuitarFretX[0], StringY(5), 3), 0);
    EXPECT_GT(RedAround(209, StringY(5), 2), 15);
    EXPECT_EQ(Pixel(209 - 6, StringY(5)), clWhite);
    EXPECT_NE(Pixel(209 + 6, StringY(5)), clRed);
}

TEST_F(FretBoardTest, MarksMirrorWithThePicture)
{
    Config->FretBoard_DisplaySens = 2;
    Play(CursorBeat(), 1, 5);
    Show();
    EXPECT_GT(RedAround(624 - 1 - GuitarFretX[5], StringY(1), 2), 20);
    EXPECT_EQ(RedAround(GuitarFretX[5], StringY(1), 2), 0);
}

// In bar mode a dead note is an "X" at the nut, unless an open note of the same string, before or
// after it in the bar, takes its place.
TEST_F(FretBoardTest, TheBarShowsADeadNoteAsXUnlessTheStringAlsoSoundsOpen)
{
    Config->FretBoard_DisplayMode = 2;
    Config->FretBoard_DisplayNom = 2;
    cAccord& first = *AddBeat(1, 1, 0, 1);
    cAccord& second = *AddBeat(1, 1, 0, 1);
    Play(first, 1, 0, nkDead);
    Play(second, 1, 0);
    Play(first, 6, 0);
    Play(second, 6, 0, nkDead);
    Play(first, 2, 0, nkDead);
    Play(second, 3, 0, nkDead);
    Show();

    // Strings 1 and 6 are both E, strings 2 and 3 (B and G) both show "X".
    const auto mark = [&](int s) { return Block(GuitarFretX[0], StringY(s), 5); };
    EXPECT_GT(RedAround(GuitarFretX[0], StringY(2), 5), 0);
    EXPECT_EQ(mark(2), mark(3));
    EXPECT_EQ(mark(1), mark(6));
    EXPECT_NE(mark(1), mark(2));
}

struct NameCase
{
    int mode;
    bool beatLabelled;
    bool nextLabelled;
};

// The current beat's mark is filled (white label on red), the next beat's hollow: outlined on the neck
// in name modes 0 and 1, white with a red label in mode 2.
TEST_F(FretBoardTest, NameModesChooseWhichMarksAreLabelled)
{
    Config->FretBoard_DisplayMode = 4;
    Play(CursorBeat(), 1, 0);
    Play(*AddBeat(1, 1, 0, 1), 1, 1);
    const NameCase cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Config->FretBoard_DisplayNom = c.mode;
        Show();
        EXPECT_EQ(CountAround(GuitarFretX[0], StringY(1), 3, clWhite) > 0, c.beatLabelled);
        EXPECT_EQ(RedAround(GuitarFretX[1], StringY(1), 3) > 0, c.nextLabelled);
        EXPECT_EQ(Pixel(GuitarFretX[1] - 5, StringY(1)), c.mode == 2 ? clWhite : clRed) << "outline";
    }
}

TEST_F(FretBoardTest, AClickEntersANoteAndAClickOnItDeletesItEachOneUndoStep)
{
    ForbidDialogs();
    Show();
    ExpectOneUndoStep([&] { Click(80, StringY(3)); });
    EXPECT_EQ(Score().CursorStringNumber, 3);
    EXPECT_EQ(CursorBeat().Status, btNotes);
    EXPECT_EQ(Score().CursorNote->Kind, nkNormal);
    EXPECT_EQ(Score().CursorNote->Fret, 2);

    ExpectOneUndoStep([&] { Click(121, StringY(3)); });
    EXPECT_EQ(Score().CursorNote->Fret, 3) << "another fret of the string replaces the note";

    ExpectOneUndoStep([&] { Click(121, StringY(3)); });
    EXPECT_EQ(Score().CursorNote->Kind, nkNone);
}

TEST_F(FretBoardTest, ARightClickEntersAndMovesToTheNextBeat)
{
    AddBeat(1, 1, 0, 1);
    Show();
    Click(80, StringY(2), mbRight);
    EXPECT_EQ(Score().CellAt(1, 1)->FirstBeat->Strings[2]->Fret, 2);
    ExpectCursor(1, 1, 2);
}

TEST_F(FretBoardTest, AHiddenViewCollectsDrawsAndBuildsNothing)
{
    Play(CursorBeat(), 1, 0);
    for (bool parented : {false, true}) {
        SCOPED_TRACE(parented);
        auto view = std::make_unique<TFFretBoard>(nullptr);
        TPanel hiddenHost(nullptr);
        hiddenHost.SetVisible(false);
        if (parented) {
            view->SetParent(&hiddenHost);
        }
        EXPECT_FALSE(view->IsShown());
        view->PrepareView();
        view->RefreshForTrack();
        view->CollectBeatNotes();
        view->Redraw();
        EXPECT_EQ(view->Img->Width(), 0);
        view.reset();
    }
    EXPECT_TRUE(View->IsShown());
}

// The neck shows the strings of the cursor's track that the cursor moved to: its picture of four to seven
// strings, with a line for each string and no more.
TEST_F(FretBoardTest, TheNeckShowsTheStringsOfTheCursorsTrack)
{
    MakeGrid(2, 4);
    const int strings[] = {0, 6, 4, 7, 5};
    const int heights[] = {0, 0, 0, 0, 56, 70, 83, 96};
    for (int t = 1; t <= 4; ++t) {
        Score().Tracks[t]->StringCount = strings[t];
    }
    FretBoard = View.get();
    Show();
    // The lines met going down the neck between frets 1 and 2, clear of every dot.
    const auto lines = [this] {
        const int x = (GuitarFretX[1] + GuitarFretX[2]) / 2;
        const TColor wood = Pixel(x, StringY(1) + 7);
        int count = 0;
        for (int y = 1; y < View->Img->Height(); ++y) {
            count += Pixel(x, y) != wood && Pixel(x, y - 1) == wood;
        }
        return count;
    };
    for (const int t : {2, 3, 4, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "track " << t);
        Score().MoveCursor(ctTrack, cwNumber, t);
        EXPECT_EQ(View->Img->Height(), heights[strings[t]]);
        EXPECT_EQ(lines(), strings[t]);
    }
    FretBoard = nullptr;
}

// Files hold signed frets: a fret past column 30, also once the capo is added, has no mark, and a
// negative fret counts as the open string.
TEST_F(FretBoardTest, FretsPastTheLastColumnAreNotMarked)
{
    Config->FretBoard_DisplayMode = 2;
    Track().Capo = 10;
    Play(CursorBeat(), 1, 25);
    Play(CursorBeat(), 2, -5);
    Play(*AddBeat(1, 1, 0, 1), 3, 40);
    Show();
    EXPECT_GT(RedAround(GuitarFretX[0], StringY(2), 2), 20);
    for (int s : {1, 3}) {
        for (int x = 20; x < 624; ++x) {
            if (x >= GuitarFretX[10] - 4 && x <= GuitarFretX[10] + 4) {
                continue; // the capo
            }
            ASSERT_NE(Pixel(x, StringY(s)), clRed) << s << ", " << x;
        }
    }
}

struct CrowdedCase
{
    int strings;
    int fret;
    int markX; // the centre of the fret's mark, and of the next fret's
    int nextX;
    int look = 1;
    int hand = 1;
};

// Towards the body the frets close up to 13 pixels: with every fret's note named, or every fret
// labelled with an interval of two characters, each label keeps to its own mark, the neck shows
// between neighbouring marks, and the dots between the frets stay in sight half-way between two
// strings, clear of the labels on those strings. Each label is whole, as it reads on its own (no
// mark drawn after it covers a stroke), with a blank column, its mark's white or bare wood and
// string, on either side, so that no fret wire, dot or other label touches it; and no label covers a dot.
TEST_F(FretBoardTest, CrowdedFretsKeepTheirLabelsApartAndTheDotsInSight)
{
    Config->FretBoard_DisplayMode = 5;
    Config->FretBoard_DisplayNom = 2;
    // The mirrored neck's mark x is 623 - x, the schematic six-string neck's 625 - x; the schematic
    // neck's frets 19..24 lie at 474, 499, .., 599.
    const CrowdedCase cases[] = {
        {6, 17, 498, 518},     {6, 19, 538, 555},     {6, 20, 555, 573},     {6, 21, 573, 588},
        {6, 22, 588, 601},     {6, 23, 601, 614},     {4, 23, 601, 614},     {7, 22, 588, 601},
        {6, 19, 85, 68, 1, 2}, {6, 20, 68, 50, 1, 2}, {6, 21, 50, 35, 1, 2}, {6, 22, 35, 22, 1, 2},
        {6, 23, 22, 9, 1, 2},  {6, 20, 555, 573, 2},  {6, 22, 588, 601, 2},  {7, 21, 573, 588, 3},
        {6, 23, 601, 614, 3},  {6, 19, 474, 499, 4},  {6, 21, 524, 549, 4},  {6, 23, 574, 599, 4},
        {6, 23, 51, 26, 4, 2},
    };
    const auto paintMarks = [&](const std::vector<TNoteGamme>& marks) {
        View->ScaleMarks = marks;
        View->Redraw();
    };
    // Note names alternate wide sharps with narrow naturals; an interval is as wide on every fret.
    for (const std::string interval : {"", "b7"})
        for (const CrowdedCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.strings << " strings, look " << c.look << ", hand " << c.hand << ", frets "
                         << c.fret << " and " << c.fret + 1 << ", labels '" << interval << "'");
            Config->FretBoard_DisplayGammeMode = interval.empty() ? 1 : 2;
            Config->FretBoard_DisplayManche = c.look;
            Config->FretBoard_DisplaySens = c.hand;
            Track().StringCount = c.strings;
            Show();
            // The bare neck's dots: the one before fret 3 gives their colour (none on the ebony neck).
            paintMarks({});
            const int dot3X = c.look == 4 ? (SchematicFretX[2] + SchematicFretX[3]) / 2
                                          : (GuitarFretX[2] + GuitarFretX[3]) / 2;
            const TColor inlay =
                Pixel(c.hand == 1 ? dot3X : View->Img->Width() - 1 - dot3X, StringY(c.strings / 2) + 7);
            // A column of bare wood and strings, between the first two frets, where no dot lies.
            const int woodX = c.look == 4 ? (SchematicFretX[1] + SchematicFretX[2]) / 2
                                          : (GuitarFretX[1] + GuitarFretX[2]) / 2;
            std::vector<TColor> plain;
            for (int py = 0; py < View->Img->Height(); ++py) {
                plain.push_back(Pixel(c.hand == 1 ? woodX : View->Img->Width() - 1 - woodX, py));
            }
            std::vector<std::pair<int, int>> dotPixels;
            for (int py = 0; py < View->Img->Height(); ++py) {
                for (int x = 0; x < View->Img->Width(); ++x) {
                    if (c.look != 3 && Pixel(x, py) == inlay) {
                        dotPixels.emplace_back(x, py);
                    }
                }
            }
            // Each label alone, then all of them, drawn from the body towards the nut so that a
            // mark drawn later would cover the label of the one before.
            std::vector<std::vector<TColor>> alone;
            for (int s = 1; s <= c.strings; ++s) {
                paintMarks({{s, c.fret, 1, interval}});
                alone.push_back(Block(c.markX, StringY(s), 9));
            }
            std::vector<TNoteGamme> marks;
            for (int s = 1; s <= c.strings; ++s) {
                for (int f = 24; f >= 17; --f) {
                    marks.push_back({s, f, 1, interval});
                }
            }
            paintMarks(marks);
            for (const auto& [x, py] : dotPixels) {
                ASSERT_EQ(Pixel(x, py), inlay) << "dot under a label at " << x << ", " << py;
            }
            for (int s = 1; s <= c.strings; ++s) {
                const int y = StringY(s);
                // A column between the two marks, their whole height, of neck alone.
                bool apart = false;
                for (int x = std::min(c.markX, c.nextX) + 1; x < std::max(c.markX, c.nextX) && !apart; ++x) {
                    bool neck = true;
                    for (int py = y - 5; py <= y + 5; ++py) {
                        neck = neck && Pixel(x, py) != clWhite && Pixel(x, py) != clRed;
                    }
                    apart = neck || c.look == 4; // the schematic neck is white: its marks lie far apart
                }
                EXPECT_TRUE(apart) << "string " << s;
                // The label is drawn, its letters at least five pixels high, and whole.
                int top = y + 6;
                int bottom = y - 6;
                int left = c.markX + 10;
                int right = c.markX - 10;
                const std::vector<TColor>& own = alone[std::size_t(s - 1)];
                for (int py = y - 9; py <= y + 9; ++py) {
                    for (int x = c.markX - 9; x <= c.markX + 9; ++x) {
                        if (own[std::size_t((py - y + 9) * 19 + x - c.markX + 9)] == clRed) {
                            top = std::min(top, py);
                            bottom = std::max(bottom, py);
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                    }
                }
                EXPECT_GE(bottom - top + 1, 5) << "string " << s;
                // The two characters of an interval or a sharp note stand apart, a column between
                // them, so that neither runs into the other ("G#" reads "C#").
                const int pitchClass = (Track().Tuning[std::size_t(s)] + c.fret) % 12;
                const bool sharp = pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 ||
                                   pitchClass == 10;
                if (!interval.empty() || sharp) {
                    bool blank = false;
                    for (int x = left + 1; x < right && !blank; ++x) {
                        blank = true;
                        for (int py = top; py <= bottom; ++py) {
                            blank = blank && own[std::size_t((py - y + 9) * 19 + x - c.markX + 9)] != clRed;
                        }
                    }
                    EXPECT_TRUE(blank) << "string " << s << ": the characters run together";
                }
                for (int py = y - 5; py <= y + 5; ++py) {
                    for (int x = left; x <= right; ++x) {
                        ASSERT_EQ(Pixel(x, py), own[std::size_t((py - y + 9) * 19 + x - c.markX + 9)])
                            << "string " << s << ": label cut at " << x << ", " << py;
                    }
                    for (const int x : {left - 1, right + 1}) {
                        if (py < top || py > bottom) {
                            continue; // the mark's corners are round
                        }
                        const TColor beside = Pixel(x, py);
                        ASSERT_TRUE(beside == clWhite || beside == plain[std::size_t(py)])
                            << "string " << s << ": no blank beside the label at " << x << ", " << py;
                    }
                }
            }
        }
    // The dots before frets 21 and 24 (the pair of the 24th between the second and third and the
    // fourth and fifth of six strings) show whole as the one before fret 3, where no mark lies, shows:
    // between frets 18 and 13 pixels apart, as dots of three pixels in the columns the marks leave free.
    Config->FretBoard_DisplayManche = 1;
    Config->FretBoard_DisplaySens = 1;
    Track().StringCount = 6;
    Show();
    paintMarks({});
    const TColor inlay = Pixel(103, StringY(3) + 7);
    EXPECT_NE(inlay, Pixel(103, StringY(3) + 3)) << "no dot before fret 3";
    const struct
    {
        int x;
        int y;
    } dots[] = {{564, StringY(3) + 7}, {607, StringY(2) + 7}, {607, StringY(4) + 7}};
    for (const auto& dot : dots) {
        for (const int dy : {-1, 0, 1}) {
            EXPECT_EQ(Pixel(dot.x, dot.y + dy), inlay) << dot.x << ", " << dot.y + dy;
        }
        EXPECT_EQ(Pixel(dot.x + 1, dot.y), inlay) << dot.x + 1 << ", " << dot.y;
    }
}

TEST_F(FretBoardTest, TheScaleModeOpensTheScalesToolOnlyWithoutMarks)
{
    Show();
    View->Mn_DisplayMode5Click(3);
    EXPECT_EQ(ExecutedActions, std::vector<std::string>{"Tools_Scales"});
    EXPECT_EQ(Config->FretBoard_DisplayMode, 5);
    EXPECT_EQ(Config->FretBoard_DisplayGammeMode, 3);
    EXPECT_TRUE(View->PopupMenu_DisplayMode[4].Checked);
    EXPECT_TRUE(View->PopupMenu_DisplayMode[4].Entries[2].Checked);
    EXPECT_EQ(View->BT_DisplayMode->Caption(), "Show Beat + Scale");

    View->ScaleMarks.push_back({1, 3, 1, "1"});
    View->Mn_DisplayMode5Click(1);
    EXPECT_EQ(ExecutedActions.size(), 1u);
    EXPECT_GT(RedAround(GuitarFretX[3], StringY(1), 5), 0);

    View->Mn_DisplayModeClick(1);
    EXPECT_FALSE(View->PopupMenu_DisplayMode[4].Checked);
    EXPECT_FALSE(View->PopupMenu_DisplayMode[4].Entries[0].Checked);
    EXPECT_EQ(RedAround(GuitarFretX[3], StringY(1), 5), 0);
}

// The menu buttons of the strip show their longest caption whole, in the built-in texts as in a
// patch's longer ones; the controls after them move along and never overlap.
TEST_F(FretBoardTest, TheStripsMenuButtonsFitTheirLongestCaption)
{
    const SavedPatch saved;
    const std::string longName = "Names for the beat and every note that follows it";
    for (bool patched : {false, true}) {
        SCOPED_TRACE(patched ? "patch" : "built-in");
        if (patched)
            UsePatch({Section("DLG400_FRETBOARD_000", {{13, longName.c_str()}})});
        Show();
        TBitmap measure;
        measure.Canvas().Font().Assign(View->BT_DisplayNom->Font());
        const std::string widest = patched ? longName : "Names for All Notes";
        EXPECT_GE(View->BT_DisplayNom->Width(),
                  measure.Canvas().TextWidth(widest) + 2 * View->BT_DisplayNom->Margin());
        const std::vector<const TControl*> strip = {View->BT_DisplayMode,   View->BT_DisplayNom,
                                                    View->BT_DisplayManche, View->BT_DisplaySens,
                                                    View->BT_Scales,        View->Lab_Survol};
        for (std::size_t i = 1; i < strip.size(); ++i)
            EXPECT_GT(strip[i]->Left(), strip[i - 1]->Left() + strip[i - 1]->Width()) << i;
    }
}

TEST_F(FretBoardTest, SettingsOutsideTheirRangesTakeTheirDefaults)
{
    Config->FretBoard_DisplayMode = 9;
    Config->FretBoard_DisplayNom = -1;
    Config->FretBoard_DisplayManche = 0;
    Config->FretBoard_DisplaySens = 3;
    Show();
    EXPECT_EQ(View->BT_DisplayMode->Caption(), "Show Beat + Bar");
    EXPECT_EQ(View->BT_DisplayNom->Caption(), "Names for All Notes");
    EXPECT_EQ(View->BT_DisplayManche->Caption(), "Electric");
    EXPECT_EQ(View->HitTest(200, 5).Fret, 5) << "nut on the left";
}

} // namespace
