/*
 * Checks that copying a score, a bar or a beat gives an equal result that shares no object with
 * its source. SetUp builds one richly filled score, and each test copies from it. Equality is
 * tested with the == operators, and independence in two ways: by comparing the addresses that
 * ObjectsOf collects, and by changing one side and looking at the other. The bar test also checks
 * which fields must stay behind.
 */
#include "ScoreFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Every object address reachable from a score.
std::set<const void*> ObjectsOf(const cPartition& score)
{
    std::set<const void*> objects{score.Informations.get(), score.ScratchNote.get()};
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        // An absent marker puts a null into the set. Optional parts are collected unchecked in
        // this way and the null is removed once at the end.
        objects.insert({bar, bar->Marker});
    }
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        objects.insert(track);
        for (const cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
            objects.insert(cell);
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                objects.insert({beat, beat->Diagram().get(), beat->Text().get(), beat->Effects().get(),
                                beat->MixEvent().get()});
                // The curves own chains of points, which are walked one by one, since a copied
                // curve could still lead to the source's points.
                if (beat->Effects() && beat->Effects()->TremoloBar) {
                    objects.insert(beat->Effects()->TremoloBar.get());
                    for (const cEffet_Forme* p = beat->Effects()->TremoloBar->FirstPoint; p; p = p->Next) {
                        objects.insert(p);
                    }
                }
                for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                    objects.insert({note, note->Effects.get()});
                    if (note->Effects) {
                        objects.insert({note->Effects->Bend.get(), note->Effects->GraceNote.get()});
                        if (note->Effects->Bend) {
                            for (const cEffet_Forme* p = note->Effects->Bend->FirstPoint; p; p = p->Next) {
                                objects.insert(p);
                            }
                        }
                    }
                }
            }
        }
    }
    // Both scores lack some parts, such as the marker of bar 3, so a null left in the set would
    // count as a shared object.
    objects.erase(nullptr);
    return objects;
}

// Builds the chain in the order of the list. The curve must be empty on entry: last starts at
// null, and an existing FirstPoint would be kept as the head, leaving the new points unconnected
// to it.
void AddCurve(cEffet_Bend& curve, std::initializer_list<std::pair<int, int>> points)
{
    cEffet_Forme* last = nullptr;
    for (const auto& [position, value] : points) {
        last = cEffet_Forme::AppendAfter(last);
        // Only the first point becomes the head; later ones are reached through Next.
        if (!curve.FirstPoint) {
            curve.FirstPoint = last;
        }
        last->Position = position;
        last->Value = value;
    }
}

// A beat with every optional part and effect filled in.
void FillBeat(cAccord& beat, int fret)
{
    beat.Status = 1;
    beat.SetLyric(1, "la");
    beat.Diagram() = std::make_unique<cDiagramme>();
    beat.Diagram()->Chord.Name = "Am";
    beat.Text() = std::make_unique<cTexte>(cTexte{"intro"});
    beat.MixEvent() = std::make_unique<cTableMixEvent>();
    beat.MixEvent()->Tempo = 90;
    beat.Effects() = std::make_unique<cEffets_Accord>();
    beat.Effects()->StrokeDown = 3;
    beat.Effects()->TremoloBar = std::make_unique<cEffet_Bend>();
    AddCurve(*beat.Effects()->TremoloBar, {{0, 0}, {30, -50}, {60, 0}});
    cNote& note = beat.NoteAt(2);
    note.Kind = 1;
    note.Fret = static_cast<int8_t>(fret);
    note.Effects = std::make_unique<cEffets_Note>();
    note.Effects->Bend = std::make_unique<cEffet_Bend>();
    AddCurve(*note.Effects->Bend, {{0, 0}, {30, 100}});
    note.Effects->GraceNote = std::make_unique<cEffet_Appogiature>();
    note.Effects->GraceNote->Fret = 3;
    note.Effects->Vibrato = 1;
}

class CopyTest : public ScoreFixture
{
protected:
    // Three tracks, four bars, three markers and a fully dressed beat in every cell.
    void SetUp() override
    {
        // The base class comes first because Score() is used straight after it.
        ScoreFixture::SetUp();
        cPartition& score = Score();
        for (int i = 0; i < 2; ++i) {
            score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
        }
        for (int i = 0; i < 3; ++i) {
            score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
        }
        // Bar 3 is left without a marker, which the CopyBar test relies on when it expects none
        // there after copying bar 2.
        for (int b : {1, 2, 4}) {
            auto* marker = new cMarker;
            marker->Bar = score.Bars[b];
            marker->Name = "M" + std::to_string(b);
            marker->Colour = b;
            score.AddMarker(marker);
        }
        int fret = 0;
        for (int b = 1; b <= score.BarCount; ++b) {
            for (int t = 1; t <= score.TrackCount; ++t) {
                cMesurePiste* cell = score.CellAt(b, t);
                // The fret runs from 1 to 12 over four bars of three tracks, so no two cells hold
                // the same note and a copy that mixed up cells would differ.
                FillBeat(*cell->FirstBeat, ++fret);
                // The second beat stays as ResetBeat leaves it, so a cell holds one beat with
                // optional parts and one without. The 6 is the string count.
                cell->ResetBeat(cell->InsertBeatAfter(cell->FirstBeat), 6);
                // Runs after the beats are in place, as completeness depends on them.
                cell->UpdateCompleteness();
            }
        }
        score.Bars[3]->RepeatEnd = 2;
        score.Bars[3]->LayoutX = 12.5;
        score.Bars[3]->LineStartWidth = 32;
        score.Tracks[2]->Drum = 1;
        score.Tracks[2]->RowIndex = 4;
        score.Informations->Title = "Song";
        score.Informations->Notice = {"a", "b"};
        score.Tempo = 96;
        score.Channels[2][4].Reverb = 7;
        // Only the numbers of the cursor are set here, not its objects. The copy is expected to
        // carry these numbers.
        score.CursorBarNumber = 3;
        score.CursorTrackNumber = 2;
    }
};

