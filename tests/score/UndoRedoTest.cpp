#include "ScoreFixture.h"
#include "score/uSnapshot.h"
#include "shell/uTraduction.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

class UndoRedoTest : public ScoreFixture
{
protected:
    // An edit that leaves a trace: the tempo becomes the value.
    void SetTempo(int tempo)
    {
        Edit([tempo](cPartition& score) { score.Tempo = tempo; });
    }

    void SetUp() override
    {
        ScoreFixture::SetUp();
        Config->AutoBackup = false;
    }
};

TEST_F(UndoRedoTest, NewScoreCannotBeUndone)
{
    EXPECT_EQ(UndoRedo->Count, 1);
    EXPECT_FALSE(UndoRedo->CanUndo());
    EXPECT_FALSE(UndoRedo->CanRedo());
    EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
}

TEST_F(UndoRedoTest, TheFirstCopyTakenBeforeTheEngineExistsLeavesTheActionsAlone)
{
    cMidi* engine = Midi;
    Midi = nullptr;
    ActionNamed("Edition_Annuler").SetEnabled(true);
    UndoRedo->Clear();
    UndoRedo->PushSnapshot(true);
    // A push that answered would have disabled undo, with a single copy in the ring.
    EXPECT_TRUE(ActionEnabled("Edition_Annuler"));
    Midi = engine;
}

TEST_F(UndoRedoTest, UndoAndRedoGiveBackEqualScores)
{
    cPartition before;
    cPartition::CopyFrom(Score(), before);
    Edit([](cPartition& score) {
        score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
        score.CellAt(1, 2)->FirstBeat->NoteAt(3).Kind = 1;
        score.CellAt(1, 2)->FirstBeat->Status = 1;
    });
    cPartition after;
    cPartition::CopyFrom(Score(), after);
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_TRUE(ActionEnabled("Edition_Annuler"));

    UndoRedo->Undo();
    EXPECT_TRUE(Score() == before);
    ExpectConsistentGrid(Score());
    EXPECT_FALSE(ActionEnabled("Edition_Annuler"));
    EXPECT_TRUE(ActionEnabled("Edition_Retablir"));

    UndoRedo->Redo();
    EXPECT_TRUE(Score() == after);
    ExpectConsistentGrid(Score());
    EXPECT_FALSE(ActionEnabled("Edition_Retablir"));
    EXPECT_EQ(Score().CursorCell, Score().CellAt(1, 1));
    EXPECT_EQ(Affichage->RedrawAll, 1);
}

TEST_F(UndoRedoTest, RingKeepsFiveCopiesSoFourStepsUndo)
{
    for (int tempo = 121; tempo <= 127; ++tempo) {
        SetTempo(tempo);
    }
    EXPECT_EQ(UndoRedo->Count, 5);
    for (int expected : {126, 125, 124, 123}) {
        ASSERT_TRUE(UndoRedo->CanUndo());
        UndoRedo->Undo();
        EXPECT_EQ(Score().Tempo, expected);
    }
    EXPECT_FALSE(UndoRedo->CanUndo());
    UndoRedo->Undo(); // refused: nothing changes
    EXPECT_EQ(Score().Tempo, 123);
    EXPECT_EQ(UndoRedo->Undone, 4);
}

TEST_F(UndoRedoTest, NewEditAfterUndoingDropsTheRedoStates)
{
    for (int tempo : {100, 101, 102}) {
        SetTempo(tempo);
    }
    UndoRedo->Undo();
    UndoRedo->Undo();
    EXPECT_EQ(Score().Tempo, 100);
    SetTempo(110);
    EXPECT_EQ(UndoRedo->Count, 4 - 2 + 1);
    EXPECT_EQ(UndoRedo->Undone, 0);
    EXPECT_FALSE(UndoRedo->CanRedo());
    EXPECT_FALSE(ActionEnabled("Edition_Retablir"));
    UndoRedo->Undo();
    EXPECT_EQ(Score().Tempo, 100);
    UndoRedo->Undo();
    EXPECT_EQ(Score().Tempo, 120);
}

TEST_F(UndoRedoTest, UndoPutsTheCursorWhereTheUndoneEditBegan)
{
    cPartition& score = Score();
    Edit([](cPartition& s) { s.InitBarHeader(s.InsertBarAfter(s.LastBar())); });
    score.CursorBarNumber = 2;
    score.CursorStringNumber = 4;
    SetTempo(90);
    score.CursorBarNumber = 1;
    score.CursorStringNumber = 1;
    UndoRedo->Undo();
    EXPECT_EQ(score.CursorBarNumber, 2);
    EXPECT_EQ(score.CursorStringNumber, 4);
    EXPECT_EQ(score.CursorCell, score.CellAt(2, 1));
    EXPECT_EQ(score.CursorBeat, score.CellAt(2, 1)->FirstBeat);
    EXPECT_EQ(score.CursorNote, score.CellAt(2, 1)->FirstBeat->Strings[4]);
}

