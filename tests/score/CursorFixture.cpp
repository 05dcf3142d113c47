/*
 * Lays out beats by duration code and sets the cursor directly, so that a test starts from a known
 * place without running MoveCursor first. ExpectCursor then checks both the cursor's numbers and
 * the objects that go with them.
 */
#include "CursorFixture.h"

// Only adds tracks and bars; a score that is already larger keeps its size.
void CursorFixture::MakeGrid(int bars, int tracks)
{
    cPartition& score = Score();
    while (score.TrackCount < tracks) {
        score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
    }
    while (score.BarCount < bars) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    score.ResetCursor();
}

cAccord* CursorFixture::AddBeat(int bar, int track, int code, int status)
{
    cMesurePiste& cell = *Score().CellAt(bar, track);
    cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
    cell.ResetBeat(beat, cell.Track->StringCount);
    beat->Duration = static_cast<int8_t>(code);
    // Ticks follow from the duration, so the code is set first; completeness is updated last, with
    // the beat finished.
    beat->ComputeTicks();
    beat->PropagateDuration();
    beat->Status = static_cast<uint8_t>(status);
    cell.UpdateCompleteness();
    return beat;
}

void CursorFixture::FillCell(int bar, int track, std::initializer_list<int> codes)
{
    cMesure::ClearCell(Score().CellAt(bar, track));
    for (int code : codes) {
        Play(*AddBeat(bar, track, code, 1), 1, 0);
    }
}

void CursorFixture::PlaceCursor(int bar, int track, int beat, int string)
{
    cPartition& score = Score();
    score.CursorBarNumber = bar;
    score.CursorTrackNumber = track;
    score.CursorCell = score.CellAt(bar, track);
    // Takes only a beat number, so the cursor's cell has to be set before it.
    score.SetCursorBeat(beat);
    score.CursorStringNumber = string;
    score.SetCursorString(string);
}

void CursorFixture::RestartUndo()
{
    UndoRedo->Clear();
    // Leaves one copy in the ring, the count from which tests measure.
    UndoRedo->PushSnapshot(true);
}

void CursorFixture::ExpectCursor(int bar, int track, int beat) const
{
    const cPartition& score = *CurrentScore;
    EXPECT_EQ(score.CursorBarNumber, bar);
    EXPECT_EQ(score.CursorTrackNumber, track);
    EXPECT_EQ(score.CursorBeatNumber, beat);
    // The objects follow the numbers.
    EXPECT_EQ(score.CursorCell, score.CellAt(bar, track));
    ASSERT_NE(score.CursorBeat, nullptr);
    EXPECT_EQ(score.CursorBeat, score.CursorCell->Beats[beat]);
    // Numbers below 1 are no index into Strings.
    if (score.CursorStringNumber >= 1) {
        EXPECT_EQ(score.CursorNote, score.CursorBeat->Strings[score.CursorStringNumber]);
    }
}
