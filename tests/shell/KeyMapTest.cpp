/*
 * Presses keys in the main window and checks what they do to the cursor, the beats, the notes and
 * the play commands. The fixture builds a small known score and puts recorders on two play
 * actions, and Summary turns the state into one line of text that a table row can compare. The
 * table runs its keys twice from the same place, once idle and once with the score marked as
 * playing. The cases after it cover what the line does not show: the scroll bar, the limits of the
 * durations, note durations, the staff and shortcuts shared by two actions.
 */
#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "shell/MainActions.h"
#include "tests/shell/MainWindowFixture.h"

#include <sstream>

namespace {

// The window's keys on a bar of three quarter beats, each with fret 5 on string 2, the cursor on the
// second beat's note; a second, empty bar follows.
class KeyMapTest : public MainWindowTest
{
protected:
    // Runs twice in one table case, so it has to bring back the same state whatever the first key
    // changed.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The object lives on between the two runs of a table case; without this the idle run's
        // commands would show in the playing run's summary.
        Ran.clear();
        // The second bar gives Ctrl+End somewhere to go: from bar 1 it has to reach bar 2.
        Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
        cMesurePiste& cell = *Score().FirstBar->FirstCell;
        // The bar is emptied first so that it ends up with exactly the three beats made below,
        // whatever it held before.
        cell.DeleteAllBeats();
        for (int i = 0; i < 3; ++i) {
            cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
            cell.ResetBeat(beat, 6);
            // A tuplet of 1 is a plain beat; the slash key turns it into 3.
            beat->Tuplet = 1;
            beat->ComputeTicks();
            beat->NoteAt(2).Fret = 5;
            beat->NoteAt(2).Kind = nkNormal;
            beat->Status = btNotes;
        }
        cell.UpdateCompleteness();
        // The cursor is placed from the outside in, bar, then beat, then string, as the beat is
        // counted within the bar.
        Score().SetCursorBar(1);
        Score().SetCursorBeat(2);
        Score().SetCursorString(2);
        Affichage->RelayoutTrack(Score().FirstTrack);
        Score().Refresh();
        // The play commands are recorded, so that the keys that reach them can be seen.
        for (TMainAction action : {TMainAction::Lecture_Stop, TMainAction::Lecture_JouerPosEC}) {
            // The handler notes the action's name instead of playing, and Summary adds the names
            // at the end of its line.
            AttachAction(action, [this, action](TObject*) { Ran.push_back(NameOf(action)); });
            MainFormLink.Action(action)->SetEnabled(true);
        }
    }
    void TearDown() override
    {
        // The playing half of a table case leaves the flag at 1. It is a global, so it would carry
        // over into the next case.
        Midi->Playing = 0;
        MainWindowTest::TearDown();
    }

    // The state the keys change, in one line.
    std::string Summary() const
    {
        const cPartition& score = Score();
        std::ostringstream text;
        text << "bar " << score.CursorBarNumber << " beat " << score.CursorBeatNumber << "/"
             << score.CursorCell->BeatCount << " string " << score.CursorStringNumber << " frets";
        // Reads string 2 of the first bar wherever the cursor is. After Ctrl+End the line says bar
        // 2 beat 1/1 and still lists the first bar's frets 5 5 5.
        for (cAccord* beat = score.FirstBar->FirstCell->FirstBeat; beat; beat = beat->Next) {
            const cNote& note = beat->NoteAt(2);
            // A dash marks an empty string, so a deleted note gives 5 - 5, while a deleted beat
            // leaves just 5 5.
            text << " " << (note.Kind == nkNone ? "-" : std::to_string(note.Fret));
        }
        // Duration, dot and tuplet are those of the beat under the cursor, which may have moved
        // since the key.
        const cAccord& beat = *score.CursorBeat;
        text << " duration " << int(beat.Duration) << (beat.Dotted ? "." : "") << " tuplet " << beat.Tuplet;
        for (const std::string& name : Ran) {
            text << " " << name;
        }
        return text.str();
    }

    // Names of the play commands run since SetUp, in order.
    std::vector<std::string> Ran;
};

// The summary right after SetUp. Rows also use it as the playing result of a key that must change
// nothing.
constexpr const char* Start = "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 1";

struct KeyCase
{
    const char* Name;
    WORD Key;
    TShiftState Shift;
    const char* Idle;    // the summary after the key while nothing plays
    const char* Playing; // and while the score plays
};

// Joins the fixture to a row of the table, so that each row runs as a case with a window of its
// own.
class KeyMapRules : public KeyMapTest, public testing::WithParamInterface<KeyCase>
{
};

