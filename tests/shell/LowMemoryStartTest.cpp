// The start and the first open where memory is short: a start that cannot go on ends with the reason on
// the error output instead of waiting for an answer nobody can give, and the score named on the command
// line is opened by the same rule of room as one opened from the File menu later. The room the system
// offers is answered by the test.
#include "platform/os/FileBytes.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "score/uFichierFST.h"
#include "shell/Main.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdio>
#include <new>
#include <optional>

namespace {

constexpr std::size_t Megabyte = std::size_t(1) << 20;

class LowMemoryStartTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        SetRoomAnswer(nullptr);
        SetOpenDialogResponder(nullptr);
        SetParams({});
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

// The sound font's room, and what opening a score of three bars and keeping the font's room need: room
// to work in (256 MB) and to save the score (32 MB at the least) besides the font's.
constexpr std::size_t Font = 200 * Megabyte;
constexpr std::size_t Needed = (256 + 32) * Megabyte + Font;

// The memory the test's machine has, of which what the program took is gone.
struct TOpenRoomCase
{
    const char* Name;
    std::size_t Limit;
    bool Opens;
};

class OneRuleOfRoom : public LowMemoryStartTest, public testing::WithParamInterface<TOpenRoomCase>
{
protected:
    void SetUp() override
    {
        LowMemoryStartTest::SetUp();
        ForceDirectories(Folder.File("tmp"));
        SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
        auto score = std::make_unique<cPartition>();
        score->Reset();
        score->InsertBarAfter(score->LastBar());
        score->InsertBarAfter(score->LastBar());
        ASSERT_TRUE(SaveScoreFile(score.get(), Path, Version406, false));
        SetRoomAnswer([this, limit = GetParam().Limit](std::size_t bytes) { return bytes + taken <= limit; });
    }

    // Whether the window's score is the file's three bars, and whether saving it wrote the file again
    // without a word.
    std::string OpenedAndSaved()
    {
        if (CurrentScore->FilePath != Path || CurrentScore->BarCount != 3) {
            return "refused: " + MessageText;
        }
        DeleteFile(Path);
        CurrentScore->SetModified(true);
        MessageText.clear();
        MainFormLink.ExecuteAction(TMainAction::Fichier_Enregistrer);
        return std::string("opened, ") + (FileExists(Path) && MessageText.empty() ? "saved" : "not saved");
    }

    const std::string Path = Folder.File("three bars.fs4");
    std::size_t taken = 0;
};

// The score named on the command line opens at the window's first activation, before the synthesizer's
// sound font is read; one opened from the File menu later finds the font in. Both take the same room,
// the font's counted either way, and give the same answer; a score that opened is saved again.
TEST_P(OneRuleOfRoom, TheCommandLineAndTheFileMenuGiveTheSameAnswerAndWhatOpensCanBeSaved)
{
    const char* expected = GetParam().Opens ? "opened, saved" : "refused: No memory to open three bars.fs4.";
    {
        // The program block promises the font its room as the window is made.
        std::optional<TRoomPromise> font(std::in_place, Font);
        SetParams({ProgramFolder() + "fretscript", Path});
        FirstActivation = true;
        MainForm->FormActivate();
        // The font comes in as the start ends.
        font.reset();
        taken = Font;
        EXPECT_EQ(OpenedAndSaved(), expected) << "from the command line";
    }
    SetParams({});
    delete MainForm;
    ASSERT_TRUE(LoadSettings());
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    MainForm = new TMainForm(nullptr);
    MainForm->SetBounds(0, 0, 1000, 800);
    SetOpenDialogResponder([this](TOpenDialog& dialog) {
        dialog.FileName = Path;
        return true;
    });
    MessageText.clear();
    MainFormLink.ExecuteAction(TMainAction::Fichier_Ouvrir);
    EXPECT_EQ(OpenedAndSaved(), expected) << "from the File menu";
}

INSTANTIATE_TEST_SUITE_P(Table, OneRuleOfRoom,
                         testing::Values(TOpenRoomCase{"AMegabyteShort", Needed - Megabyte, false},
                                         TOpenRoomCase{"AMegabyteToSpare", Needed + Megabyte, true}),
                         [](const testing::TestParamInfo<TOpenRoomCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
