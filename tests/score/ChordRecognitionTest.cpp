/*
 * Checks how fretted strings become chord names and back again. Frets go into a ChordRecord,
 * ChordPitches combines them with a track's tuning, and RecognizeChordNames leaves its readings in
 * NameCandidates, entries 1 to NameCandidateCount. Both are shared state outside the tests, so
 * results are read before another recognition runs. The last test also goes the other way: it
 * applies a reading to a chord and compares the pitch classes built from it with the chord's
 * formula.
 */
#include "score/Variables.h"
#include "score/uDiagramme.h"
#include "shell/uConfig.h"
#include "tests/score/ChordFixture.h"
#include "tools/uChordBuilder.h"
#include "tools/uChordRecognition.h"
#include "tools/uVoicingSearch.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Marks a string that is not played. ChordPitches gives the same value for a string without a
// sound, so the expected pitches use it too.
constexpr int X = -1;

// A diagram from frets written string 1 first.
ChordRecord Diagram(const std::vector<int>& frets)
{
    // Strings beyond the end of the list keep what a new ChordRecord holds: six frets leave string
    // 7 as constructed.
    ChordRecord chord;
    for (std::size_t s = 0; s < frets.size(); ++s) {
        // Frets is indexed by string number, so list element 0 goes to entry 1.
        chord.Frets[s + 1] = frets[s];
    }
    return chord;
}

// The defaulted comparison lets a whole list of readings be compared at once, so order and length
// count as well as names.
struct Reading
{
    std::string Name;
    int Complexity;

    bool operator==(const Reading&) const = default;
};

// gtest finds this operator through the argument's namespace and prints readings legibly when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Reading& r)
{
    return out << "{" << r.Name << ", " << r.Complexity << "}";
}

// Config is a global pointer, so each test gets a new cConfig and the previous pointer is put back
// afterwards. An option changed in one test, such as AlwaysAddBass, does not reach the next.
class ChordRecognitionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = Config;
        Config = config_.get();
    }
    // gtest calls this before it destroys the fixture, so Config stops pointing at config_ before
    // that object is freed.
    void TearDown() override { Config = saved_; }

    // Runs one recognition and copies the candidates out in the order they were listed. The
    // builder lives only for the call; the table it filled stays, which lets a test look at
    // further fields of NameCandidates afterwards.
    static std::vector<Reading> Recognize(const std::vector<int>& frets,
                                          const std::vector<int>& tuning = StandardTuning)
    {
        TChordBuilder builder;
        RecognizeChordNames(builder, ChordPitches(Diagram(frets), TrackTunedTo(tuning)));
        std::vector<Reading> readings;
        for (int i = 1; i <= NameCandidateCount; ++i) {
            readings.push_back(
                {NameCandidates[std::size_t(i)].Name, NameCandidates[std::size_t(i)].Complexity});
        }
        return readings;
    }

    std::unique_ptr<cConfig> config_ = std::make_unique<cConfig>();
    cConfig* saved_ = nullptr;
};

