/*
 * Checks the score grid: bars and tracks cross in cells, each cell holds a chain of beats with an
 * indexed table, and markers chain along the bars. A test changes the score of the fixture, or a
 * separate one, through insert, init and delete calls and then compares links, numbers and tables,
 * often by ExpectConsistentGrid. Insertion and initialisation are separate steps, so most tests
 * wrap one call in the other. Two parameterised suites run sequences of operations and handovers
 * of beats between cells; two more cover the search for a free MIDI channel and the width of
 * signatures. The last tests cover limits, refresh and what deleting a score does to playback and
 * the chord lists.
 */
#include "ScoreFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/Translations.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class GridTest : public ScoreFixture
{
protected:
    // The marker is allocated here and handed to the score, which removes it again with
    // DeleteMarker, with its bar or with the score itself. The caller gets a pointer to use, not
    // one to delete. The bar must already exist, and be without a marker.
    cMarker* AddMarkerAt(int barNumber, const std::string& name)
    {
        auto* marker = new cMarker;
        marker->Bar = Score().BarByNumber(barNumber);
        marker->Name = name;
        Score().AddMarker(marker);
        return marker;
    }
};

TEST_F(GridTest, NewScoreHasOneTrackAndOneBarWithTheDefaults)
{
    const cPartition& score = Score();
    ASSERT_EQ(score.TrackCount, 1);
    ASSERT_EQ(score.BarCount, 1);
    const cPiste& track = *score.Tracks[1];
    EXPECT_EQ(track.Name, "Track 1");
    EXPECT_EQ(track.StringCount, 6);
    // Strings count from 1, so entry 0 is a filler. The six strings run from 64 down to 40, and
    // the -1 stands in the place of a seventh that this track does not have.
    EXPECT_EQ(track.Tuning, (std::array<int, 8>{0, 64, 59, 55, 50, 45, 40, -1}));
    EXPECT_EQ(track.FretCount, 24);
    EXPECT_EQ(track.Capo, 0);
    EXPECT_EQ(track.Port, 1);
    EXPECT_EQ(track.Channel, 1);
    EXPECT_EQ(track.EffectChannel, 2);
    EXPECT_EQ(track.Colour, 255);
    EXPECT_EQ(track.ShownInMultitrack, 1);
    EXPECT_EQ(track.Drum, 0);

    const cMesure& bar = *score.Bars[1];
    EXPECT_EQ(bar.Numerator, 4);
    EXPECT_EQ(bar.Denominator, 4);
    EXPECT_EQ(bar.Key, 0);
    EXPECT_EQ(bar.KeyMode, 0);
    // Ticks run at 480 to the quarter, so four quarters make 1920.
    EXPECT_DOUBLE_EQ(bar.Length, 1920);

    const cMesurePiste& cell = *score.CellAt(1, 1);
    ASSERT_EQ(cell.BeatCount, 1);
    const cAccord& beat = *cell.FirstBeat;
    EXPECT_EQ(beat.Status, 0);
    EXPECT_EQ(beat.Duration, 0);
    EXPECT_EQ(beat.Tuplet, 1);
    EXPECT_DOUBLE_EQ(beat.Ticks, 480);
    ASSERT_EQ(beat.NoteCount, 6);
    // The walk follows the chain of notes rather than an index; the count above is asserted first,
    // so an empty chain cannot pass unnoticed.
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        EXPECT_EQ(note->Kind, 0);
        EXPECT_EQ(note->Dynamic, 6);
        EXPECT_DOUBLE_EQ(note->Ticks, 480);
    }
    // One quarter of 480 ticks does not fill a bar of 1920.
    EXPECT_FALSE(cell.Complete);

    EXPECT_EQ(score.Tempo, 120);
    for (int port = 0; port < MidiPortCount; ++port) {
        // Channels count from 1 in tracks and in this loop, but the table is indexed from 0, hence
        // c - 1. The percussion channel is the one exception to the default instrument.
        for (int c = 1; c <= MidiChannelCount; ++c) {
            const TChannelEntry& entry = score.Channels[port][c - 1];
            EXPECT_EQ(entry.Instrument, c == PercussionChannel ? 0 : 24);
            EXPECT_EQ(entry.Volume, 13);
            EXPECT_EQ(entry.Pan, 8);
        }
    }
    // A new score counts as modified, which goes with the save action being enabled below, while
    // nothing has yet changed since it was opened.
    EXPECT_EQ(score.Modified, 1);
    EXPECT_EQ(score.ChangedSinceOpen, 0);
    EXPECT_EQ(score.Pristine, 1);
    EXPECT_EQ(score.CursorCell, &cell);
    EXPECT_EQ(score.CursorNote, beat.FirstNote);
    EXPECT_TRUE(ActionEnabled("Fichier_Enregistrer"));
    EXPECT_EQ(Affichage->LastCursorCell, &cell);
    ExpectConsistentGrid(score);
}

