#include "EntryFixture.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "score/uNote.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uKeyBoard.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Where the keys of some notes lie in the keyboard picture, worked out from the octave layout: octave
// o starts at x = 84 o, white keys have their centre at 7 + 12 k (y 45) and the black keys one column
// right of the meeting of their white keys: 13, 25, 49, 61 and 73 (y 20).
struct TKeyCase
{
    int Note;
    TPoint Centre;
};
const TKeyCase KeyCases[] = {
    {12, {7, 45}},   // C of the lowest octave
    {13, {13, 20}},  // its C#
    {22, {73, 20}},  // its A#
    {59, {331, 45}}, // B of octave 3: 252 + 79
    {60, {343, 45}}, // C of octave 4: 336 + 7
    {64, {367, 45}}, // E of octave 4: 336 + 31
    {66, {385, 20}}, // F# of octave 4: 336 + 49
    {67, {391, 45}}, // G of octave 4: 336 + 55
    {69, {403, 45}}, // A of octave 4: 336 + 67
    {95, {583, 45}}, // the highest B: 504 + 79
};

TPoint Centre(int note)
{
    for (const TKeyCase& key : KeyCases) {
        if (key.Note == note) {
            return key.Centre;
        }
    }
    ADD_FAILURE() << "no worked-out centre for note " << note;
    return {};
}

// The keyboard view hosted on a visible panel (its toolbar), over a one-track score of two bars whose
// track has the standard six-string tuning; the cursor stands on the first of two empty beats.
class KeyBoardTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        cMesure::ClearCell(Score().CellAt(1, 1));
        AddBeat(1, 1, 0, 0);
        AddBeat(1, 1, 0, 0);
        SetTuning({64, 59, 55, 50, 45, 40});
        PlaceCursor(1, 1, 1);
        Config->KeyBoard_DisplayMode = 2;
        View = std::make_unique<TFKeyBoard>(nullptr);
        View->SetParent(&Host);
        View->PrepareView();
    }
    void TearDown() override
    {
        View.reset();
        SetPopupMenuResponder({});
        EntryFixture::TearDown();
    }

    cPiste& Track() { return *Score().CellAt(1, 1)->Track; }
    void SetTuning(const std::vector<int>& tuning)
    {
        Track().StringCount = int(tuning.size());
        for (std::size_t s = 0; s < tuning.size(); ++s) {
            Track().Tuning[s + 1] = tuning[s];
        }
        for (cAccord* beat = Score().CellAt(1, 1)->FirstBeat; beat; beat = beat->Next) {
            beat->FitNoteSlots(Track().StringCount);
        }
    }
    cAccord& Beat(int n) { return BeatAt(1, 1, n); }

    void Click(int note, TMouseButton button = mbLeft)
    {
        const TPoint at = Centre(note);
        View->ImgMouseDown(button, at.X, at.Y);
    }
    // The fret of the string's note in the cursor beat, -1 when the string holds none.
    int FretOn(int string)
    {
        const cNote* note = Score().CursorBeat->Strings[std::size_t(string)];
        return note && note->Kind != nkNone ? note->Fret : -1;
    }
    TColor PixelOf(TPoint at) { return View->Img->Canvas().Pixels(at.X, at.Y); }
    void Refresh()
    {
        View->CollectBeatNotes();
        View->Redraw();
    }

    TPanel Host{nullptr};
    std::unique_ptr<TFKeyBoard> View;
};

TEST_F(KeyBoardTest, KeyCentresFollowTheOctaveLayout)
{
    for (const TKeyCase& key : KeyCases) {
        EXPECT_EQ(TFKeyBoard::KeyCentre(key.Note), key.Centre) << "note " << key.Note;
    }
}

TEST_F(KeyBoardTest, TheOctavePictureAndItsMaskHaveTheBlackKeysAtTheirCentres)
{
    const TCanvas& picture = View->Img_M1.Canvas();
    const TCanvas& mask = View->Img_M1_BICO.Canvas();
    EXPECT_EQ(View->Img_M1.Width(), 85);
    EXPECT_EQ(View->Img_M1.Height(), 54);
    EXPECT_EQ(View->Img_M1_BICO.Width(), 85);
    EXPECT_EQ(View->Img_M1_BICO.Height(), 54);
    for (int x : {13, 25, 49, 61, 73}) {
        EXPECT_EQ(picture.Pixels(x, 20), clBlack) << x;
        EXPECT_EQ(mask.Pixels(x, 20), clBlack) << x;
    }
    // White keys: white inside, outlined every 12 pixels; the mask is white there.
    for (int x : {7, 19, 31, 43, 55, 67, 79}) {
        EXPECT_EQ(picture.Pixels(x, 45), clWhite) << x;
        EXPECT_EQ(mask.Pixels(x, 45), clWhite) << x;
    }
    for (int x : {0, 12, 24, 36, 48, 60, 72, 84}) {
        EXPECT_EQ(picture.Pixels(x, 45), clBlack) << x;
    }
    // Between C# and D# the top of the D key shows.
    EXPECT_EQ(mask.Pixels(18, 10), clWhite);
}

