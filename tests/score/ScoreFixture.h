#pragma once

#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPool.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Creates the program's singletons in their start-up order (the current score reset to a new one and
// the undo ring holding its first copy) and frees them in the reverse order. It records what the score
// asks of the main window.
class ScoreFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs an edit under the command protocol: store the cursor, change, refresh, mark modified, push.
    template <class Change> void Edit(Change change)
    {
        UndoRedo->StoreCursor();
        change(*CurrentScore);
        CurrentScore->Refresh();
        CurrentScore->SetModified(false);
        UndoRedo->PushSnapshot(false);
    }

    cPartition& Score() { return *CurrentScore; }

    // The last enabled state the score gave the action, or -1 when it gave none.
    int ActionState(const std::string& action) const;

    std::vector<std::pair<std::string, bool>> ActionStates;
    std::vector<std::string> ExecutedActions;
    std::string Caption;
    std::string StatusTitle;

private:
    std::size_t NotesInUse = 0;
    std::size_t BeatsInUse = 0;
};

// Checks every link, number and table of the grid against the others.
void ExpectConsistentGrid(const cPartition& score);

// Makes the beat a played one and gives the string's note the kind and fret.
cNote* Play(cAccord& beat, int string, int fret, int kind = 1);

// A copy of the score that shares nothing with it.
std::unique_ptr<cPartition> CopyOf(const cPartition& score);