TEST_F(GridTest, ResetOfAScoreNotShownTouchesNeitherTheWindowNorTheDisplay)
{
    // The clipboard score, and a score read from a file before it replaces the current one.
    cPartition apart;
    for (cPartition* score : {ClipboardScore, &apart}) {
        // Both traces of a reset are put in a known state first: the action off, and the display
        // on the current score's cell. The previous test shows that resetting the shown score
        // enables the action and records its cursor cell, so either change would be seen here.
        ActionNamed("Fichier_Enregistrer").SetEnabled(false);
        Affichage->LastCursorCell = Score().CursorCell;
        score->Reset();
        EXPECT_EQ(score->BarCount, 1);
        EXPECT_FALSE(ActionEnabled("Fichier_Enregistrer"));
        EXPECT_EQ(Affichage->LastCursorCell, Score().CursorCell);
    }
}

TEST_F(GridTest, NewScoreCopiesTheTemplateInformationButNotItsTitles)
{
    // Every field gets a value unlike the default, so each expectation tells a copied field from
    // one that was set anew. The artist and notice come through; the title, the lyrics track and
    // the lyric line with its start at 5 do not.
    cInformations& info = *Config->DefaultInformations;
    info.Title = "Template title";
    info.Artist = "Someone";
    info.Notice = {"line"};
    info.LyricsTrack = 3;
    info.Lyrics[2] = {5, "la"};
    cPartition score;
    score.Reset();
    EXPECT_EQ(score.Informations->Title, "");
    EXPECT_EQ(score.Informations->Artist, "Someone");
    EXPECT_EQ(score.Informations->Notice, std::vector<std::string>{"line"});
    EXPECT_EQ(score.Informations->LyricsTrack, 0);
    EXPECT_EQ(score.Informations->Lyrics[2], (cInformations::TLyricLine{1, ""}));
}

