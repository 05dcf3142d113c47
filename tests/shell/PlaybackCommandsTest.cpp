/*
 * Runs the playback actions as a user would, through the action objects, the play button and a
 * marker menu item, and checks what they leave behind. The effects are read from shared state: the
 * score's cursor, the Midi object, the Config settings and the main form's timers. Commands that
 * open a dialog are answered by a modal responder, which also looks at playback while the dialog
 * is up. Playback started by a case may still be running at its end, so the fixture stops it
 * before the window is torn down.
 */
#include "audio/MMHTimer.h"
#include "midi/DlgSpeedTrainer.h"
#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "tests/shell/MainWindowFixture.h"
#include "toolbars/TB2Item.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/DlgAssistantLetRing.h"
#include "tools/DlgAssistantPalmMute.h"

#include <functional>

namespace {

using A = TMainAction;

// The main window's playback commands on a score of three bars, the cursor in bar 2.
class PlaybackCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // LastBar is asked for again on each turn, so the second bar goes after the first one
        // added: 1 + 2 = 3 bars.
        for (int i = 0; i < 2; ++i) {
            Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
        }
        // Bar 2 has a neighbour on each side, so a jump to the start or to the end shows as a
        // changed bar number.
        Score().SetCursorBar(2);
    }
    void TearDown() override
    {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        MainWindowTest::TearDown();
    }

    // Returns a reference to the form's own action, so its address can be compared with the play
    // button's action.
    static TAction& Action(TMainAction action) { return *MainFormLink.Action(action); }
    static TAction* PlayButtonAction() { return MainFormLink.Item(TMainItem::TBS_BTLecture)->Action(); }
    // True only when both timers run; a false result could still leave one running, so the check
    // after a stop asks each timer separately.
    static bool TimersRun() { return MainForm->MidiTimer->Enabled() && MainForm->AffichageTimer->Enabled(); }
};

TEST_F(PlaybackCommandsTest, APlayModeBecomesThePlayButtonsAndIsKept)
{
    Action(A::Lecture_JouerDebut).Execute();
    EXPECT_TRUE(IsPlaying());
    EXPECT_TRUE(TimersRun());
    EXPECT_EQ(Config->BTLectureSur, 2);
    EXPECT_EQ(Score().CursorBarNumber, 1);
    // While playing the play button stops.
    EXPECT_EQ(PlayButtonAction(), &Action(A::Lecture_Stop));

    Action(A::Lecture_Stop).Execute();
    EXPECT_FALSE(IsPlaying());
    EXPECT_FALSE(MainForm->MidiTimer->Enabled());
    EXPECT_FALSE(MainForm->AffichageTimer->Enabled());
    EXPECT_EQ(PlayButtonAction(), &Action(A::Lecture_JouerDebut));
}

TEST_F(PlaybackCommandsTest, TheSpeedTrainerStopsPlaybackBeforeItsDialogAndPlaysItsBars)
{
    Action(A::Lecture_JouerDebut).Execute();
    ASSERT_TRUE(IsPlaying());
    // Starts as true so that the case also fails if the dialog never opens.
    bool playingDuringTheDialog = true;
    SetModalResponder([&](TForm& form) {
        // Sampled while the dialog is open, because playback runs again once the dialog is
        // accepted and a later check could not tell.
        playingDuringTheDialog = IsPlaying();
        auto& trainer = dynamic_cast<TFSpeedTrainer&>(form);
        trainer.MesDeb->SetText("2");
        trainer.MesFin->SetText("3");
        trainer.BT_OK->Click();
        return trainer.BT_OK->ModalResult();
    });
    EXPECT_TRUE(Action(A::Tools_SpeedTrainer).Execute());
    // The responder holds a reference to a local of this case, so it is removed before that local
    // goes away.
    SetModalResponder({});
    EXPECT_FALSE(playingDuringTheDialog);
    EXPECT_TRUE(IsPlaying());
    EXPECT_TRUE(Midi->SpeedTrainerOn);
    // Playing from the start had put the cursor in bar 1; bar 2 is the first bar typed into the
    // dialog.
    EXPECT_EQ(Score().CursorBarNumber, 2);
    // The play mode that was the play button's comes back on stop.
    Action(A::Lecture_Stop).Execute();
    EXPECT_EQ(PlayButtonAction(), &Action(A::Lecture_JouerDebut));
}

