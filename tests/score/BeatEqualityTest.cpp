// Beat equality decides what the undo ring shares: a push keeps the previous state's beats of every cell
// whose beats equal the score's, so a field the comparison missed would be an edit that redo loses.
#include "ScoreFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A played beat of a six-string track that carries every part a beat may carry and a syllable on each
// lyric line, with notes on its first and last strings.
std::unique_ptr<cAccord> FullBeat()
{
    // Each call allocates its own parts and notes, so two full beats hold equal values behind
    // different pointers, and equality has to compare what the parts hold.
    auto beat = std::make_unique<cAccord>();
    beat->FitNoteSlots(6);
    beat->Status = btNotes;
    beat->Duration = dcEighth;
    beat->Dotted = 1;
    beat->Tuplet = tuTriplet;
    beat->Ticks = 160;
    beat->Diagram() = std::make_unique<cDiagramme>();
    beat->Diagram()->Chord.Name = "Am";
    beat->Text() = std::make_unique<cTexte>();
    beat->Text()->Text = "riff";
    beat->Effects() = std::make_unique<cEffets_Accord>();
    beat->Effects()->StrokeDown = 2;
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    beat->MixEvent()->Tempo = 100;
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        // The lines get different syllables, la1, la2 and so on, none of them the "lo" that the
        // LyricLine cases write later.
        beat->SetLyric(line, "la" + std::to_string(line));
    }
    // Notes on both ends of the slots show that the comparison goes on past the first note; the
    // case LastStringsNoteFret changes string 6 alone.
    for (const int string : {1, 6}) {
        cNote& note = beat->NoteAt(string);
        note.Kind = nkNormal;
        note.OwnDuration = 1;
        note.Duration = dcSixteenth;
        note.Dotted = 1;
        note.Tuplet = tuQuintuplet;
        note.Ghost = 1;
        note.Accent = 1;
        note.Dynamic = 4;
        note.LeftFinger = 2;
        note.RightFinger = 1;
        note.DrumVariant = 1;
        note.Fret = 5;
        note.Ticks = 96;
        NoteEffects(note).HammerOn = 1;
    }
    return beat;
}

