/*
 * Lists the fingerings of a chord by trying combinations of frets in a window that moves up the
 * neck. SearchFingerings resets the count, gathers the chord's pitch classes and runs a
 * VoicingSearch, which fixes a bass note and recurses over the strings numbered below it. Consider
 * filters each complete combination, asking TVoicingRules whether a hand can play it, and Store
 * appends the survivors to the global list. The candidate lists belong to the current base fret
 * and must be refilled before any bass is tried on it. The working frets and barres are members
 * that the steps overwrite as they go.
 */
#include "tools/uVoicingSearch.h"

#include "render/uDiagramme2.h"
#include "score/uPiste.h"

#include <algorithm>

// A new search resets the count but not the records, so entries above FingeringSolutionCount may
// be left over from an earlier chord.
std::array<ChordRecord, MaxFingeringSolutions + 1> FingeringSolutions;
int FingeringSolutionCount = 0;
int SelectedSolution = 0;

namespace {

constexpr int NotPlayed = -1;
// The diagram shows five fret rows from the base fret; a bass is sought on the first four.
constexpr int WindowFrets = 5;
constexpr int BassWindowFrets = 4;
// Six strings hold at most six pitch classes; the seventh string carries the bass.
constexpr int MaxPitchClasses = 6;
constexpr int MaxNameLength = 20;
constexpr int MinPlayedStrings = 4;
constexpr int PowerChordStrings = 3;
constexpr int MaxFingers = 4;
// The lowest fret of a shape that lies beyond the first window.
constexpr int FirstFretBeyondWindow = 6;
constexpr int LowestStringsWithBass = 4;
// A power chord's open bass takes its fifth and octave no higher than this fret.
constexpr int PowerChordOpenReach = 3;

int PitchClass(int pitch)
{
    // The remainder of a negative number is negative in C++, so 12 is added before the second one:
    // -1 gives 11.
    return ((pitch % 12) + 12) % 12;
}

// A string's list of frets worth trying: not played, open, then the window's frets, at most seven.
struct Candidates
{
    std::array<int, 2 + WindowFrets> Frets{};
    int Count = 0;

    void Add(int fret) { Frets[std::size_t(Count++)] = fret; }
};

// A search record starts with every field zero, not with the defaults of a new diagram.
ChordRecord EmptySolution()
{
    ChordRecord record;
    record.Sharps = 0;
    record.Root = 0;
    record.BaseFret = 0;
    record.Frets.fill(0);
    record.Omitted.fill(0);
    record.Fingers.fill(0);
    return record;
}

// Lives for one search. It keeps references to the builder and, through rules_, to the track, so
// both must outlive it.
class VoicingSearch
{
public:
    VoicingSearch(const TChordBuilder& builder, const cPiste& track, const std::vector<int>& pitchClasses)
        : rules_(track, builder.Typ, builder.Level), builder_(builder), stringCount_(track.StringCount),
          bass_(builder.Basse), power_(rules_.IsPowerChord())
    {
        for (int pitchClass : pitchClasses) {
            // One bit for each pitch class: 0, 4 and 7 give 1 + 16 + 128 = 145.
            chordMask_ |= 1U << unsigned(pitchClass);
        }
        name_ = builder.Ed_Accord.substr(0, MaxNameLength);
    }

    void Run()
    {
        for (baseFret_ = 1; baseFret_ <= LastSearchBaseFret; ++baseFret_) {
            // All strings are filled, even those the track lacks; the recursion reads just the
            // strings numbered below a bass that the track has.
            for (int s = 1; s <= MaxStrings; ++s) {
                FillCandidates(s);
            }
            // The bass goes from string 7 up to string 4, so a track with four strings tries
            // string 4 alone and one with fewer finds nothing.
            for (int s = MaxStrings; s >= LowestStringsWithBass; --s) {
                if (stringCount_ >= s) {
                    SearchBassString(s);
                }
            }
        }
    }

private:
    bool InChord(int string, int fret) const
    {
        return (chordMask_ >> unsigned(SoundingPitchClass(string, fret))) & 1U;
    }
    int SoundingPitchClass(int string, int fret) const { return PitchClass(rules_.Pitch(string, fret)); }

    void FillCandidates(int string)
    {
        Candidates& list = candidates_[std::size_t(string)];
        list.Count = 0;
        list.Add(NotPlayed);
        if (InChord(string, 0)) {
            list.Add(0);
        }
        // The window starts at fret 1 or higher, so the open string added above cannot be listed
        // twice.
        for (int fret = baseFret_; fret < baseFret_ + WindowFrets; ++fret) {
            if (InChord(string, fret)) {
                list.Add(fret);
            }
        }
    }

