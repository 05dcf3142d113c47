/*
 * Gives the strings of a chord diagram their fingers and remembers the user's choices. Frets and
 * barres are first reduced to a relative shape, which serves both as the key into the fingering
 * file and as the input of the automatic assignment. LookupFingering tries the file, falls back on
 * AutoFingering and writes the result into the chord. SetStringFinger changes that result and
 * passes it to StoreFingering, which saves only a finished fingering under the same key.
 */
#include "tools/uChordFingering.h"

#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "render/uDiagramme2.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr const char* Section = "ChordFingering";
// Marks a string that takes no finger, as opposed to FingerUndefined, a fretted string whose
// finger is still open. It must stay above MaxFinger, since a real finger is recognised by f <=
// MaxFinger.
constexpr uint8_t NoFinger = 255;
constexpr int MaxFinger = 4;
// Rows of the automatic assignment: the editor's window shows five frets.
constexpr int Rows = 5;

std::string FingeringFilePath()
{
    return ProgramFolder() + "data/Fingering.dat";
}

// One string of a shape: its relative fret (0 none) and how many barres mark it.
struct ShapeString
{
    int Fret = 0;
    int Barres = 0;
};
using Shape = std::array<ShapeString, MaxStrings + 1>;

bool Covers(const ChordRecord& chord, int barre, int string)
{
    return chord.BarreFirstString[barre] <= string && string <= chord.BarreLastString[barre];
}

Shape ShapeOf(const ChordRecord& chord)
{
    int lowest = 100;
    for (int s = 1; s <= MaxStrings; ++s) {
        if (chord.Frets[s] > 0) {
            lowest = std::min(lowest, int(chord.Frets[s]));
        }
    }
    Shape shape;
    for (int s = 1; s <= MaxStrings; ++s) {
        ShapeString& cell = shape[s];
        const bool fretted = chord.Frets[s] > 0;
        if (fretted) {
            cell.Fret = chord.Frets[s] - lowest + 1;
        }
        for (int b = 1; b <= std::min(int(chord.BarreCount), ChordRecord::MaxBarres); ++b) {
            const int barreFret = chord.BarreFret[b] - lowest + 1;
            if (!Covers(chord, b, s)) {
                continue;
            }
            if (fretted) {
                // A barre behind a higher fretted note does not hold that string, so only barres
                // at the note's own fret count.
                cell.Barres += barreFret == cell.Fret ? 1 : 0;
            } else {
                // A string without a fretted note takes the highest covering barre and counts it
                // once: barres at relative frets 1 and 3 give fret 3 and one mark.
                cell.Fret = cell.Barres == 0 ? barreFret : std::max(cell.Fret, barreFret);
                cell.Barres = 1;
            }
        }
    }
    return shape;
}

// Frets 1, 1, 2, 3, 3, 1 on strings 1 to 6 with a barre at fret 1 across them give "1|1|2331|X";
// the same shape moved up to fret 5 gives the same key.
std::string KeyOf(const Shape& shape)
{
    std::string key;
    for (int s = 1; s <= MaxStrings; ++s) {
        key += shape[s].Fret == 0 && shape[s].Barres == 0
                   ? std::string("X")
                   : std::to_string(shape[s].Fret) + std::string(size_t(shape[s].Barres), '|');
    }
    return key;
}

// The finger a value gives a string; "X", a character that is no finger and a value too short for
// the string all give none. The file is the user's: it may hold anything.
int FingerIn(const std::string& value, int string)
{
    if (size_t(string) > value.size()) {
        return NoFinger;
    }
    const char c = value[size_t(string) - 1];
    return c >= '0' && c <= '0' + MaxFinger ? c - '0' : NoFinger;
}

// Entries are keyed by the track's string count below six strings, so that a shape on few strings
// does not take the fingers of a six-string shape with the same key.
std::string StoredKey(const std::string& key, int stringCount)
{
    return stringCount < 6 ? std::to_string(stringCount) + key : key;
}

} // namespace

std::string FingeringKey(const ChordRecord& chord)
{
    return KeyOf(ShapeOf(chord));
}

