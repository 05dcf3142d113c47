/*
 * Checks how the chord builder turns a root and a set of control values into chord degrees, note
 * names, enabled controls and a chord name. Most tests fill the builder's fields, call
 * BuildChordDegrees, which also normalises the controls, and then read the results or pass the
 * normalised fields to BuildChordName. The expected degrees come from a table of semitones above
 * the root, tried on all twelve roots in both spellings. The fixture puts its own configuration in
 * the global Config for each test, because naming a bass depends on a setting there.
 */
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "tools/uChordBuilder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using enum TChordBuilder::Degree;

// Indexed by pitch class, with C at 0. The two tables differ only at 1, 3, 6, 8 and 10.
const char* const Sharp[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const Flat[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

// Builder choices: type, extension, extension alteration, add, fifth alteration.
struct Choice
{
    // Has no default, so a row must name a type; {4} alone is a plain minor chord.
    int Type;
    // 1 reaches the ninth, 2 the eleventh and 3 the thirteenth, with the degrees below them filled
    // in as well: {0, 3} also expects a seventh, ninth and eleventh.
    int Extension = 0;
    // 1 lowers and 2 raises the extension: the ninth at 2 semitones becomes 1 or 3.
    int ExtensionAlteration = 0;
    // Adds the extension without the seventh: {0, 1} expects a seventh at 10, {0, 1, 0, true}
    // expects none.
    bool Add = false;
    // 1 lowers the fifth from 7 to 6 semitones, 2 raises it to 8.
    int Fifth = 0;
};

// A chord from the harmony textbook: its degrees as semitones above the root.
struct Formula
{
    const char* Chord;
    Choice Builder;
    // A degree left out must come out empty in the builder. Slots go by role: D3 also holds a
    // suspended second (2) or fourth (5), and D7 also a sixth (9). Extensions are folded into one
    // octave, so a ninth is 2 and not 14.
    std::map<int, int> Degrees;
};

// Types 0 and 4 have no seventh of their own, and an extension gives them the minor one at 10;
// type 2 keeps its major seventh at 11 under a ninth.
const std::vector<Formula> Textbook = {
    {"major", {0}, {{D1, 0}, {D3, 4}, {D5, 7}}},
    {"minor", {4}, {{D1, 0}, {D3, 3}, {D5, 7}}},
    {"augmented", {13}, {{D1, 0}, {D3, 4}, {D5, 8}}},
    {"diminished seventh", {12}, {{D1, 0}, {D3, 3}, {D5, 6}, {D7, 9}}},
    {"dominant seventh", {1}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}}},
    {"major seventh", {2}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 11}}},
    {"minor seventh", {5}, {{D1, 0}, {D3, 3}, {D5, 7}, {D7, 10}}},
    {"minor major seventh", {6}, {{D1, 0}, {D3, 3}, {D5, 7}, {D7, 11}}},
    {"half-diminished seventh", {5, 0, 0, false, 1}, {{D1, 0}, {D3, 3}, {D5, 6}, {D7, 10}}},
    {"major sixth", {3}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 9}}},
    {"minor sixth", {7}, {{D1, 0}, {D3, 3}, {D5, 7}, {D7, 9}}},
    {"suspended second", {8}, {{D1, 0}, {D3, 2}, {D5, 7}}},
    {"suspended fourth", {9}, {{D1, 0}, {D3, 5}, {D5, 7}}},
    {"seventh suspended second", {10}, {{D1, 0}, {D3, 2}, {D5, 7}, {D7, 10}}},
    {"seventh suspended fourth", {11}, {{D1, 0}, {D3, 5}, {D5, 7}, {D7, 10}}},
    {"power chord", {14}, {{D1, 0}, {D5, 7}}},
    {"seventh flat five", {1, 0, 0, false, 1}, {{D1, 0}, {D3, 4}, {D5, 6}, {D7, 10}}},
    {"seventh sharp five", {1, 0, 0, false, 2}, {{D1, 0}, {D3, 4}, {D5, 8}, {D7, 10}}},
    {"dominant ninth", {0, 1}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}, {D9, 2}}},
    {"minor ninth", {4, 1}, {{D1, 0}, {D3, 3}, {D5, 7}, {D7, 10}, {D9, 2}}},
    {"major ninth", {2, 1}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 11}, {D9, 2}}},
    {"added ninth", {0, 1, 0, true}, {{D1, 0}, {D3, 4}, {D5, 7}, {D9, 2}}},
    {"six-nine", {3, 1}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 9}, {D9, 2}}},
    {"seventh flat nine", {1, 1, 1}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}, {D9, 1}}},
    {"seventh sharp nine", {1, 1, 2}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}, {D9, 3}}},
    {"dominant eleventh", {0, 2}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}, {D9, 2}, {D11, 5}}},
    {"dominant thirteenth", {0, 3}, {{D1, 0}, {D3, 4}, {D5, 7}, {D7, 10}, {D9, 2}, {D11, 5}, {D13, 9}}},
};

