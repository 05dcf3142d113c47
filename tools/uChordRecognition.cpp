#include "tools/uChordRecognition.h"

#include "score/uDiagramme.h"
#include "score/uPiste.h"
#include "tools/uVoicingSearch.h"

#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

std::array<ChordNameCandidate, MaxNameCandidates + 1> NameCandidates;
int NameCandidateCount = 0;

namespace {

using enum TChordBuilder::Degree;

constexpr int NotPlayed = -1;
// Root passes try strings 6 down to 1: the seventh string only ever carries the bass.
constexpr int HighestRootString = 6;

int PitchClass(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

// Semitones above a root, as a set of bits 1..11.
using Intervals = unsigned;

bool Has(Intervals set, int interval)
{
    return (set >> unsigned(interval)) & 1U;
}

// Takes the first interval of the list that the set holds out of it; its code is its position in the
// list, counted from 1. 0 when the set holds none.
int Take(Intervals& set, std::initializer_list<int> choices)
{
    int code = 0;
    for (int interval : choices) {
        ++code;
        if (Has(set, interval)) {
            set &= ~(1U << unsigned(interval));
            return code;
        }
    }
    return 0;
}

// Codes of the degrees found in the notes, 0 when absent; 1 is the plain degree, 2 and 3 its
// alterations, in the order of the slots below.
struct Degrees
{
    int Third = 0; // 1 major, 2 minor, 3 fourth, 4 second
    int Fifth = 0;
    int Seventh = 0; // 1 minor seventh, 2 major seventh, 3 sixth
    int Ninth = 0;
    int Eleventh = 0;
    int Thirteenth = 0;
};

// What Take gives for the third and the seventh: the place of the interval found in its list, 0 none.
// The seventh's place is also the chord type's step from its plain major or minor type.
enum ThirdFound
{
    ThirdMajor = 1,
    ThirdMinor,
    ThirdFourth,
    ThirdSecond
};
enum SeventhFound
{
    SeventhMinor = 1,
    SeventhMajor,
    SeventhSixth
};

// Each interval serves the first degree that can take it, in the order third, fifth, seventh, ninth,
// eleventh, thirteenth. Nothing may be left over.
std::optional<Degrees> Classify(Intervals set)
{
    Degrees d;
    d.Third = Take(set, {4, 3, 5, 2});
    d.Fifth = Take(set, {7, 6, 8});
    // A major seventh or a sixth needs a true third: over a fourth or a second, 11 and 9 read otherwise.
    d.Seventh = d.Third < ThirdFourth ? Take(set, {10, 11, 9}) : Take(set, {10});
    d.Ninth = Take(set, {2, 1, 3});
    d.Eleventh = Take(set, {5, 4, 6});
    d.Thirteenth = Take(set, {9, 8, 10});
    if (set != 0) {
        return std::nullopt;
    }
    return d;
}

int HighestDegree(const Degrees& d)
{
    return d.Thirteenth ? 13 : d.Eleventh ? 11 : d.Ninth ? 9 : d.Seventh ? 7 : d.Fifth ? 5 : d.Third ? 3 : 0;
}

// Whether an extension is written as added to the chord rather than stacked on its seventh.
bool IsAdded(const Degrees& d)
{
    if (d.Thirteenth) {
        return (!d.Eleventh && !d.Ninth) || d.Third > ThirdMinor;
    }
    if (d.Eleventh) {
        return !d.Ninth || d.Third > ThirdMinor;
    }
    if (d.Ninth) {
        return !d.Seventh || d.Seventh == SeventhSixth || (d.Seventh == SeventhMinor && d.Third > ThirdMinor);
    }
    return false;
}

int ChordTypeOf(const Degrees& d)
{
    switch (d.Third) {
    case ThirdMinor:
        return ctMinor + d.Seventh;
    case ThirdFourth:
        return d.Seventh ? ctSeventhSus4 : ctSus4;
    case ThirdSecond:
        return d.Seventh ? ctSeventhSus2 : ctSus2;
    default:
        return ctMajor + d.Seventh;
    }
}

// The reading of the notes with the given root, or none when they fit no chord of the vocabulary.
std::optional<ChordNameCandidate> Read(Intervals set, int root, int bass)
{
    const std::optional<Degrees> found = Classify(set);
    if (!found) {
        return std::nullopt;
    }
    const Degrees& d = *found;
    const int highest = HighestDegree(d);
    const bool add = IsAdded(d);
    if (add && (d.Ninth != 0) + (d.Eleventh != 0) + (d.Thirteenth != 0) >= 2) {
        return std::nullopt;
    }
    if (d.Seventh == SeventhSixth && highest >= 9 && !add) {
        return std::nullopt;
    }
    ChordNameCandidate c;
    c.Root = root;
    c.Bass = bass;
    c.Type = ChordTypeOf(d);
    // With an extension the builder adds the minor seventh to the plain major and minor chords.
    if (highest >= 9 && !add && d.Seventh == SeventhMinor) {
        if (c.Type == ctSeventh) {
            c.Type = ctMajor;
        } else if (c.Type == ctMinorSeventh) {
            c.Type = ctMinor;
        }
    }
    if (highest >= 9) {
        c.Extension = highest == 9 ? 1 : highest == 11 ? 2 : 3;
        c.ExtensionAlteration = (highest == 9 ? d.Ninth : highest == 11 ? d.Eleventh : d.Thirteenth) - 1;
    }
    c.FifthAlteration = d.Fifth ? d.Fifth - 1 : 0;
    c.NinthAlteration = d.Ninth && highest > 9 ? d.Ninth - 1 : 0;
    c.EleventhAlteration = d.Eleventh && highest > 11 ? d.Eleventh - 1 : 0;
    c.Add = add;
    c.Omitted[D3] = !d.Third;
    c.Omitted[D5] = !d.Fifth;
    c.Omitted[D7] = !d.Seventh;
    c.Omitted[D9] = !d.Ninth;
    c.Omitted[D11] = !d.Eleventh;
    c.Omitted[D13] = !d.Thirteenth;
    c.ShownOmissions[D3] = !d.Third;
    c.ShownOmissions[D5] = !d.Fifth;
    c.ShownOmissions[D7] = !d.Seventh && highest > 7 && !add;
    c.ShownOmissions[D9] = !d.Ninth && highest > 9 && !add;
    c.ShownOmissions[D11] = !d.Eleventh && highest > 11 && !add;
    return c;
}

// The diminished seventh, the augmented triad and the power chord have their own types, which the
// degree slots alone would read as a sixth, a raised fifth and a chord without third.
void ReadAsSymmetricChord(ChordNameCandidate& c, Intervals set, int lowestPitchClass)
{
    auto make = [&c](int type, std::initializer_list<TChordBuilder::Degree> omitted) {
        c.Type = type;
        c.Extension = c.ExtensionAlteration = c.FifthAlteration = c.NinthAlteration = c.EleventhAlteration =
            0;
        c.Add = false;
        c.Omitted = {};
        for (TChordBuilder::Degree degree : omitted) {
            c.Omitted[degree] = true;
        }
        c.ShownOmissions = {};
    };
    auto only = [set](std::initializer_list<int> intervals) {
        Intervals wanted = 0;
        for (int interval : intervals) {
            wanted |= 1U << unsigned(interval);
        }
        return set == wanted;
    };
    if (only({3, 6, 9})) {
        make(ctDiminished, {D9, D11, D13});
    } else if (only({4, 8})) {
        make(ctAugmented, {D7, D9, D11, D13});
    } else if (only({7}) && c.Root == lowestPitchClass) {
        make(ctPower, {D3, D7, D9, D11, D13});
    }
}

bool SameChord(const ChordNameCandidate& a, const ChordNameCandidate& b)
{
    return a.Root == b.Root && a.Type == b.Type && a.Extension == b.Extension &&
           a.ExtensionAlteration == b.ExtensionAlteration && a.FifthAlteration == b.FifthAlteration &&
           a.NinthAlteration == b.NinthAlteration && a.EleventhAlteration == b.EleventhAlteration &&
           a.Add == b.Add;
}

struct Found
{
    ChordNameCandidate Candidate;
    bool Slash;
};

// The simplest names first; at equal complexity the shorter; otherwise as found.
void SortCandidates(std::vector<Found>& found)
{
    auto after = [](const ChordNameCandidate& a, const ChordNameCandidate& b) {
        return a.Complexity > b.Complexity || (a.Complexity == b.Complexity && a.Name.size() > b.Name.size());
    };
    for (std::size_t pass = 0; pass + 1 < found.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < found.size() - pass; ++i) {
            if (after(found[i].Candidate, found[i + 1].Candidate)) {
                std::swap(found[i], found[i + 1]);
            }
        }
    }
}

} // namespace