TEST_F(UndoRedoTest, EditAfterUndoStoresTheCursorInTheCurrentState)
{
    cPartition& score = Score();
    Edit([](cPartition& s) { s.InitBarHeader(s.InsertBarAfter(s.LastBar())); });
    SetTempo(90);
    UndoRedo->Undo(); // back to two bars at tempo 120
    score.CursorBarNumber = 2;
    score.CursorStringNumber = 5;
    SetTempo(80);
    UndoRedo->Undo();
    EXPECT_EQ(score.Tempo, 120);
    EXPECT_EQ(score.CursorBarNumber, 2);
    EXPECT_EQ(score.CursorStringNumber, 5);
}

TEST_F(UndoRedoTest, UndoToTheStaffFindsTheNoteAtTheStaffStep)
{
    cPartition& score = Score();
    TNotationEntries notation;
    notation.Count = 1;
    notation.Entries[1].StaffStep = 34;
    notation.Entries[1].String = 3;
    score.CursorBeat->Notation() = std::make_unique<TNotationEntries>(notation);
    score.CursorStringNumber = -34;
    SetTempo(90);
    UndoRedo->Undo();
    // The restored beat's notation entries are recomputed before use; none are there yet.
    EXPECT_EQ(score.CursorNote, score.ScratchNote.get());
    score.CursorBeat->Notation() = std::make_unique<TNotationEntries>(notation);
    EXPECT_EQ(score.NoteAtStaffPosition(), score.CursorBeat->Strings[3]);
}

TEST_F(UndoRedoTest, NoUndoRedoKeepsOnlyTheForcedCopy)
{
    Config->NoUndoRedo = true;
    UndoRedo->Clear();
    UndoRedo->PushSnapshot(true);
    SetTempo(100);
    SetTempo(101);
    EXPECT_EQ(UndoRedo->Count, 1);
    EXPECT_FALSE(UndoRedo->CanUndo());
    EXPECT_EQ(UndoRedo->Snapshots[1]->Tempo, 120);
    EXPECT_EQ(UndoRedo->Snapshots[1]->CursorBarNumber, 1);
}

TEST_F(UndoRedoTest, WhilePlayingPushLeavesTheActionsAlone)
{
    Midi->Playing = 1;
    ActionNamed("Edition_Annuler").SetEnabled(false);
    SetTempo(100);
    // A push that answered would have enabled undo, with two copies in the ring.
    EXPECT_FALSE(ActionEnabled("Edition_Annuler"));
    Midi->Playing = 0;
}

TEST_F(UndoRedoTest, EditsAndUndosInTurnKeepTheRingWithinItsBound)
{
    for (int i = 0; i < 200; ++i) {
        SetTempo(60 + i);
        if (i % 3 == 0) {
            UndoRedo->Undo();
        }
        ASSERT_LE(UndoRedo->Count, UndoSlotCount);
    }
}

class DocumentStateTest : public ScoreFixture
{
};

TEST_F(DocumentStateTest, FirstEditMakesTheNewScoreWorthAQuestion)
{
    cPartition& score = Score();
    Config->AutoBackup = false;
    ActionNamed("Fichier_Enregistrer").SetEnabled(false);
    score.SetModified(false);
    EXPECT_EQ(score.Modified, 1);
    EXPECT_EQ(score.ChangedSinceOpen, 1);
    EXPECT_EQ(score.Pristine, 0);
    EXPECT_EQ(score.ChangeCount, 1);
    EXPECT_TRUE(ActionEnabled("Fichier_Enregistrer"));

    score.SetSaved();
    EXPECT_EQ(score.Modified, 0);
    // The file holds the score as it is now, as if just opened from it.
    EXPECT_EQ(score.ChangedSinceOpen, 0);
    EXPECT_FALSE(ActionEnabled("Fichier_Enregistrer"));
    EXPECT_EQ(Caption, "Fretscript 4 - Untitled");
}

TEST_F(DocumentStateTest, ChangeCounterRestartsAtTheBackupPoint)
{
    cPartition& score = Score();
    Config->AutoBackup = true;
    Config->AutoBackupEvery = 5;
    for (int i = 1; i <= 4; ++i) {
        score.SetModified(false);
    }
    EXPECT_EQ(score.ChangeCount, 4);
    score.SetModified(false);
    EXPECT_EQ(score.ChangeCount, 0);
    // An undo counts as a change.
    UndoRedo->PushSnapshot(false);
    UndoRedo->Undo();
    EXPECT_EQ(score.ChangeCount, 1);
    // No backup is taken when asked not to, so the count goes on.
    for (int i = 0; i < 6; ++i) {
        score.SetModified(true);
    }
    EXPECT_EQ(score.ChangeCount, 7);
    Config->AutoBackup = false;
    score.SetModified(false);
    EXPECT_EQ(score.ChangeCount, 8);
}