// One named edit to a beat. BeatEquality expects the edit to break equality, while
// PartsLeftNothing expects equality to survive it.
struct ChangeCase
{
    // Becomes the suffix of the test's name, so within a suite it must be unique and hold only
    // letters, digits or underscores.
    const char* Name;
    std::function<void(cAccord&)> Change;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The fixture already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class BeatEquality : public ScoreFixture, public testing::WithParamInterface<ChangeCase>
{
};

TEST_P(BeatEquality, AFieldChangedAloneMakesTheBeatsUnequal)
{
    const auto original = FullBeat();
    const auto copy = FullBeat();
    // Without this check a pair that was unequal from the start would let each case pass whatever
    // its edit did.
    ASSERT_TRUE(*copy == *original);

    GetParam().Change(*copy);

    // Both orders are asked because a comparison that walked only the left beat's notes or parts
    // could miss what only the right one holds, such as the extra note of NoteOnAnEmptyString.
    EXPECT_FALSE(*copy == *original);
    EXPECT_FALSE(*original == *copy);
}

// Reads the slot directly, where NoteAt would make a missing note. Slots count from 1, and the
// beat must hold a note on string 1, as FullBeat's does.
cNote& First(cAccord& beat)
{
    return *beat.Strings[1];
}
// The counterpart for string 6, the last slot of FullBeat; it needs a note there too.
cNote& Last(cAccord& beat)
{
    return *beat.Strings[6];
}

// Each edit must give a value other than FullBeat's, or the case fails: the tempo goes from 100 to
// 101, a note's ticks from 96 to 48. The "Gone" cases set a held part against a missing one, the
// others change a value inside a part that both beats hold. A field added to the comparison needs
// a value in FullBeat and a case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeatEquality,
    testing::Values(ChangeCase{"Status", [](cAccord& b) { b.Status = btRest; }},
                    ChangeCase{"Duration", [](cAccord& b) { b.Duration = dcQuarter; }},
                    ChangeCase{"Dotted", [](cAccord& b) { b.Dotted = 0; }},
                    ChangeCase{"Tuplet", [](cAccord& b) { b.Tuplet = tuNone; }},
                    ChangeCase{"Ticks", [](cAccord& b) { b.Ticks = 240; }},
                    ChangeCase{"NoteCount", [](cAccord& b) { b.FitNoteSlots(7); }},
                    ChangeCase{"DiagramGone", [](cAccord& b) { b.Diagram().reset(); }},
                    ChangeCase{"DiagramChord", [](cAccord& b) { b.Diagram()->Chord.Name = "A7"; }},
                    ChangeCase{"TextGone", [](cAccord& b) { b.Text().reset(); }},
                    ChangeCase{"TextWords", [](cAccord& b) { b.Text()->Text = "riff!"; }},
                    ChangeCase{"EffectsGone", [](cAccord& b) { b.Effects().reset(); }},
                    ChangeCase{"EffectsStroke", [](cAccord& b) { b.Effects()->StrokeDown = 3; }},
                    ChangeCase{"MixEventGone", [](cAccord& b) { b.MixEvent().reset(); }},
                    ChangeCase{"MixEventTempo", [](cAccord& b) { b.MixEvent()->Tempo = 101; }},
                    ChangeCase{"LyricsGone", [](cAccord& b) { b.Lyrics().reset(); }},
                    ChangeCase{"LyricLine1", [](cAccord& b) { b.SetLyric(1, "lo"); }},
                    ChangeCase{"LyricLine2", [](cAccord& b) { b.SetLyric(2, "lo"); }},
                    ChangeCase{"LyricLine3", [](cAccord& b) { b.SetLyric(3, "lo"); }},
                    ChangeCase{"LyricLine4", [](cAccord& b) { b.SetLyric(4, "lo"); }},
                    ChangeCase{"LyricLine5", [](cAccord& b) { b.SetLyric(5, "lo"); }},
                    ChangeCase{"NoteOnAnEmptyString", [](cAccord& b) { b.NoteAt(3).Kind = nkNormal; }},
                    ChangeCase{"NoteKind", [](cAccord& b) { First(b).Kind = nkDead; }},
                    ChangeCase{"NoteOwnDuration", [](cAccord& b) { First(b).OwnDuration = 0; }},
                    ChangeCase{"NoteDuration", [](cAccord& b) { First(b).Duration = dcEighth; }},
                    ChangeCase{"NoteDotted", [](cAccord& b) { First(b).Dotted = 0; }},
                    ChangeCase{"NoteTuplet", [](cAccord& b) { First(b).Tuplet = tuNone; }},
                    ChangeCase{"NoteGhost", [](cAccord& b) { First(b).Ghost = 0; }},
                    ChangeCase{"NoteAccent", [](cAccord& b) { First(b).Accent = 0; }},
                    ChangeCase{"NoteDynamic", [](cAccord& b) { First(b).Dynamic = 5; }},
                    ChangeCase{"NoteLeftFinger", [](cAccord& b) { First(b).LeftFinger = 3; }},
                    ChangeCase{"NoteRightFinger", [](cAccord& b) { First(b).RightFinger = -1; }},
                    ChangeCase{"NoteDrumVariant", [](cAccord& b) { First(b).DrumVariant = 2; }},
                    ChangeCase{"NoteFret", [](cAccord& b) { First(b).Fret = 6; }},
                    ChangeCase{"NoteTicks", [](cAccord& b) { First(b).Ticks = 48; }},
                    ChangeCase{"NoteEffectsGone", [](cAccord& b) { First(b).Effects.reset(); }},
                    ChangeCase{"NoteEffectsHammerOn", [](cAccord& b) { First(b).Effects->HammerOn = 0; }},
                    ChangeCase{"LastStringsNoteFret", [](cAccord& b) { Last(b).Fret = 6; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A string without a note and one holding an empty note (one that only follows the beat's duration)
// hold the same: the cursor makes such notes where it stands.
class EmptyNotes : public ScoreFixture
{
};

TEST_F(EmptyNotes, BeatsDifferingOnlyInAnEmptyNoteAreEqual)
{
    const auto original = FullBeat();
    const auto copy = FullBeat();
    // NoteAt(3) makes a note on a string FullBeat leaves empty, and the copy gives it the beat's
    // own duration, so it says nothing new. The case NoteOnAnEmptyString makes the same note but
    // sets its kind to nkNormal, and that one does count.
    copy->CopyDurationToNote(&copy->NoteAt(3));

    EXPECT_TRUE(*copy == *original);
    EXPECT_TRUE(*original == *copy);
}

// The painters' and the placement's values are never compared, and a part set then cleared leaves
// nothing: a beat that had either equals one that never did, or the undo ring would keep apart cells
// that hold the same.
class PartsLeftNothing : public ScoreFixture, public testing::WithParamInterface<ChangeCase>
{
};

TEST_P(PartsLeftNothing, TheBeatEqualsOneThatNeverHadThem)
{
    // Both beats get six slots, since the slot count is itself compared, as the NoteCount case
    // shows.
    const auto plain = std::make_unique<cAccord>();
    plain->FitNoteSlots(6);
    const auto changed = std::make_unique<cAccord>();
    changed->FitNoteSlots(6);

    GetParam().Change(*changed);

    EXPECT_TRUE(*changed == *plain);
    EXPECT_TRUE(*plain == *changed);
}

// The first three cases leave the part in place, so equality has to ignore it; the last three take
// it away again, so nothing that setting it made may count.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartsLeftNothing,
    testing::Values(
        ChangeCase{"NotationMade", [](cAccord& b) { b.Notation() = std::make_unique<TNotationEntries>(); }},
        ChangeCase{"PrintMade", [](cAccord& b) { b.Print() = std::make_unique<TPrintValues>(); }},
        ChangeCase{"PlacementMade", [](cAccord& b) { b.Placement() = std::make_unique<TPlacementArea>(); }},
        ChangeCase{"DiagramSetThenCleared",
                   [](cAccord& b) {
                       b.Diagram() = std::make_unique<cDiagramme>();
                       b.Diagram().reset();
                   }},
        ChangeCase{"LyricSetThenLinesCleared",
                   [](cAccord& b) {
                       b.SetLyric(2, "la");
                       b.Lyrics().reset();
                   }},
        ChangeCase{"EveryPartSetThenPartsCleared",
                   [](cAccord& b) {
                       b.Diagram() = std::make_unique<cDiagramme>();
                       b.Text() = std::make_unique<cTexte>();
                       b.Effects() = std::make_unique<cEffets_Accord>();
                       b.MixEvent() = std::make_unique<cTableMixEvent>();
                       // Has to drop all four parts set above: a single one left would be held on
                       // one side only, which makes beats unequal as in DiagramGone.
                       b.ClearParts();
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

class LaidOutBeat : public ScoreFixture
{
};

// Goes further than the cases above: the beat is full, and the painters' parts hold values set by
// hand, so neither an empty beat nor default values can hide a comparison of them.
TEST_F(LaidOutBeat, EqualsTheSameBeatNotLaidOut)
{
    const auto original = FullBeat();
    const auto laidOut = FullBeat();
    laidOut->Notation() = std::make_unique<TNotationEntries>();
    laidOut->Notation()->Count = 2;
    laidOut->Print() = std::make_unique<TPrintValues>();
    laidOut->Print()->PrintX = 12.5;
    laidOut->Placement() = std::make_unique<TPlacementArea>();

    EXPECT_TRUE(*laidOut == *original);
    EXPECT_TRUE(*original == *laidOut);
}

// An edit to one lyric line alone is kept apart by the push and comes back with redo. The first beat
// carries a syllable on every line beforehand.
class LyricLineUndo : public ScoreFixture, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below already use the configuration, the score and the undo
        // ring.
        ScoreFixture::SetUp();
        Config->AutoBackup = false;
        cAccord& beat = *Score().CellAt(1, 1)->FirstBeat;
        Play(beat, 2, 3);
        for (int line = 1; line <= cAccord::LyricLines; ++line) {
            beat.SetLyric(line, "old");
        }
        // The syllables above were written straight into the beat and not through Edit, so the
        // ring starts again from here; the first undo must lead back to "old" on each line.
        UndoRedo->Restart();
    }
};

TEST_P(LyricLineUndo, UndoAndRedoGiveBackTheLine)
{
    const int edited = GetParam();
    // Only the edited line differs between the two states. If equality overlooked that line, the
    // push would share the old beats and redo would give back "old".
    Edit([edited](cPartition& score) { score.ApplyLyrics("new", 1, 1, edited); });
    // Shows that the edit reached the line; otherwise finding "old" after the undo would prove
    // nothing.
    ASSERT_EQ(Score().CellAt(1, 1)->FirstBeat->Lyric(edited), "new");

    UndoRedo->Undo();
    // The beat is looked up again through the score for each check, so the test does not rely on
    // the beat object outliving an undo or redo.
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        EXPECT_EQ(Score().CellAt(1, 1)->FirstBeat->Lyric(line), "old") << "line " << line;
    }
    UndoRedo->Redo();
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        EXPECT_EQ(Score().CellAt(1, 1)->FirstBeat->Lyric(line), line == edited ? "new" : "old")
            << "line " << line;
    }
}

// Range leaves out its end, hence the + 1 to reach the last lyric line.
INSTANTIATE_TEST_SUITE_P(EveryLine, LyricLineUndo, testing::Range(1, cAccord::LyricLines + 1),
                         [](const auto& info) { return "Line" + std::to_string(info.param); });

} // namespace
