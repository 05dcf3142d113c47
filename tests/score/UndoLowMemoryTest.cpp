// The undo ring running out of memory while it takes a state: the score being edited stays as the edit
// left it, the ring keeps no half-made state, undo is disabled and the user is told so. The copies of
// beats fail where the test says.
#include "ScoreFixture.h"
#include "platform/os/MemoryRoom.h"
#include "platform/ui/Forms.h"
#include "score/uSnapshot.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/Translations.h"

#include <gtest/gtest.h>

namespace {

// As good as no end: the memory does not come back.
constexpr std::size_t EveryAllocation = 1000000;
// Three bars of two tracks.
constexpr std::size_t CellsOfTheScore = 6;

// A score of three bars and two tracks, one beat to a cell, each with a note of its own so that the
// ring copies every cell apart, whose undo ring holds its first state; message boxes are answered and
// their texts recorded.
class UndoLowMemory : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        Config->AutoBackup = false;
        SetTranslation("Annul-MemoireInsuffisante", "Too little memory: earlier steps cannot be undone.");
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
            }
            return mrOk;
        });
        GrowToThreeBarsOfTwoTracks();
        for (int bar = 1; bar <= 3; ++bar) {
            for (int track = 1; track <= 2; ++track) {
                Play(*Score().CellAt(bar, track)->FirstBeat, 2, 3 * bar + track);
            }
        }
        UndoRedo->Clear();
        BeatsOutsideTheRing = TObjectPool<cAccord>::InUse();
        UndoRedo->Restart();
    }

    void TearDown() override
    {
        FailAllocations(0, 0);
        SetModalResponder(nullptr);
        ScoreFixture::TearDown();
    }

    // An edit under the command protocol whose push finds the memory as FailAllocations leaves it.
    template <class Change> void EditWithAllocations(std::size_t after, std::size_t count, Change change)
    {
        UndoRedo->StoreCursor();
        change(*CurrentScore);
        CurrentScore->Refresh();
        CurrentScore->SetModified(false);
        FailAllocations(after, count);
        UndoRedo->PushSnapshot(false);
        FailAllocations(0, 0);
    }

    std::vector<std::string> Messages;
    const std::vector<std::string> TooLittleMemory{"Too little memory: earlier steps cannot be undone."};
    // The beats of the score and of everything else the program holds, the ring's own apart.
    std::size_t BeatsOutsideTheRing = 0;
};

struct FailureCase
{
    const char* Name;
    std::size_t After;
    std::size_t Count;
    // The states in the ring afterwards: the score as the edit left it when memory came back for it,
    // none when it did not.
    int States;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.Name;
}

class UndoLowMemoryPush : public UndoLowMemory, public testing::WithParamInterface<FailureCase>
{
};

// The edit changes two cells, bar 2's of track 2 and bar 3's of track 1, one beat each: the push copies
// those two beats, in bar order; the ring starting again copies all six.
TEST_P(UndoLowMemoryPush, KeepsNoHalfStateDisablesUndoAndSaysSo)
{
    const FailureCase& c = GetParam();
    Edit([](cPartition& score) { score.Tempo = 90; });
    ASSERT_TRUE(UndoRedo->CanUndo());
    ASSERT_TRUE(Messages.empty());

    EditWithAllocations(c.After, c.Count, [](cPartition& score) {
        Play(*score.CellAt(2, 2)->FirstBeat, 3, 7);
        Play(*score.CellAt(3, 1)->FirstBeat, 1, 5);
    });

    EXPECT_EQ(Messages, TooLittleMemory);
    // The edit stands, the steps before it are gone.
    EXPECT_EQ(Score().CellAt(2, 2)->FirstBeat->NoteAt(3).Fret, 7);
    EXPECT_EQ(Score().CellAt(3, 1)->FirstBeat->NoteAt(1).Fret, 5);
    EXPECT_EQ(Score().Tempo, 90);
    EXPECT_EQ(UndoRedo->Count, c.States);
    EXPECT_FALSE(UndoRedo->CanUndo());
    EXPECT_FALSE(UndoRedo->CanRedo());
    EXPECT_FALSE(ActionEnabled("Edition_Annuler"));
    if (c.States == 1) {
        ASSERT_NE(UndoRedo->Snapshots[1], nullptr);
        EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
    }
    // The ring holds a beat of its own for each cell of its one state, and nothing of the state that
    // did not fit.
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), BeatsOutsideTheRing + std::size_t(c.States) * CellsOfTheScore);

    // With the memory back, the next edit undoes to the state the ring started again from.
    Messages.clear();
    Edit([](cPartition& score) { score.Tempo = 75; });
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(UndoRedo->CanUndo(), c.States == 1);
    UndoRedo->Undo();
    EXPECT_EQ(Score().Tempo, c.States == 1 ? 90 : 75);
    EXPECT_EQ(Score().CellAt(2, 2)->FirstBeat->NoteAt(3).Fret, 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoLowMemoryPush,
                         testing::Values(FailureCase{"TheFirstCopyFails", 0, 1, 1},
                                         FailureCase{"TheSecondCopyFails", 1, 1, 1},
                                         FailureCase{"MemoryStaysGone", 0, EveryAllocation, 0},
                                         FailureCase{"MemoryGoesAfterTheFirstCopy", 1, EveryAllocation, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

class UndoLowMemoryRestart : public UndoLowMemory, public testing::WithParamInterface<FailureCase>
{
};

// A new score replaced the current one, and the ring's first state of it, a copy of each cell's one
// beat, does not fit.
TEST_P(UndoLowMemoryRestart, DisablesUndoAndSaysSo)
{
    const FailureCase& c = GetParam();
    Edit([](cPartition& score) { score.Tempo = 90; });
    UndoRedo->Undo();
    ASSERT_TRUE(UndoRedo->CanRedo());
    Play(*Score().CellAt(3, 1)->FirstBeat, 1, 5);

    FailAllocations(c.After, c.Count);
    UndoRedo->Restart();
    FailAllocations(0, 0);

    EXPECT_EQ(Messages, TooLittleMemory);
    EXPECT_EQ(UndoRedo->Count, c.States);
    EXPECT_FALSE(UndoRedo->CanUndo());
    EXPECT_FALSE(UndoRedo->CanRedo());
    EXPECT_FALSE(ActionEnabled("Edition_Annuler"));
    EXPECT_FALSE(ActionEnabled("Edition_Retablir"));
    EXPECT_EQ(Score().CellAt(3, 1)->FirstBeat->NoteAt(1).Fret, 5);
    if (c.States == 1) {
        ASSERT_NE(UndoRedo->Snapshots[1], nullptr);
        EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
    }
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), BeatsOutsideTheRing + std::size_t(c.States) * CellsOfTheScore);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoLowMemoryRestart,
                         testing::Values(FailureCase{"TheFirstCopyFails", 0, 1, 1},
                                         FailureCase{"TheLastCopyFails", CellsOfTheScore - 1, 1, 1},
                                         FailureCase{"MemoryStaysGone", 0, EveryAllocation, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
