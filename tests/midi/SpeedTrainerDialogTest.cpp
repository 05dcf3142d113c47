// The speed trainer's dialog: what activation fills in, the order in which OK checks the fields, the
// ranges the spin buttons keep and the texts of the patch. Held buttons are driven through their own
// events and the repeat timers' ticks; no real time passes.
#include "midi/DlgSpeedTrainer.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/SpinButtons.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using TTexts = std::array<std::string, 5>; // start bar, end bar, start tempo, end tempo, variation

// Gives each test a new dialog over a five-bar score at tempo 125. The helpers treat the five
// edits as one row in a fixed order, so a whole form can be typed, read back or compared in one
// go.
class SpeedTrainerDialogTest : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        Score().Tempo = 125;
        SetBarCount(5);
        Dialog = std::make_unique<TFSpeedTrainer>(nullptr);
    }
    void TearDown() override
    {
        // Tests install responders that capture their local variables by reference. Those locals
        // are gone once the test body ends, so the responder is cleared before anything else is
        // torn down.
        SetModalResponder({});
        // The dialog goes before the score fixture, the reverse of the order in SetUp.
        Dialog.reset();
        ScoreFixture::TearDown();
    }

    // Only ever grows the score: a count at or below the present one changes nothing. LastBar() is
    // asked again on each pass, so every new bar lands at the end.
    static void SetBarCount(int count)
    {
        while (CurrentScore->BarCount < count)
            CurrentScore->InitBarHeader(CurrentScore->InsertBarAfter(CurrentScore->LastBar()));
    }
    // The order must match TTexts, because Texts, Type and the Refused index all pair the two by
    // position. The pointers belong to the current Dialog, so fetch them again after it is
    // replaced.
    std::array<TEdit*, 5> Edits() const
    {
        return {Dialog->MesDeb, Dialog->MesFin, Dialog->TempoDeb, Dialog->TempoFin, Dialog->Variation};
    }
    TTexts Texts() const
    {
        TTexts texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = Edits()[i]->Text();
        return texts;
    }
    // Overwrites all five fields; an empty string blanks its field.
    void Type(const TTexts& texts) const
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            Edits()[i]->SetText(texts[i]);
    }

    std::unique_ptr<TFSpeedTrainer> Dialog;
};