TEST_F(DocumentStateTest, TitleNamesTheFileOrUntitledAndTheTempoWhilePlaying)
{
    cPartition& score = Score();
    EXPECT_EQ(score.TitleText(), "Fretscript 4 - Untitled");
    score.FileName = "song.fs4";
    EXPECT_EQ(score.TitleText(), "Fretscript 4 - song.fs4");
    Midi->Playing = 1;
    Midi->PlayingTempo = 132;
    score.UpdateTitle();
    EXPECT_EQ(Caption, "Fretscript 4 - song.fs4 - t=132");
    Midi->Playing = 0;
}

struct CaptionCase
{
    const char* Title;
    const char* Artist;
    const char* Author;
    const char* Expected;
};

class StatusCaptionTest : public testing::TestWithParam<CaptionCase>
{
};

TEST_P(StatusCaptionTest, TitleWithTheArtistOrElseTheWordsAuthor)
{
    cInformations info;
    info.Title = GetParam().Title;
    info.Artist = GetParam().Artist;
    info.Author = GetParam().Author;
    EXPECT_EQ(info.StatusCaption(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusCaptionTest,
                         testing::Values(CaptionCase{"Song", "Band", "Poet", "Song - Band"},
                                         CaptionCase{"Song", "", "Poet", "Song - Poet"},
                                         CaptionCase{"Song", "", "", "Song"}, CaptionCase{"", "", "", " "},
                                         CaptionCase{"", "Band", "", " - Band"}),
                         [](const auto& info) {
                             const CaptionCase& c = info.param;
                             const std::string given =
                                 CaseName(*c.Title ? "Title" : "", *c.Artist ? "Artist" : "",
                                          *c.Author ? "Author" : "");
                             return given.empty() ? std::string("Nothing") : given;
                         });

TEST_F(DocumentStateTest, NewScoreShowsItsStatusCaption)
{
    Config->DefaultInformations->Artist = "Band";
    delete CurrentScore;
    CurrentScore = new cPartition;
    CurrentScore->NewScore();
    EXPECT_EQ(StatusTitle(), " - Band");
    EXPECT_EQ(CurrentScore->BarCount, 1);
}

TEST_F(DocumentStateTest, AfterLoadShowsTheWholeScoreFromItsStartAsSaved)
{
    // A score as a reader leaves it: three tracks, the cursor elsewhere, not laid out, modified. The
    // multitrack view shows every track, so every track's beats get their places.
    cPartition& score = Score();
    for (int t = 2; t <= 3; ++t) {
        score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
        score.Tracks[t]->ShownInMultitrack = 1;
    }
    score.Tracks[1]->ShownInMultitrack = 1;
    Affichage->MultitrackView = 1;
    score.Tempo = 96;
    score.Informations->Title = "Song";
    score.GoToTrack(3);
    Config->AutoBackup = false;
    score.SetModified(false);

    score.AfterLoad();
    EXPECT_EQ(score.CursorTrackNumber, 1);
    EXPECT_EQ(score.CursorBarNumber, 1);
    EXPECT_EQ(score.CursorBeatNumber, 1);
    EXPECT_EQ(score.CursorStringNumber, 1);
    EXPECT_EQ(score.CursorCell, score.CellAt(1, 1));
    EXPECT_EQ(score.Modified, 0);
    EXPECT_FALSE(ActionEnabled("Fichier_Enregistrer"));
    EXPECT_EQ(ActionNamed("Tempo_Tempo").Caption(), "96");
    EXPECT_EQ(StatusTitle(), "Song");
    EXPECT_EQ(Caption, "Fretscript 4 - Untitled");
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(score.Tracks[t]->RowIndex, t) << "track " << t << " is laid out in its row";
    }
}

TEST_F(UndoRedoTest, UndoShowsTheRestoredScoreWithItsOwnCursor)
{
    Edit([](cPartition& score) { score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false); });
    Score().GoToTrack(2);
    // The copies were laid out in the single-track view; the restored score is shown in the multitrack
    // view, which gives each track its row.
    Affichage->MultitrackView = 1;
    Edit([](cPartition& score) { score.Tempo = 140; });
    UndoRedo->Undo();
    EXPECT_EQ(ActionNamed("Tempo_Tempo").Caption(), "120");
    EXPECT_EQ(Score().CursorTrackNumber, 2);
    EXPECT_EQ(Score().Tracks[2]->RowIndex, 2);
}

// The cells of the two newest states of the ring that show different beats, as "bar,track".
std::vector<std::string> CellsHeldApart(int bars, int tracks)
{
    std::vector<std::string> cells;
    for (int bar = 1; bar <= bars; ++bar) {
        for (int track = 1; track <= tracks; ++track) {
            if (UndoRedo->Snapshots[1]->HeldBeats(bar, track) !=
                UndoRedo->Snapshots[2]->HeldBeats(bar, track)) {
                cells.push_back(std::to_string(bar) + "," + std::to_string(track));
            }
        }
    }
    return cells;
}