TEST_F(ChordRecognitionTest, ReadingsAreListedSimplestFirst)
{
    struct Case
    {
        const char* What;
        std::vector<int> Frets;
        std::vector<Reading> Readings;
    };
    // On standard tuning the frets of open C sound E, C, G, E and C from string 1 on. The three
    // pitch classes give one reading each: C major, E minor with a raised fifth, and G with a
    // fourth and a thirteenth. In the last row, fret 10 on D and fret 8 on low E are both C, and
    // one pitch class names no chord.
    const Case cases[] = {
        // The second C and the slash readings over C repeat root readings.
        {"open C", {0, 1, 0, 2, 3, X}, {{"C", 0}, {"Em/5+", 4}, {"Gsus4add13 (no5)", 12}}},
        {"open C over the open E", {0, 1, 0, 2, 3, 0}, {{"C", 0}, {"Em/5+", 4}, {"Gsus4add13 (no5)", 12}}},
        {"C, E, G and D: equal complexities put the shorter name first",
         {0, 3, 0, 2, 3, X},
         {{"Cadd9", 4},
          {"Em7/5+", 5},
          {"G6/C (no3)", 5},
          {"Em7/C (no5)", 6},
          {"Gsus4add13", 8},
          {"Dsus4add9/C (no5)", 12},
          {"D7sus4add9 (no5)", 13}}},
        // The four roots of a diminished seventh, in the order strings 5, 3, 4 and 2 were tried.
        {"diminished seventh over C",
         {2, 4, 2, 4, 3, X},
         {{"Cdim", 1},
          {"Adim", 1},
          {"F#dim", 1},
          {"D#dim", 1},
          {"D#m/5-/C", 4},
          {"F#m6/C (no5)", 6},
          {"A6/5-/C (no3)", 8}}},
        // The slash reading of C over C is no power chord: it differs from the root reading.
        {"power chord C5", {X, X, 5, 5, 3, X}, {{"C5", 1}, {"C/C (no3)", 4}, {"Gsus4 (no5)", 8}}},
        // C is not the lowest note, so the fifth alone is no power chord.
        {"C over G", {X, X, X, X, 3, 3}, {{"C (no3)", 4}, {"Gsus4 (no5)", 8}}},
        {"an A minor seventh voicing",
         {0, 1, 0, 2, 0, X},
         {{"C/A", 0}, {"C6", 1}, {"Am7", 2}, {"Em/5+/A", 4}, {"Emadd11/5+", 8}, {"Gsus4add13/A (no5)", 12}}},
        {"nothing played", {X, X, X, X, X, X}, {}},
        {"one pitch class", {X, X, X, 10, X, 8}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Recognize(c.Frets), c.Readings) << c.What;
    }
    // The minor seventh stacked under a ninth folds into the plain chord's extension.
    EXPECT_EQ(Recognize({3, 3, 3, 2, 3, X}).front(), (Reading{"C9", 2}));
}

// With the option on, the open C over a low E reads C/E, where the table above expects plain C for
// the same frets. The G reading gains /E as well, but Em/5+ stays bare because E is both its root
// and its bass.
TEST_F(ChordRecognitionTest, RootReadingsNameTheBassOnlyWhenAlwaysAsked)
{
    Config->AlwaysAddBass = true;
    EXPECT_EQ(Recognize({0, 1, 0, 2, 3, 0}),
              (std::vector<Reading>{{"C/E", 0}, {"Em/5+", 4}, {"Gsus4add13/E (no5)", 12}}));
    // The root in the bass is never repeated after a slash.
    EXPECT_EQ(Recognize({0, 1, 0, 2, 3, X}).front(), (Reading{"C", 0}));
}

TEST_F(ChordRecognitionTest, TheSeventhStringIsNeverARoot)
{
    // C, E and G over the open low B of a seven-string guitar.
    const std::vector<Reading> readings = Recognize({X, X, 0, 2, 3, X, 0}, SevenStringTuning);
    // Calling front() on an empty vector is undefined, so the test has to end here if nothing was
    // recognised.
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.front(), (Reading{"C/B", 0}));
    for (int i = 1; i <= NameCandidateCount; ++i) {
        // Roots are pitch classes counted from C as 0, so 11 is the B of the seventh string. It
        // may appear after a slash, as in C/B, but not as a root.
        EXPECT_NE(NameCandidates[std::size_t(i)].Root, 11) << NameCandidates[std::size_t(i)].Name;
    }
}

TEST_F(ChordRecognitionTest, PitchesFollowTheTrack)
{
    // A banjo's short fifth string starts at the fifth fret: fret 7 sounds two frets above G.
    cPiste banjo = TrackTunedTo({62, 59, 55, 50, 67});
    banjo.Banjo5 = 1;
    const StringPitches pitches = ChordPitches(Diagram({0, 0, 0, 0, 7}), banjo);
    // Entry 0 belongs to no string, so strings 1 to 5 fill entries 1 to 5, and strings 6 and 7,
    // which the banjo lacks, give X. The fifth string is 67 + 7 - 5 = 69.
    EXPECT_EQ(pitches, (StringPitches{X, 62, 59, 55, 50, 69, X, X}));
    // Frets on strings the track does not have do not sound.
    EXPECT_EQ(ChordPitches(Diagram({0, 1, 0, 2, 3, 3, 3}), TrackTunedTo(StandardTuning))[7], X);
}

