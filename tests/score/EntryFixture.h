#pragma once

#include "CursorFixture.h"
#include "platform/ui/Forms.h"
#include "score/uSnapshot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A cursor fixture for the entry and effect commands: no automatic backup, no modal responder left
// behind, and checks that a command is one undo step or none.
class EntryFixture : public CursorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The command changes the score as one undo step: undo gives back the score before it, redo the
    // score after it.
    template <class Command> void ExpectOneUndoStep(Command command)
    {
        RestartUndo();
        const std::unique_ptr<cPartition> before = CopyOf(Score());
        command();
        EXPECT_EQ(UndoRedo->Count, 2);
        EXPECT_FALSE(Score() == *before);
        // A cell the command changed but did not tell the ring of would keep its old beats in the
        // state, and undo after a later step would give back a score that never was.
        EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
        const std::unique_ptr<cPartition> after = CopyOf(Score());
        UndoRedo->Undo();
        EXPECT_TRUE(Score() == *before);
        UndoRedo->Redo();
        EXPECT_TRUE(Score() == *after);
    }

    // The command changes nothing and takes no undo step.
    template <class Command> void ExpectNoChange(Command command)
    {
        RestartUndo();
        const std::unique_ptr<cPartition> before = CopyOf(Score());
        command();
        EXPECT_EQ(UndoRedo->Count, 1);
        EXPECT_TRUE(Score() == *before);
    }

    // Answers every dialog of the type with the function; any other form fails the test.
    template <class Dialog> void Answer(std::function<TModalResult(Dialog&)> answer)
    {
        SetModalResponder([this, answer](TForm& form) {
            auto* dialog = dynamic_cast<Dialog*>(&form);
            if (!dialog) {
                ADD_FAILURE() << "unexpected dialog";
                return mrCancel;
            }
            ++DialogsShown;
            return answer(*dialog);
        });
    }
    void ForbidDialogs()
    {
        SetModalResponder([](TForm&) {
            ADD_FAILURE() << "no dialog expected";
            return mrCancel;
        });
    }

    // Answers every message box with answer, given how many boxes came before it, and records it as
    // "title: text" in Messages; any other form fails the test.
    void RecordMessageBoxes(std::function<TModalResult(std::size_t)> answer);

    int DialogsShown = 0;
    std::vector<std::string> Messages;
};
