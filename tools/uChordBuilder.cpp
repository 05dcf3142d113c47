/*
 * Turns the state of the chord controls into pitch classes, control states and a written name.
 * BuildChordDegrees is the centre: it takes semitone distances from a table of chord types, clears
 * or forces the options that do not fit the type and extension, applies the alterations and only
 * then adds the root. LoadChord merely copies a stored record into the same members, so a rebuild
 * has to follow it. BuildChordName works from its arguments and from the spelling and bass
 * settings, not from the computed degrees.
 */
#include "tools/uChordBuilder.h"

#include "platform/ui/Concat.h"
#include "render/uDiagramme2.h"
#include "score/Variables.h"
#include "score/uDiagramme.h"
#include "score/uNoteNames.h"
#include "shell/uConfig.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr int Absent = -1;

// Semitones above the root of a chord type's third, fifth and seventh (or sixth), Absent when it has none.
struct ChordType
{
    const char* Text;
    int Third;
    int Fifth;
    int Seventh;
};

// The chord type number is the index into this table, so the row order must match the ct constants
// and the numbers in stored records. Rows from "dim" on take no extension, which BuildChordDegrees
// tests with Typ >= ctDiminished.
constexpr ChordType ChordTypes[] = {
    {"M", 4, 7, Absent},    {"7", 4, 7, 10},        {"7M", 4, 7, 11},         {"6", 4, 7, 9},
    {"m", 3, 7, Absent},    {"m7", 3, 7, 10},       {"m7M", 3, 7, 11},        {"m6", 3, 7, 9},
    {"sus2", 2, 7, Absent}, {"sus4", 5, 7, Absent}, {"7sus2", 2, 7, 10},      {"7sus4", 5, 7, 10},
    {"dim", 3, 6, 9},       {"aug", 4, 8, Absent},  {"5", Absent, 7, Absent},
};

constexpr const char* ExtensionTexts[] = {"", "9", "11", "13"};

bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// The sign of an alteration: 1 lowered, 2 raised. Stored records check neither alteration field, so
// any other value reads as none.
std::string AlterationSign(int alteration)
{
    return alteration == 1 ? "-" : alteration == 2 ? "+" : "";
}

// The text of an altered degree ("/5-", "/9+" ...).
std::string AlterationText(const char* degree, int alteration)
{
    const std::string sign = AlterationSign(alteration);
    return sign.empty() ? sign : std::string("/") + degree + sign;
}

} // namespace

void TChordBuilder::LoadChord(const ChordRecord& chord)
{
    Fondamentale = chord.Root;
    Typ = chord.ChordType;
    NeufOnzeTreize = chord.Extension;
    DimAug = chord.ExtensionAlteration;
    Add = chord.Add != 0;
    Quinte = chord.FifthAlteration;
    Neuf = chord.NinthAlteration;
    Onze = chord.EleventhAlteration;
    Basse = chord.Bass;
    for (int degree = D1; degree <= D13; ++degree) {
        // The record's omission flags count from 0 and the degree arrays from 1: the third, D3 =
        // 2, is read from Omitted[1].
        DegreeBoxChecked[degree] = chord.Omitted[std::size_t(degree - 1)] == 0;
    }
    Sharps = chord.Sharps != 0;
}