StringPitches ChordPitches(const ChordRecord& chord, const cPiste& track)
{
    StringPitches pitches;
    pitches.fill(NotPlayed);
    // A stored diagram may hold frets on strings the track does not have: they do not sound.
    for (int s = 1; s <= std::min(track.StringCount, MaxStrings); ++s) {
        const int fret = chord.Frets[std::size_t(s)];
        if (fret >= 0) {
            pitches[std::size_t(s)] = ChordStringPitch(track, s, fret);
        }
    }
    return pitches;
}

void RecognizeChordNames(const TChordBuilder& builder, const StringPitches& pitches)
{
    NameCandidateCount = 0;
    StringPitches notes = pitches;
    int lowest = MaxStrings;
    while (lowest > 0 && notes[std::size_t(lowest)] == NotPlayed) {
        --lowest;
    }
    if (lowest == 0) {
        return;
    }
    const int lowestPitchClass = PitchClass(notes[std::size_t(lowest)]);
    std::vector<Found> found;
    auto rootTaken = [&found](int root, bool slash) {
        for (const Found& f : found) {
            if (f.Candidate.Root == root && (f.Slash || !slash)) {
                return true;
            }
        }
        return false;
    };
    for (bool slash : {false, true}) {
        // The slash readings are chords over the lowest note, read from the notes above it.
        if (slash) {
            notes[std::size_t(lowest)] = NotPlayed;
        }
        for (int string = HighestRootString; string >= 1; --string) {
            if (notes[std::size_t(string)] == NotPlayed) {
                continue;
            }
            const int root = PitchClass(notes[std::size_t(string)]);
            if (rootTaken(root, slash)) {
                continue;
            }
            Intervals set = 0;
            for (int s = 1; s <= MaxStrings; ++s) {
                if (notes[std::size_t(s)] != NotPlayed) {
                    set |= 1U << unsigned(PitchClass(notes[std::size_t(s)] - root));
                }
            }
            set &= ~1U;
            if (set == 0) {
                continue;
            }
            std::optional<ChordNameCandidate> candidate = Read(set, root, lowestPitchClass);
            if (!candidate) {
                continue;
            }
            ChordNameCandidate& c = *candidate;
            if (!slash) {
                ReadAsSymmetricChord(c, set, lowestPitchClass);
            }
            const auto& shown = c.ShownOmissions;
            c.Name = builder
                         .BuildChordName(c.Root, c.Type, c.Extension, c.ExtensionAlteration,
                                         c.FifthAlteration, c.NinthAlteration, c.EleventhAlteration, c.Add,
                                         slash ? -1 : 0, c.Bass, shown[D1], shown[D3], shown[D5], shown[D7],
                                         shown[D9], shown[D11], shown[D13], true)
                         .substr(0, ChordNameCandidate::MaxNameLength);
            if (slash) {
                bool repeated = false;
                for (const Found& f : found) {
                    repeated = repeated || (!f.Slash && SameChord(f.Candidate, c));
                }
                if (repeated) {
                    continue;
                }
            }
            c.Complexity = ChordNameComplexity(c);
            found.push_back({c, slash});
        }
    }
    SortCandidates(found);
    for (const Found& f : found) {
        NameCandidates[std::size_t(++NameCandidateCount)] = f.Candidate;
    }
}

