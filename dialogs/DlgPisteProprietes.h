#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "score/Constantes.h"
#include "widgets/RzCmboBx.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class cPiste;
class TSpinEdit;

// One named tuning of the library: the notes of strings 1..7 (string 1 the highest; entry 0 unused,
// only strings 1..n of its string count meaningful).
struct TTuningPreset
{
    std::string Name;
    std::array<int, MaxStrings + 1> Tuning{};
};

// At most this many tunings of a string count are loaded.
constexpr int MaxTuningPresets = 51;

// The library file under the program folder.
std::string TuningsFileName();
// The tunings of section "Tunings n" of the library file, in file order. A line the program never
// writes is left out: one whose number of values is not n, or with a value that is not a note from
// 0 to 119.
std::vector<TTuningPreset> LoadTuningPresets(int n);

// The properties of an instrument track: name, strings and tuning, frets, capo, twelve-string and
// fifth-string-banjo flags, colour. It only collects them in its controls and its copy of the string
// count and tuning; its opener applies them, except the colour, which an edited track shows at once.
// Adding an instrument track opens it without a track, in add mode. The tuning library it offers is
// changed at once when a tuning is added or removed.
class TFPisteProprietes : public TForm
{
public:
    static constexpr int Rows = 7;

    TLabel* Lab_NomPiste;
    TEdit* Name;
    TLabel* Lab_Couleur;
    TRzColorComboBox* Couleur;
    TLabel* LabNbCordes;
    TComboBox* NbCordes; // items 4, 5, 6 and 7 strings
    TCheckBox* DouzeStrings;
    TCheckBox* Banjo5Cordes;
    TLabel* Lab_Biblio;
    TComboBox* ModeleList; // the tuning library for the string count shown
    TSpeedButton* Add_Lib;
    TSpeedButton* Suppr_Lib;
    TGroupBox* LabAccordage;
    // Row r (0-based here, row r + 1 of the dialog) shows string r + 1 + n - 7 of n strings.
    std::array<TSpeedButton*, Rows> Ecouter;
    std::array<TEdit*, Rows> NoteCorde;
    std::array<TSpeedButton*, Rows> BT_CUp;
    std::array<TSpeedButton*, Rows> BT_CDown;
    std::array<TShape*, Rows> Cordes;
    TSpeedButton* EcouterTout;
    TSpeedButton* ToutUp;
    TSpeedButton* ToutDown;
    TLabel* Lab_NbFrets;
    TEdit* NbFrets;
    TSpeedButton* BT_FretUp;
    TSpeedButton* BT_FretDown;
    TLabel* Lab_Capo;
    TEdit* Capo;
    TSpeedButton* BT_CapoUp;
    TSpeedButton* BT_CapoDown;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;
    TTimer* Timer1;
    TTimer* Timer4;
    TTimer* Timer5;
    TTimer* TimerEcouter;

    cPiste* EditedTrack = nullptr; // none in add mode
    bool NewTrack = false;
    // The string count and the tuning of strings 1..7 as edited; entry 0 unused.
    int StringCount = 6;
    std::array<int, MaxStrings + 1> Tuning{0, 64, 59, 55, 50, 45, 40, -1};
    // 0 the refret question asked by the opener, 1..5 the library's messages.
    std::array<std::string, 6> MessageTexts;
    // The string spins' repeat: ticks since the press and the semitones each tick adds.
    int RepeatCount = 0;
    int RepeatStep = 0;

    explicit TFPisteProprietes(TComponent* AOwner);
    ~TFPisteProprietes() override;

    // Takes the string count from NbCordes and starts from the first library tuning of that count:
    // only a six-string track can be a twelve-string, only a five-string one a banjo.
    void ApplyStringCount();
    // Takes the tuning of the library entry chosen; nothing without one.
    void ApplyPreset();
    // The name of note m: its pitch class, in flats when the cursor's bar has a flat key, and with
    // the octave when asked.
    static std::string NoteName(int m, bool withOctave);
    // The notes without octave of library entry i, lowest string first and run together.
    std::string PresetNotes(int i) const;
    // Moves string s of the rows by that many semitones, within 0..119.
    void MoveString(int s, int semitones);
    // Adds the tuning shown to the library under a name asked for, or removes the entry chosen.
    void AddToLibrary();
    void RemoveFromLibrary();
    // Sounds string s, or every string from the lowest when s <= 0, at tempo 120.
    void PlayStrings(int s);

private:
    void TranslateCaptions();
    void Activate();
    // Whether a new library entry may take the name; tells the user why not.
    bool NewTuningNameAccepted(const std::string& name);
    // Refills the library list for the string count and chooses the entry matching the tuning.
    void ReloadLibrary();
    int FindPreset() const;
    void RefreshRows();
    // The string rows shown close up from the top of the tuning panel, and the panel and what stands
    // below it follow, so that fewer strings leave no empty rows.
    void CloseUpRows();
    // A row's listen button, or EcouterTout for row 0, pressed or raised.
    void Listen(int row);
    void StopListening();
    void StringTick();
    // A library entry in the open list: its name at the left, its notes at the right.
    void ModeleListDrawItem(int index, const TRect& rect);

    std::vector<TTuningPreset> presets;
    std::unique_ptr<TSpinEdit> fretSpin;
    std::unique_ptr<TSpinEdit> capoSpin;
    int spinRow = 0;
    int listenedRow = 0;
    // How far the panel's lower part stands raised: a row's height for each string fewer than Rows.
    int raised = 0;
    bool ready = false;
    bool activated = false;
    int savedTempo = 0;
};