// The states of the ring hold a cell's beats in common while the cell does not change, so that a state
// costs what its edit changed. On a grid of three bars and two tracks:
class UndoSharingTest : public UndoRedoTest
{
protected:
    void SetUp() override
    {
        UndoRedoTest::SetUp();
        GrowToThreeBarsOfTwoTracks();
        UndoRedo->Restart();
    }

    std::vector<std::string> CellsNotShared() const { return CellsHeldApart(3, 2); }
};

TEST_F(UndoSharingTest, AFretTypedKeepsApartOnlyTheCellItChanged)
{
    Score().SetCursorBar(2);
    Score().SetCursorTrack(2);
    Score().SetCursorBeat(1);
    Score().SetCursorString(3);
    Score().EnterFret(7, true);
    EXPECT_EQ(CellsNotShared(), std::vector<std::string>{"2,2"});
    EXPECT_EQ(UndoRedo->Snapshots[1]->HeldBeats(2, 2)->FirstBeat->Strings[3]->Fret, 7);

    UndoRedo->Undo();
    EXPECT_EQ(Score().CellAt(2, 2)->FirstBeat->Status, btEmpty);
    UndoRedo->Redo();
    EXPECT_EQ(Score().CellAt(2, 2)->FirstBeat->NoteAt(3).Fret, 7);
}

TEST_F(UndoSharingTest, AnEditThatNamesNoCellKeepsApartTheCellsThatDiffer)
{
    Edit([](cPartition& score) {
        Play(*score.CellAt(3, 1)->FirstBeat, 1, 5);
        Play(*score.CellAt(1, 2)->FirstBeat, 6, 0);
    });
    EXPECT_EQ(CellsNotShared(), (std::vector<std::string>{"1,2", "3,1"}));
    // A change outside the grid shares every cell.
    SetTempo(90);
    EXPECT_EQ(CellsNotShared(), std::vector<std::string>{});
}

TEST_F(UndoSharingTest, BeatsHeldInCommonOutliveTheStatesDroppedFromTheRing)
{
    // Seven edits of one cell each, so that the oldest states leave the ring while newer ones still show
    // the beats they held in common; then every state the ring keeps is undone to, in turn.
    std::vector<std::unique_ptr<cPartition>> states;
    states.push_back(CopyOf(Score()));
    for (int edit = 1; edit <= 7; ++edit) {
        const int bar = edit % 3 + 1;
        Edit([bar, edit](cPartition& score) { Play(*score.CellAt(bar, 1)->FirstBeat, 2, edit); });
        states.push_back(CopyOf(Score()));
    }
    for (int back = 1; back <= 4; ++back) {
        UndoRedo->Undo();
        EXPECT_TRUE(Score() == *states[std::size_t(7 - back)]) << back << " steps back";
    }
    // An edit after undoing gives the dropped redo states' grids to the next pushes.
    Edit([](cPartition& score) { Play(*score.CellAt(2, 2)->FirstBeat, 4, 9); });
    const auto edited = CopyOf(Score());
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *states[3]);
    UndoRedo->Redo();
    EXPECT_TRUE(Score() == *edited);
}

TEST_F(UndoSharingTest, AStateOfAnotherSizeSharesTheCellsThatStayed)
{
    // A bar inserted before bar 2: bars 2 and 3 of the state before are bars 3 and 4 of the new one.
    Edit([](cPartition& score) { score.InitBarHeader(score.InsertBarBefore(score.Bars[2])); });
    const cSnapshot& newest = *UndoRedo->Snapshots[1];
    const cSnapshot& before = *UndoRedo->Snapshots[2];
    for (int track = 1; track <= 2; ++track) {
        SCOPED_TRACE(track);
        EXPECT_EQ(newest.HeldBeats(1, track), before.HeldBeats(1, track));
        EXPECT_EQ(newest.HeldBeats(3, track), before.HeldBeats(2, track));
        EXPECT_EQ(newest.HeldBeats(4, track), before.HeldBeats(3, track));
    }
    // The bars that moved keep their blocks of held beats too; only the new bar has one of its own.
    EXPECT_EQ(newest.Cells[1], before.Cells[1]);
    EXPECT_EQ(newest.Cells[3], before.Cells[2]);
    EXPECT_EQ(newest.Cells[4], before.Cells[3]);
    EXPECT_NE(newest.Cells[2], before.Cells[2]);
    UndoRedo->Undo();
    EXPECT_EQ(Score().BarCount, 3);
    ExpectConsistentGrid(Score());
}