class ChordBuilderTest : public testing::Test
{
protected:
    // Config is a global, so the previous pointer is kept and put back in TearDown; left in place,
    // it would dangle once config_ is destroyed with the fixture.
    void SetUp() override
    {
        saved_ = Config;
        Config = config_.get();
    }
    void TearDown() override { Config = saved_; }

    // The fields must be set before BuildChordDegrees, which works from them. The caller gets a
    // copy whose controls may differ from the choice, since building normalises them.
    TChordBuilder Build(int root, const Choice& choice, bool sharps = true)
    {
        TChordBuilder builder;
        builder.Fondamentale = root;
        builder.Typ = choice.Type;
        builder.NeufOnzeTreize = choice.Extension;
        builder.DimAug = choice.ExtensionAlteration;
        builder.Add = choice.Add;
        builder.Quinte = choice.Fifth;
        builder.Sharps = sharps;
        builder.BuildChordDegrees();
        return builder;
    }

    // The name the editor shows for the builder's normalised controls.
    static std::string NameOf(const TChordBuilder& b)
    {
        // Passes the fields as they stand after building. The flags at the end are all off, among
        // them those for a missing third and fifth and, last, the one that shows omissions.
        return b.BuildChordName(b.Fondamentale, b.Typ, b.NeufOnzeTreize, b.DimAug, b.Quinte, b.Neuf, b.Onze,
                                b.Add, b.Renversement, b.Basse, false, false, false, false, false, false,
                                false, false);
    }

    std::unique_ptr<cConfig> config_ = std::make_unique<cConfig>();
    cConfig* saved_ = nullptr;
};

TEST_F(ChordBuilderTest, EveryRootGivesTheTextbookPitchClassesSpeltByTheNoteTables)
{
    for (const Formula& formula : Textbook) {
        for (int root = 0; root < 12; ++root) {
            for (bool sharps : {true, false}) {
                SCOPED_TRACE(std::string(formula.Chord) + " on " + Sharp[root] +
                             (sharps ? " sharps" : " flats"));
                const TChordBuilder b = Build(root, formula.Builder, sharps);
                const char* const* names = sharps ? Sharp : Flat;
                // Walks the degree slots as consecutive integers from D1 to D13, so slots the
                // formula lacks are checked as well.
                for (int degree = D1; degree <= D13; ++degree) {
                    const auto found = formula.Degrees.find(degree);
                    if (found == formula.Degrees.end()) {
                        EXPECT_EQ(b.DegreePitch[degree], -1) << "degree slot " << degree;
                        EXPECT_EQ(b.DegreeNotes[degree], "") << "degree slot " << degree;
                        EXPECT_FALSE(b.DegreeBoxChecked[degree]) << "degree slot " << degree;
                    } else {
                        // The remainder folds the sum into the octave: root 10 with a third of 4
                        // gives 14, which is 2, a D.
                        const int pitchClass = (root + found->second) % 12;
                        EXPECT_EQ(b.DegreePitch[degree], pitchClass) << "degree slot " << degree;
                        EXPECT_EQ(b.DegreeNotes[degree], names[pitchClass]) << "degree slot " << degree;
                        EXPECT_TRUE(b.DegreeBoxEnabled[degree] && b.DegreeBoxChecked[degree]) << degree;
                    }
                }
            }
        }
    }
}