TEST_F(ChordRecognitionTest, ComplexityWeighsTypeExtensionAlterationsAddAndOmissions)
{
    struct Case
    {
        int Type;
        int Extension;
        int ExtensionAlteration;
        int Fifth;
        bool Add;
        int ShownOmissions;
        int Complexity;
    };
    // The first six rows set only the type, so they show its own weight. In the last row ctMajor
    // adds nothing, and the two omissions make up the 8, at 4 each like the single one in "C
    // (no3)".
    const Case cases[] = {
        {ctMajor, 0, 0, 0, false, 0, 0},       {ctDiminished, 0, 0, 0, false, 0, 1},
        {ctAugmented, 0, 0, 0, false, 0, 1},   {ctMinorMajorSeventh, 0, 0, 0, false, 0, 3},
        {ctSeventhSus4, 0, 0, 0, false, 0, 5}, {ctPower, 0, 0, 0, false, 0, 1},
        {ctMajor, 3, 1, 2, true, 2, 16}, // 2 + 1 + 3 + 2 + 8
    };
    for (const Case& c : cases) {
        ChordNameCandidate candidate;
        candidate.Type = c.Type;
        candidate.Extension = c.Extension;
        candidate.ExtensionAlteration = c.ExtensionAlteration;
        candidate.FifthAlteration = c.Fifth;
        candidate.Add = c.Add;
        for (int i = 0; i < c.ShownOmissions; ++i) {
            // Flags are set from index 2 upwards, so two omissions set entries 2 and 3.
            candidate.ShownOmissions[std::size_t(2 + i)] = true;
        }
        EXPECT_EQ(ChordNameComplexity(candidate), c.Complexity) << c.Type;
    }
}

// TextbookVoicings chords as semitones above the root, each with a voicing from a chord book on standard
// tuning and the name the builder's vocabulary gives it.
struct TextbookVoicing
{
    const char* Chord;
    // Pitch class of the root with C as 0, so 9 is A and 11 is B.
    int Root;
    // Folded into one octave and including the root's 0: a ninth is listed as 2, an eleventh as 5
    // and a thirteenth as 9.
    std::set<int> Semitones;
    std::vector<int> Frets; // string 1 first; seven entries for a seven-string guitar
    const char* Name;
};

const TextbookVoicing TextbookVoicings[] = {
    {"major", 0, {0, 4, 7}, {0, 1, 0, 2, 3, X}, "C"},
    {"minor", 9, {0, 3, 7}, {0, 1, 2, 2, 0, X}, "Am"},
    {"diminished triad", 11, {0, 3, 6}, {X, 3, 4, 3, 2, X}, "Bm/5-"},
    {"augmented", 0, {0, 4, 8}, {X, 1, 1, 2, 3, X}, "Caug"},
    {"diminished seventh", 0, {0, 3, 6, 9}, {2, 4, 2, 4, 3, X}, "Cdim"},
    {"dominant seventh", 0, {0, 4, 7, 10}, {3, 1, 3, 2, 3, X}, "C7"},
    {"major seventh", 0, {0, 4, 7, 11}, {0, 0, 0, 2, 3, X}, "C7M"},
    {"minor seventh", 9, {0, 3, 7, 10}, {0, 1, 0, 2, 0, X}, "Am7"},
    {"minor major seventh", 9, {0, 3, 7, 11}, {0, 1, 1, 2, 0, X}, "Am7M"},
    {"half-diminished seventh", 11, {0, 3, 6, 10}, {X, 3, 2, 3, 2, X}, "Bm7/5-"},
    {"major sixth", 0, {0, 4, 7, 9}, {3, 1, 2, 2, 3, X}, "C6"},
    {"minor sixth", 9, {0, 3, 7, 9}, {2, 1, 2, 2, 0, X}, "Am6"},
    {"suspended second", 2, {0, 2, 7}, {0, 3, 2, 0, X, X}, "Dsus2"},
    {"suspended fourth", 2, {0, 5, 7}, {3, 3, 2, 0, X, X}, "Dsus4"},
    {"seventh suspended second", 2, {0, 2, 7, 10}, {0, 1, 2, 0, X, X}, "D7sus2"},
    {"seventh suspended fourth", 2, {0, 5, 7, 10}, {3, 1, 2, 0, X, X}, "D7sus4"},
    {"power chord", 7, {0, 7}, {X, X, X, 5, 5, 3}, "G5"},
    {"seventh flat five", 0, {0, 4, 6, 10}, {2, 1, 3, 2, 3, X}, "C7/5-"},
    {"seventh sharp five", 0, {0, 4, 8, 10}, {4, 1, 3, 2, 3, X}, "C7/5+"},
    {"dominant ninth", 0, {0, 2, 4, 7, 10}, {3, 3, 3, 2, 3, X}, "C9"},
    {"minor ninth", 9, {0, 2, 3, 7, 10}, {7, 5, 5, 5, X, 5}, "Am9"},
    {"major ninth", 0, {0, 2, 4, 7, 11}, {3, 3, 4, 2, 3, X}, "C7M9"},
    {"added ninth", 0, {0, 2, 4, 7}, {0, 3, 0, 2, 3, X}, "Cadd9"},
    {"six-nine", 0, {0, 2, 4, 7, 9}, {3, 3, 2, 2, 3, X}, "C6add9"},
    {"seventh flat nine", 0, {0, 1, 4, 7, 10}, {3, 2, 3, 2, 3, X}, "C9-"},
    {"seventh sharp nine", 0, {0, 3, 4, 7, 10}, {3, 4, 3, 2, 3, X}, "C9+"},
    {"dominant eleventh", 0, {0, 2, 4, 5, 7, 10}, {10, 8, 9, 8, 8, 8}, "C11"},
    {"dominant thirteenth", 0, {0, 2, 4, 5, 7, 9, 10}, {5, 6, 0, 0, 3, 6, 5}, "C13"},
};