// Hands out fingers from the lowest fret up and, within a fret, from the highest string number
// down. The barre shape keyed "1|1|2331|X" comes out as "112431X".
std::string AutoFingering(const ChordRecord& chord)
{
    const Shape shape = ShapeOf(chord);
    // rows[r][s]: 0 nothing, 1 a plain note, 2 a barred note.
    std::array<std::array<int, MaxStrings + 1>, Rows + 1> rows{};
    bool anyNote = false;
    for (int s = 1; s <= MaxStrings; ++s) {
        if (shape[s].Fret == 0 && shape[s].Barres == 0) {
            continue;
        }
        // Beyond the window's five frets the shape was not made in the editor: no rule fits it.
        if (shape[s].Fret < 1 || shape[s].Fret > Rows) {
            return {};
        }
        rows[shape[s].Fret][s] = shape[s].Barres > 0 ? 2 : 1;
        anyNote = true;
    }
    if (!anyNote) {
        return {};
    }
    std::array<int, Rows + 1> notesInRow{};
    int remaining = 0;
    for (int r = 1; r <= Rows; ++r) {
        const auto& row = rows[r];
        // The barred notes of a fret together cost one finger, each plain note its own.
        notesInRow[r] =
            int(std::count(row.begin(), row.end(), 1)) + (std::count(row.begin(), row.end(), 2) > 0);
        remaining += notesInRow[r];
    }
    if (remaining > MaxFinger) {
        return {};
    }
    std::array<int, MaxStrings + 1> fingers{};
    int next = 1;
    for (int r = 1; r <= Rows; ++r) {
        if (notesInRow[r] == 0) {
            // An empty fret leaves a finger unused while there are fingers to spare.
            if (Rows - next > remaining) {
                // Rows - next equals the number of fingers still free, as 5 - next is 4 - (next -
                // 1). With single notes at relative frets 1 and 3, finger 1 takes the first, 5 - 2
                // = 3 exceeds the one note left, and finger 3 takes the second.
                ++next;
            }
            continue;
        }
        bool followsBarre = false;
        for (int s = MaxStrings; s >= 1; --s) {
            const int note = rows[r][s];
            if (note == 0) {
                continue;
            }
            if (note == 2 && followsBarre) {
                fingers[s] = next - 1;
                continue;
            }
            fingers[s] = next++;
            --remaining;
            followsBarre = note == 2;
        }
    }
    std::string value;
    for (int s = 1; s <= MaxStrings; ++s) {
        value += fingers[s] > 0 && chord.Frets[s] != -1 ? char('0' + fingers[s]) : 'X';
    }
    return value;
}

std::string LookupFingering(ChordRecord& chord, int stringCount)
{
    const std::string key = FingeringKey(chord);
    std::vector<std::string> prefixes;
    if (stringCount == 4) {
        // The track's own entries come first, then those of tracks with more strings; the empty
        // prefix matches what StoredKey writes from six strings up.
        prefixes = {"4", "5", ""};
    } else if (stringCount == 5) {
        prefixes = {"5", ""};
    } else if (stringCount >= 6) {
        prefixes = {""};
    }
    std::string value;
    bool found = false;
    if (!prefixes.empty()) {
        const TMemIniFile file(FingeringFilePath());
        for (const std::string& prefix : prefixes) {
            // Existence is tested rather than an empty text, so an entry with an empty value still
            // ends the search and keeps AutoFingering out.
            if (file.ValueExists(Section, prefix + key)) {
                value = file.ReadString(Section, prefix + key, "");
                found = true;
                break;
            }
        }
    }
    if (!found) {
        value = AutoFingering(chord);
    }
    for (int s = 1; s <= MaxStrings; ++s) {
        if (chord.Frets[s] <= 0) {
            chord.Fingers[s] = NoFinger;
        } else {
            const int finger = FingerIn(value, s);
            chord.Fingers[s] = finger == NoFinger ? ChordRecord::FingerUndefined : uint8_t(finger);
        }
    }
    return value;
}

void StoreFingering(const ChordRecord& chord, int stringCount)
{
    const auto& fingers = chord.Fingers;
    if (std::find(fingers.begin() + 1, fingers.end(), ChordRecord::FingerUndefined) != fingers.end()) {
        return;
    }
    std::string value;
    for (int s = 1; s <= MaxStrings; ++s) {
        value += fingers[s] <= MaxFinger ? char('0' + fingers[s]) : 'X';
    }
    TMemIniFile file(FingeringFilePath());
    file.WriteString(Section, StoredKey(FingeringKey(chord), stringCount), value);
    file.UpdateFile();
}

bool FingeringComplete()
{
    const auto& fingers = CurrentChord.Fingers;
    // A chord of open strings has no undefined finger either, so at least one real finger is asked
    // for.
    const bool fingered =
        std::any_of(fingers.begin() + 1, fingers.end(), [](uint8_t f) { return f <= MaxFinger; });
    return fingered &&
           std::find(fingers.begin() + 1, fingers.end(), ChordRecord::FingerUndefined) == fingers.end();
}

void SetStringFinger(ChordRecord& chord, int string, int finger, int stringCount)
{
    chord.Fingers[string] = uint8_t(finger);
    const int fret = chord.Frets[string];
    for (int b = 1; b <= std::min(int(chord.BarreCount), ChordRecord::MaxBarres); ++b) {
        if (chord.BarreFret[b] != fret || !Covers(chord, b, string)) {
            continue;
        }
        for (int s = chord.BarreFirstString[b]; s <= std::min(int(chord.BarreLastString[b]), MaxStrings);
             ++s) {
            // Other notes under the barre keep their fingers: with frets 1, 1, 2, 3, 3, 1 and a
            // barre at fret 1, a choice for string 6 also sets strings 1 and 2 and leaves 3 to 5.
            if (chord.Frets[s] == fret) {
                chord.Fingers[s] = uint8_t(finger);
            }
        }
    }
    // Called after every choice, but the file changes only once no string is left undefined.
    StoreFingering(chord, stringCount);
}
