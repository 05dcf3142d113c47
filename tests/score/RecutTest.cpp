// Re-cutting a track into its bars: beats poured back by bar length, split at bar lines with their
// notes tied over, the end completed with rests, and a result the score cannot hold refused.
#include "EntryFixture.h"
#include "score/uMesure.h"
#include "tests/support/Translations.h"
#include "tools/uTools.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// One note for Add to play, written in the tests as {string, fret}.
struct TNoteSpec
{
    int String;
    int Fret;
};

using Lines = std::vector<std::string>;

class RecutTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // PatchLines outlives a single test, so its content is put aside here and restored in
        // TearDown. Starting from an empty list is what makes the question read "[no translation]"
        // unless a test adds its own text.
        SavedPatch = PatchLines;
        PatchLines.Clear();
        SetTranslation("Dlg-Confirmation", "Confirmation");
        SetTranslation("Dlg-Erreur", "Error");
        SetTranslation("Gene-MaxMesures", "No more bars than");
        SetTranslation("Gene-MaxTempsMesure", "No more beats in a bar than");
        // The first box is the question; the others only tell.
        RecordMessageBoxes([this](std::size_t before) { return before == 0 ? Answer : mrOk; });
    }
    void TearDown() override
    {
        PatchLines = SavedPatch;
        EntryFixture::TearDown();
    }

    // The length is derived from the signature and has to be recomputed after both fields are set.
    // Only this bar's header changes, so tests set the signature before they clear and fill the
    // cell.
    void SetTimeSignature(int bar, int numerator, int denominator)
    {
        cMesure& header = *Score().Bars[bar];
        header.Numerator = static_cast<uint8_t>(numerator);
        header.Denominator = static_cast<uint8_t>(denominator);
        header.ComputeLength();
    }

    // Appends a beat to a cell of track 1 that plays the frets, or a rest of that length without
    // notes.
    cAccord* Add(int bar, int code, std::initializer_list<TNoteSpec> notes, int dotted = 0)
    {
        cAccord* beat = AddBeat(bar, 1, code, notes.size() > 0 ? btNotes : btRest);
        beat->Dotted = static_cast<uint8_t>(dotted);
        // The dot is set after AddBeat has made the beat, so the ticks are computed again: code -1
        // gives 960, with a dot 1440.
        beat->ComputeTicks();
        beat->PropagateDuration();
        for (const TNoteSpec& n : notes) {
            Play(*beat, n.String, n.Fret);
        }
        Score().CellAt(bar, 1)->UpdateCompleteness();
        return beat;
    }
    void Clear(int bar) { cMesure::ClearCell(Score().CellAt(bar, 1)); }

    // Each beat of a bar of track 1 as "code[.] status string:fret[t]...", t marking a tied note.
    Lines Bar(int bar)
    {
        Lines beats;
        for (const cAccord* b = Score().CellAt(bar, 1)->FirstBeat; b; b = b->Next) {
            // The status is used as an index into "ENR", which ties the expected strings to the
            // order of the enum: 0 is empty, 1 notes, 2 rest. A dotted half on two strings reads
            // "-1. N 1:5 3:7".
            std::string line = std::to_string(b->Duration) + (b->Dotted ? "." : "") + " " + "ENR"[b->Status];
            for (const cNote* n = b->FirstNote; n; n = n->Next) {
                if (n->Kind != nkNone) {
                    line += " " + std::to_string(n->String) + ":" + std::to_string(n->Fret) +
                            (n->Kind == nkTied ? "t" : "");
                }
            }
            beats.push_back(line);
        }
        return beats;
    }

    // Bar and beat count from 1. The string must sound in that beat, because its entry is
    // dereferenced unchecked.
    const cNote& NoteAt(int bar, int beat, int string) { return *BeatAt(bar, 1, beat).Strings[string]; }

    // Read when the box opens, not when SetUp installs the handler, so a test can still change it
    // just before recutting.
    TModalResult Answer = mrYes;
    TStringList SavedPatch;
};