// The end tempo is set to 90 beforehand and must survive. The other four start empty and take the
// cursor's bar 3, the score's 5 bars, its tempo 125 and a variation of 0.
TEST_F(SpeedTrainerDialogTest, ActivationFillsOnlyTheEmptyFieldsAndFocusesTheStartBar)
{
    Score().SetCursorBar(3);
    Dialog->TempoFin->SetText("90");
    TTexts shown;
    TWinControl* focused = nullptr;
    // Runs while the dialog is open, so texts and focus are recorded here and compared after
    // ShowModal returns.
    SetModalResponder([&](TForm&) {
        shown = Texts();
        focused = Dialog->ActiveControl();
        return mrCancel;
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_EQ(shown, (TTexts{"3", "5", "125", "90", "0"}));
    EXPECT_EQ(focused, Dialog->MesDeb);
}

// The first rows spoil one field each. The later ones spoil several, to show that the leftmost
// wrong field gets the message and the focus; the last two must pass.
TEST_F(SpeedTrainerDialogTest, OkRefusesTheFirstWrongFieldInOrder)
{
    // Lies outside the indexes 0 to 4 that Refused otherwise holds.
    constexpr int Accepted = -1;
    struct Case
    {
        const char* Name;
        TTexts Typed;
        int Refused; // index of the edit that keeps the focus
    };
    // The score has 5 bars.
    const Case cases[] = {
        {"start bar empty", {"", "3", "120", "80", "7"}, 0},
        {"start bar 0", {"0", "3", "120", "80", "7"}, 0},
        {"start bar past the score", {"6", "6", "120", "80", "7"}, 0},
        {"end bar before the start bar", {"5", "3", "120", "80", "7"}, 1},
        {"end bar empty", {"2", "", "120", "80", "7"}, 1},
        {"end bar 0", {"2", "0", "120", "80", "7"}, 1},
        {"end bar past the score", {"2", "6", "120", "80", "7"}, 1},
        {"start tempo empty", {"2", "3", "", "80", "7"}, 2},
        {"start tempo 0", {"2", "3", "0", "80", "7"}, 2},
        {"end tempo empty", {"2", "3", "120", "", "7"}, 3},
        {"end tempo 0", {"2", "3", "120", "0", "7"}, 3},
        {"variation empty", {"2", "3", "120", "80", ""}, 4},
        {"everything wrong", {"0", "0", "0", "0", ""}, 0},
        {"bars right, the rest wrong", {"2", "3", "0", "0", ""}, 2},
        {"end bar wrong before the tempos", {"3", "2", "0", "0", ""}, 1},
        {"end tempo wrong before the variation", {"2", "3", "120", "0", ""}, 3},
        {"variation 0, one bar", {"5", "5", "80", "120", "0"}, Accepted},
        {"the edges of every range", {"1", "5", "1", "999", "999"}, Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog for each case, so neither texts nor a pending refusal carry over from the
        // previous row.
        Dialog = std::make_unique<TFSpeedTrainer>(nullptr);
        int messages = 0;
        TWinControl* focused = nullptr;
        SetModalResponder([&](TForm& form) {
            // The responder is re-entered: the click on OK below opens the message box while the
            // dialog's own call is still running. Any form other than the dialog is therefore
            // counted as a message and answered with mrOk.
            if (&form != Dialog.get()) {
                EXPECT_NE(dynamic_cast<TFMyMsg*>(&form), nullptr);
                ++messages;
                return mrOk;
            }
            // Typed after activation, which fills empty fields.
            Type(c.Typed);
            // Any message has been shown and answered by the time Click returns, so the focus read
            // next is where the refusal left it.
            Dialog->BT_OK->Click();
            focused = Dialog->ActiveControl();
            return Dialog->BT_OK->ModalResult();
        });
        const TModalResult result = Dialog->ShowModal();
        SetModalResponder({});
        if (c.Refused == Accepted) {
            EXPECT_EQ(result, mrOk);
            EXPECT_EQ(messages, 0);
            continue;
        }
        EXPECT_EQ(result, mrNone);
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(focused, Edits()[std::size_t(c.Refused)]);
        EXPECT_EQ(Texts(), c.Typed); // what was typed stays
        // The refusal held for one close only.
        EXPECT_TRUE(Dialog->CloseQuery());
    }
}

TEST_F(SpeedTrainerDialogTest, HoldingTheEndBarButtonSpeedsUpAndStopsAtTheBarCount)
{
    // With 40 bars the steps of 3 overshoot the end: 30 + 3 gives 33, then 36 and 39, and tick 33
    // would give 42 but stops at 40.
    SetBarCount(40);
    Dialog->MesFin->SetText("1");
    // Ticks come 300 ms after the press, 300 ms later again, then every 100 ms, from the eleventh tick
    // every 50 ms; from the thirtieth each moves the bar by 3, up to the score's 40 bars.
    struct Step
    {
        int Ticks; // ticks so far
        int Value;
        int Interval; // before the next tick
    };
    // The press only starts the timer; the text is still 1 until the first tick makes it 2.
    PressSpin(Dialog->MesFinUp);
    ASSERT_TRUE(Dialog->Timer2->Enabled());
    EXPECT_EQ(Dialog->Timer2->Interval(), 300);
    int ticks = 0;
    for (const Step step :
         {Step{1, 2, 300}, Step{2, 3, 100}, Step{10, 11, 100}, Step{11, 12, 50}, Step{29, 30, 50},
          Step{30, 33, 50}, Step{32, 39, 50}, Step{33, 40, 50}, Step{40, 40, 50}}) {
        SCOPED_TRACE(step.Ticks);
        // Step.Ticks is a running total, so only the difference is played: going from 2 to 10
        // takes 8 ticks.
        TickSpin(Dialog->Timer2, step.Ticks - ticks);
        ticks = step.Ticks;
        EXPECT_EQ(Dialog->MesFin->Text(), std::to_string(step.Value));
        EXPECT_EQ(Dialog->Timer2->Interval(), step.Interval);
    }
    ReleaseSpin(Dialog->MesFinUp);
    EXPECT_FALSE(Dialog->Timer2->Enabled());
    // Each field repeats through its own timer, so holding the end bar's button must leave the
    // other four off.
    for (TTimer* other : {Dialog->Timer1, Dialog->Timer3, Dialog->Timer4, Dialog->Timer5})
        EXPECT_FALSE(other->Enabled());
}

TEST_F(SpeedTrainerDialogTest, TheTemposStayWithinOneAnd999AndTheVariationAtOrAboveZero)
{
    struct Case
    {
        const char* Name;
        // Members rather than objects, so the table doesn't depend on a particular dialog; they
        // are applied to the current one in the loop.
        TEdit* TFSpeedTrainer::*Edit;
        TSpeedButton* TFSpeedTrainer::*Button;
        TTimer* TFSpeedTrainer::*Timer;
        const char* Before;
        const char* Held;    // after 40 ticks
        const char* Clicked; // after one more click
    };
    // At the end bar's pace 40 ticks move a value by 29 + 11 x 3 = 62, so 950 would reach 1012 and
    // 30 would reach -32. Steps of one alone would stop at 990, short of the upper limit.
    const Case cases[] = {
        {"start tempo up", &TFSpeedTrainer::TempoDeb, &TFSpeedTrainer::TempoDebUp, &TFSpeedTrainer::Timer3,
         "950", "999", "999"},
        {"start tempo down", &TFSpeedTrainer::TempoDeb, &TFSpeedTrainer::TempoDebDown,
         &TFSpeedTrainer::Timer3, "30", "1", "1"},
        {"end tempo up", &TFSpeedTrainer::TempoFin, &TFSpeedTrainer::TempoFinUp, &TFSpeedTrainer::Timer4,
         "950", "999", "999"},
        {"end tempo down", &TFSpeedTrainer::TempoFin, &TFSpeedTrainer::TempoFinDown, &TFSpeedTrainer::Timer4,
         "30", "1", "1"},
        {"variation up", &TFSpeedTrainer::Variation, &TFSpeedTrainer::VariationUp, &TFSpeedTrainer::Timer5,
         "950", "999", "999"},
        {"variation down", &TFSpeedTrainer::Variation, &TFSpeedTrainer::VariationDown,
         &TFSpeedTrainer::Timer5, "30", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEdit* edit = (*Dialog).*c.Edit;
        TSpeedButton* button = (*Dialog).*c.Button;
        edit->SetText(c.Before);
        PressSpin(button);
        TickSpin((*Dialog).*c.Timer, 40);
        ReleaseSpin(button);
        EXPECT_EQ(edit->Text(), c.Held);
        // A single click at the limit must not step past it either.
        button->OnClick(button);
        EXPECT_EQ(edit->Text(), c.Clicked);
    }
    // A click moves the variation from 0 by one.
    Dialog->VariationUp->OnClick(Dialog->VariationUp);
    // The 0 comes from the table's last row, "variation down", so that row has to stay last.
    EXPECT_EQ(Dialog->Variation->Text(), "1");
}

TEST_F(SpeedTrainerDialogTest, ActivationTakesThePatchTextsAndAccelerators)
{
    // Both are globals shared with other tests, so they are saved here and put back before the
    // checks. The captions were already filled in during activation and keep their texts.
    const TStringList saved = PatchLines;
    const bool savedShortcuts = AutoShortcuts;
    PatchLines.Clear();
    // Each block is a header line followed by its quoted texts: first the common buttons, then
    // this dialog's own. The quotes don't appear in the captions.
    for (const char* line :
         {"DLG_000", "\"OK\"", "\"Cancel\"", "\"Yes\"", "\"No\"", "\"Help\"", "DLG_ASS_ST_000",
          "\"Speed trainer\"", "\"Bars\"", "\"Tempo\"", "\"to\"", "\"Change per pass\""})
        PatchLines.Add(line);
    AutoShortcuts = true;
    SetModalResponder([](TForm&) { return mrCancel; });
    Dialog->ShowModal();
    PatchLines = saved;
    AutoShortcuts = savedShortcuts;

    EXPECT_EQ(Dialog->Caption(), "Speed trainer");
    EXPECT_EQ(Dialog->BT_OK->Caption(), "&OK");
    EXPECT_EQ(Dialog->BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(Dialog->BT_Aide->Hint(), "Help");
    EXPECT_EQ(Dialog->Lab_Mesure->Caption(), "&Bars");
    EXPECT_EQ(Dialog->Lab_Tempo->Caption(), "&Tempo");
    // "Cancel" took the C.
    EXPECT_EQ(Dialog->Lab_Variation->Caption(), "C&hange per pass");
    // The single "to" serves both labels. It gets no accelerator: O and T are already used by
    // "&OK" and "&Tempo".
    EXPECT_EQ(Dialog->Lab_a->Caption(), "to");
    EXPECT_EQ(Dialog->Lab_a2->Caption(), "to");
}

} // namespace