    void SearchBassString(int string)
    {
        // A power chord's open bass belongs to the first window only.
        if (!(power_ && baseFret_ >= 2)) {
            SearchBass(string, 0);
        }
        // At base fret 5 the bass is tried on frets 5 to 8, while the other strings may also use
        // fret 9.
        for (int fret = baseFret_; fret < baseFret_ + BassWindowFrets; ++fret) {
            SearchBass(string, fret);
        }
    }

    void SearchBass(int string, int fret)
    {
        // The bass need not belong to the chord; it is matched against the builder's choice, not
        // against chordMask_.
        if (SoundingPitchClass(string, fret) != bass_) {
            return;
        }
        bassString_ = string;
        // Clearing the whole array keeps the strings numbered above the bass silent, so the bass
        // stays the lowest played string.
        frets_.fill(NotPlayed);
        frets_[std::size_t(string)] = fret;
        Enumerate(string - 1, 1, 1U << unsigned(SoundingPitchClass(string, fret)));
    }

    // Walks the candidates of the strings below the bass, the lowest of them outermost.
    void Enumerate(int string, int played, unsigned sounding)
    {
        if (string <= 0) {
            Consider(played, sounding);
            return;
        }
        const Candidates& list = candidates_[std::size_t(string)];
        // A bass on string 7 leaves six strings with at most seven candidates each, up to 7^6 =
        // 117649 combinations for one bass note.
        for (int i = 0; i < list.Count; ++i) {
            const int fret = list.Frets[std::size_t(i)];
            frets_[std::size_t(string)] = fret;
            if (fret == NotPlayed) {
                Enumerate(string - 1, played, sounding);
            } else {
                Enumerate(string - 1, played + 1,
                          sounding | 1U << unsigned(SoundingPitchClass(string, fret)));
            }
        }
        frets_[std::size_t(string)] = NotPlayed;
    }

    // The cheap tests come first; the barres and the playability test, run again for every way of
    // sounding a silent string, only for the few combinations that pass them.
    void Consider(int played, unsigned sounding)
    {
        // The count includes the bass: a power chord needs exactly three strings, any other chord
        // at least four.
        if (power_ ? played != PowerChordStrings : played < MinPlayedStrings) {
            return;
        }
        // Every chord tone must sound, and the mask drops a bass from outside the chord: with
        // chord mask 145 and a bass of pitch class 2, 149 & 145 is 145 and passes.
        if ((sounding & chordMask_) != chordMask_) {
            return;
        }
        // Without this test a shape would return from several windows: one whose lowest fret is 7
        // is kept at base fret 7, not at 6. The last base fret is exempt because no later window
        // would find the shapes that start above it.
        if (baseFret_ > 1 && baseFret_ < LastSearchBaseFret && !power_ &&
            std::find(frets_.begin() + 1, frets_.end(), baseFret_) == frets_.end()) {
            return;
        }
        if (rules_.Limited() && !power_ && !MutedBlockFromFirstString()) {
            return;
        }
        // The search range stops before the bass, so high on the neck an open bass is still
        // allowed while other open strings are not.
        if (rules_.Limited() && !power_ && baseFret_ > WindowFrets &&
            std::find(frets_.begin() + 1, frets_.begin() + bassString_, 0) != frets_.begin() + bassString_) {
            return;
        }
        if (!Playable(frets_)) {
            return;
        }
        // Power chords skip this test, since they must leave all but three strings silent.
        if (!power_ && SomeSilentStringCouldSound()) {
            return;
        }
        Store();
    }

    bool Playable(const VoicingFrets& frets)
    {
        // Each call overwrites barres_, because the rules need the barres of exactly the frets
        // being tested.
        ComputeBarres(frets[1], frets[2], frets[3], frets[4], frets[5], frets[6], frets[7], baseFret_, false,
                      barres_);
        return rules_.IsPlayable(frets, baseFret_, bassString_, barres_);
    }

    // Below the bass, silent strings may only be the highest ones.
    bool MutedBlockFromFirstString() const
    {
        // With the bass on string 5, silence on string 1 alone passes; silence on string 2 while
        // string 1 sounds fails.
        bool playedSeen = false;
        for (int s = 1; s < bassString_; ++s) {
            if (frets_[std::size_t(s)] != NotPlayed) {
                playedSeen = true;
            } else if (playedSeen) {
                return false;
            }
        }
        return true;
    }

