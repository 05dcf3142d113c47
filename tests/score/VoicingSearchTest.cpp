/*
 * Runs the fingering search on built chords and tunings, then checks the voicings it leaves in a
 * shared table. SearchFingerings fills FingeringSolutions from index 1, with
 * FingeringSolutionCount and SelectedSolution beside it, and another search replaces these
 * results, so they must be read before the next call. It also writes back into the builder it is
 * given, and some tests read that too. The last test skips the search and puts hand-written shapes
 * straight to TVoicingRules.
 */
#include "tests/score/ChordFixture.h"
#include "tools/uChordBuilder.h"
#include "tools/uVoicingSearch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using enum TChordBuilder::Degree;

// Marks a silent string. Fret 0 is an open string that sounds, so a test for a fretted note has to
// be "> 0", not "!= Unplayed".
constexpr int Unplayed = -1;

// Frets as written in a chord book, string 1 first.
using Shape = std::vector<int>;

// Frets is indexed by string number, so slot 0 is skipped, while the Shape it becomes counts from
// 0: string 1 moves from Frets[1] to shape[0].
Shape ShapeOf(const ChordRecord& record, int strings)
{
    return Shape(record.Frets.begin() + 1, record.Frets.begin() + 1 + strings);
}

// Copies the shapes out of the shared table, so the returned list stays valid if another search
// runs.
std::vector<Shape> Solutions(int strings)
{
    std::vector<Shape> shapes;
    for (int i = 1; i <= FingeringSolutionCount; ++i) {
        shapes.push_back(ShapeOf(FingeringSolutions[std::size_t(i)], strings));
    }
    return shapes;
}

// Takes the builder by value: whatever the search writes into it is lost here. Tests that read
// Renversement or LabOmissions afterwards call SearchFingerings directly.
int Search(TChordBuilder builder, const std::vector<int>& tuning = StandardTuning)
{
    SearchFingerings(builder, TrackTunedTo(tuning));
    return FingeringSolutionCount;
}

// The lowest played string of a voicing (the highest string number).
int LowestPlayed(const Shape& shape)
{
    // Counts in string numbers, hence the "- 1" on each index. For {0, 1, 0, 2, 3, Unplayed} it
    // starts at 6, finds string 6 silent and stops at 5. A shape with nothing played gives 0,
    // which callers must not use as low - 1.
    int low = int(shape.size());
    while (low > 0 && shape[std::size_t(low - 1)] == Unplayed) {
        --low;
    }
    return low;
}

TEST(VoicingSearchTest, CMajorOnStandardTuningAtEachLevel)
{
    TChordBuilder builder = BuilderChord(0, ctMajor);
    // The record's name is expected to hold the first 20 characters of this, trailing space
    // included.
    builder.Ed_Accord = "C major with a name too long";
    SearchFingerings(builder, TrackTunedTo(StandardTuning));
    // An assertion rather than an expectation, because entry 1 is read next and must exist.
    ASSERT_EQ(FingeringSolutionCount, 15);
    EXPECT_EQ(SelectedSolution, 1);
    const ChordRecord& open = FingeringSolutions[1];
    EXPECT_EQ(ShapeOf(open, 6), (Shape{0, 1, 0, 2, 3, Unplayed}));
    EXPECT_EQ(open.BaseFret, 1);
    EXPECT_EQ(open.BarreCount, 0);
    EXPECT_EQ(open.Name, "C major with a name ");
    EXPECT_EQ(open.Sharps, 1);
    // The search fills nothing else: the remaining fields are zero, not a new diagram's defaults.
    EXPECT_EQ(open.Root, 0);
    // The slot past the sixth string has to be silent; a 0 there would read as an open string.
    EXPECT_EQ(open.Frets[7], Unplayed);
    EXPECT_EQ(open.Fingers, (std::array<uint8_t, 8>{}));
    EXPECT_EQ(open.Omitted, (std::array<uint8_t, 7>{}));

    int atEight = 0;
    for (int i = 1; i <= FingeringSolutionCount; ++i) {
        const ChordRecord& r = FingeringSolutions[std::size_t(i)];
        if (i > 1) {
            EXPECT_GE(r.BaseFret, FingeringSolutions[std::size_t(i - 1)].BaseFret) << i;
        }
        // The barre chord at fret 8 must be listed exactly once at that base fret. Barres are also
        // numbered from 1, and this one spans strings 1 to 6 because both ends of the shape lie on
        // fret 8.
        if (r.BaseFret == 8 && ShapeOf(r, 6) == Shape{8, 8, 9, 10, 10, 8}) {
            ++atEight;
            EXPECT_EQ(r.BarreCount, 1);
            EXPECT_EQ(r.BarreFret[1], 8);
            EXPECT_EQ(r.BarreFirstString[1], 1);
            EXPECT_EQ(r.BarreLastString[1], 6);
        }
    }
    EXPECT_EQ(atEight, 1);

    EXPECT_EQ(Search(BuilderChord(0, ctMajor, TVoicingLevel::Simple)), 8);
    EXPECT_EQ(Search(BuilderChord(0, ctMajor, TVoicingLevel::All)), 93);
}