TEST_F(RecutTest, AnEmptyBarTakesTheBeatsOfTheNextAsOneUndoStep)
{
    MakeGrid(3, 1);
    Clear(1);
    Add(1, -2, {{1, 1}});
    Clear(3);
    for (int fret : {2, 3, 4, 5}) {
        Add(3, 0, {{1, fret}});
    }
    // Starting on the last bar, second beat, string 2, shows that the recut moves the cursor to
    // the first beat of the first bar but leaves the string alone.
    PlaceCursor(3, 1, 2, 2);
    ExpectOneUndoStep([] { RecutTrackBars(); });
    EXPECT_EQ(Bar(1), Lines{"-2 N 1:1"});
    EXPECT_EQ(Bar(2), (Lines{"0 N 1:2", "0 N 1:3", "0 N 1:4", "0 N 1:5"}));
    // The emptied last bar is completed like every empty bar at the end.
    EXPECT_EQ(Bar(3), Lines{"-2 R"});
    ExpectCursor(1, 1, 1);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_TRUE(Score().Modified);
    EXPECT_EQ(Messages, Lines{"Confirmation: [no translation]"});
    ExpectConsistentGrid(Score());
}

TEST_F(RecutTest, ABeatCrossingTheBarLineGoesOnTiedOnEveryStringItSoundsInABarAppended)
{
    MakeGrid(1, 1);
    Clear(1);
    for (int fret : {1, 2, 3}) {
        Add(1, 0, {{1, fret}});
    }
    Add(1, -1, {{1, 5}, {3, 7}}, 1); // a dotted half on beat 4: 1440 ticks where 480 are left
    PlaceCursor(1, 1, 1);
    RecutTrackBars();
    // Three quarters fill 1440 of 1920 ticks, so the dotted half gives a quarter of 480 to this
    // bar. The other 960 open the next bar as a tied half, and a half rest completes it.
    EXPECT_EQ(Bar(1), (Lines{"0 N 1:1", "0 N 1:2", "0 N 1:3", "0 N 1:5 3:7"}));
    EXPECT_EQ(Bar(2), (Lines{"-1 N 1:5t 3:7t", "-1 R"}));
    for (int string : {1, 3}) {
        SCOPED_TRACE(string);
        EXPECT_DOUBLE_EQ(NoteAt(1, 4, string).Ticks, 480);
        EXPECT_EQ(NoteAt(1, 4, string).OwnDuration, 0);
        EXPECT_DOUBLE_EQ(NoteAt(2, 1, string).Ticks, 960);
        EXPECT_EQ(NoteAt(2, 1, string).OwnDuration, 0);
    }
    EXPECT_DOUBLE_EQ(Score().CellAt(2, 1)->FilledTicks, 1920);
    ASSERT_EQ(Score().BarCount, 2);
    ExpectConsistentGrid(Score());
}

TEST_F(RecutTest, ABeatLongerThanADottedWholeKeepsThatMuchAndTiesTheRest)
{
    MakeGrid(1, 1);
    SetTimeSignature(1, 8, 4); // 3840 ticks: room for more than a dotted whole
    Clear(1);
    cAccord* beat = Add(1, -2, {{1, 4}}, 1);
    // No duration code yields 3360 ticks, so beat and note are lengthened by hand, both alike. The
    // Add that follows updates the cell with the new length, and 3360 + 480 fills the bar exactly.
    beat->Ticks = 3360;
    beat->Strings[1]->Ticks = 3360;
    Add(1, 0, {{1, 6}});
    PlaceCursor(1, 1, 2);
    RecutTrackBars();
    // 2880 + 480 + 480: the 2880 are written as a whole and a half, the 480 left over as a quarter.
    EXPECT_EQ(Bar(1), (Lines{"-2 N 1:4", "-1 N 1:4t", "0 N 1:4t", "0 N 1:6"}));
    EXPECT_DOUBLE_EQ(NoteAt(1, 1, 1).Ticks, 1920);
    EXPECT_DOUBLE_EQ(NoteAt(1, 2, 1).Ticks, 960);
    EXPECT_DOUBLE_EQ(NoteAt(1, 3, 1).Ticks, 480);
    EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, 3840);
}

TEST_F(RecutTest, NotesAfterAnEmptyFirstBeatAreKept)
{
    MakeGrid(2, 1);
    Clear(1);
    // An empty beat at the head of the bar must not be taken for the end of its content. It keeps
    // its place, and with the three quarters the bar needs no rest.
    AddBeat(1, 1, 0, btEmpty);
    for (int fret : {1, 2, 3}) {
        Add(1, 0, {{1, fret}});
    }
    PlaceCursor(1, 1, 2);
    RecutTrackBars();
    EXPECT_EQ(Bar(1), (Lines{"0 E", "0 N 1:1", "0 N 1:2", "0 N 1:3"}));
    EXPECT_EQ(Bar(2), Lines{"-2 R"});
}