TEST_F(KeyBoardTest, HitTestReadsTheKeyMask)
{
    struct Case
    {
        int X, Y, Note;
    };
    const Case cases[] = {
        // Black keys, at the ends of their mask columns.
        {8, 10, 13},
        {14, 10, 13},
        {22, 10, 15},
        {28, 10, 15},
        {44, 10, 18},
        {50, 10, 18},
        {57, 10, 20},
        {63, 10, 20},
        {70, 10, 22},
        {76, 10, 22},
        // White keys at the thresholds, below the black keys and between them.
        {0, 45, 12},
        {12, 45, 12},
        {13, 45, 14},
        {24, 45, 14},
        {25, 45, 16},
        {36, 45, 16},
        {37, 45, 17},
        {48, 45, 17},
        {49, 45, 19},
        {60, 45, 19},
        {61, 45, 21},
        {72, 45, 21},
        {73, 45, 23},
        {83, 45, 23},
        {17, 10, 14},
        {33, 10, 16},
        {40, 10, 17},
        {66, 10, 21},
        // The next octaves.
        {84, 45, 24},
        {84 + 13, 20, 25},
        {336 + 49, 20, 66},
        {587, 45, 95},
        // Off the keyboard, and its last column, which no key of 12..95 owns.
        {-1, 45, -1},
        {10, -1, -1},
        {10, 54, -1},
        {589, 45, -1},
        {588, 45, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(View->HitTest(c.X, c.Y), c.Note) << c.X << ", " << c.Y;
    }
    // Every key's mark lies on that key.
    for (int note = 12; note <= 95; ++note) {
        const TPoint centre = TFKeyBoard::KeyCentre(note);
        EXPECT_EQ(View->HitTest(centre.X, centre.Y), note);
    }
}

TEST_F(KeyBoardTest, PreparedKeyboardMarksMiddleCWithASquare)
{
    const TCanvas& keyboard = View->Img_Tmp.Canvas();
    EXPECT_EQ(View->Img_Tmp.Width(), 589);
    EXPECT_EQ(View->Img_Tmp.Height(), 54);
    // Note 48 is the C of octave 3: centre x 252 + 7 = 259, square (257, 36)-(261, 40).
    EXPECT_EQ(keyboard.Pixels(257, 38), clBlack);
    EXPECT_EQ(keyboard.Pixels(260, 36), clBlack);
    EXPECT_EQ(keyboard.Pixels(259, 38), clWhite);
    EXPECT_EQ(keyboard.Pixels(259, 45), clWhite);
    // The same key of the next octave has none.
    EXPECT_EQ(keyboard.Pixels(341, 38), clWhite);
    EXPECT_EQ(View->Width(), 591);
    EXPECT_EQ(View->Height(), 19 + 54 + 2);
}

TEST_F(KeyBoardTest, CollectsSoundingPitchesWithCapoAndBanjoString)
{
    // A five-string banjo: its short fifth string counts its frets from the neck's nut.
    SetTuning({62, 59, 55, 50, 67});
    Track().Banjo5 = 1;
    Track().Capo = 2;
    Play(Beat(1), 1, 0);
    Play(Beat(1), 3, 4, nkDead);
    Play(Beat(1), 5, 7);
    Play(Beat(1), 2, 1, nkTied);
    Play(Beat(2), 5, 0);
    Refresh();
    // 62 + 2; 55 + 4 + 2; 67 + 7 - 5 + 2; the tied note sounds nothing new.
    EXPECT_EQ(View->BeatNotes(), (std::vector<int>{64, 61, 71}));
    EXPECT_EQ(View->BarNotes(), (std::vector<int>{64, 61, 71, 69}));

    View->Mn_DisplayModeClick(4);
    EXPECT_EQ(View->NextBeatNotes(), (std::vector<int>{69}));
    // The last beat of the track has no next beat.
    PlaceCursor(2, 1, 1);
    Refresh();
    EXPECT_TRUE(View->NextBeatNotes().empty());
}

TEST_F(KeyBoardTest, BarListIsCollectedAgainOnlyForAnotherCell)
{
    Play(Beat(1), 1, 0);
    Refresh();
    EXPECT_EQ(View->BarNotes(), (std::vector<int>{64}));
    // Unchanged cell: the list stays as collected until a relayout forgets the cell.
    Play(Beat(2), 2, 0);
    Refresh();
    EXPECT_EQ(View->BarNotes(), (std::vector<int>{64}));
    View->ShownCell = nullptr;
    Refresh();
    EXPECT_EQ(View->BarNotes(), (std::vector<int>{64, 59}));
    // Showing the view again collects the bar again.
    View->PrepareView();
    Refresh();
    EXPECT_EQ(View->BarNotes(), (std::vector<int>{64, 59}));
}

TEST_F(KeyBoardTest, RedrawMarksTheBeatFilledAndTheBarHollow)
{
    Play(Beat(1), 2, 1); // 60
    Play(Beat(2), 1, 0); // 64
    Refresh();
    const TPoint beat = Centre(60);
    const TPoint bar = Centre(64);
    EXPECT_EQ(PixelOf(beat), clRed);
    EXPECT_EQ(PixelOf({beat.X - 3, beat.Y}), clRed);
    EXPECT_EQ(PixelOf(bar), clWhite);
    EXPECT_EQ(PixelOf({bar.X - 3, bar.Y}), clRed);
    // Mode 1 shows the beat alone.
    View->Mn_DisplayModeClick(1);
    EXPECT_EQ(PixelOf({bar.X - 3, bar.Y}), clWhite);
    EXPECT_EQ(PixelOf(beat), clRed);
}

TEST_F(KeyBoardTest, PitchesBeyondTheKeyboardAreNotMarked)
{
    Track().Capo = 6;
    Play(Beat(1), 1, 30); // 64 + 30 + 6 = 100
    Refresh();
    EXPECT_EQ(View->BeatNotes(), (std::vector<int>{100}));
    for (int y = 0; y < 54; ++y) {
        for (int x = 0; x < 589; ++x) {
            ASSERT_EQ(View->Img->Canvas().Pixels(x, y), View->Img_Tmp.Canvas().Pixels(x, y))
                << x << ", " << y;
        }
    }
}

TEST_F(KeyBoardTest, ClickEntersOnTheFreeStringWithTheLowestFret)
{
    // With a capo at 2 string 1 would need fret -2 for E 64: string 2 takes it at fret 3.
    Track().Capo = 2;
    ExpectOneUndoStep([&] { Click(64); });
    EXPECT_EQ(FretOn(2), 3);
    EXPECT_EQ(FretOn(1), -1);
    EXPECT_EQ(Score().CursorBeat->Status, btNotes);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
}

TEST_F(KeyBoardTest, ClickSkipsStringsThatHoldANote)
{
    Play(Beat(1), 1, 0);
    PlaceCursor(1, 1, 1);
    // A 69 would be fret 5 on string 1, which holds E: string 2 takes it at 10.
    Click(69);
    EXPECT_EQ(FretOn(1), 0);
    EXPECT_EQ(FretOn(2), 10);
}

TEST_F(KeyBoardTest, ClickOnASoundingNoteDeletesTheFirstStringPlayingIt)
{
    Play(Beat(1), 1, 0);
    Play(Beat(1), 2, 5);
    PlaceCursor(1, 1, 1, 3);
    ExpectOneUndoStep([&] { Click(64); });
    EXPECT_EQ(FretOn(1), -1);
    EXPECT_EQ(FretOn(2), 5);
    EXPECT_EQ(Score().CursorStringNumber, 1);
}

TEST_F(KeyBoardTest, ClickOnAKeyNoStringReachesChangesNothing)
{
    ExpectNoChange([&] { Click(12); }); // 28 below the lowest open string
    ExpectNoChange([&] { Click(95); }); // fret 31 on the highest string
    ExpectNoChange([&] { View->ImgMouseDown(mbLeft, 600, 45); });
}

TEST_F(KeyBoardTest, RightButtonEntersAndMovesOnLeftButtonOnlyEnters)
{
    Click(60, mbLeft);
    EXPECT_EQ(FretOn(2), 1);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
    Click(64, mbRight);
    EXPECT_EQ(BeatAt(1, 1, 1).Strings[1]->Fret, 0);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
}

TEST_F(KeyBoardTest, BanjoShortStringTakesFretsCountedFromTheNeck)
{
    SetTuning({62, 59, 55, 50, 67});
    Track().Banjo5 = 1;
    // G 67 is the open short string (string 1 would need fret 5).
    Click(67);
    EXPECT_EQ(FretOn(5), 0);
    // With strings 1..4 busy, A 69 goes to the short string two frets above its nut: neck fret 7.
    Beat(1).DeleteAllNotes();
    for (int s = 1; s <= 4; ++s) {
        Play(Beat(1), s, 12);
    }
    PlaceCursor(1, 1, 1);
    Click(69);
    EXPECT_EQ(FretOn(5), 7);
    // A click on that key deletes it again.
    Click(69);
    EXPECT_EQ(FretOn(5), -1);
    // Below its open pitch the short string plays nothing.
    Click(64);
    EXPECT_EQ(FretOn(5), -1);
}

TEST_F(KeyBoardTest, DrumTrackShowsNothingAndIgnoresTheMouse)
{
    Play(Beat(1), 1, 0);
    Track().Drum = 1;
    Refresh();
    EXPECT_TRUE(View->BeatNotes().empty());
    EXPECT_EQ(PixelOf(Centre(64)), clWhite);
    ExpectNoChange([&] { Click(60); });
    View->ImgMouseMove(Centre(60).X, Centre(60).Y);
    EXPECT_EQ(View->Lab_Survol->Caption(), "");
}

TEST_F(KeyBoardTest, HiddenViewDoesNothing)
{
    Play(Beat(1), 1, 0);
    Host.SetVisible(false);
    EXPECT_FALSE(View->IsShown());
    Refresh();
    EXPECT_TRUE(View->BeatNotes().empty());
    ExpectNoChange([&] { Click(60); });

    TFKeyBoard unhosted(nullptr);
    EXPECT_FALSE(unhosted.IsShown());
}

TEST_F(KeyBoardTest, HoverNamesTheKeyInTheBarsAccidentals)
{
    const TPoint fSharp = Centre(66);
    View->ImgMouseMove(fSharp.X, fSharp.Y);
    EXPECT_EQ(View->Lab_Survol->Caption(), "F#");
    Score().CursorCell->Bar->Key = -2;
    // The same key again leaves the label alone; another key names it with flats.
    View->ImgMouseMove(fSharp.X, fSharp.Y);
    EXPECT_EQ(View->Lab_Survol->Caption(), "F#");
    View->ImgMouseMove(Centre(13).X, Centre(13).Y);
    EXPECT_EQ(View->Lab_Survol->Caption(), "Db");
}

TEST_F(KeyBoardTest, DisplayModeMenuChoosesAndRemembersTheMode)
{
    std::vector<TMenuEntry> shown;
    SetPopupMenuResponder([&](const std::vector<TMenuEntry>& entries, TPoint) {
        shown = entries;
        return TMenuPath{2};
    });
    View->BT_DisplayMode->Click();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Caption, "Show Beat");
    EXPECT_EQ(shown[3].Caption, "Show Beat + Scale");
    EXPECT_TRUE(shown[1].Checked);
    EXPECT_TRUE(shown[1].RadioItem);
    EXPECT_EQ(View->DisplayMode(), 4);
    EXPECT_EQ(Config->KeyBoard_DisplayMode, 4);
    EXPECT_EQ(View->BT_DisplayMode->Caption(), "Show Beat + Next Beat");
    EXPECT_TRUE(ExecutedActions.empty());
}