TEST(VoicingSearchTest, TooManyOrTooFewPitchClassesOrNoBassFindNothing)
{
    // A thirteenth stacks seven pitch classes: six strings under the bass cannot hold them.
    TChordBuilder thirteenth = BuilderChord(0, ctMajor, TVoicingLevel::All, 3);
    SearchFingerings(thirteenth, TrackTunedTo(StandardTuning));
    EXPECT_EQ(FingeringSolutionCount, 0);
    EXPECT_EQ(SelectedSolution, 0);
    EXPECT_TRUE(thirteenth.LabOmissions);
    // Dropping one degree leaves six pitch classes, which the search accepts. The same builder is
    // used again to show that LabOmissions is cleared and not left over from the refused search.
    thirteenth.DegreeBoxChecked[D11] = false;
    SearchFingerings(thirteenth, TrackTunedTo(StandardTuning));
    EXPECT_FALSE(thirteenth.LabOmissions);
    EXPECT_GT(FingeringSolutionCount, 0);

    TChordBuilder single = BuilderChord(0, ctMajor);
    // Leaves a single pitch class, too few for a voicing.
    single.DegreeBoxChecked[D3] = single.DegreeBoxChecked[D5] = false;
    EXPECT_EQ(Search(single), 0);

    TChordBuilder noBass = BuilderChord(0, ctMajor);
    noBass.Basse = -1;
    EXPECT_EQ(Search(noBass), 0);
}

TEST(VoicingSearchTest, TheBassSetsTheInversionAndSoundsLowest)
{
    struct Case
    {
        int Bass;
        int Inversion;
    };
    // Basses C, E and G are the chord's own notes and give inversions 0, 1 and 2; D is not in the
    // chord and gives -1.
    for (const Case c : {Case{0, 0}, Case{4, 1}, Case{7, 2}, Case{2, -1}}) {
        TChordBuilder builder = BuilderChord(0, ctMajor);
        builder.Basse = c.Bass;
        SearchFingerings(builder, TrackTunedTo(StandardTuning));
        EXPECT_EQ(builder.Renversement, c.Inversion) << c.Bass;
        ASSERT_GT(FingeringSolutionCount, 0) << c.Bass;
        for (const Shape& shape : Solutions(6)) {
            const int low = LowestPlayed(shape);
            // Pitch classes count from C = 0. In the open C shape the bass is string 5 at fret 3:
            // 45 + 3 = 48, and 48 % 12 = 0.
            EXPECT_EQ((StandardTuning[std::size_t(low - 1)] + shape[std::size_t(low - 1)]) % 12, c.Bass)
                << c.Bass;
        }
    }
    // A bass outside the chord is written after a slash.
    TChordBuilder slash = BuilderChord(0, ctMajor);
    slash.Basse = 2;
    // Must run before the name is built, since the Renversement passed on below is the one this
    // search sets.
    SearchFingerings(slash, TrackTunedTo(StandardTuning));
    EXPECT_EQ(slash.BuildChordName(0, ctMajor, 0, 0, 0, 0, 0, false, slash.Renversement, slash.Basse, false,
                                   false, false, false, false, false, false, false),
              "C/D");
}

