// The start where memory is short: a start that cannot go on ends with the reason on the error output
// instead of waiting for an answer nobody can give.
#include "shell/Main.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdio>
#include <new>

namespace {

class LowMemoryStartTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        StartUnderWay = false;
        MainWindowTest::TearDown();
    }
};

// What ended a start, or let it go on, as the child that ran it wrote on its error output.
struct TStartEndCase
{
    const char* Name;
    bool StartUnderWay;
    bool Answerable;
    // The box that would say so finds no memory to be made in either.
    bool BoxFails;
    const char* Said;
};

class FailureDuringTheStart : public LowMemoryStartTest, public testing::WithParamInterface<TStartEndCase>
{
};

// A window of the start that cannot be painted, or made, for want of memory fails in a handler of the
// toolkit's, which hands the failure to the program: the start ends there, with the reason on the error
// output and in a box only where one can be answered, or without one where the box cannot be made. Once
// the start is over, the same failure is told as any other, and the program goes on.
TEST_P(FailureDuringTheStart, EndsTheStartOnlyWhileItIsUnderWay)
{
    const TStartEndCase& c = GetParam();
    SetTranslation("Gene-MemoireInsuffisante", "No memory left.");
    const std::optional<std::string> outcome = EndingOfChild([this, &c] {
        SetModalWindowsAnswerable(c.Answerable);
        if (c.BoxFails) {
            SetModalResponder([](TForm&) -> TModalResult { throw std::bad_alloc(); });
        }
        StartUnderWay = c.StartUnderWay;
        try {
            throw std::bad_alloc();
        } catch (...) {
            Application->HandleException();
        }
        std::fprintf(stderr, "went on, boxes: %zu %s\n", ModalWindows.size(), MessageText.c_str());
    });
    ASSERT_TRUE(outcome) << "the child waited for ever, or died";
    EXPECT_EQ(*outcome, c.Said);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureDuringTheStart,
    testing::Values(TStartEndCase{"StartingWithoutADisplay", true, false, false,
                                  "exit 1 | There is not enough memory to start the program.\n"},
                    TStartEndCase{"StartingWithADisplay", true, true, false,
                                  "exit 1 | There is not enough memory to start the program.\n"},
                    TStartEndCase{"StartingWithoutMemoryForTheBox", true, true, true,
                                  "exit 1 | There is not enough memory to start the program.\n"},
                    TStartEndCase{"StartedWithoutADisplay", false, false, false,
                                  "exit 0 | No memory left.\nwent on, boxes: 0 \n"},
                    TStartEndCase{"StartedWithADisplay", false, true, false,
                                  "exit 0 | went on, boxes: 1 No memory left.\n"}),
    [](const testing::TestParamInfo<TStartEndCase>& info) { return std::string(info.param.Name); });

class SoundFontWithoutRoom : public LowMemoryStartTest, public testing::WithParamInterface<bool>
{
};

// The start's last step starts reading the synthesizer's sound font: without the room for it the program
// goes on silent and says so, in a box where one can be answered and on the error output where none can.
TEST_P(SoundFontWithoutRoom, IsSaidWhereItCanBeReadAndTheStartEnds)
{
    const bool answerable = GetParam();
    SetTranslation("Gene-SynthMemoireInsuffisante", "No sounds.");
    const std::optional<std::string> outcome = EndingOfChild([this, answerable] {
        SetModalWindowsAnswerable(answerable);
        StartUnderWay = true;
        // As the sound font's source refuses a reading it has no room for.
        FinishStart([] { throw std::bad_alloc(); });
        std::fprintf(stderr, "%s, boxes: %zu %s\n", StartUnderWay ? "starting" : "started",
                     ModalWindows.size(), MessageText.c_str());
    });
    ASSERT_TRUE(outcome) << "the child waited for ever, or died";
    EXPECT_EQ(*outcome, answerable ? "exit 0 | started, boxes: 1 No sounds.\n"
                                   : "exit 0 | No sounds.\nstarted, boxes: 0 \n");
}

INSTANTIATE_TEST_SUITE_P(Display, SoundFontWithoutRoom, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Answerable" : "NoOneAnswers");
                         });

} // namespace