// The bars, by number, whose blocks of held beats are the very same in the two states.
std::vector<int> BarsSharedBy(const cSnapshot& a, const cSnapshot& b)
{
    std::vector<int> bars;
    for (int bar = 1; bar <= std::min(a.BarCount, b.BarCount); ++bar) {
        if (a.Cells[bar] == b.Cells[bar]) {
            bars.push_back(bar);
        }
    }
    return bars;
}

TEST_F(UndoSharingTest, StatesShareTheBlocksOfTheBarsTheirEditsLeftAlone)
{
    const cSnapshot& first = *UndoRedo->Snapshots[1];
    const auto firstScore = CopyOf(Score());
    // A fret typed into bar 2 of track 2 (a command that names its cell): bars 1 and 3 are shared, and
    // in bar 2 the held beats of track 1.
    Score().SetCursorBar(2);
    Score().SetCursorTrack(2);
    Score().SetCursorBeat(1);
    Score().SetCursorString(3);
    Score().EnterFret(7, true);
    ASSERT_EQ(UndoRedo->Snapshots[2].get(), &first);
    EXPECT_EQ(BarsSharedBy(*UndoRedo->Snapshots[1], first), (std::vector<int>{1, 3}));
    EXPECT_EQ(UndoRedo->Snapshots[1]->HeldBeats(2, 1), first.HeldBeats(2, 1));
    EXPECT_NE(UndoRedo->Snapshots[1]->HeldBeats(2, 2), first.HeldBeats(2, 2));

    // Undone, then a note played in bar 3 (an edit that names no cell): the new state starts from the
    // first one, which the undo gave back, and shares bars 1 and 2 with it.
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *firstScore);
    Edit([](cPartition& score) { Play(*score.CellAt(3, 1)->FirstBeat, 1, 5); });
    ASSERT_EQ(UndoRedo->Snapshots[2].get(), &first);
    const cSnapshot& played = *UndoRedo->Snapshots[1];
    EXPECT_EQ(BarsSharedBy(played, first), (std::vector<int>{1, 2}));
    EXPECT_EQ(played.HeldBeats(3, 2), first.HeldBeats(3, 2));
    EXPECT_EQ(played.HeldBeats(3, 1)->FirstBeat->Strings[1]->Fret, 5);

    // A change outside the grid shares every block; undoing it and the note gives back the first score.
    SetTempo(90);
    EXPECT_EQ(BarsSharedBy(*UndoRedo->Snapshots[1], played), (std::vector<int>{1, 2, 3}));
    UndoRedo->Undo();
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *firstScore);
    ExpectConsistentGrid(Score());
}

// The first beats of the score's cells, each cell's own.
std::set<const cAccord*> FirstBeatsOf(const cPartition& score)
{
    std::set<const cAccord*> beats;
    for (int bar = 1; bar <= score.BarCount; ++bar) {
        for (int track = 1; track <= score.TrackCount; ++track) {
            beats.insert(score.CellAt(bar, track)->FirstBeat);
        }
    }
    return beats;
}

// Undo of the newest step gives back a whole copy of the score before it, and redo one of the score
// after it, each cell with beats of its own, though the states show one held copy in many cells.
void ExpectUndoAndRedoGiveBack(const cPartition& before, const cPartition& after)
{
    for (const auto& [undo, expected] : {std::pair(true, &before), std::pair(false, &after)}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        if (undo) {
            UndoRedo->Undo();
        } else {
            UndoRedo->Redo();
        }
        const cPartition& score = *CurrentScore;
        EXPECT_TRUE(score == *expected);
        ExpectConsistentGrid(score);
        EXPECT_EQ(FirstBeatsOf(score).size(), std::size_t(score.BarCount * score.TrackCount));
    }
}

TEST_F(UndoSharingTest, CellsOfOneEqualBeatShareOneCopyOfIt)
{
    // The grid's six cells each hold one empty quarter: the first state holds one copy for them all,
    // and one block of held beats for its three bars.
    UndoRedo->Clear();
    const std::size_t beatsOutsideTheRing = TObjectPool<cAccord>::InUse();
    UndoRedo->Restart();
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), beatsOutsideTheRing + 1);
    const cSnapshot& first = *UndoRedo->Snapshots[1];
    for (int bar = 1; bar <= 3; ++bar) {
        for (int track = 1; track <= 2; ++track) {
            EXPECT_EQ(first.HeldBeats(bar, track), first.HeldBeats(1, 1)) << bar << "," << track;
        }
    }
    EXPECT_EQ(first.Cells[2], first.Cells[1]);
    EXPECT_EQ(first.Cells[3], first.Cells[1]);

    // A note in bar 2, then a bar inserted before it: undone and redone, each cell gets beats of its
    // own, equal to those of a whole copy, though the states show one held copy in many cells.
    Edit([](cPartition& score) { Play(*score.CellAt(2, 1)->FirstBeat, 1, 5); });
    EXPECT_EQ(UndoRedo->Snapshots[1]->HeldBeats(2, 2), first.HeldBeats(1, 1));
    const auto played = CopyOf(Score());
    Edit([](cPartition& score) { score.InitBarHeader(score.InsertBarBefore(score.Bars[2])); });
    ExpectUndoAndRedoGiveBack(*played, *CopyOf(Score()));
}