int32_t ChordNameComplexity(const ChordNameCandidate& candidate)
{
    int32_t complexity = 0;
    if (candidate.Type == ctDiminished || candidate.Type == ctAugmented) {
        complexity = 1;
    } else if (candidate.Type != ctMajor) {
        complexity = int32_t(std::strlen(TChordBuilder::TypeText(candidate.Type)));
    }
    complexity += candidate.Extension > 0 ? 2 : 0;
    complexity += candidate.ExtensionAlteration > 0 ? 1 : 0;
    for (int32_t alteration :
         {candidate.FifthAlteration, candidate.NinthAlteration, candidate.EleventhAlteration}) {
        complexity += alteration > 0 ? 3 : 0;
    }
    complexity += candidate.Add ? 2 : 0;
    for (bool shown : candidate.ShownOmissions) {
        complexity += shown ? 4 : 0;
    }
    return complexity;
}

void ApplyNameCandidate(const ChordNameCandidate& candidate, ChordRecord& chord)
{
    chord.Root = uint8_t(candidate.Root);
    chord.ChordType = uint8_t(candidate.Type);
    chord.Extension = uint8_t(candidate.Extension);
    chord.ExtensionAlteration = candidate.ExtensionAlteration;
    chord.Add = candidate.Add ? 1 : 0;
    chord.FifthAlteration = uint8_t(candidate.FifthAlteration);
    chord.NinthAlteration = uint8_t(candidate.NinthAlteration);
    chord.EleventhAlteration = uint8_t(candidate.EleventhAlteration);
    chord.Bass = candidate.Bass;
    for (int degree = D1; degree <= D13; ++degree) {
        chord.Omitted[std::size_t(degree - 1)] = candidate.Omitted[std::size_t(degree)] ? 1 : 0;
    }
}
