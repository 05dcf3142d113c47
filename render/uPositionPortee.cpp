#include "render/uPositionPortee.h"

#include "score/Variables.h"
#include "score/uPartition.h"

#include <array>

namespace {

constexpr int StepsPerOctave = 7;

// Semitones above C of the natural notes C D E F G A B.
constexpr std::array<int, StepsPerOctave> NaturalSemitones = {0, 2, 4, 5, 7, 9, 11};

// The order in which key signatures add sharps (F C G D A E B) and flats (B E A D G C F), as letter
// indexes (C 0 .. B 6).
constexpr std::array<int, StepsPerOctave> SharpOrder = {3, 0, 4, 1, 5, 2, 6};
constexpr std::array<int, StepsPerOctave> FlatOrder = {6, 2, 5, 1, 4, 0, 3};

// What the key signature does to a letter: +1 sharpened, -1 flattened, 0 left alone.
int KeyAlteration(int letter, int key)
{
    const std::array<int, StepsPerOctave>& order = key > 0 ? SharpOrder : FlatOrder;
    const int count = key > 0 ? key : -key;
    for (int i = 0; i < count && i < StepsPerOctave; ++i) {
        if (order[i] == letter) {
            return key > 0 ? 1 : -1;
        }
    }
    return 0;
}

// The accidental code of a written alteration: 1 sharp, 2 flat, 3 natural.
int AccidentalCode(int alteration)
{
    return alteration > 0 ? 1 : alteration < 0 ? 2 : 3;
}

// Octave and position within it of a value, also for a negative value (a damaged file may give a
// negative fret or tuning), so that the position always indexes its table.
struct TOctaveSplit
{
    int Octave;
    int Within;
};
TOctaveSplit SplitOctave(int value, int size)
{
    int octave = value / size;
    int within = value - octave * size;
    if (within < 0) {
        within += size;
        --octave;
    }
    return {octave, within};
}

bool IsOneOf(int key, std::initializer_list<int> keys)
{
    for (int k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

} // namespace

TStaffPosition GetStaffPosition(int pitch, int key)
{
    // Per pitch class: the letter written and its alteration, for sharp (and C) keys and for flat keys.
    struct TSpelling
    {
        int Letter;
        int Alteration;
    };
    static constexpr std::array<TSpelling, 12> sharpSpelling = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}}};
    static constexpr std::array<TSpelling, 12> flatSpelling = {{{0, 0},
                                                                {1, -1},
                                                                {1, 0},
                                                                {2, -1},
                                                                {2, 0},
                                                                {3, 0},
                                                                {4, -1},
                                                                {4, 0},
                                                                {5, -1},
                                                                {5, 0},
                                                                {6, -1},
                                                                {6, 0}}};

    const TOctaveSplit split = SplitOctave(pitch, 12);
    const TSpelling spelling = (key >= 0 ? sharpSpelling : flatSpelling)[split.Within];
    TStaffPosition position;
    position.Step = StepsPerOctave * split.Octave + spelling.Letter;
    position.AccidentalInKey =
        spelling.Alteration == KeyAlteration(spelling.Letter, key) ? 0 : AccidentalCode(spelling.Alteration);
    position.AccidentalWithoutKey = spelling.Alteration != 0 ? 1 : 0;
    return position;
}

int GetDrumStaffPosition(int key, int variant)
{
    if (IsOneOf(key, {35, 36}) && variant == 4) {
        return 28;
    }
    struct TDrumLine
    {
        std::initializer_list<int> Keys;
        int Step;
    };
    static const TDrumLine lines[] = {
        {{37, 38, 40}, 34}, {{35, 36, 44}, 29}, {{42, 46, 49, 52, 57}, 39},
        {{51, 59}, 40},     {{53}, 41},         {{50, 54}, 37},
        {{47, 48}, 36},     {{43, 45}, 32},     {{41, 56}, 31},
    };
    for (const TDrumLine& line : lines) {
        if (IsOneOf(key, line.Keys)) {
            return line.Step;
        }
    }
    return 34;
}

char GetDrumNoteHeadGlyph(int key, int variant)
{
    if (IsOneOf(key, {35, 36, 38, 40, 41, 43, 45, 47, 48, 50})) {
        return 'B';
    }
    if (IsOneOf(key, {37, 42, 44, 51, 53, 54, 56, 59})) {
        return '^';
    }
    if (IsOneOf(key, {49, 57})) {
        return '_';
    }
    if (key == 52) {
        return '`';
    }
    if (key == 46) {
        return variant == 8 ? 'b' : 'a';
    }
    return '.';
}

bool FindStringForStaffPosition(int& fret, int step, int capo)
{
    cPartition& score = *CurrentScore;
    const cPiste& track = *score.CursorCell->Track;
    const TOctaveSplit split = SplitOctave(step, StepsPerOctave);
    const int pitch = 12 * split.Octave + NaturalSemitones[split.Within] +
                      KeyAlteration(split.Within, score.CursorCell->Bar->Key) - capo;

    int best = 0;
    int bestFret = 0;
    for (int i = 1; i <= track.StringCount; ++i) {
        int f = pitch - track.Tuning[i];
        if (track.Banjo5 && i == 5 && f >= 1 && f <= 5) {
            f += 5;
        }
        const cNote* note = score.CursorBeat->Strings[i];
        const bool qualifies = f >= 0 && pitch - track.Tuning[i] <= 30 && !(note && note->Kind == nkNormal);
        if (qualifies && (best == 0 || f < bestFret)) {
            best = i;
            bestFret = f;
        }
    }
    if (best == 0) {
        return false;
    }
    score.SetCursorString(best);
    fret = bestFret;
    return true;
}

bool FindStringAtStaffPosition(int& string, int step, const cAccord& beat)
{
    if (!beat.Notation()) {
        return false;
    }
    const TNotationEntries& notation = *beat.Notation();
    for (int e = 1; e <= notation.Count; ++e) {
        if (notation.Entries[e].StaffStep == step) {
            string = notation.Entries[e].String;
            CurrentScore->SetCursorString(string);
            return true;
        }
    }
    return false;
}

std::string FormatFretText(const cNote* note)
{
    if (!note || note->Kind == nkNone || note->Kind == nkTied) {
        return {};
    }
    const std::string text = note->Kind == nkDead ? "x" : std::to_string(note->Fret);
    return note->Ghost ? "(" + text + ")" : text;
}