TEST_F(UndoSharingTest, CellsOfEqualBeatsShareOneCopyOfThem)
{
    // Track 1 gets two beats of a note at fret 5 in every bar: one copy of them for its three cells,
    // and one block for the three bars, whose track 2 keeps the first state's empty beat.
    const auto before = CopyOf(Score());
    Edit([](cPartition& score) {
        for (int bar = 1; bar <= 3; ++bar) {
            cMesurePiste& cell = *score.CellAt(bar, 1);
            cell.ResetBeat(cell.InsertBeatAfter(cell.FirstBeat), 6);
            for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
                Play(*beat, 1, 5);
            }
        }
    });
    const cSnapshot& newest = *UndoRedo->Snapshots[1];
    const cSnapshot& first = *UndoRedo->Snapshots[2];
    EXPECT_EQ(newest.HeldBeats(1, 1)->BeatCount, 2);
    EXPECT_EQ(newest.HeldBeats(2, 1), newest.HeldBeats(1, 1));
    EXPECT_EQ(newest.HeldBeats(3, 1), newest.HeldBeats(1, 1));
    EXPECT_EQ(newest.HeldBeats(2, 2), first.HeldBeats(2, 2));
    EXPECT_EQ(newest.Cells[3], newest.Cells[1]);
    ExpectUndoAndRedoGiveBack(*before, *CopyOf(Score()));
}

// An edit undone and redone on the grid of three bars and two tracks, every cell holding a note of its
// own (fret 3 x bar + track), so that beats given back to the wrong cell would show. Undo and redo give
// back whole copies of the scores before and after the edit, and the beats of the cells they leave
// alone, moved or not, are the very beats the score had.
struct RestoreCase
{
    const char* Name;
    void (*Change)(cPartition& score);
};

class NoteInEveryCellTest : public UndoSharingTest
{
protected:
    void SetUp() override
    {
        UndoSharingTest::SetUp();
        for (int bar = 1; bar <= 3; ++bar) {
            for (int track = 1; track <= 2; ++track) {
                Play(*Score().CellAt(bar, track)->FirstBeat, 1, 3 * bar + track);
            }
        }
        UndoRedo->Restart();
    }
};

class UndoRestoreTest : public NoteInEveryCellTest, public testing::WithParamInterface<RestoreCase>
{
};

// The first beats of the score's cells that hold a note on string 1, by its fret.
std::map<int, const cAccord*> BeatsByFret(const cPartition& score)
{
    std::map<int, const cAccord*> beats;
    for (int bar = 1; bar <= score.BarCount; ++bar) {
        for (int track = 1; track <= score.TrackCount; ++track) {
            const cAccord* beat = score.CellAt(bar, track)->FirstBeat;
            if (beat->Status == btNotes && beat->Strings[1]) {
                beats[beat->Strings[1]->Fret] = beat;
            }
        }
    }
    return beats;
}