// Works in three stages for each chord: the voicing is checked against its formula, the expected
// name is looked up among the readings, and the chord rebuilt from that reading must give the
// formula's pitch classes again.
TEST_F(ChordRecognitionTest, TextbookVoicingsAreRecognisedWithTheirRootAndBuildTheirPitchClasses)
{
    for (const TextbookVoicing& t : TextbookVoicings) {
        SCOPED_TRACE(t.Chord);
        // The number of frets picks the tuning. C13 has seven pitch classes and so needs seven
        // strings to sound them all.
        const std::vector<int>& tuning = t.Frets.size() == 7 ? SevenStringTuning : StandardTuning;
        std::set<int> sounding;
        for (std::size_t s = 0; s < t.Frets.size(); ++s) {
            if (t.Frets[s] != X) {
                sounding.insert((tuning[s] + t.Frets[s]) % 12);
            }
        }
        std::set<int> formula;
        for (int semitones : t.Semitones) {
            // For Bm/5- the root 11 with 0, 3 and 6 gives 11, 14 and 17, which wrap to 11, 2 and
            // 5: B, D and F.
            formula.insert((t.Root + semitones) % 12);
        }
        // Comes before the recognition so that a slip in the table is not taken for a recognition
        // error. As an ASSERT it ends the whole test, including the rows still to come.
        ASSERT_EQ(sounding, formula) << "the voicing in the test is wrong";

        TChordBuilder builder;
        RecognizeChordNames(builder, ChordPitches(Diagram(t.Frets), TrackTunedTo(tuning)));
        // Points into NameCandidates, so it is used before another recognition can refill the
        // table.
        const ChordNameCandidate* reading = nullptr;
        for (int i = 1; i <= NameCandidateCount && !reading; ++i) {
            const ChordNameCandidate& c = NameCandidates[std::size_t(i)];
            // The expected reading need not be the first. The Am7 voicing lists C/A and C6 ahead
            // of Am7, so the search goes by root and name.
            if (c.Root == t.Root && c.Name == t.Name) {
                reading = &c;
            }
        }
        ASSERT_NE(reading, nullptr) << t.Name;

        ChordRecord chord = Diagram(t.Frets);
        ApplyNameCandidate(*reading, chord);
        // A second builder starts from the chord record alone, so its degrees cannot come from
        // state left in the builder that did the recognition.
        TChordBuilder picked;
        picked.Loading = true;
        picked.LoadChord(chord);
        picked.BuildChordDegrees();
        const std::vector<int> built = ChordPitchClasses(picked);
        // Turning the list into a set drops order and doubled notes, which the formula does not
        // have either.
        EXPECT_EQ(std::set<int>(built.begin(), built.end()), formula);
    }
}

} // namespace