    // A string is left silent only when none of its frets can be added to the voicing.
    bool SomeSilentStringCouldSound()
    {
        // One silent string is tried at a time, with the rest of the voicing unchanged; the reset
        // after the inner loop keeps the trials apart.
        VoicingFrets trial = frets_;
        for (int s = 1; s < bassString_; ++s) {
            if (frets_[std::size_t(s)] != NotPlayed) {
                continue;
            }
            const Candidates& list = candidates_[std::size_t(s)];
            for (int i = 0; i < list.Count; ++i) {
                trial[std::size_t(s)] = list.Frets[std::size_t(i)];
                if (trial[std::size_t(s)] != NotPlayed && Playable(trial)) {
                    return true;
                }
            }
            trial[std::size_t(s)] = NotPlayed;
        }
        return false;
    }

    void Store()
    {
        // Once the list is full the search still runs to its end, but further voicings are
        // dropped.
        if (FingeringSolutionCount >= MaxFingeringSolutions) {
            return;
        }
        // The barres of the voicing itself, which the muting test overwrote.
        ComputeBarres(frets_[1], frets_[2], frets_[3], frets_[4], frets_[5], frets_[6], frets_[7], baseFret_,
                      false, barres_);
        // Incrementing first makes the list 1-based; the last index, 300, fits because the array
        // has one extra entry.
        ChordRecord& record = FingeringSolutions[std::size_t(++FingeringSolutionCount)];
        record = EmptySolution();
        record.Sharps = builder_.Sharps ? 1 : 0;
        record.Name = name_;
        record.BaseFret = baseFret_;
        std::copy(frets_.begin() + 1, frets_.end(), record.Frets.begin() + 1);
        record.BarreCount = barres_.BarreCount;
        record.BarreFret = barres_.BarreFret;
        record.BarreFirstString = barres_.BarreFirstString;
        record.BarreLastString = barres_.BarreLastString;
    }

    // Must stay declared before power_, whose initialiser calls it: members are initialised in
    // declaration order.
    TVoicingRules rules_;
    const TChordBuilder& builder_;
    int stringCount_;
    int bass_;
    bool power_;
    unsigned chordMask_ = 0;
    std::string name_;
    int baseFret_ = 1;
    int bassString_ = 0;
    std::array<Candidates, MaxStrings + 1> candidates_{};
    VoicingFrets frets_{};
    ChordRecord barres_;
};

} // namespace

std::vector<int> ChordPitchClasses(const TChordBuilder& builder)
{
    // A pitch class shared by two degrees keeps its first place. The order matters because
    // SearchFingerings uses the index as the inversion.
    std::vector<int> pitchClasses;
    for (int degree = TChordBuilder::D1; degree <= TChordBuilder::D13; ++degree) {
        const int pitch = builder.DegreePitch[std::size_t(degree)];
        // A stored chord may tick a degree its type does not have: nothing sounds for it.
        if (builder.DegreeBoxChecked[std::size_t(degree)] && pitch >= 0 &&
            std::find(pitchClasses.begin(), pitchClasses.end(), pitch) == pitchClasses.end()) {
            pitchClasses.push_back(pitch);
        }
    }
    return pitchClasses;
}

int ChordStringPitch(const cPiste& track, int string, int fret)
{
    // With an offset of 5, fret 7 sounds 2 semitones above the open string, while fret 3 gives -2
    // and so 10. Fret 0 keeps the open pitch. A string not played (-1) has no meaningful pitch, so
    // callers test for it first.
    if (track.Banjo5 != 0 && string == BanjoFifthString && fret > 0) {
        fret -= BanjoFifthStringOffset;
        if (fret < 0) {
            fret += 12;
        }
    }
    return track.Tuning[std::size_t(string)] + fret;
}

TVoicingRules::TVoicingRules(const cPiste& track, int chordType, TVoicingLevel level)
    : track_(track), chordType_(chordType), level_(level)
{
}

bool TVoicingRules::IsPowerChord() const
{
    return chordType_ == ctPower;
}

