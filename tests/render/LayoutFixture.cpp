/*
 * Prepares the state the layout tests run on: controls without a parent are linked to the display
 * object, and the global screen parameters go back to their defaults. The helpers then edit the
 * score and the cursor directly. They lay nothing out, so a test calls the layout itself once its
 * score is ready.
 */
#include "LayoutFixture.h"

void LayoutFixture::SetUp()
{
    ScoreFixture::SetUp();
    ParamEcran = TParamEcran{};
    PaintBox = std::make_unique<TPaintBox>(nullptr);
    ScrollV = std::make_unique<TScrollBar>(nullptr);
    ScrollV->SetKind(sbVertical);
    ScrollH = std::make_unique<TScrollBar>(nullptr);
    Affichage->PaintBox_Partition = PaintBox.get();
    Affichage->ScrollBar_TablatureV = ScrollV.get();
    Affichage->ScrollBar_TablatureH = ScrollH.get();
    // Reads the margins from ParamEcran, so it has to follow the reset above.
    SetAvailableWidth(600);
    SetViewHeight(600);
}

void LayoutFixture::TearDown()
{
    // The display object holds plain pointers to controls the fixture owns, so they are cleared
    // before the controls are destroyed.
    Affichage->PaintBox_Partition = nullptr;
    Affichage->ScrollBar_TablatureV = nullptr;
    Affichage->ScrollBar_TablatureH = nullptr;
    ScrollH.reset();
    ScrollV.reset();
    PaintBox.reset();
    ScoreFixture::TearDown();
    ParamEcran = TParamEcran{};
}

void LayoutFixture::SetAvailableWidth(int width)
{
    // The margins are added as they stand now; a test that changes them later has to call this
    // again.
    PaintBox->SetWidth(width + ParamEcran.MargeGaucheLignes + ParamEcran.MargeDroiteLignes);
}

void LayoutFixture::SetViewHeight(int height)
{
    PaintBox->SetHeight(height);
}

void LayoutFixture::GrowTo(int bars)
{
    while (Score().BarCount < bars) {
        Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    }
}

void LayoutFixture::AddTracks(int count)
{
    for (int i = 0; i < count; ++i) {
        Score().InitTrack(Score().InsertTrackAfter(Score().LastTrack()), false);
    }
}

void LayoutFixture::SetBeats(cMesurePiste* cell, const std::vector<BeatSpec>& beats)
{
    cell->DeleteAllBeats();
    for (const BeatSpec& spec : beats) {
        cAccord* beat = cell->InsertBeatAfter(cell->LastBeat());
        cell->ResetBeat(beat, cell->Track->StringCount);
        beat->Duration = static_cast<int8_t>(spec.Code);
        beat->Tuplet = spec.Tuplet;
        beat->Dotted = static_cast<uint8_t>(spec.Dotted);
        beat->Status = static_cast<uint8_t>(spec.Status);
        // Needs the duration and tuplet set first: code 4 in a tuplet of 7 gives 480 / 16 x 4 / 7
        // = 17.14 ticks.
        beat->ComputeTicks();
    }
    cell->UpdateCompleteness();
    // The old beats are gone: a cursor left on them would point into freed memory, which the pool
    // soon hands to the new beats.
    if (Score().CursorCell == cell) {
        PutCursor(cell->Bar->Number, cell->Track->Number);
    }
}

void LayoutFixture::PutCursor(int bar, int track)
{
    cPartition& score = Score();
    score.CursorBarNumber = bar;
    score.CursorTrackNumber = track;
    // The cell must exist, as it is dereferenced below; a cell without beats leaves both beat and
    // note null.
    score.CursorCell = score.CellAt(bar, track);
    score.CursorBeatNumber = 1;
    score.CursorBeat = score.CursorCell->FirstBeat;
    score.CursorNote = score.CursorBeat ? &score.CursorBeat->NoteAt(1) : nullptr;
}

void LayoutFixture::ShowFiveTracksWithLyricsOnTheSecond()
{
    // Makes five only from a score that still has its single track.
    AddTracks(4);
    Score().Informations->LyricsTrack = 2;
    Score().Informations->Lyrics[0] = {1, "one two"};
    Score().Informations->Lyrics[1] = {1, "three four"};
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
}

std::vector<int> BeatPositions(const cMesurePiste* cell)
{
    std::vector<int> positions;
    for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        positions.push_back(beat->LayoutX);
    }
    return positions;
}