TEST(VoicingSearchTest, PowerChordsPlayThreeNeighbouringStrings)
{
    Search(BuilderChord(0, ctPower));
    ASSERT_GT(FingeringSolutionCount, 0);
    int listedAtOneAndThree = 0;
    for (int i = 1; i <= FingeringSolutionCount; ++i) {
        const ChordRecord& r = FingeringSolutions[std::size_t(i)];
        const Shape shape = ShapeOf(r, 6);
        const int low = LowestPlayed(shape);
        // Guards the reads at low - 2 and low - 3 below, which need two strings above the bass.
        ASSERT_GE(low, 3);
        int played = 0;
        for (int f : shape) {
            played += f != Unplayed;
        }
        EXPECT_EQ(played, 3) << i;
        // Both neighbours above the bass must be fretted, neither open nor silent. With three
        // strings played in total, nothing else in the shape can sound.
        EXPECT_GT(shape[std::size_t(low - 2)], 0) << i;
        EXPECT_GT(shape[std::size_t(low - 3)], 0) << i;
        // The string above the bass sounds the fifth G.
        EXPECT_EQ((StandardTuning[std::size_t(low - 2)] + shape[std::size_t(low - 2)]) % 12, 7) << i;
        if (r.BaseFret >= 2) {
            EXPECT_NE(shape[std::size_t(low - 1)], 0) << i;
        }
        if (shape == Shape{Unplayed, Unplayed, 5, 5, 3, Unplayed}) {
            // The running count picks the expected base fret: 1 for the first match, 3 for the
            // second. This relies on the table being in ascending order of base fret.
            EXPECT_EQ(r.BaseFret, listedAtOneAndThree == 0 ? 1 : 3);
            ++listedAtOneAndThree;
        }
    }
    // The low-window rule spares power chords: the same shape comes again at base fret 3.
    EXPECT_EQ(listedAtOneAndThree, 2);
}

TEST(VoicingSearchTest, LevelsDifferInSilentStringsBetweenPlayedOnes)
{
    auto gaps = [](TVoicingLevel level) {
        Search(BuilderChord(0, ctMajor, level));
        int withGap = 0;
        for (const Shape& shape : Solutions(6)) {
            bool playedSeen = false;
            bool gap = false;
            // Stopping at the lowest played string keeps silent strings below the bass from
            // counting, and playedSeen does the same for those before the first played one.
            // {Unplayed, 1, Unplayed, 2, 3, Unplayed} has a gap at string 3 alone.
            for (int s = 0; s < LowestPlayed(shape); ++s) {
                gap = gap || (playedSeen && shape[std::size_t(s)] == Unplayed);
                playedSeen = playedSeen || shape[std::size_t(s)] != Unplayed;
            }
            withGap += gap;
        }
        return withGap;
    };
    EXPECT_EQ(gaps(TVoicingLevel::Simple), 0);
    EXPECT_EQ(gaps(TVoicingLevel::Medium), 0);
    EXPECT_GT(gaps(TVoicingLevel::All), 0);
}

TEST(VoicingSearchTest, ShapesOfTheFirstWindowAreNotRepeatedAndUnisonsAreNeverOffered)
{
    for (int root = 0; root < 12; ++root) {
        for (int type : {ctMajor, ctMinor, ctSeventh}) {
            Search(BuilderChord(root, type, TVoicingLevel::All));
            for (int i = 1; i <= FingeringSolutionCount; ++i) {
                const ChordRecord& r = FingeringSolutions[std::size_t(i)];
                const Shape shape = ShapeOf(r, 6);
                // The window at base fret 1 reaches fret 5, so a shape found from base frets 2 to
                // 5 is new only if it goes to fret 6 or higher.
                if (r.BaseFret >= 2 && r.BaseFret <= 5) {
                    EXPECT_GE(*std::max_element(shape.begin(), shape.end()), 6)
                        << root << " " << type << " " << i;
                }
                // String 3 at fret 4 sounds the open string 2.
                EXPECT_FALSE(shape[2] == 4 && shape[1] == 0) << root << " " << type << " " << i;
            }
        }
    }
}

TEST(VoicingSearchTest, AFourStringTrackCarriesTheBassOnItsFourthString)
{
    // A bass guitar: C major needs all four strings, the bass C on string 4.
    Search(BuilderChord(0, ctMajor, TVoicingLevel::All), {43, 38, 33, 28});
    ASSERT_GT(FingeringSolutionCount, 0);
    for (int i = 1; i <= FingeringSolutionCount; ++i) {
        const ChordRecord& r = FingeringSolutions[std::size_t(i)];
        // Also fails if string 4 is silent, as (28 - 1) % 12 is 3. Fret 8 passes: 36 % 12 = 0.
        EXPECT_EQ((28 + r.Frets[4]) % 12, 0) << i;
        EXPECT_EQ(r.Frets[5], Unplayed);
        EXPECT_EQ(r.Frets[6], Unplayed);
        EXPECT_EQ(r.Frets[7], Unplayed);
    }
}