void TChordBuilder::BuildChordDegrees()
{
    DegreeEnabled = {};
    DegreeTicked = {};
    DegreePitch.fill(Absent);
    auto set = [this](int degree, int semitones) {
        DegreePitch[degree] = semitones;
        DegreeEnabled[degree] = true;
        DegreeTicked[degree] = true;
    };
    const bool free = Fondamentale == FreeDiagramRoot;
    if (free) {
        ResetCurrentChordDiagram();
        Basse = -1;
        Typ = NeufOnzeTreize = DimAug = Quinte = Neuf = Onze = 0;
        Add = false;
        DimAugEnabled = AddEnabled = NeufEnabled = OnzeEnabled = false;
    } else {
        const ChordType& type = ChordTypes[Typ];
        set(D1, 0);
        if (type.Third != Absent) {
            set(D3, type.Third);
        }
        set(D5, type.Fifth);
        if (type.Seventh != Absent) {
            set(D7, type.Seventh);
        }
        if (Typ >= ctDiminished) {
            NeufOnzeTreize = DimAug = Neuf = Onze = 0;
            Add = false;
            DimAugEnabled = AddEnabled = NeufEnabled = OnzeEnabled = false;
            if (Typ != ctPower) {
                Quinte = 0;
            }
        } else {
            // The sixths and suspended chords take an extension only as an added note.
            if (NeufOnzeTreize > 0 &&
                IsOneOf(Typ, {ctSixth, ctMinorSixth, ctSus2, ctSus4, ctSeventhSus2, ctSeventhSus4})) {
                // This has to be settled before Add is read below, where it decides which lower
                // extensions are stacked: a sus4 chord with 13 gets only the thirteenth, not the
                // ninth and eleventh as well.
                Add = true;
            }
            DimAugEnabled = AddEnabled = NeufEnabled = OnzeEnabled = true;
            switch (NeufOnzeTreize) {
            case 0:
                DimAug = Neuf = Onze = 0;
                Add = false;
                DimAugEnabled = AddEnabled = NeufEnabled = OnzeEnabled = false;
                break;
            case 1:
                // A seventh chord with a ninth is already complete: "add" would change nothing.
                Neuf = Onze = 0;
                // Here the ninth is the extension itself and DimAug carries its alteration; a
                // value left in Neuf would shift it a second time.
                NeufEnabled = OnzeEnabled = false;
                if (IsOneOf(Typ, {ctSeventh, ctMajorSeventh, ctMinorSeventh, ctMinorMajorSeventh})) {
                    Add = false;
                    AddEnabled = false;
                }
                break;
            case 2:
                Onze = 0;
                OnzeEnabled = false;
                if (Add) {
                    Neuf = 0;
                    NeufEnabled = false;
                }
                break;
            default:
                // Only a stacked thirteenth brings a ninth and an eleventh with it, so an added
                // one leaves Neuf and Onze nothing to alter.
                if (Add) {
                    Neuf = Onze = 0;
                    NeufEnabled = OnzeEnabled = false;
                }
                break;
            }
            if (NeufOnzeTreize > 0 && !Add && IsOneOf(Typ, {ctMajor, ctMinor})) {
                set(D7, 10);
            }
            // Codes 1 and 2 become steps of -1 and +1: a lowered thirteenth is 9 - 1 = 8
            // semitones.
            const int altered = DimAug == 1 ? -1 : DimAug == 2 ? 1 : 0;
            switch (NeufOnzeTreize) {
            case 1:
                set(D9, 2 + altered);
                break;
            case 2:
                set(D11, 5 + altered);
                if (!Add) {
                    set(D9, 2);
                }
                break;
            case 3:
                set(D13, 9 + altered);
                if (!Add) {
                    set(D9, 2);
                    set(D11, 5);
                }
                break;
            default:
                break;
            }
        }
        // Alterations are applied while the pitches are still distances from the root: a stacked
        // 13 with a raised ninth gets 2 + 1 = 3. A degree the chord lacks is skipped, because a
        // shifted -1 would no longer read as absent.
        for (auto [degree, alteration] : {std::pair{D5, Quinte}, std::pair{D9, Neuf}, std::pair{D11, Onze}}) {
            if (alteration > 0 && DegreePitch[degree] != Absent) {
                DegreePitch[degree] += alteration == 1 ? -1 : 1;
            }
        }
        for (int32_t& pitch : DegreePitch) {
            if (pitch != Absent) {
                pitch = (Fondamentale + pitch) % 12;
            }
        }
    }
    Lab7 = IsOneOf(Typ, {ctSixth, ctMinorSixth}) ? "6'" : "7'";
    Lab3 = IsOneOf(Typ, {ctSus2, ctSeventhSus2}) ? "2'" : IsOneOf(Typ, {ctSus4, ctSeventhSus4}) ? "4'" : "3'";
    TypEnabled = !free;
    NeufOnzeTreizeEnabled = !free && Typ < ctDiminished;
    QuinteEnabled = !free && Typ != ctDiminished && Typ != ctAugmented;
    BassAndLevelEnabled = !free;
    DegreeBoxEnabled = DegreeEnabled;
    // While a stored chord is loading, the unticked boxes set by LoadChord are its omitted
    // degrees, and ticking the full set here would lose them.
    if (!Loading) {
        DegreeBoxChecked = DegreeTicked;
    }
    ShowDegreeNotes(Sharps);
}

// Works from the pitch classes already in DegreePitch, so a switch between sharps and flats needs
// no rebuild. After a rebuild for a free diagram every pitch is absent and the labels become
// empty.
void TChordBuilder::ShowDegreeNotes(bool sharps)
{
    for (int degree = D1; degree <= D13; ++degree) {
        DegreeNotes[degree] = NoteName(DegreePitch[degree], sharps);
    }
}

const char* TChordBuilder::TypeText(int type)
{
    return ChordTypes[type].Text;
}

std::string TChordBuilder::NoteName(int32_t pitch, bool sharps)
{
    return pitch == Absent ? std::string() : PitchClassName(pitch, sharps);
}

// Root, type, "add", extension and alterations are written in that fixed order: root 9, type 5,
// add, extension 2 and a lowered fifth give "Am7add11/5-". An inversion below 0 marks a bass that
// is not among the chord's notes.
std::string TChordBuilder::BuildChordName(int root, int type, int extension, int extensionAlteration,
                                          int fifthAlteration, int ninthAlteration, int eleventhAlteration,
                                          bool add, int inversion, int bass, bool no1, bool no3, bool no5,
                                          bool no7, bool no9, bool no11, bool no13, bool showOmissions) const
{
    std::string name;
    if (root != FreeDiagramRoot) {
        name = NoteName(root, Sharps);
        // Type 0 is the plain major chord, named by its root alone although the type list shows it
        // as "M".
        if (type > 0) {
            name += ChordTypes[type].Text;
        }
        if (add) {
            name += "add";
        }
        name += ExtensionTexts[extension];
        name += AlterationSign(extensionAlteration);
        name += AlterationText("5", fifthAlteration) + AlterationText("9", ninthAlteration) +
                AlterationText("11", eleventhAlteration);
    }
    // A bass outside the chord is always written; a chord tone in the bass only on request.
    if (bass >= 0 && (inversion < 0 || (Config->AlwaysAddBass && bass != root))) {
        name += Concat("/", NoteName(bass, Sharps));
    }
    const std::pair<bool, const char*> omissions[] = {
        {no1, "no1"}, {no3, "no3"}, {no5, "no5"}, {no7, "no7"}, {no9, "no9"}, {no11, "no11"}, {no13, "no13"}};
    std::string omitted;
    for (const auto& [flag, text] : omissions) {
        if (flag) {
            omitted += text;
        }
    }
    // The texts are joined without a separator, so an omitted third and fifth read " (no3no5)".
    if (showOmissions && !omitted.empty()) {
        name += " (" + omitted + ")";
    }
    return name;
}