TEST_F(CopyTest, WholeScoreCopyIsEqualAndSharesNothing)
{
    cPartition copy;
    cPartition::CopyFrom(Score(), copy);
    EXPECT_TRUE(copy == Score());
    ExpectConsistentGrid(copy);
    EXPECT_EQ(copy.MarkerCount, 3);
    EXPECT_EQ(copy.FirstMarker->Name, "M1");
    // The third marker in the list is M4. It must point at the copy's own bar 4, not at the bar of
    // the source.
    EXPECT_EQ(copy.FirstMarker->Next->Next->Bar, copy.Bars[4]);
    EXPECT_EQ(copy.CursorBarNumber, 3);
    EXPECT_EQ(copy.CursorTrackNumber, 2);
    // The numbers come across but the cell pointer does not.
    EXPECT_EQ(copy.CursorCell, nullptr);
    EXPECT_DOUBLE_EQ(copy.Bars[3]->LayoutX, 12.5);
    EXPECT_EQ(copy.Bars[3]->LineStartWidth, 32);
    EXPECT_EQ(copy.Tracks[2]->RowIndex, 4);

    const std::set<const void*> original = ObjectsOf(Score());
    for (const void* object : ObjectsOf(copy)) {
        EXPECT_EQ(original.count(object), 0u);
    }
}

TEST_F(CopyTest, ChangingOneSideLeavesTheOtherUnchanged)
{
    cPartition copy;
    cPartition::CopyFrom(Score(), copy);
    // Once either side has been changed, neither can serve as a yardstick, so a third copy keeps
    // the original state.
    cPartition reference;
    cPartition::CopyFrom(Score(), reference);

    copy.CellAt(2, 3)->FirstBeat->NoteAt(2).Effects->Bend->FirstPoint->Next->Value = 50;
    copy.CellAt(1, 1)->FirstBeat->Text()->Text = "changed";
    copy.DeleteMarker(copy.FirstMarker);
    EXPECT_TRUE(Score() == reference);
    EXPECT_FALSE(copy == reference);

    // Now the other direction: the changed copy, with one marker deleted, is overwritten from the
    // reference, and then the source is edited.
    cPartition::CopyFrom(reference, copy);
    Score().CellAt(4, 2)->FirstBeat->Effects()->TremoloBar->FirstPoint->Value = 9;
    Score().Tracks[1]->Name = "renamed";
    EXPECT_TRUE(copy == reference);
    EXPECT_FALSE(Score() == reference);
}

TEST_F(CopyTest, CopyingIntoAFilledScoreReplacesItWhole)
{
    cPartition target;
    target.Reset();
    // Five added tracks and bars make the target larger than the source's three tracks and four
    // bars, so the surplus has to go as well.
    for (int i = 0; i < 5; ++i) {
        target.InitTrack(target.InsertTrackAfter(target.LastTrack()), false);
        target.InitBarHeader(target.InsertBarAfter(target.LastBar()));
    }
    cPartition::CopyFrom(Score(), target);
    EXPECT_TRUE(target == Score());
    ExpectConsistentGrid(target);
    // What the copy does not carry stays the target's own.
    EXPECT_EQ(target.Modified, 1);
}

TEST_F(CopyTest, CopyBeatGivesAnEqualBeatThatSharesNoPart)
{
    const cAccord& source = *Score().CellAt(1, 1)->FirstBeat;
    cAccord target;
    cMesurePiste::CopyBeat(source, target);
    EXPECT_TRUE(target == source);
    EXPECT_NE(target.Diagram().get(), source.Diagram().get());
    EXPECT_NE(target.Effects()->TremoloBar.get(), source.Effects()->TremoloBar.get());
    EXPECT_NE(target.Strings[2]->Effects.get(), source.Strings[2]->Effects.get());
    EXPECT_EQ(target.Strings[2]->String, 2);
    // If the curve were shared, this change would reach both beats and they would still compare
    // equal.
    target.Effects()->TremoloBar->FirstPoint->Value = 1;
    EXPECT_FALSE(target == source);
}

TEST_F(CopyTest, CopyBarTakesTheCellsAndSignatureButNotRepeatsOrMarker)
{
    cPartition& score = Score();
    score.Bars[2]->Numerator = 6;
    score.Bars[2]->Denominator = 8;
    // The two bars have different repeats: the start in bar 2 must not arrive in bar 3, and the
    // end already in bar 3 must survive. Bar 2 also has the marker M2, which must not come along.
    score.Bars[2]->RepeatStart = 1;
    score.CopyBar(*score.Bars[2], *score.Bars[3]);
    EXPECT_EQ(score.Bars[3]->Numerator, 6);
    EXPECT_EQ(score.Bars[3]->RepeatStart, 0);
    EXPECT_EQ(score.Bars[3]->RepeatEnd, 2);
    EXPECT_EQ(score.Bars[3]->Marker, nullptr);
    for (int t = 1; t <= score.TrackCount; ++t) {
        EXPECT_TRUE(*score.CellAt(3, t) == *score.CellAt(2, t));
    }
}

} // namespace