TEST_F(PlaybackCommandsTest, PlayingTheCurrentBarPutsTheCursorBackOnStop)
{
    cMesurePiste& cell = *Score().CursorCell;
    cAccord* second = cell.InsertBeatAfter(cell.LastBeat());
    cell.ResetBeat(second, 6);
    // The note keeps this beat from being empty, so it still exists when the stop returns the
    // cursor to it.
    second->NoteAt(1).Fret = 3;
    second->NoteAt(1).Kind = nkNormal;
    second->Status = btNotes;
    Score().SetCursorBeat(2);
    Action(A::Lecture_JouerMesureEC).Execute();
    EXPECT_EQ(Midi->PlayCurrentBar, 1);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
    Action(A::Lecture_Stop).Execute();
    EXPECT_EQ(Score().CursorBarNumber, 2);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
}

TEST_F(PlaybackCommandsTest, PlayingTheCurrentBarFromAnEmptyLastBeatReturnsToABeatThatExists)
{
    // The empty beat the cursor stands on is dropped when the cursor leaves it for the bar's start.
    cMesurePiste& cell = *Score().CursorCell;
    // This second beat stays empty while the first gets the note, so only the second can be
    // dropped.
    cell.ResetBeat(cell.InsertBeatAfter(cell.LastBeat()), 6);
    cell.FirstBeat->NoteAt(1).Fret = 3;
    cell.FirstBeat->NoteAt(1).Kind = nkNormal;
    cell.FirstBeat->Status = btNotes;
    Score().SetCursorBeat(2);
    Action(A::Lecture_JouerMesureEC).Execute();
    Action(A::Lecture_Stop).Execute();
    // Two beats have become one, so the beat 2 the cursor started from is gone and the stop has to
    // settle on beat 1.
    EXPECT_EQ(Score().CursorCell->BeatCount, 1);
    EXPECT_EQ(Score().CursorBeat, Score().CursorCell->FirstBeat);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
}

TEST_F(PlaybackCommandsTest, AMarkerItemPlaysFromItsBarWithoutChangingThePlayMode)
{
    auto* marker = new cMarker;
    // Bars is indexed by bar number: entry 3 is the bar the cursor reports as 3.
    marker->Bar = Score().Bars[3];
    marker->Name = "Solo";
    Score().AddMarker(marker);
    // The marker was added straight to the score, so the menus are rebuilt before the marker's
    // item is fetched.
    Midi->RebuildMarkerMenus();
    MainFormLink.Item(TMainItem::TBSI_PlayFromMarker)->GetItem(0)->Click();
    EXPECT_TRUE(IsPlaying());
    EXPECT_EQ(Score().CursorBarNumber, 3);
    EXPECT_EQ(Midi->LoopToMarker, 1);
    EXPECT_EQ(Midi->LoopToMarkerBar, 3);
    // Playing from the start would have stored 2 here.
    EXPECT_EQ(Config->BTLectureSur, 1);
}

TEST_F(PlaybackCommandsTest, ATempoFactorIsCheckedAloneAndShownOnItsButton)
{
    Action(A::Tempo_Coef150).Execute();
    EXPECT_DOUBLE_EQ(Midi->SpeedFactor, 1.5);
    EXPECT_EQ(Midi->FactorOn, 1);
    EXPECT_TRUE(Action(A::Tempo_Coef).Checked());
    EXPECT_EQ(MainFormLink.Item(TMainItem::TBI_CoefTempo)->Caption(), "x 1.50");
    for (TMainAction factor : {A::Tempo_Coef025, A::Tempo_Coef050, A::Tempo_Coef075, A::Tempo_Coef125,
                               A::Tempo_Coef175, A::Tempo_Coef200}) {
        EXPECT_FALSE(Action(factor).Checked()) << NameOf(factor);
    }
    EXPECT_TRUE(Action(A::Tempo_Coef150).Checked());
    // Unchecking the factor button plays at the score's tempo again.
    Action(A::Tempo_Coef).Execute();
    EXPECT_EQ(Midi->FactorOn, 0);
}