TEST_F(ChordBuilderTest, NamesComposeTypeAddExtensionAndAlterations)
{
    struct Case
    {
        int Root;
        Choice Builder;
        bool Sharps;
        const char* Name;
    };
    // Type 1 writes its own 7 before the ninth, giving C79, while type 0 with the same extension
    // gives C9. The last two rows set controls that the diminished and augmented types do not
    // take, and none of them may show in the name.
    const Case cases[] = {
        {0, {1, 1}, true, "C79"},
        {0, {0, 1}, true, "C9"},
        {0, {0, 1, 0, true}, true, "Cadd9"},
        {0, {3, 1}, true, "C6add9"}, // a sixth takes a ninth only as added
        {1, {5}, true, "C#m7"},
        {1, {5}, false, "Dbm7"},
        {10, {1, 1, 2, false, 1}, false, "Bb79+/5-"},
        {0, {14, 0, 0, false, 2}, true, "C5/5+"},
        {0, {12, 1, 1, true, 1}, true, "Cdim"},
        {0, {13, 2, 0, false, 2}, true, "Caug"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(Build(c.Root, c.Builder, c.Sharps)), c.Name);
    }
}

TEST_F(ChordBuilderTest, BassIsWrittenOutsideTheChordOrWhenAlwaysAsked)
{
    struct Case
    {
        bool AlwaysAddBass;
        int Inversion;
        int Bass;
        const char* Name;
    };
    // The first two rows share bass 5 and differ only in the inversion, so the inversion decides
    // whether the bass is written. The setting adds it for inversion 1 but not for 0, where the
    // bass is the root D, and a bass of -1 writes nothing.
    const Case cases[] = {
        {false, -1, 5, "Dm79/F"}, // no inversion position: the bass is no chord tone
        {false, 1, 5, "Dm79"},    {true, 1, 5, "Dm79/F"}, {true, 0, 2, "Dm79"}, {false, -1, -1, "Dm79"},
    };
    for (const Case& c : cases) {
        Config->AlwaysAddBass = c.AlwaysAddBass;
        TChordBuilder b = Build(2, {5, 1});
        // Set after Build, so the name is made from exactly these two values and BuildChordDegrees
        // has no chance to change them.
        b.Basse = c.Bass;
        b.Renversement = c.Inversion;
        EXPECT_EQ(NameOf(b), c.Name) << c.AlwaysAddBass << " " << c.Inversion << " " << c.Bass;
    }
}

TEST_F(ChordBuilderTest, StoredFieldsNameOmissionsOnlyWhenAskedAndIgnoreUnknownAlterations)
{
    struct Case
    {
        int ExtensionAlteration;
        int FifthAlteration;
        bool No3;
        bool No5;
        bool ShowOmissions;
        const char* Name;
    };
    const Case cases[] = {
        {0, 0, true, true, true, "C79 (no3no5)"}, {0, 0, true, true, false, "C79"},
        {0, 0, false, false, true, "C79"},        {2, 1, false, true, true, "C79+/5- (no5)"},
        {7, 9, false, false, false, "C79"}, // values no list holds
    };
    // BuildChordDegrees is not called: the values go straight to the naming, which therefore has
    // to cope with ones that were never normalised, such as 7 and 9.
    const TChordBuilder b;
    for (const Case& c : cases) {
        EXPECT_EQ(b.BuildChordName(0, 1, 1, c.ExtensionAlteration, c.FifthAlteration, 0, 0, false, 0, -1,
                                   false, c.No3, c.No5, false, false, false, false, c.ShowOmissions),
                  c.Name);
    }
}