TEST_F(RecutTest, AResultTheScoreCannotHoldIsRefusedAndChangesNothing)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Fill;
        const char* Message;
    };
    // Each case breaks a limit only through the recut. 70 x 2880 ticks cut into bars of 60 make
    // 3360 bars. 125 beats fit until 7860 missing ticks add six rests, making 131. Two cells of
    // 100 beats fit separately, but their 12000 ticks all go into one bar of 15360.
    const Case cases[] = {
        {"seventy dotted wholes in bars of a thirty-second: 3360 bars",
         [this] {
             MakeGrid(1, 1);
             SetTimeSignature(1, 1, 32);
             Clear(1);
             for (int i = 0; i < 70; ++i) {
                 Add(1, -2, {{1, 0}}, 1);
             }
         },
         "Error: No more bars than 2048"},
        {"125 thirty-seconds in a bar of 32/4 and the 4 + 1 + 1 rests that complete it",
         [this] {
             MakeGrid(1, 1);
             SetTimeSignature(1, 32, 4);
             Clear(1);
             for (int i = 0; i < 125; ++i) {
                 Add(1, 3, {{1, 0}});
             }
         },
         "Error: No more beats in a bar than 127"},
        {"two hundred thirty-seconds in one bar of 32/4",
         [this] {
             MakeGrid(2, 1);
             SetTimeSignature(1, 32, 4);
             for (int bar : {1, 2}) {
                 Clear(bar);
                 for (int i = 0; i < 100; ++i) {
                     Add(bar, 3, {{1, 0}});
                 }
             }
         },
         "Error: No more beats in a bar than 127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Fill();
        PlaceCursor(1, 1, 1);
        // The messages of the previous case would otherwise precede the two lines expected below.
        Messages.clear();
        // The refusal comes after the user has said yes, so the limits must be found exceeded
        // without leaving a partly recut track behind.
        ExpectNoChange([] { RecutTrackBars(); });
        EXPECT_EQ(Messages, (Lines{"Confirmation: [no translation]", c.Message}));
    }
}

TEST_F(RecutTest, OnlyYesRecutsAndTheQuestionComesFromThePatch)
{
    // The key takes one line and its text the next, in quotes that the message box does not show.
    PatchLines.Add("DLG_ASS_CR_000");
    PatchLines.Add("\"Pour the beats again?\"");
    MakeGrid(2, 1);
    Clear(1);
    Add(1, 0, {{1, 1}});
    Clear(2);
    Add(2, 0, {{1, 2}});
    PlaceCursor(2, 1, 1);
    Answer = mrNo;
    // Each bar holds a single quarter, so a recut would pour the second into the first; an
    // unchanged score therefore proves that the answer was obeyed.
    ExpectNoChange([] { RecutTrackBars(); });
    EXPECT_EQ(Messages, Lines{"Confirmation: Pour the beats again?"});
}

TEST_F(RecutTest, CompletingAFullCellNeverPassesItsBeatTable)
{
    MakeGrid(1, 1);
    SetTimeSignature(1, 32, 4); // 15360 ticks
    Clear(1);
    for (int i = 0; i < 126; ++i) {
        Add(1, 4, {{1, 0}}); // 126 x 30 ticks
    }
    // This is entry 127, which fills the table. Completing the 3780 ticks to 15360 would take six
    // whole rests and more, yet only the place of the empty beat can be reused.
    AddBeat(1, 1, 0, btEmpty);
    CompleteOrReduceBars(Score().CellAt(1, 1));
    // The empty beat goes and one whole rest fills the last entry; the rest of the gap stays.
    const Lines beats = Bar(1);
    ASSERT_EQ(beats.size(), 127U);
    EXPECT_EQ(beats.back(), "-2 R");
    EXPECT_EQ(beats[125], "4 N 1:0");
    // 3780 + 1920 = 5700 ticks, so the bar stays short of its 15360: the size of the table wins
    // over completeness.
    EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, 126 * 30 + 1920);
}

} // namespace