TEST_P(UndoRestoreTest, RedoAfterUndoGivesBackTheEditAndKeepsTheBeatsItLeftAlone)
{
    const auto before = CopyOf(Score());
    const std::map<int, const cAccord*> beatsBefore = BeatsByFret(Score());
    Edit(GetParam().Change);
    const auto after = CopyOf(Score());
    const std::map<int, const cAccord*> beatsAfter = BeatsByFret(Score());

    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
    ExpectConsistentGrid(Score());
    // Every beat the edit left in the score is back where it was.
    for (const auto& [fret, beat] : beatsAfter) {
        EXPECT_EQ(BeatsByFret(Score()).at(fret), beatsBefore.at(fret)) << "fret " << fret;
    }

    UndoRedo->Redo();
    EXPECT_TRUE(Score() == *after);
    ExpectConsistentGrid(Score());
    EXPECT_EQ(BeatsByFret(Score()), beatsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoRestoreTest,
    testing::Values(
        RestoreCase{"tempo change", [](cPartition& score) { score.Tempo = 90; }},
        RestoreCase{
            "track added between the two",
            [](cPartition& score) { score.InitTrack(score.InsertTrackAfter(score.Tracks[1]), false); }},
        RestoreCase{
            "track added before the first",
            [](cPartition& score) { score.InitTrack(score.InsertTrackBefore(score.Tracks[1]), false); }},
        RestoreCase{"bar inserted in the middle",
                    [](cPartition& score) { score.InitBarHeader(score.InsertBarBefore(score.Bars[2])); }},
        RestoreCase{"bar appended",
                    [](cPartition& score) { score.InitBarHeader(score.InsertBarAfter(score.LastBar())); }},
        RestoreCase{"middle bar deleted", [](cPartition& score) { score.DeleteBar(score.Bars[2]); }},
        // The cursor leaves the first bar before it goes.
        RestoreCase{"first bar deleted",
                    [](cPartition& score) {
                        score.SetCursorBar(2);
                        score.SetCursorBeat(1);
                        score.SetCursorString(1);
                        score.DeleteBar(score.Bars[1]);
                        score.SetCursorBar(1);
                        score.SetCursorBeat(1);
                        score.SetCursorString(1);
                    }},
        RestoreCase{"last bar deleted", [](cPartition& score) { score.DeleteBar(score.LastBar()); }},
        RestoreCase{"two bars inserted before the first",
                    [](cPartition& score) {
                        for (int n = 0; n < 2; ++n) {
                            score.InitBarHeader(score.InsertBarBefore(score.Bars[1]));
                        }
                        score.SetCursorBar(1);
                    }},
        // The cursor stays on track 1.
        RestoreCase{"last track deleted", [](cPartition& score) { score.DeleteTrack(score.Tracks[2]); }},
        RestoreCase{"first track deleted",
                    [](cPartition& score) {
                        score.SetCursorTrack(2);
                        score.SetCursorBeat(1);
                        score.SetCursorString(1);
                        score.DeleteTrack(score.Tracks[1]);
                        score.SetCursorTrack(1);
                    }},
        RestoreCase{"two tracks added at the end",
                    [](cPartition& score) {
                        for (int n = 0; n < 2; ++n) {
                            score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
                        }
                    }}),
    [](const auto& info) { return CaseName(info.param.Name); });

// A line deleted, undone, redone and undone again on the grid with a note in every cell. The beats of
// the cells a deletion takes out, the track's command's or the redo's, wait in the ring, which gives
// the very beats back on the undo rather than copies of its held beats: the beats in use stay as many
// throughout. Without the command's word the first undo copies.
struct DeletedLineCase
{
    const char* Name;
    void (*Delete)(cPartition& score);
    bool TakenByTheCommand;
};

class UndoAcrossADeletedLineTest : public NoteInEveryCellTest,
                                   public testing::WithParamInterface<DeletedLineCase>
{
};

// Track 2 deleted as its command deletes it, the ring taking its beats first.
void DeleteTheSecondTrackByItsCommand(cPartition& score)
{
    UndoRedo->TakeBeatsOfDeleted(*score.Tracks[2]);
    score.DeleteTrack(score.Tracks[2]);
}

TEST_P(UndoAcrossADeletedLineTest, UndoGivesBackTheBeatsTheDeletionTookOut)
{
    const auto before = CopyOf(Score());
    const std::map<int, const cAccord*> beatsBefore = BeatsByFret(Score());
    const std::size_t inUse = TObjectPool<cAccord>::InUse();
    Edit(GetParam().Delete);
    if (GetParam().TakenByTheCommand) {
        EXPECT_EQ(TObjectPool<cAccord>::InUse(), inUse);
    }
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), inUse);
    const std::map<int, const cAccord*> beatsUndone = BeatsByFret(Score());
    if (GetParam().TakenByTheCommand) {
        EXPECT_EQ(beatsUndone, beatsBefore);
    }

    UndoRedo->Redo();
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), inUse);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
    ExpectConsistentGrid(Score());
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), inUse);
    EXPECT_EQ(BeatsByFret(Score()), beatsUndone);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UndoAcrossADeletedLineTest,
    testing::Values(
        DeletedLineCase{"track by its command", DeleteTheSecondTrackByItsCommand, true},
        DeletedLineCase{"track", [](cPartition& score) { score.DeleteTrack(score.Tracks[2]); }, false},
        DeletedLineCase{"middle bar", [](cPartition& score) { score.DeleteBar(score.Bars[2]); }, false},
        DeletedLineCase{"last bar", [](cPartition& score) { score.DeleteBar(score.LastBar()); }, false}),
    [](const auto& info) { return CaseName(info.param.Name); });

TEST_F(NoteInEveryCellTest, TheEditAfterADeletionLetsTheBeatsTakenOutGo)
{
    const auto before = CopyOf(Score());
    const std::size_t inUse = TObjectPool<cAccord>::InUse();
    Edit(DeleteTheSecondTrackByItsCommand);
    SetTempo(90);
    // The track's three beats, one a cell.
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), inUse - 3);
    UndoRedo->Undo();
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
}

// A note changed in place and counted without a step of its own, then its track deleted by the command:
// the ring no longer knows the cells hold what it keeps, takes none of their beats, and the undo gives
// back the state as it was stored.
TEST_F(NoteInEveryCellTest, ATrackDeletedAfterAnUntoldChangeComesBackAsStored)
{
    const auto before = CopyOf(Score());
    Play(*Score().CellAt(2, 2)->FirstBeat, 1, 9);
    Score().SetModified(false);
    Edit(DeleteTheSecondTrackByItsCommand);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
    EXPECT_EQ(Score().CellAt(2, 2)->FirstBeat->Strings[1]->Fret, 8);
}