bool TVoicingRules::IsPlayable(const VoicingFrets& frets, int baseFret, int bassString,
                               const ChordRecord& barres) const
{
    // Open string 2 at pitch 59 clashes with string 3 tuned to 55 at fret 4, which also sounds 59.
    for (int s = 1; s < bassString; ++s) {
        if (frets[std::size_t(s)] >= 0 && frets[std::size_t(s + 1)] >= 0 &&
            Pitch(s, frets[std::size_t(s)]) == Pitch(s + 1, frets[std::size_t(s + 1)])) {
            return false;
        }
    }
    int fretted = 0;
    int lowest = 0;
    int highest = 0;
    std::array<int, WindowFrets> atRow{};
    for (int s = 1; s <= MaxStrings; ++s) {
        const int fret = frets[std::size_t(s)];
        if (fret > 0) {
            ++fretted;
            lowest = lowest == 0 ? fret : std::min(lowest, fret);
            highest = std::max(highest, fret);
        }
        // Silent and open strings fall outside the window because the base fret is at least 1.
        if (fret >= baseFret && fret < baseFret + WindowFrets) {
            ++atRow[std::size_t(fret - baseFret)];
        }
    }
    const bool power = IsPowerChord();
    // Shapes within the first five frets are found at base fret 1.
    if (baseFret >= 2 && baseFret <= WindowFrets && !power && highest < FirstFretBeyondWindow) {
        return false;
    }
    // Each barre costs one finger and the notes on its fret cost none. Frets 1 3 3 2 1 1 under a
    // full barre at fret 1 give 6 + 1 - 3 = 4 fingers.
    int fingers = fretted + barres.BarreCount;
    for (int b = 1; b <= barres.BarreCount; ++b) {
        for (int s = barres.BarreFirstString[std::size_t(b)]; s <= barres.BarreLastString[std::size_t(b)];
             ++s) {
            if (frets[std::size_t(s)] == barres.BarreFret[std::size_t(b)]) {
                --fingers;
            }
        }
    }
    if (fingers > MaxFingers) {
        return false;
    }
    const int first = atRow.front();
    const int last = atRow.back();
    // Four fingers may span the window only with one note on each outer row and no barre: frets 1,
    // 2, 3, 5 pass, 1, 1, 3, 5 do not.
    if (fingers == MaxFingers && first > 0 && last > 0 && (first + last > 2 || barres.BarreCount > 0)) {
        return false;
    }
    if (Limited() && !power) {
        // Both end frets count, so frets 5 to 7 span 3 and suit the simple level, while 5 to 8
        // span 4 and need the wider limit.
        const int span = fretted == 0 ? 0 : highest - lowest + 1;
        if (span > (level_ == TVoicingLevel::Simple ? 3 : 4)) {
            return false;
        }
    }
    if (power) {
        // Finds the lowest sounding string, the one with the highest number.
        int low = MaxStrings;
        while (low > 0 && frets[std::size_t(low)] == NotPlayed) {
            --low;
        }
        // The two strings next to the bass must both be fretted; open and silent ones fail here.
        if (low < 3 || frets[std::size_t(low - 1)] <= 0 || frets[std::size_t(low - 2)] <= 0) {
            return false;
        }
        if (frets[std::size_t(low)] == 0 && (frets[std::size_t(low - 1)] > PowerChordOpenReach ||
                                             frets[std::size_t(low - 2)] > PowerChordOpenReach)) {
            return false;
        }
        // The octave may not sit directly beside the bass, so the other tone has to come between
        // them.
        if (PitchClass(Pitch(low, frets[std::size_t(low)])) ==
            PitchClass(Pitch(low - 1, frets[std::size_t(low - 1)]))) {
            return false;
        }
        // Consider leaves power chords out of its base fret test, so it is made here, and without
        // the exemption for the last base fret.
        if (baseFret > 1 && std::find(frets.begin() + 1, frets.end(), baseFret) == frets.end()) {
            return false;
        }
    }
    return true;
}

void SearchFingerings(TChordBuilder& builder, const cPiste& track)
{
    FingeringSolutionCount = 0;
    const std::vector<int> pitchClasses = ChordPitchClasses(builder);
    const int n = int(pitchClasses.size());
    // Stays -1 when the bass is not among the first six pitch classes. For 0, 4, 7 with bass 7 it
    // becomes 2.
    builder.Renversement = -1;
    for (int i = 0; i < std::min(n, MaxPitchClasses); ++i) {
        if (pitchClasses[std::size_t(i)] == builder.Basse) {
            builder.Renversement = i;
            break;
        }
    }
    builder.LabOmissions = n > MaxPitchClasses;
    // With fewer than two or more than six pitch classes nothing is searched, and the list stays
    // empty with no solution selected.
    if (n >= 2 && n <= MaxPitchClasses) {
        VoicingSearch(builder, track, pitchClasses).Run();
    }
    SelectedSolution = FingeringSolutionCount > 0 && !builder.Loading ? 1 : 0;
}
