#pragma once

#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPool.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The parts of the main window that the score, the painters and the availability rules reach (its
// actions and items, status panes, paint boxes, track panel and font holders) on a plain owner, without
// the window. Each action records its name when it runs.
class TWindowStandIn
{
public:
    TWindowStandIn();

    TComponent Owner{nullptr};
    std::vector<std::string> ExecutedActions;
};

// Creates the program's singletons in their start-up order (the current score reset to a new one and
// the undo ring holding its first copy) and frees them in the reverse order. The score reaches a
// stand-in of the main window, which records what it is asked.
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
    // Grows the new score to a grid of three bars and two tracks, the cursor on its first cell.
    void GrowToThreeBarsOfTwoTracks();

    // The stand-in window's action of that name, and the caption of its title pane.
    TAction& ActionNamed(const std::string& name) const;
    bool ActionEnabled(const std::string& name) const { return ActionNamed(name).Enabled(); }
    std::string StatusTitle() const;

    std::unique_ptr<TWindowStandIn> Window = std::make_unique<TWindowStandIn>();
    const std::vector<std::string>& ExecutedActions = Window->ExecutedActions;
    std::string Caption;

private:
    // The objects of each pool in use when the case began.
    std::vector<std::size_t> PooledInUse;
};

// Checks every link, number and table of the grid against the others.
void ExpectConsistentGrid(const cPartition& score);

// Makes the beat a played one and gives the string's note the kind and fret.
cNote* Play(cAccord& beat, int string, int fret, int kind = 1);

// Gives the beat a chord diagram that shows its fingering row and its name: Cmaj9 at the third fret.
void GiveFingeredChord(cAccord& beat);

// A copy of the score that shares nothing with it.
std::unique_ptr<cPartition> CopyOf(const cPartition& score);