// Changes made after the last undo step that the ring was not told of: a beat a cursor move dropped
// (which takes no step and counts no change), and a note changed in place and counted as a change
// without a step of its own. Undo gives back the state as it was stored all the same.
struct UntoldCase
{
    const char* Name;
    void (*Change)(cPartition& score);
    bool Counted;
};

class UndoOverUntoldChangesTest : public UndoSharingTest, public testing::WithParamInterface<UntoldCase>
{
};

TEST_P(UndoOverUntoldChangesTest, UndoGivesBackTheStateAsStored)
{
    // Cell 1,1 gets a second, empty beat; then a tempo change, which leaves the cells alone.
    Edit([](cPartition& score) {
        cMesurePiste& cell = *score.CellAt(1, 1);
        cell.ResetBeat(cell.InsertBeatAfter(cell.LastBeat()), 6);
    });
    const auto state = CopyOf(Score());
    SetTempo(90);
    GetParam().Change(Score());
    if (GetParam().Counted) {
        Score().SetModified(false);
    }
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *state);
    EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, 2);
    ExpectConsistentGrid(Score());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UndoOverUntoldChangesTest,
    testing::Values(UntoldCase{"empty beat dropped",
                               [](cPartition& score) {
                                   cMesurePiste& cell = *score.CellAt(1, 1);
                                   cell.DeleteBeat(cell.LastBeat());
                               },
                               false},
                    UntoldCase{"note changed and counted",
                               [](cPartition& score) { Play(*score.CellAt(2, 1)->FirstBeat, 2, 9); }, true}),
    [](const auto& info) { return CaseName(info.param.Name); });

// A bar inserted before bar 2, or a track after track 1, then a note changed in place and counted
// without a step of its own, before, in or after the new line: undo gives back the score before the
// insertion, the changed cell's beats included, though the lines around the new one keep their cells.
// The change marks the cell's bar, whose block no longer tells what the cell holds.
struct LinkedInCase
{
    const char* Name;
    void (*Insert)(cPartition& score);
    int Bar;
    int Track;
};

class UndoAcrossALineLinkedInTest : public UndoSharingTest, public testing::WithParamInterface<LinkedInCase>
{
};

TEST_P(UndoAcrossALineLinkedInTest, UndoGivesBackACellChangedSinceUntold)
{
    const auto before = CopyOf(Score());
    Edit(GetParam().Insert);
    Play(*Score().CellAt(GetParam().Bar, GetParam().Track)->FirstBeat, 1, 9);
    Score().SetModified(false);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
    ExpectConsistentGrid(Score());
}

void InsertBarBeforeTheSecond(cPartition& score)
{
    score.InitBarHeader(score.InsertBarBefore(score.Bars[2]));
}

void InsertTrackAfterTheFirst(cPartition& score)
{
    score.InitTrack(score.InsertTrackAfter(score.Tracks[1]), false);
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoAcrossALineLinkedInTest,
                         testing::Values(LinkedInCase{"bar before", InsertBarBeforeTheSecond, 1, 2},
                                         LinkedInCase{"bar inserted", InsertBarBeforeTheSecond, 2, 2},
                                         LinkedInCase{"bar after", InsertBarBeforeTheSecond, 4, 2},
                                         LinkedInCase{"track before", InsertTrackAfterTheFirst, 2, 1},
                                         LinkedInCase{"track inserted", InsertTrackAfterTheFirst, 2, 2},
                                         LinkedInCase{"track after", InsertTrackAfterTheFirst, 2, 3}),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST_F(UndoRedoTest, ALargeScoreComparedInSharesKeepsApartTheCellsThatDiffer)
{
    // 2048 bars of 4 tracks, compared in shares of bars: changes in the first, a middle and the last bar.
    cPartition& score = Score();
    for (int track = 2; track <= 4; ++track) {
        score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
    }
    while (score.BarCount < MaxBars) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    UndoRedo->Restart();
    Edit([](cPartition& s) {
        Play(*s.CellAt(1, 1)->FirstBeat, 1, 3);
        Play(*s.CellAt(1025, 2)->FirstBeat, 2, 4);
        Play(*s.CellAt(2048, 4)->FirstBeat, 3, 5);
    });
    EXPECT_EQ(CellsHeldApart(MaxBars, 4), (std::vector<std::string>{"1,1", "1025,2", "2048,4"}));
}

TEST(TranslationTest, MissingKeySaysSo)
{
    EXPECT_EQ(Translate("Gene-Nothing"), "[Internal error : Translation not found]");
}

} // namespace