TEST_F(GridTest, LongTranslatedTrackNameIsCutToFortyCharacters)
{
    // The cut counts characters, not bytes: 36 letters and three two-byte ones are 39 characters
    // in 42 bytes. The space before the number is the fortieth, so the number itself falls away
    // and the name ends in a space. Cutting at 40 bytes would lose one of the accented letters.
    SetTranslation("Gene-Piste", std::string(36, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9"); // 39 characters
    Score().InitTrack(Score().Tracks[1], false);
    EXPECT_EQ(Score().Tracks[1]->Name, std::string(36, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9 ");
}

TEST_F(GridTest, WithoutTheWordForTrackTracksAreNamedByTheirNumber)
{
    // A language that lacks the word must not leave its not-found text in names that are saved.
    RemoveTranslation("Gene-Piste");
    cPartition score;
    score.Reset();
    cPiste* added = score.InsertTrackAfter(score.FirstTrack);
    score.InitTrack(added, false);
    // The number stands alone, without the space that would follow the word.
    EXPECT_EQ(score.FirstTrack->Name, "1");
    EXPECT_EQ(added->Name, "2");
}

TEST_F(GridTest, InsertedBarTakesTheSignatureAndDurationsBefore)
{
    cPartition& score = Score();
    cMesure* first = score.Bars[1];
    // Values unlike the defaults, so that a new bar built from defaults instead of from its
    // neighbour fails the test.
    first->Numerator = 3;
    first->Denominator = 8;
    first->Key = -2;
    first->KeyMode = 1;
    score.CellAt(1, 1)->FirstBeat->Duration = 1;
    score.CellAt(1, 1)->FirstBeat->Dotted = 1;
    cMesure* added = score.InsertBarAfter(first);
    score.InitBarHeader(added);
    EXPECT_EQ(added->Number, 2);
    EXPECT_EQ(added->Numerator, 3);
    EXPECT_EQ(added->Denominator, 8);
    EXPECT_EQ(added->Key, -2);
    EXPECT_EQ(added->KeyMode, 1);
    // Three eighths of 240 ticks each.
    EXPECT_DOUBLE_EQ(added->Length, 720);
    const cAccord* beat = score.CellAt(2, 1)->FirstBeat;
    EXPECT_EQ(beat->Duration, 1);
    EXPECT_EQ(beat->Dotted, 1);
    // The copied beat is a dotted eighth: 240 ticks and half as much again.
    EXPECT_DOUBLE_EQ(beat->Ticks, 360);
    ExpectConsistentGrid(score);
}

TEST_F(GridTest, DeletingTheFirstBarMakesTheSecondFirstInEveryTrack)
{
    cPartition& score = Score();
    score.InitTrack(score.InsertTrackAfter(score.Tracks[1]), false);
    score.InitBarHeader(score.InsertBarAfter(score.Bars[1]));
    // The pointer is taken before the deletion, because afterwards the same bar is found under
    // number 1.
    cMesure* second = score.Bars[2];
    score.DeleteBar(score.Bars[1]);
    EXPECT_EQ(score.FirstBar, second);
    EXPECT_EQ(second->Number, 1);
    // Each track keeps its own pointer to its first cell, so deleting the first bar has to move it
    // in every track and not just in the first.
    EXPECT_EQ(score.Tracks[1]->FirstCell, second->FirstCell);
    EXPECT_EQ(score.Tracks[2]->FirstCell, second->FirstCell->NextInBar);
    ExpectConsistentGrid(score);
}

// A table of grid operations; after each one every link, number and table must agree.
struct GridOperation
{
    const char* Name;
    std::function<void(cPartition&)> Apply;
};

// The operations of one sequence run on the same score, one after the other, so the state left by
// one is the start of the next.
struct OperationSequence
{
    const char* Name;
    std::vector<GridOperation> Operations;
};

class GridOperationsTest : public GridTest, public testing::WithParamInterface<OperationSequence>
{
};

TEST_P(GridOperationsTest, EveryOperationKeepsTheGridConsistent)
{
    for (const GridOperation& operation : GetParam().Operations) {
        // Names the operation in a failure, since the same checks run after each one.
        SCOPED_TRACE(operation.Name);
        operation.Apply(Score());
        ExpectConsistentGrid(Score());
        for (int b = 1; b <= Score().BarCount; ++b) {
            for (int t = 1; t <= Score().TrackCount; ++t) {
                // The grid check is joined by this rule: each cell, those of newly inserted bars
                // and tracks included, holds at least one beat.
                EXPECT_GE(Score().CellAt(b, t)->BeatCount, 1) << "cell " << b << "," << t;
            }
        }
    }
}

const GridOperation AddBarFirst{"bar before first",
                                [](cPartition& s) { s.InitBarHeader(s.InsertBarBefore(s.FirstBar)); }};
const GridOperation AddBarLast{"bar after last",
                               [](cPartition& s) { s.InitBarHeader(s.InsertBarAfter(s.LastBar())); }};
const GridOperation AddBarMiddle{"bar in the middle", [](cPartition& s) {
                                     // Half the count plus one is a valid index as long as there
                                     // is a bar: 1 gives 1, 2 gives 2, 3 gives 2 and 4 gives 3.
                                     // With no bars it would point past the table, so a sequence
                                     // must not delete the last one before using a middle
                                     // operation. The track operations follow the same rule.
                                     s.InitBarHeader(s.InsertBarBefore(s.Bars[s.BarCount / 2 + 1]));
                                 }};
const GridOperation AddTrackFirst{
    "track before first", [](cPartition& s) { s.InitTrack(s.InsertTrackBefore(s.FirstTrack), false); }};
const GridOperation AddTrackLast{
    "track after last", [](cPartition& s) { s.InitTrack(s.InsertTrackAfter(s.LastTrack()), false); }};
const GridOperation AddTrackMiddle{"track in the middle", [](cPartition& s) {
                                       s.InitTrack(s.InsertTrackAfter(s.Tracks[s.TrackCount / 2 + 1]), false);
                                   }};
const GridOperation DeleteFirstBar{"delete first bar", [](cPartition& s) { s.DeleteBar(s.FirstBar); }};
const GridOperation DeleteLastBar{"delete last bar", [](cPartition& s) { s.DeleteBar(s.LastBar()); }};
const GridOperation DeleteMiddleBar{"delete middle bar",
                                    [](cPartition& s) { s.DeleteBar(s.Bars[s.BarCount / 2 + 1]); }};
const GridOperation DeleteFirstTrack{"delete first track",
                                     [](cPartition& s) { s.DeleteTrack(s.FirstTrack); }};
const GridOperation DeleteLastTrack{"delete last track", [](cPartition& s) { s.DeleteTrack(s.LastTrack()); }};
const GridOperation DeleteMiddleTrack{"delete middle track",
                                      [](cPartition& s) { s.DeleteTrack(s.Tracks[s.TrackCount / 2 + 1]); }};
const GridOperation MarkMiddleBar{"marker on a middle bar", [](cPartition& s) {
                                      auto* m = new cMarker;
                                      m->Bar = s.Bars[s.BarCount / 2 + 1];
                                      // A bar holds one marker. Where the middle bar already has
                                      // one, the new marker was never handed to the score and has
                                      // to be freed here.
                                      if (!m->Bar->Marker) {
                                          s.AddMarker(m);
                                      } else {
                                          delete m;
                                      }
                                  }};

// The first sequence grows to four bars and four tracks and comes back to one of each. In the
// second, the marker set on bar 2 of 3 moves to number 3 when a bar is put first, so the next
// marking finds it and adds nothing. DeleteMiddleBar then removes that marked bar, 3 of 5, and the
// third marking sets a marker on bar 3 of 4. New sequences must keep at least one bar and one
// track throughout, for the beat check and the middle index.
INSTANTIATE_TEST_SUITE_P(
    Sequences, GridOperationsTest,
    testing::Values(OperationSequence{"EachOperationOnce",
                                      {AddBarLast, AddBarFirst, AddBarMiddle, AddTrackLast, AddTrackFirst,
                                       AddTrackMiddle, DeleteMiddleBar, DeleteMiddleTrack, DeleteFirstBar,
                                       DeleteLastTrack, DeleteLastBar, DeleteFirstTrack}},
                    OperationSequence{"MiddleInsertsAndMarkers",
                                      {AddTrackMiddle, AddTrackMiddle, AddBarMiddle, AddBarMiddle,
                                       MarkMiddleBar, AddBarFirst, MarkMiddleBar, AddBarLast, DeleteMiddleBar,
                                       MarkMiddleBar, DeleteFirstBar, DeleteMiddleTrack, AddTrackFirst,
                                       DeleteLastBar}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GridTest, DeletingEverythingLeavesAnEmptyGrid)
{
    cPartition& score = Score();
    score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    AddMarkerAt(2, "B");
    // FirstBar is read afresh on each turn, as it moves to the next bar with each deletion and
    // becomes null after the last. The marker on bar 2 has to go with its bar.
    while (score.FirstBar) {
        score.DeleteBar(score.FirstBar);
    }
    EXPECT_EQ(score.MarkerCount, 0);
    EXPECT_EQ(score.FirstMarker, nullptr);
    EXPECT_EQ(score.Tracks[1]->FirstCell, nullptr);
    // The track outlives all the bars and is deleted while it has no cells.
    score.DeleteTrack(score.FirstTrack);
    EXPECT_EQ(score.TrackCount, 0);
    ExpectConsistentGrid(score);
    // An empty score takes a first bar and track again from nil.
    score.InsertTrackBefore(nullptr);
    score.InsertBarAfter(nullptr);
    ExpectConsistentGrid(score);
}

// A score freed whole gives back every cell, beat and note it held, and its markers: its
// cells go without being unlinked from their tracks one by one.
TEST_F(GridTest, AFreedScoreGivesBackEverythingItHeld)
{
    // The pools are shared by all scores, the fixture's own included, so the counts are compared
    // with those at the start and not with zero.
    const std::size_t cells = TObjectPool<cMesurePiste>::InUse();
    const std::size_t beats = TObjectPool<cAccord>::InUse();
    const std::size_t notes = TObjectPool<cNote>::InUse();
    {
        // The inner block ends the life of this score, so the counts after it show what its
        // destructor gave back.
        cPartition apart;
        apart.Reset();
        apart.InitTrack(apart.InsertTrackAfter(apart.LastTrack()), false);
        for (int i = 0; i < 3; ++i) {
            apart.InitBarHeader(apart.InsertBarAfter(apart.LastBar()));
        }
        // Bar 2 of track 2: nine beats of a note each.
        const std::size_t notesOfTheGrid = TObjectPool<cNote>::InUse();
        cMesurePiste& cell = *apart.CellAt(2, 2);
        for (int i = 0; i < 8; ++i) {
            cell.InsertBeatAfter(cell.LastBeat());
        }
        for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
            beat->NoteAt(1).Kind = nkNormal;
        }
        auto* marker = new cMarker;
        marker->Bar = apart.BarByNumber(3);
        marker->Name = "C";
        apart.AddMarker(marker);
        // Two tracks by four bars, the one from Reset and three added.
        EXPECT_EQ(TObjectPool<cMesurePiste>::InUse(), cells + 8);
        EXPECT_EQ(cell.BeatCount, 9);
        // One note for each of the nine beats: the cell's own and the eight inserted.
        EXPECT_EQ(TObjectPool<cNote>::InUse(), notesOfTheGrid + 9);
    }
    EXPECT_EQ(TObjectPool<cMesurePiste>::InUse(), cells);
    EXPECT_EQ(TObjectPool<cAccord>::InUse(), beats);
    EXPECT_EQ(TObjectPool<cNote>::InUse(), notes);
}

TEST_F(GridTest, MarkersChainInBarOrderWhateverTheOrderAdded)
{
    cPartition& score = Score();
    for (int i = 0; i < 5; ++i) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    // Added out of order, with bar 5 left free for the marker that is put in by hand further down.
    AddMarkerAt(4, "D");
    AddMarkerAt(2, "B");
    AddMarkerAt(6, "F");
    cMarker* c = AddMarkerAt(3, "C");
    AddMarkerAt(1, "A");
    std::string names;
    for (const cMarker* m = score.FirstMarker; m; m = m->Next) {
        names += m->Name;
    }
    // Bar order and alphabetical order agree, so the joined names show the chain at a glance.
    EXPECT_EQ(names, "ABCDF");
    ExpectConsistentGrid(score);

    score.DeleteMarker(c);
    EXPECT_EQ(score.Bars[3]->Marker, nullptr);
    EXPECT_EQ(score.MarkerCount, 4);
    // A bar initialised again loses its marker.
    score.InitBarHeader(score.Bars[1]);
    EXPECT_EQ(score.FirstMarker->Name, "B");
    ExpectConsistentGrid(score);

    // This bypasses AddMarker: the bar knows its marker but the chain and the count do not.
    // RebuildMarkerChain has to find it from the bars, giving B, D, E and F after C and A have
    // gone.
    score.Bars[5]->Marker = new cMarker{score.Bars[5], "E"};
    score.RebuildMarkerChain();
    EXPECT_EQ(score.MarkerCount, 4);
    EXPECT_EQ(score.FirstMarker->Next->Next->Name, "E");
    ExpectConsistentGrid(score);
    score.DeleteAllMarkers();
    EXPECT_EQ(score.MarkerCount, 0);
    EXPECT_EQ(score.FirstMarker, nullptr);
}

TEST_F(GridTest, DeletingABeatRenumbersTheRest)
{
    cMesurePiste* cell = Score().CellAt(1, 1);
    for (int i = 0; i < 4; ++i) {
        cell->InsertBeatAfter(cell->LastBeat());
    }
    // Held by pointer, so that the checks can tell beats that moved down one place from beats that
    // were merely renumbered in the wrong order.
    cAccord* fourth = cell->Beats[4];
    cAccord* fifth = cell->Beats[5];
    cell->DeleteBeat(cell->Beats[3]);
    EXPECT_EQ(cell->BeatCount, 4);
    EXPECT_EQ(cell->Beats[3], fourth);
    EXPECT_EQ(cell->Beats[4], fifth);
    EXPECT_EQ(fourth->Index, 3);
    EXPECT_EQ(fifth->Index, 4);
    EXPECT_EQ(cell->LastBeat(), fifth);
}

// A table of one beat lives in the cell itself and a longer one on the heap: handing beats from one
// cell to another must move each kind of table whole, and both tables must go on growing right.
struct BeatHandover
{
    // The number of beats in each cell before the handover.
    int Given;
    int Taker;
};

class BeatHandoverTest : public GridTest, public testing::WithParamInterface<BeatHandover>
{
protected:
    // Returns the new beats in the order of the chain, so that the caller can compare them with
    // the table by address.
    static std::vector<cAccord*> Append(cMesurePiste& cell, int count)
    {
        std::vector<cAccord*> beats;
        for (int i = 0; i < count; ++i) {
            beats.push_back(cell.InsertBeatAfter(cell.LastBeat()));
        }
        return beats;
    }
    // The table holds the beats given, in order, and nothing more.
    static void ExpectTable(const cMesurePiste& cell, const std::vector<cAccord*>& beats)
    {
        // The sizes are asserted before the loop reads the entries. Beats count from 1 and entry 0
        // stays null, so the table is one longer than the number of beats.
        ASSERT_EQ(cell.BeatCount, int(beats.size()));
        ASSERT_EQ(cell.Beats.size(), beats.size() + 1);
        EXPECT_EQ(cell.Beats[0], nullptr);
        for (std::size_t i = 0; i < beats.size(); ++i) {
            EXPECT_EQ(cell.Beats[i + 1], beats[i]) << "entry " << i + 1;
            EXPECT_EQ(beats[i]->Index, int(i + 1));
        }
        EXPECT_EQ(cell.FirstBeat, beats.empty() ? nullptr : beats.front());
    }
};

TEST_P(BeatHandoverTest, TheTakerGetsTheWholeTableAndBothGoOnGrowing)
{
    // The cells stand alone, outside any bar or track.
    cMesurePiste given;
    cMesurePiste taker;
    std::vector<cAccord*> givenBeats = Append(given, GetParam().Given);
    // The taker's own beats are not remembered: after the handover its table may hold only the
    // ones it was given.
    Append(taker, GetParam().Taker);

    // With 5 given and 1 in the taker, the taker ends up with 5 beats and the giver with none; two
    // more each then make 7 and 2.
    taker.TakeBeatsOf(given);
    ExpectTable(taker, givenBeats);
    ExpectTable(given, {});

    // Two more each: past the room in the cell for the one that had none.
    std::vector<cAccord*> more = Append(given, 2);
    ExpectTable(given, more);
    for (cAccord* beat : Append(taker, 2)) {
        givenBeats.push_back(beat);
    }
    ExpectTable(taker, givenBeats);
}

// The pairs cover an empty table on either side, two tables in the cells, one of each kind in both
// directions, and two on the heap.
INSTANTIATE_TEST_SUITE_P(Counts, BeatHandoverTest,
                         testing::Values(BeatHandover{0, 1}, BeatHandover{1, 0}, BeatHandover{1, 1},
                                         BeatHandover{1, 5}, BeatHandover{5, 1}, BeatHandover{3, 7}),
                         [](const auto& info) {
                             return CaseName("Given", info.param.Given, "Taker", info.param.Taker);
                         });

TEST_F(GridTest, FirstBeatOfACellTakesTheDurationOfThePreviousBarsLastBeat)
{
    cPartition& score = Score();
    cMesurePiste* cell = score.CellAt(1, 1);
    // A second beat is added so that the last beat differs from the first, which keeps the
    // defaults; a new bar that copied the wrong one would show it.
    cAccord* last = cell->InsertBeatAfter(cell->LastBeat());
    cell->ResetBeat(last, 6);
    last->Duration = 2;
    last->Tuplet = 3;
    score.InitBarHeader(score.InsertBarAfter(score.Bars[1]));
    const cAccord* fresh = score.CellAt(2, 1)->FirstBeat;
    EXPECT_EQ(fresh->Duration, 2);
    EXPECT_EQ(fresh->Tuplet, 3);
    // A sixteenth is 120 ticks, and three in the time of two leaves 80.
    EXPECT_DOUBLE_EQ(fresh->Ticks, 80);
}

struct ChannelCase
{
    const char* Name;
    std::vector<std::array<int, 3>> Tracks; // port, channel, effect channel
    int Port;
    int Excluded; // 0: FindFreeChannel
    // The channel found, or -1 when none is free.
    int Expected;
};

class FreeChannelTest : public ScoreFixture, public testing::WithParamInterface<ChannelCase>
{
};

TEST_P(FreeChannelTest, FindsTheFirstChannelNoTrackOfThePortUses)
{
    cPartition& score = Score();
    // The track of a new score already holds channels 1 and 2 of port 1, which would spoil the
    // cases that expect those to be free.
    score.DeleteTrack(score.FirstTrack);
    for (const auto& [port, channel, effect] : GetParam().Tracks) {
        cPiste* track = score.InsertTrackAfter(score.LastTrack());
        track->Port = port;
        track->Channel = channel;
        track->EffectChannel = effect;
    }
    const ChannelCase& c = GetParam();
    EXPECT_EQ(c.Excluded ? score.FindFreeChannelExcept(c.Excluded, c.Port) : score.FindFreeChannel(c.Port),
              c.Expected);
}

// Tracks take channels 1 to 9 in "ten skipped", yet the answer is 11: channel 10 is not offered
// though no track has it. For the same reason "all taken" gives -1 with 10 unused. In the last
// case channel 1 is in use and 2 is excluded, which leaves 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeChannelTest,
    testing::Values(
        ChannelCase{"empty", {}, 1, 0, 1}, ChannelCase{"effect channel counts", {{1, 1, 2}}, 1, 0, 3},
        ChannelCase{"other port ignored", {{2, 1, 2}}, 1, 0, 1},
        ChannelCase{"ten skipped", {{1, 1, 2}, {1, 3, 4}, {1, 5, 6}, {1, 7, 8}, {1, 9, 9}}, 1, 0, 11},
        ChannelCase{
            "all taken",
            {{1, 1, 2}, {1, 3, 4}, {1, 5, 6}, {1, 7, 8}, {1, 9, 11}, {1, 12, 13}, {1, 14, 15}, {1, 16, 16}},
            1,
            0,
            -1},
        ChannelCase{"except on an unused port", {{1, 1, 2}}, 2, 1, 2},
        ChannelCase{"except skips the excluded", {{1, 1, 1}}, 1, 2, 3}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return CaseName(info.param.Name); });

TEST_F(GridTest, SignatureWidthMakesRoomForChangedSignaturesAndKeys)
{
    cPartition& score = Score();
    score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    score.Bars[1]->Key = 3;
    score.Bars[2]->Key = 3;
    score.Bars[3]->Key = -1;
    score.Bars[3]->Numerator = 3;
    EXPECT_EQ(score.CellAt(1, 1)->SignatureWidth(), 38); // 3 sharps x 6 + 20
    EXPECT_EQ(score.CellAt(2, 1)->SignatureWidth(), 0);
    // Three sharps to one flat: the flat and naturals on all three sharps, 4 x 6, beat the time signature.
    EXPECT_EQ(score.CellAt(3, 1)->SignatureWidth(), 24);
    score.Bars[3]->Key = -5;
    EXPECT_EQ(score.CellAt(3, 1)->SignatureWidth(), 48); // 5 flats and 3 naturals
    // With the notation hidden the key takes no room, and only the 20 for the time signature is
    // left.
    Affichage->ShowNotation = 0;
    EXPECT_EQ(score.CellAt(1, 1)->SignatureWidth(), 20);
}

struct SignatureCase
{
    const char* Name;
    int Before;      // key of bar 1
    int Key;         // key of bar 2
    bool TimeChange; // bar 2 changes the time signature
    bool LineStart;  // bar 2 opens a later page-view line
    int Width;       // of bar 2's signatures
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type; without
// it a failure would print the bytes of the case.
void PrintTo(const SignatureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SignatureWidthTest : public ScoreFixture, public testing::WithParamInterface<SignatureCase>
{
};

// 20 for a time signature or a clef, 6 for every sign of the key drawn after the clef.
TEST_P(SignatureWidthTest, ReservesSixPixelsASign)
{
    const SignatureCase& c = GetParam();
    cPartition& score = Score();
    score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    // Both keys are set after the bar is initialised, because InitBarHeader copies the key of the
    // bar before.
    score.Bars[1]->Key = static_cast<int8_t>(c.Before);
    score.Bars[2]->Key = static_cast<int8_t>(c.Key);
    if (c.TimeChange) {
        score.Bars[2]->Numerator = 3;
    }
    EXPECT_EQ(score.CellAt(2, 1)->SignatureWidth(c.LineStart), c.Width);
}

// Naturals are counted only for signs the new key does not replace in kind. From 3 sharps to 1,
// one sharp and two naturals make 18, or 38 with the clef at a line start. From 2 flats to 3
// sharps, three sharps and two naturals make 30. From 1 sharp to 3 there are no naturals, and the
// three sharps make 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureWidthTest,
    testing::Values(SignatureCase{"MidLineSameKey", 2, 2, false, false, 0},
                    SignatureCase{"LineStartNoKey", 0, 0, false, true, 20},
                    SignatureCase{"LineStartTwoSharps", 2, 2, false, true, 32},
                    SignatureCase{"LineStartThreeFlats", -3, -3, false, true, 38},
                    // Key 0 with a new time signature: the clef needs no more than the 20 already there.
                    SignatureCase{"LineStartNoKeyNewTime", 0, 0, true, true, 20},
                    SignatureCase{"MidLineNoKeyNewTime", 0, 0, true, false, 20},
                    // The clef, three sharps to one: the sharp and naturals on the last two sharps.
                    SignatureCase{"LineStartKeyChange", 3, 1, false, true, 38},
                    SignatureCase{"SharpsToAFlat", 3, -1, false, false, 24},
                    SignatureCase{"FlatsToSharps", -2, 3, false, false, 30},
                    SignatureCase{"FlatsToNone", -2, 0, false, false, 12},
                    SignatureCase{"FewerSharps", 3, 1, false, false, 18},
                    SignatureCase{"MoreSharps", 1, 3, false, false, 18}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.Name); });

TEST_F(GridTest, SignatureWidthOfTheFirstBarIsTheSameAtALineStart)
{
    Score().Bars[1]->Key = -3;
    EXPECT_EQ(Score().CellAt(1, 1)->SignatureWidth(), 38); // the clef and 3 flats
    // The first bar already counts its clef, so a line start must not add a second 20.
    EXPECT_EQ(Score().CellAt(1, 1)->SignatureWidth(true), 38);
}

TEST_F(GridTest, InsertionsPastTheLimitsAreRefused)
{
    cPartition& score = Score();
    // In bulk loading the bar table is not relied on: the loop inserts after the first bar, which
    // needs no lookup, and the table is rebuilt once at the end. LastBar is asked for only after
    // that.
    score.BulkLoad = 1;
    while (score.BarCount < MaxBars) {
        ASSERT_NE(score.InsertBarAfter(score.FirstBar), nullptr);
    }
    score.BulkLoad = 0;
    score.RebuildBarTable();
    cMesure* last = score.LastBar();
    // A refused insertion returns null and must leave the count, the last bar and the links as
    // they were.
    EXPECT_EQ(score.InsertBarAfter(last), nullptr);
    EXPECT_EQ(score.InsertBarBefore(score.FirstBar), nullptr);
    EXPECT_EQ(score.BarCount, MaxBars);
    EXPECT_EQ(score.LastBar(), last);
    ExpectConsistentGrid(score);
    // Back to one bar before the tracks are filled up, otherwise the grid would grow to the full
    // number of bars times the full number of tracks.
    while (score.BarCount > 1) {
        score.DeleteBar(score.LastBar());
    }

    while (score.TrackCount < MaxTracks) {
        ASSERT_NE(score.InsertTrackAfter(score.LastTrack()), nullptr);
    }
    EXPECT_EQ(score.InsertTrackBefore(score.FirstTrack), nullptr);
    EXPECT_EQ(score.InsertTrackAfter(score.LastTrack()), nullptr);
    EXPECT_EQ(score.TrackCount, MaxTracks);
    ExpectConsistentGrid(score);

    cMesurePiste* cell = score.CellAt(1, 1);
    while (cell->BeatCount < MaxIndexedBeats) {
        ASSERT_NE(cell->InsertBeatAfter(cell->LastBeat()), nullptr);
    }
    EXPECT_EQ(cell->InsertBeatAfter(cell->LastBeat()), nullptr);
    EXPECT_EQ(cell->InsertBeatBefore(cell->FirstBeat), nullptr);
    EXPECT_EQ(cell->BeatCount, MaxIndexedBeats);
    // As entry 0 is not used, the highest index equals the limit itself.
    EXPECT_EQ(cell->Beats[MaxIndexedBeats], cell->LastBeat());
    EXPECT_EQ(cell->LastBeat()->Next, nullptr);
}

TEST_F(GridTest, RefreshRecordsTheCursorCellUnlessDrawingIsOff)
{
    cPartition& score = Score();
    score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    score.CursorCell = score.CellAt(2, 1);
    score.NoDraw = 1;
    score.Refresh();
    // Still the cell recorded when the score was new, although the cursor has moved to bar 2.
    EXPECT_EQ(Affichage->LastCursorCell, score.CellAt(1, 1));
    score.NoDraw = 0;
    score.Refresh();
    EXPECT_EQ(Affichage->LastCursorCell, score.CellAt(2, 1));
}

TEST_F(GridTest, DestroyingTheCurrentScoreStopsPlaybackFirstAndEmptiesItsChordLists)
{
    UsedChordList.resize(3);
    ChordTable.resize(2);
    Midi->Playing = 1;
    // A value no score can have, so the check below also fails if the stop action never ran.
    int barsWhenStopped = -1;
    ActionNamed("Lecture_Stop").OnExecute = [&](TObject*) {
        // Reads the score from inside the stop action: a count of 1 shows that its bar was still
        // there, so playback stopped before anything was freed.
        barsWhenStopped = CurrentScore->BarCount;
        Midi->Playing = 0;
    };
    delete CurrentScore;
    // Delete leaves the global pointing at freed memory, so it is cleared by hand.
    CurrentScore = nullptr;
    EXPECT_EQ(barsWhenStopped, 1);
    EXPECT_TRUE(UsedChordList.empty());
    EXPECT_TRUE(ChordTable.empty());
}

TEST_F(GridTest, DestroyingAnotherScoreLeavesPlaybackAndChordListsAlone)
{
    UsedChordList.resize(3);
    Midi->Playing = 1;
    delete ClipboardScore;
    ClipboardScore = nullptr;
    // No action at all may run, the stop action included, as the score being deleted is not the
    // one that plays.
    EXPECT_TRUE(ExecutedActions.empty());
    EXPECT_EQ(UsedChordList.size(), 3u);
}

} // namespace