TEST_F(ChordBuilderTest, TypesWithoutExtensionClearAndDisableItsControls)
{
    for (int type : {12, 13, 14}) {
        SCOPED_TRACE(type);
        TChordBuilder b;
        b.Typ = type;
        // Each control starts away from its cleared state, so the checks below can tell that
        // building reset it.
        b.NeufOnzeTreize = 3;
        b.DimAug = 2;
        b.Add = true;
        b.Quinte = 1;
        b.Neuf = 2;
        b.Onze = 1;
        b.BuildChordDegrees();
        EXPECT_EQ(b.NeufOnzeTreize + b.DimAug + b.Neuf + b.Onze, 0);
        EXPECT_FALSE(b.Add);
        EXPECT_FALSE(b.NeufOnzeTreizeEnabled || b.DimAugEnabled || b.AddEnabled || b.NeufEnabled ||
                     b.OnzeEnabled);
        // The power chord keeps its fifth alteration; the diminished and augmented chords fix their fifth.
        EXPECT_EQ(b.Quinte, type == 14 ? 1 : 0);
        EXPECT_EQ(b.QuinteEnabled, type == 14);
        // The power chord is root and fifth only, so its third cannot be ticked; the other two
        // types do have a third.
        EXPECT_EQ(b.DegreeBoxEnabled[D3], type != 14);
    }
}

TEST_F(ChordBuilderTest, HeadingsNameTheSixthAndTheSuspendedNote)
{
    // Types 3 and 7 hold a sixth in the seventh's slot, 8 and 10 a second in the third's, and 9
    // and 11 a fourth. The diminished type 12 keeps the 7' heading although its seventh lies 9
    // semitones up, like a sixth.
    const std::map<int, std::pair<std::string, std::string>> headings = {
        {0, {"3'", "7'"}}, {3, {"3'", "6'"}},  {7, {"3'", "6'"}},  {8, {"2'", "7'"}},
        {9, {"4'", "7'"}}, {10, {"2'", "7'"}}, {11, {"4'", "7'"}}, {12, {"3'", "7'"}},
    };
    for (const auto& [type, labels] : headings) {
        const TChordBuilder b = Build(0, {type});
        EXPECT_EQ(b.Lab3, labels.first) << type;
        EXPECT_EQ(b.Lab7, labels.second) << type;
    }
}

TEST_F(ChordBuilderTest, LoadingKeepsTheDegreeTicksAndTheFreeDiagramDisablesEverything)
{
    TChordBuilder b;
    // The box is unticked by hand before loading: the build must report the third as part of the
    // chord in DegreeTicked yet leave the box as it was.
    b.DegreeBoxChecked[D3] = false;
    b.Loading = true;
    b.BuildChordDegrees();
    EXPECT_TRUE(b.DegreeTicked[D3]);
    EXPECT_FALSE(b.DegreeBoxChecked[D3]);

    b.Loading = false;
    b.Fondamentale = TChordBuilder::FreeDiagramRoot;
    // A type and a bass are chosen so that their reset to 0 and -1 can be seen.
    b.Typ = 5;
    b.Basse = 4;
    b.BuildChordDegrees();
    EXPECT_EQ(b.Typ, 0);
    EXPECT_EQ(b.Basse, -1);
    EXPECT_FALSE(b.TypEnabled || b.QuinteEnabled || b.NeufOnzeTreizeEnabled || b.BassAndLevelEnabled);
    for (int degree = D1; degree <= D13; ++degree) {
        EXPECT_EQ(b.DegreePitch[degree], -1);
        EXPECT_FALSE(b.DegreeBoxEnabled[degree] || b.DegreeBoxChecked[degree]);
    }
    EXPECT_EQ(NameOf(b), "");
}

// -1 stands for no note and gives an empty name, so it does not wrap to B. Other negatives need
// care because % keeps the sign in C++: -2 must become 10 (A#) and -11 must become 1 (Db). Above
// the octave, 62 leaves 2, a D.
TEST_F(ChordBuilderTest, NoteNamesWrapNegativePitchesIntoTheOctave)
{
    EXPECT_EQ(TChordBuilder::NoteName(-1, true), "");
    EXPECT_EQ(TChordBuilder::NoteName(-2, true), "A#");
    EXPECT_EQ(TChordBuilder::NoteName(-11, false), "Db");
    EXPECT_EQ(TChordBuilder::NoteName(-12, true), "C");
    EXPECT_EQ(TChordBuilder::NoteName(62, false), "D");
}

} // namespace
