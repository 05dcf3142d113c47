#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/score/ScoreFixture.h"

#include <memory>
#include <vector>

// One written beat for building cells: duration code, tuplet, dotted flag and status.
struct BeatSpec
{
    int Code = 0;
    int Tuplet = 1;
    int Dotted = 0;
    int Status = 1;
};

// The plain beats the layout tests write most.
inline const BeatSpec W{-2}; // whole
inline const BeatSpec H{-1}; // half
inline const BeatSpec Q{0};  // quarter
inline const BeatSpec E{1};  // eighth
inline const BeatSpec S{2};  // sixteenth

// The layout x of each beat of the cell, in order.
std::vector<int> BeatPositions(const cMesurePiste* cell);

// The singletons of a score with the score view linked to the display state: a paint box of a
// chosen size and the two scroll bars. The live screen parameters start from their defaults.
class LayoutFixture : public ScoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the view so that the lines have the given width available for bars.
    void SetAvailableWidth(int width);
    void SetViewHeight(int height);

    // Appends bars until the score has the given count, each holding the default beat.
    void GrowTo(int bars);
    void AddTracks(int count);
    // Replaces the beats of a cell; a cursor in the cell goes to its first beat.
    void SetBeats(cMesurePiste* cell, const std::vector<BeatSpec>& beats);
    // Moves the cursor to the cell of a bar and track without the cursor commands.
    void PutCursor(int bar, int track);
    // Adds four tracks and shows the five in the multitrack view, with two lyric lines on track 2: with
    // the default spacings and the staff its row is 280 + 31 = 311 high, the others 280.
    void ShowFiveTracksWithLyricsOnTheSecond();

    std::unique_ptr<TPaintBox> PaintBox;
    std::unique_ptr<TScrollBar> ScrollV;
    std::unique_ptr<TScrollBar> ScrollH;
};