// Presses the row's key once in each state and compares whole summaries, so a side effect on
// another beat, the cursor or the play commands fails the row too.
TEST_P(KeyMapRules, ChangeWhatTheRuleSaysAndLeaveTheScoreAloneWhilePlaying)
{
    const KeyCase& c = GetParam();
    // Stops here if the fixture's state has drifted, since no expected line would mean anything
    // then.
    ASSERT_EQ(Summary(), Start);
    Key(c.Key, c.Shift);
    EXPECT_EQ(Summary(), c.Idle);

    // The same key from the same place while the score plays.
    TearDown();
    // A new window and score, so that the second key does not build on what the first one changed.
    SetUp();
    Midi->Playing = 1;
    // Comes after SetUp, whose new window has its own action states. With the edit actions off, a
    // key that works through one of them has no effect.
    Affichage->EnableEditActions(0);
    Key(c.Key, c.Shift);
    EXPECT_EQ(Summary(), c.Playing);
}

// Durations: -2 whole ... 0 quarter, 1 eighth ... 4 sixty-fourth. While the score plays, the duration
// actions are disabled, so the keypad keys that run them change nothing either.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyMapRules,
    testing::Values(
        KeyCase{"UpPreviousString", VK_UP, 0, "bar 1 beat 2/3 string 1 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 2/3 string 1 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"DownNextString", VK_DOWN, 0, "bar 1 beat 2/3 string 3 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 2/3 string 3 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"HomeFirstBeat", VK_HOME, 0, "bar 1 beat 1/3 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 1/3 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"LeftPreviousBeat", VK_LEFT, 0, "bar 1 beat 1/3 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 1/3 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"RightNextBeat", VK_RIGHT, 0, "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"EndLastBeat", VK_END, 0, "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"CtrlEndLastBar", VK_END, ssCtrl, "bar 2 beat 1/1 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 2 beat 1/1 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"EnterNextBeat", VK_RETURN, 0, "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1",
                "bar 1 beat 3/3 string 2 frets 5 5 5 duration 0 tuplet 1"},
        KeyCase{"DeleteClearsTheNote", VK_DELETE, 0,
                "bar 1 beat 2/3 string 2 frets 5 - 5 duration 0 tuplet 1", Start},
        KeyCase{"BackspaceClearsAndGoesBack", VK_BACK, 0,
                "bar 1 beat 1/3 string 2 frets 5 - 5 duration 0 tuplet 1", Start},
        KeyCase{"CtrlDeleteDeletesTheBeat", VK_DELETE, ssCtrl,
                "bar 1 beat 2/2 string 2 frets 5 5 duration 0 tuplet 1", Start},
        KeyCase{"CtrlBackspaceDeletesAndGoesBack", VK_BACK, ssCtrl,
                "bar 1 beat 1/2 string 2 frets 5 5 duration 0 tuplet 1", Start},
        KeyCase{"DigitEntersAFret", '7', 0, "bar 1 beat 2/3 string 2 frets 5 7 5 duration 0 tuplet 1", Start},
        KeyCase{"ShiftedDigitEntersAFret", '7', ssShift,
                "bar 1 beat 2/3 string 2 frets 5 7 5 duration 0 tuplet 1", Start},
        KeyCase{"KeypadDigitEntersAFret", VK_NUMPAD3, 0,
                "bar 1 beat 2/3 string 2 frets 5 3 5 duration 0 tuplet 1", Start},
        KeyCase{"SpacePlaysOrStops", VK_SPACE, 0,
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 1 Lecture_JouerPosEC",
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 1 Lecture_Stop"},
        KeyCase{"EscapeStops", VK_ESCAPE, 0,
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 1 Lecture_Stop",
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 1 Lecture_Stop"},
        KeyCase{"PlusShortensTheBeat", VK_ADD, 0, "bar 1 beat 2/3 string 2 frets 5 5 5 duration 1 tuplet 1",
                Start},
        KeyCase{"MinusLengthensTheBeat", VK_SUBTRACT, 0,
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration -1 tuplet 1", Start},
        KeyCase{"StarDotsTheBeat", VK_MULTIPLY, 0, "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0. tuplet 1",
                Start},
        KeyCase{"KeypadPointDotsTheBeat", VK_DECIMAL, 0,
                "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0. tuplet 1", Start},
        KeyCase{"SlashMakesATriplet", VK_DIVIDE, 0, "bar 1 beat 2/3 string 2 frets 5 5 5 duration 0 tuplet 3",
                Start}),
    [](const auto& info) { return std::string(info.param.Name); });

// The range is 0 to 2, starting at 1. Page Up goes to 0 and stays there; Page Down then goes
// through 1 to 2 and stays there.
TEST_F(KeyMapTest, PageKeysMoveTheScoreByOnePositionWithinItsRange)
{
    TScrollBar& bar = *MainForm->ScrollBar_TablatureV;
    bar.SetParams(1, 0, 2);
    Key(VK_PRIOR);
    EXPECT_EQ(bar.Position(), 0);
    Key(VK_PRIOR);
    EXPECT_EQ(bar.Position(), 0);
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(bar.Position(), 2);
    Key(VK_NEXT);
    EXPECT_EQ(bar.Position(), 2);
}

// Durations run from -2 to 4. Plus at 4 and minus at -2 must leave the beat as it is rather than
// step outside the range or wrap round.
TEST_F(KeyMapTest, TheLadderStopsAtItsEnds)
{
    Score().SetDuration(dtBeat, dkCode, 4);
    Score().Refresh();
    Key(VK_ADD);
    EXPECT_EQ(Score().CursorBeat->Duration, 4);
    Score().SetDuration(dtBeat, dkCode, -2);
    Score().Refresh();
    Key(VK_SUBTRACT);
    EXPECT_EQ(Score().CursorBeat->Duration, -2);
}

TEST_F(KeyMapTest, CtrlWithTheKeypadChangesTheNoteDuration)
{
    // The reference holds for the whole case because these keys change the note in place and
    // neither add nor remove beats.
    cNote& note = *Score().CursorNote;
    Key(VK_ADD, ssCtrl);
    EXPECT_EQ(note.Duration, 1);
    // Two steps back from 1, through 0 to -1, show that minus passes the starting value.
    Key(VK_SUBTRACT, ssCtrl);
    Key(VK_SUBTRACT, ssCtrl);
    EXPECT_EQ(note.Duration, -1);
    Key(VK_MULTIPLY, ssCtrl);
    EXPECT_EQ(note.Dotted, 1);
}

TEST_F(KeyMapTest, TabMovesBetweenTablatureAndStaffWhenTheStaffIsShown)
{
    Key(VK_TAB);
    // A negative string number means that the cursor is on the staff; tablature strings count from
    // 1.
    EXPECT_LT(Score().CursorStringNumber, 0);
    Key(VK_TAB);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    // With the staff hidden there is nowhere to go, so Tab leaves the cursor on string 2.
    Affichage->ShowNotation = 0;
    Key(VK_TAB);
    EXPECT_EQ(Score().CursorStringNumber, 2);
}

TEST_F(KeyMapTest, TheFirstEnabledActionOfTheListsTakesItsShortcut)
{
    // Ctrl+Shift+Left belongs to the playback list's go-to-start before the bar list's first bar.
    std::vector<std::string> ran;
    for (TMainAction action : {TMainAction::Lecture_Debut, TMainAction::Bar_First}) {
        AttachAction(action, [&ran, action](TObject*) { ran.push_back(NameOf(action)); });
        // Both actions have to be enabled, or the first check would not show which of the two is
        // preferred.
        MainFormLink.Action(action)->SetEnabled(true);
    }
    Key(VK_LEFT, ssCtrl | ssShift);
    EXPECT_EQ(ran, std::vector<std::string>{"Lecture_Debut"});
    // A disabled action is passed over and the search goes on, so the same keys now reach
    // Bar_First.
    MainFormLink.Action(TMainAction::Lecture_Debut)->SetEnabled(false);
    Key(VK_LEFT, ssCtrl | ssShift);
    EXPECT_EQ(ran, (std::vector<std::string>{"Lecture_Debut", "Bar_First"}));

    // A disabled action's key runs nothing: Ins inserts no beat.
    MainFormLink.Action(TMainAction::Beat_Insert)->SetEnabled(false);
    Key(VK_INSERT);
    EXPECT_EQ(Score().CursorCell->BeatCount, 3);
    // Enabling the action again and seeing 3 beats become 4 proves that the key does insert, and
    // that it was the disabled state that held it back.
    MainFormLink.Action(TMainAction::Beat_Insert)->SetEnabled(true);
    Key(VK_INSERT);
    EXPECT_EQ(Score().CursorCell->BeatCount, 4);
}

TEST_F(KeyMapTest, LetterShortcutsRunTheirEffects)
{
    Key('H');
    // The note is asked for again after each key instead of being kept, so the check follows the
    // cursor.
    EXPECT_NE(Score().CursorNote->Effects, nullptr);
    Key('X');
    EXPECT_EQ(Score().CursorNote->Kind, nkDead);
}

} // namespace