TEST_F(KeyBoardTest, ScaleModeWithoutScaleOpensTheScalesTool)
{
    View->ShowScaleMode();
    EXPECT_EQ(View->DisplayMode(), 5);
    EXPECT_EQ(ExecutedActions, (std::vector<std::string>{"Tools_Scales"}));
    // With notes pushed by the tool, the mode just shows them.
    View->ScaleNotes = {60, 62};
    View->Mn_DisplayModeClick(1);
    View->ShowScaleMode();
    EXPECT_EQ(ExecutedActions.size(), 1u);
    EXPECT_EQ(PixelOf({Centre(60).X - 3, Centre(60).Y}), clRed);
}

TEST_F(KeyBoardTest, SettingOutsideTheModesShowsTheDefault)
{
    struct Case
    {
        int Setting, Mode;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{4, 4}, Case{5, 5}, Case{0, 2}, Case{9, 2}}) {
        Config->KeyBoard_DisplayMode = c.Setting;
        View->PrepareView();
        EXPECT_EQ(View->DisplayMode(), c.Mode) << c.Setting;
    }
}

TEST_F(KeyBoardTest, PatchTextsReplaceTheCaptions)
{
    const TStringList saved = PatchLines;
    PatchLines.Clear();
    for (const char* line : {"DLG400_KEYBOARD_000", "\"Mode\"", "\"Beat\"", "\"Bar\"", "\"Next\"",
                             "\"Scale\"", "\"Open scales\"", "\"Gammes\"", "\"Back\"", "\"On\"", ""}) {
        PatchLines.Add(line);
    }
    View->PrepareView();
    PatchLines = saved;
    EXPECT_EQ(View->BT_DisplayMode->Hint(), "Mode");
    EXPECT_EQ(View->BT_DisplayMode->Caption(), "Bar");
    EXPECT_EQ(View->ModeItems[3].Caption, "Scale");
    EXPECT_EQ(View->BT_Scales->Hint(), "Open scales");
    EXPECT_EQ(View->BT_Scales->Caption(), "Gammes");
    EXPECT_EQ(View->BT_MoveLeft->Hint(), "Back");
    EXPECT_EQ(View->BT_MoveRight->Hint(), "On");
}

} // namespace