TEST(VoicingSearchTest, TheTableKeepsTheFirstThreeHundredAndLoadingSelectsNone)
{
    // A major seventh at level All on seven strings has more voicings than the table holds.
    TChordBuilder wide = BuilderChord(0, ctMajorSeventh, TVoicingLevel::All);
    SearchFingerings(wide, TrackTunedTo(SevenStringTuning));
    // A full table ends the count at its capacity, and the first entry is still selected.
    EXPECT_EQ(FingeringSolutionCount, MaxFingeringSolutions);
    EXPECT_EQ(SelectedSolution, 1);

    TChordBuilder loading = BuilderChord(0, ctMajor);
    // Loading leaves the number of solutions unchanged and affects the selection: 0, the same
    // value as when nothing is found.
    loading.Loading = true;
    SearchFingerings(loading, TrackTunedTo(StandardTuning));
    EXPECT_EQ(FingeringSolutionCount, 15);
    EXPECT_EQ(SelectedSolution, 0);
}

TEST(VoicingSearchTest, PlayabilityRules)
{
    const cPiste track = TrackTunedTo(StandardTuning);
    const ChordRecord noBarres;
    ChordRecord barreAtOne;
    barreAtOne.BarreCount = 1;
    barreAtOne.BarreFret[1] = 1;
    barreAtOne.BarreFirstString[1] = 1;
    barreAtOne.BarreLastString[1] = 6;
    struct Case
    {
        const char* What;
        Shape Frets; // strings 1..6
        int BaseFret;
        // A reference, so the records named in the table must outlive it and barreAtOne must be
        // filled in beforehand.
        const ChordRecord& Barres;
        bool Simple, Medium, All;
    };
    // Neighbouring rows differ just enough to show a limit. Five fretted strings without a barre
    // are refused, yet six pass with one, because the barre holds strings 1, 5 and 6 and leaves
    // three to finger. At base fret 4, {5, 5, 4, 4} is refused at each level, while raising string
    // 1 to fret 6 makes it acceptable.
    const Case cases[] = {
        {"span of three frets", {3, 1, 2, 3, Unplayed, Unplayed}, 1, noBarres, true, true, true},
        {"span of four frets", {4, 1, 2, 3, Unplayed, Unplayed}, 1, noBarres, false, true, true},
        {"span of five frets", {5, 1, 2, 3, Unplayed, Unplayed}, 1, noBarres, false, false, true},
        {"five fingers", {1, 2, 3, 4, 1, Unplayed}, 1, noBarres, false, false, false},
        {"a barre holds several strings", {1, 3, 3, 3, 1, 1}, 1, barreAtOne, true, true, true},
        {"four fingers over the whole window",
         {1, 5, 1, 2, Unplayed, Unplayed},
         1,
         noBarres,
         false,
         false,
         false},
        {"string 3 at fret 4 doubles the open string 2",
         {0, 0, 4, 2, Unplayed, Unplayed},
         1,
         noBarres,
         false,
         false,
         false},
        {"within the first window at base fret 4",
         {5, 5, 4, 4, Unplayed, Unplayed},
         4,
         noBarres,
         false,
         false,
         false},
        {"beyond the first window at base fret 4",
         {6, 5, 4, 4, Unplayed, Unplayed},
         4,
         noBarres,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        VoicingFrets frets;
        // Slot 0 is never written by the loop below, so it is silenced here first.
        frets.fill(Unplayed);
        for (std::size_t s = 0; s < c.Frets.size(); ++s) {
            frets[s + 1] = c.Frets[s];
        }
        const int bass = LowestPlayed(c.Frets);
        // The three levels judge the same frets, base fret, bass and barres, so a different answer
        // can come from the level alone.
        EXPECT_EQ(TVoicingRules(track, ctMajor, TVoicingLevel::Simple)
                      .IsPlayable(frets, c.BaseFret, bass, c.Barres),
                  c.Simple)
            << c.What;
        EXPECT_EQ(TVoicingRules(track, ctMajor, TVoicingLevel::Medium)
                      .IsPlayable(frets, c.BaseFret, bass, c.Barres),
                  c.Medium)
            << c.What;
        EXPECT_EQ(
            TVoicingRules(track, ctMajor, TVoicingLevel::All).IsPlayable(frets, c.BaseFret, bass, c.Barres),
            c.All)
            << c.What;
    }
}

} // namespace
