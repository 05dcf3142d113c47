#pragma once

#include <array>
#include <cstdint>
#include <string>

struct ChordRecord;

// The difficulty of the voicings the search lists; the value is stored in the setting
// "DiagSimpleMoyenTout".
enum class TVoicingLevel
{
    Simple = 0,
    Medium = 1,
    All = 2
};

// The chord builder of the chord diagram editor: from the state of the builder's controls (root, type,
// extension and alterations, "add", the degree boxes) it derives the chord's degrees, their note
// names and the chord's name. The state mirrors the editor's controls field by field so that the
// window only binds them; degree arrays are indexed 1..7 for the degrees 1, 3, 5, 7, 9, 11, 13.
class TChordBuilder
{
public:
    static constexpr int FreeDiagramRoot = 12;
    static constexpr int DegreeCount = 7;
    using DegreeFlags = std::array<bool, DegreeCount + 1>;
    // Positions of the degrees 1, 3, 5, 7, 9, 11, 13 in the degree arrays.
    enum Degree
    {
        D1 = 1,
        D3,
        D5,
        D7,
        D9,
        D11,
        D13
    };

    // Root 0..11 = C..B, or the free diagram without chord.
    int Fondamentale = 0;
    // Chord type 0..14 (TypeTexts); type 12 is the diminished seventh, 14 the power chord.
    int Typ = 0;
    // Extension: 0 none, 1 "9", 2 "11", 3 "13"; its alteration: 0 none, 1 "-", 2 "+".
    int NeufOnzeTreize = 0;
    int DimAug = 0;
    bool Add = false;
    // Alterations of the fifth, ninth and eleventh: 0 none, 1 lowered, 2 raised.
    int Quinte = 0;
    int Neuf = 0;
    int Onze = 0;
    // Bass pitch class, and its position among the chord's pitch classes; -1 none.
    int Basse = -1;
    int Renversement = -1;
    // BT_Diese down: names are spelt with sharps, else with flats.
    bool Sharps = true;
    // The level buttons Simplifie, Moyen and Tout.
    TVoicingLevel Level = TVoicingLevel::Medium;
    // The name field Ed_Accord, and whether LabOmissions asks the user to untick degrees.
    std::string Ed_Accord;
    bool LabOmissions = false;

    // Enabled states of the option controls, as the last rebuild left them.
    bool TypEnabled = true;
    bool NeufOnzeTreizeEnabled = true;
    bool DimAugEnabled = true;
    bool AddEnabled = true;
    bool QuinteEnabled = true;
    bool NeufEnabled = true;
    bool OnzeEnabled = true;
    // Basse, Renversement and the three level buttons share one state.
    bool BassAndLevelEnabled = true;

    // The degree boxes C1 .. C13.
    DegreeFlags DegreeBoxEnabled{};
    DegreeFlags DegreeBoxChecked{};
    // Captions of the degree headings Lab3 and Lab7, and the labels Note1 .. Note13.
    std::string Lab3 = "3'";
    std::string Lab7 = "7'";
    std::array<std::string, DegreeCount + 1> DegreeNotes;

    // Pitch class of each degree, -1 when the chord has none; which boxes the rebuild enables and ticks.
    std::array<int32_t, DegreeCount + 1> DegreePitch{-1, -1, -1, -1, -1, -1, -1, -1};
    DegreeFlags DegreeEnabled{};
    DegreeFlags DegreeTicked{};
    // Set while a stored chord is copied into the controls: the rebuild then keeps the boxes' ticks.
    bool Loading = false;

    // Sets the controls from a stored chord: root, type, extension and alterations, "add", bass, sharps,
    // and a ticked degree box for each degree the chord does not omit.
    void LoadChord(const ChordRecord& chord);
    // Rebuilds the degrees from the controls, normalising the controls that the chosen type and
    // extension leave no meaning to, then shows the degrees' note names.
    void BuildChordDegrees();
    void ShowDegreeNotes(bool sharps);
    // The text of a chord type in the type list ("M", "7", ... "5").
    static const char* TypeText(int type);
    // The name of a pitch class; -1 gives the empty text.
    static std::string NoteName(int32_t pitch, bool sharps);
    // The chord name; the no-flags are the omitted degrees 1 .. 13, written only with showOmissions.
    // Root and bass are spelt in the builder's current accidentals.
    std::string BuildChordName(int root, int type, int extension, int extensionAlteration,
                               int fifthAlteration, int ninthAlteration, int eleventhAlteration, bool add,
                               int inversion, int bass, bool no1, bool no3, bool no5, bool no7, bool no9,
                               bool no11, bool no13, bool showOmissions) const;
};
