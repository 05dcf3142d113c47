// The spin buttons of the bar and paste-count edits, driven through the buttons' own events and the
// repeat timer's ticks (no real time passes).
#include "EntryFixture.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCouper.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/SpinButtons.h"

#include <memory>
#include <string>

namespace {

class SpinEditTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        Cut = std::make_unique<TFMesureCouper>(nullptr);
        Cut->BarCount = 200;
        Cut->MesDeb->SetText("1");
    }

    std::unique_ptr<TFMesureCouper> Cut;
};

TEST_F(SpinEditTest, AHeldButtonSpeedsUpThenMovesByThree)
{
    // Ticks come 300 ms after the press, 300 ms later again, then every 100 ms, from the eleventh
    // tick every 50 ms; from the thirtieth tick on each moves the value by 3.
    struct Step
    {
        int Ticks; // ticks so far
        int Value;
        int Interval; // before the next tick
    };
    PressSpin(Cut->MesDebUp);
    ASSERT_TRUE(Cut->Timer1->Enabled());
    EXPECT_EQ(Cut->Timer1->Interval(), 300);
    int ticks = 0;
    for (const Step step : {Step{1, 2, 300}, Step{2, 3, 100}, Step{10, 11, 100}, Step{11, 12, 50},
                            Step{29, 30, 50}, Step{30, 33, 50}, Step{31, 36, 50}}) {
        SCOPED_TRACE(step.Ticks);
        TickSpin(Cut->Timer1, step.Ticks - ticks);
        ticks = step.Ticks;
        EXPECT_EQ(Cut->MesDeb->Text(), std::to_string(step.Value));
        EXPECT_EQ(Cut->Timer1->Interval(), step.Interval);
    }
    ReleaseSpin(Cut->MesDebUp);
    EXPECT_FALSE(Cut->Timer1->Enabled());
    // The other edit's timer never ran.
    EXPECT_FALSE(Cut->Timer2->Enabled());
}

TEST_F(SpinEditTest, ValuesStayWithinOneAndTheBarCount)
{
    Cut->BarCount = 35;
    Cut->MesDeb->SetText("30");
    PressSpin(Cut->MesDebUp);
    TickSpin(Cut->Timer1, 40);
    EXPECT_EQ(Cut->MesDeb->Text(), "35");
    Cut->MesDebUp->OnClick(Cut->MesDebUp);
    EXPECT_EQ(Cut->MesDeb->Text(), "35");
    ReleaseSpin(Cut->MesDebUp);

    PressSpin(Cut->MesDebDown);
    TickSpin(Cut->Timer1, 40);
    EXPECT_EQ(Cut->MesDeb->Text(), "1");
    Cut->MesDebDown->OnClick(Cut->MesDebDown);
    EXPECT_EQ(Cut->MesDeb->Text(), "1");
}

TEST_F(SpinEditTest, AShortClickStepsByOne)
{
    PressSpin(Cut->MesFinUp);
    ReleaseSpin(Cut->MesFinUp);
    Cut->MesFin->SetText("7");
    Cut->MesFinUp->OnClick(Cut->MesFinUp);
    EXPECT_EQ(Cut->MesFin->Text(), "8");
    Cut->MesFinDown->OnClick(Cut->MesFinDown);
    Cut->MesFinDown->OnClick(Cut->MesFinDown);
    EXPECT_EQ(Cut->MesFin->Text(), "6");
}

TEST_F(SpinEditTest, TheEditTakesDigitsAndStepsWithTheArrowAndKeypadKeys)
{
    for (const char typed : {'a', '-', ' ', '+'}) {
        char key = typed;
        Cut->MesDeb->OnKeyPress(Cut->MesDeb, key);
        EXPECT_EQ(key, 0) << typed;
    }
    for (const char typed : {'0', '9', char(VK_BACK)}) {
        char key = typed;
        Cut->MesDeb->OnKeyPress(Cut->MesDeb, key);
        EXPECT_EQ(key, typed);
    }
    Cut->MesDeb->SetText("10");
    for (WORD key : {VK_UP, VK_ADD, VK_ADD}) {
        Cut->MesDeb->OnKeyDown(Cut->MesDeb, key, 0);
        EXPECT_NE(key, 0); // not consumed
    }
    EXPECT_EQ(Cut->MesDeb->Text(), "13");
    for (WORD key : {VK_DOWN, VK_SUBTRACT}) {
        Cut->MesDeb->OnKeyDown(Cut->MesDeb, key, 0);
    }
    EXPECT_EQ(Cut->MesDeb->Text(), "11");
}

TEST_F(SpinEditTest, TextThatIsNoNumberIsLeftAloneAndRefused)
{
    // Pasted past the key filter: neither a click nor a tick can read it.
    for (const char* text : {"", "12a", "x"}) {
        SCOPED_TRACE(text);
        Cut->MesDeb->SetText(text);
        Cut->MesDebUp->OnClick(Cut->MesDebUp);
        PressSpin(Cut->MesDebUp);
        TickSpin(Cut->Timer1, 3);
        ReleaseSpin(Cut->MesDebUp);
        EXPECT_EQ(Cut->MesDeb->Text(), text);
    }
}

TEST_F(SpinEditTest, ThePasteCountTicksSteadilyByOneUpToTheBarLimit)
{
    TFMesureColler paste(nullptr);
    PressSpin(paste.NbPasteUp);
    EXPECT_EQ(paste.Timer1->Interval(), 300);
    TickSpin(paste.Timer1);
    EXPECT_EQ(paste.Timer1->Interval(), 300);
    EXPECT_EQ(paste.NbPasting->Text(), "2");
    TickSpin(paste.Timer1, 39);
    EXPECT_EQ(paste.Timer1->Interval(), 130);
    EXPECT_EQ(paste.NbPasting->Text(), "41"); // never by 3
    paste.NbPasting->SetText("2046");
    TickSpin(paste.Timer1, 5);
    EXPECT_EQ(paste.NbPasting->Text(), "2048");
    // Typed, the count may go further; the paste command refuses totals past the bar limit.
    paste.NbPasting->SetText("9999");
    int count = 0;
    EXPECT_TRUE(paste.ReadCount(count));
    EXPECT_EQ(count, 9999);
}

} // namespace