TEST_F(PlaybackCommandsTest, StepsNeverAppendBeatsOrBars)
{
    // The last bar holds a single beat, so a step forward has nowhere to go; appending would show
    // as a fourth bar or a second beat.
    Score().SetCursorBar(3);
    Action(A::Lecture_PasAPas_Av).Execute();
    EXPECT_EQ(Score().CursorBarNumber, 3);
    EXPECT_EQ(Score().BarCount, 3);
    EXPECT_EQ(Score().CursorCell->BeatCount, 1);
    Action(A::Lecture_PasAPas_Ar).Execute();
    EXPECT_EQ(Score().CursorBarNumber, 2);
    Action(A::Lecture_Debut).Execute();
    EXPECT_EQ(Score().CursorBarNumber, 1);
    Action(A::Lecture_Fin).Execute();
    EXPECT_EQ(Score().CursorBarNumber, 3);
}

TEST_F(PlaybackCommandsTest, TheTogglesAreKeptInTheSettingsAndTheEngine)
{
    // Read first, so the check holds whichever way the setting stood; the loop below is compared
    // with 1 instead and so counts on being off at the start.
    const bool metronome = Config->Metronome;
    Action(A::Lecture_Metronome).Execute();
    EXPECT_EQ(Config->Metronome, !metronome);
    EXPECT_EQ(Midi->Metronome, !metronome);
    const bool countDown = Config->CountDown;
    Action(A::Lecture_CountDown).Execute();
    EXPECT_EQ(Config->CountDown, !countDown);
    EXPECT_EQ(Midi->CountDown, !countDown);
    Action(A::Lecture_EnBoucle).Execute();
    EXPECT_EQ(Midi->Loop, 1);
    const bool entering = Config->JouerPendantSaisie;
    Action(A::Lecture_JouerPendantSaisie).Execute();
    EXPECT_EQ(Config->JouerPendantSaisie, !entering);
}

TEST_F(PlaybackCommandsTest, TheNoteRangeAssistantsStopPlaybackBeforeTheirDialog)
{
    struct Case
    {
        TMainAction Action;
        // A dynamic_cast needs its type at compile time, so each case brings its own test of the
        // dialog's class.
        std::function<bool(TForm&)> IsItsDialog;
    };
    const Case cases[] = {
        {A::Tools_AssistantLetRing,
         [](TForm& f) { return dynamic_cast<TFAssistantLetRing*>(&f) != nullptr; }},
        {A::Tools_AssistantPalmMute,
         [](TForm& f) { return dynamic_cast<TFAssistantPalmMute*>(&f) != nullptr; }},
        {A::Tools_AssistantDynamic,
         [](TForm& f) { return dynamic_cast<TFAssistantDynamic*>(&f) != nullptr; }},
        {A::Tools_PlacementAuto, [](TForm& f) { return dynamic_cast<TFAssistantDoigte*>(&f) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Action(c.Action).Name());
        // Started anew on each turn, since the previous assistant stopped playback.
        Action(A::Lecture_JouerDebut).Execute();
        ASSERT_TRUE(IsPlaying());
        // Counts the dialogs, because the expectations inside the responder would pass unnoticed
        // if it were never called.
        int shown = 0;
        SetModalResponder([&](TForm& form) {
            EXPECT_TRUE(c.IsItsDialog(form));
            EXPECT_FALSE(IsPlaying());
            ++shown;
            return mrCancel;
        });
        Action(c.Action).Execute();
        SetModalResponder(nullptr);
        EXPECT_EQ(shown, 1);
    }
}

} // namespace
