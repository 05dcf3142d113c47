/*
 * Edits a track's name, colour, string count, tuning, frets and capo, and keeps a library of
 * tunings in an ini file. The working state is StringCount and Tuning, which is indexed by string
 * number from 1. Moving a note, choosing a preset or changing the string count calls RefreshRows,
 * which redraws the rows from that state, while FindPreset ties the state back to a library entry.
 * Library edits are written to the file first and then read back by ReloadLibrary. Listening
 * changes the score's tempo, which closing the dialog puts back.
 */
#include "dialogs/DlgPisteProprietes.h"

#include "dialogs/DlgNewTuning.h"
#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uDialogueValide.h"
#include "dialogs/uPisteControls.h"
#include "dialogs/uSpinEdit.h"
#include "midi/uMidi.h"
#include "platform/os/Codec1252.h"
#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/ActionImages.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <string_view>

namespace {

// With twelve notes to an octave these limits give octaves 0 to 9: 119 is 9 * 12 + 11, shown as
// B9. The octave stays one digit, so the longest names, such as C#9, fit the three characters a
// note box takes.
constexpr int LowestNote = 0;
constexpr int HighestNote = 119;
constexpr int HighestMidiNote = 127;
constexpr int ListenTempo = 120;
constexpr int TrackRowHeight = 26;
constexpr int FirstRowTop = 20;
// TColor holds blue, green and red from the high byte down, so 0x0000FF is pure red and 0x00FFFF
// is green plus red.
constexpr TColor Red = 0x0000FF;
constexpr TColor Yellow = 0x00FFFF;

// The library keeps one section for each string count: six-string tunings sit under "Tunings 6".
std::string SectionOf(int n)
{
    return "Tunings " + std::to_string(n);
}

// Cuts spaces at both ends, but not tabs. A text of spaces alone becomes empty, which
// NewTuningNameAccepted refuses.
std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The notes of a value list, lowest string (string n) first, into strings n..1; false unless it
// holds n notes the strings can take.
bool ReadTuningValues(const std::string& value, int n, std::array<int, MaxStrings + 1>& tuning)
{
    // With n = 6, the value 40,45,50,55,59,64 puts 40 on string 6 and 64 on string 1.
    std::size_t start = 0;
    for (int string = n; string >= 1; --string) {
        const std::size_t comma = value.find(',', start);
        // A comma must follow each note but the last. Too few notes leave a string above 1 without
        // one, too many leave one at string 1, and both fail. Strings filled before a failure keep
        // their new values, so a caller must drop the tuning on false.
        if ((string > 1) == (comma == std::string::npos))
            return false;
        int note = 0;
        if (!ReadWholeNumber(value.substr(start, comma - start), note) || note < LowestNote ||
            note > HighestNote)
            return false;
        tuning[std::size_t(string)] = note;
        // After the last note comma is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        start = comma + 1;
    }
    return true;
}

// Writes the order ReadTuningValues reads, string n first and no comma after string 1, so a saved
// tuning loads back with the same notes.
std::string JoinTuning(const std::array<int, MaxStrings + 1>& tuning, int n)
{
    std::string value;
    for (int string = n; string >= 1; --string)
        value += std::to_string(tuning[std::size_t(string)]) + (string > 1 ? "," : "");
    return value;
}

TSpeedButton* MakeFlatButton(TWinControl* parent, const char* caption, int left, int top, int width)
{
    return AddControl<TSpeedButton>(parent, caption, left, top, width, 21);
}

} // namespace

// ProgramFolder has to end in a separator, since nothing is put between it and "data".
std::string TuningsFileName()
{
    return ProgramFolder() + "data/Tunings.dat";
}

// Entries keep the order of the section. A line whose values do not suit n strings is skipped and
// does not count towards MaxTuningPresets.
std::vector<TTuningPreset> LoadTuningPresets(int n)
{
    const TMemIniFile file(TuningsFileName());
    TStringList lines;
    file.ReadSectionValues(SectionOf(n), lines);
    std::vector<TTuningPreset> presets;
    for (int i = 0; i < lines.Count() && int(presets.size()) < MaxTuningPresets; ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        TTuningPreset preset;
        preset.Name =
            line.substr(0, Utf8PrefixLength(line.substr(0, equals), TFNewTuning::MaxNameCharacters));
        if (ReadTuningValues(line.substr(equals + 1), n, preset.Tuning))
            presets.push_back(std::move(preset));
    }
    return presets;
}

// The controls are laid out for the full number of rows; CloseUpRows later takes away the space a
// smaller string count leaves empty. The extra row in the group box's height holds the All button
// and its spin pair.
TFPisteProprietes::TFPisteProprietes(TComponent* AOwner)
    : TForm(AOwner), Lab_NomPiste(AddControl<TLabel>(this, "Track name", 12, 14, 95, 13)),
      Name(AddControl<TEdit>(this, "", 110, 10, 272, 21)),
      Lab_Couleur(AddControl<TLabel>(this, "Color", 12, 44, 95, 13)), Couleur(MakeColourBox(this, 110, 42)),
      LabNbCordes(AddControl<TLabel>(this, "Strings", 12, 74, 95, 13)),
      NbCordes(AddControl<TComboBox>(this, "", 110, 70, 50, 21)),
      DouzeStrings(AddControl<TCheckBox>(this, "12 strings", 175, 66, 210, 17)),
      Banjo5Cordes(AddControl<TCheckBox>(this, "Banjo 5th string specificity", 175, 86, 210, 17)),
      Lab_Biblio(AddControl<TLabel>(this, "Library", 12, 118, 95, 13)),
      ModeleList(AddControl<TComboBox>(this, "", 110, 114, 226, 21)),
      Add_Lib(MakeFlatButton(this, "+", 340, 114, 21)), Suppr_Lib(MakeFlatButton(this, "-", 362, 114, 21)),
      LabAccordage(
          AddControl<TGroupBox>(this, "Tuning", 12, 146, 370, FirstRowTop + (Rows + 1) * TrackRowHeight + 8)),
      EcouterTout(MakeFlatButton(LabAccordage, "All", 8, FirstRowTop + Rows * TrackRowHeight, 40)),
      ToutUp(MakeSpinButton(LabAccordage, 1, 58, FirstRowTop + Rows * TrackRowHeight)),
      ToutDown(MakeSpinButton(LabAccordage, -1, 58, FirstRowTop + Rows * TrackRowHeight + 11)),
      Lab_NbFrets(AddControl<TLabel>(this, "Frets", 12, 400, 95, 13)),
      NbFrets(MakeNumberEdit(this, 110, 396, 2)), BT_FretUp(MakeSpinButton(this, 1, 151, 396)),
      BT_FretDown(MakeSpinButton(this, -1, 151, 407)),
      Lab_Capo(AddControl<TLabel>(this, "Capo", 200, 400, 60, 13)), Capo(MakeNumberEdit(this, 262, 396, 2)),
      BT_CapoUp(MakeSpinButton(this, 1, 303, 396)), BT_CapoDown(MakeSpinButton(this, -1, 303, 407)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this)), BT_Aide(nullptr), Timer1(new TTimer(this)),
      Timer4(new TTimer(this)), Timer5(new TTimer(this)), TimerEcouter(new TTimer(this))
{
    ShapeDialog(this, "Properties of the track", 400, 490);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 432);
    BT_Aide = MakeHelpButton(this, 370, 436, 8, 1002);
    // Stays set until the destructor clears it, so it covers the whole life of the object and not
    // just the time it is shown.
    TrackDialogOpen = true;

    Couleur->OnClick = [this](TObject*) { ShowChosenColour(*Couleur, EditedTrack); };
    // Item 0 stands for 4 strings, hence the 4 added or taken away where the item index is turned
    // into StringCount or back.
    for (const char* count : {"4", "5", "6", "7"})
        NbCordes->AddItem(count);
    NbCordes->OnChange = [this](TObject*) { ApplyStringCount(); };
    // Owner drawing makes the list call ModeleListDrawItem, which puts the notes beside each name.
    ModeleList->SetStyle(csOwnerDrawFixed);
    ModeleList->SetDropDownCount(12);
    ModeleList->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        ModeleListDrawItem(index, rect);
    };
    ModeleList->OnChange = [this](TObject*) { ApplyPreset(); };
    Add_Lib->SetHint("Add this Tuning");
    Add_Lib->OnClick = [this](TObject*) { AddToLibrary(); };
    Suppr_Lib->SetHint("Remove this Tuning");
    Suppr_Lib->OnClick = [this](TObject*) { RemoveFromLibrary(); };

    for (int r = 0; r < Rows; ++r) {
        const int top = FirstRowTop + r * TrackRowHeight;
        Ecouter[r] = MakeFlatButton(LabAccordage, "", 8, top, 21);
        LoadActionPicture(Ecouter[r]->Glyph(), "Lecture_JouerPosEC");
        Ecouter[r]->SetTag(r + 1);
        Ecouter[r]->OnClick = [this, r](TObject*) { Listen(r + 1); };
        NoteCorde[r] = AddControl<TEdit>(LabAccordage, "", 34, top, 40, 21);
        NoteCorde[r]->SetMaxLength(3);
        BT_CUp[r] = MakeSpinButton(LabAccordage, 1, 76, top);
        BT_CDown[r] = MakeSpinButton(LabAccordage, -1, 76, top + 11);
        Cordes[r] = AddControl<TShape>(LabAccordage, "", 100, top + 10, 256, 2);
        Cordes[r]->Brush().SetColor(clGray);
        for (const auto& [button, step] : {std::pair{BT_CUp[r], 1}, std::pair{BT_CDown[r], -1}}) {
            button->SetTag(r + 1);
            // The string is worked out at the click, because StringCount can change while the
            // dialog is open. With 7 rows and 6 strings, r = 1 gives 1 + 1 + 6 - 7 = 1, so the
            // second row moves string 1.
            button->OnClick = [this, r, step = step](TObject*) {
                MoveString(r + 1 + StringCount - Rows, step);
            };
            // Holding the button hands over to StringTick after 300 ms. Count and step are reset
            // on each press, since StringTick changes both.
            button->OnMouseDown = [this, r, step = step](TObject*, TMouseButton, TShiftState, int, int) {
                spinRow = r + 1;
                RepeatCount = 0;
                RepeatStep = step;
                Timer1->SetInterval(300);
                Timer1->SetEnabled(true);
            };
            button->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
                Timer1->SetEnabled(false);
            };
        }
        // The note is only ever moved by a semitone: typing is kept out, the arrow keys step it.
        NoteCorde[r]->OnKeyPress = [](TObject*, char& key) {
            if (key != char(VK_BACK))
                key = 0;
        };
        NoteCorde[r]->OnKeyDown = [this, r](TObject*, WORD& key, TShiftState) {
            if (key == VK_UP || key == VK_ADD)
                MoveString(r + 1 + StringCount - Rows, 1);
            else if (key == VK_DOWN || key == VK_SUBTRACT)
                MoveString(r + 1 + StringCount - Rows, -1);
        };
    }
    // The shared group index makes the listening buttons release one another, and AllowAllUp lets
    // a second click release the pressed one. Listen reads the outcome from Down to choose between
    // playing and stopping.
    for (TSpeedButton* button : Ecouter) {
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
    }
    EcouterTout->SetGroupIndex(1);
    EcouterTout->SetAllowAllUp(true);
    EcouterTout->OnClick = [this](TObject*) { Listen(0); };
    for (const auto& [button, step] : {std::pair{ToutUp, 1}, std::pair{ToutDown, -1}}) {
        button->OnClick = [this, step = step](TObject*) {
            for (int string = 1; string <= StringCount; ++string)
                MoveString(string, step);
        };
    }
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) { StringTick(); };
    TimerEcouter->SetEnabled(false);
    // Each tick plays the notes again until TimerEcouter is stopped, and works the string out
    // afresh from the current StringCount.
    TimerEcouter->OnTimer = [this](TObject*) { PlayStrings(listenedRow + StringCount - Rows); };

    NbFrets->SetReadOnly(true);
    Capo->SetReadOnly(true);
    constexpr int FewestFrets = 3;
    constexpr int MostFrets = 30;
    constexpr int HighestCapo = 12;
    // The lambda gives the upper limit and the last argument the lower: 3 to 30 frets here, 0 to
    // 12 for the capo below.
    fretSpin = std::make_unique<TSpinEdit>(
        NbFrets, BT_FretUp, BT_FretDown, Timer5, [] { return MostFrets; }, TSpinPace::Accelerating,
        FewestFrets);
    capoSpin = std::make_unique<TSpinEdit>(
        Capo, BT_CapoUp, BT_CapoDown, Timer4, [] { return HighestCapo; }, TSpinPace::Accelerating, 0);

    OnActivate = [this](TObject*) { Activate(); };
    // savedTempo holds the score's tempo only once Activate has run, so a close before that leaves
    // the tempo alone.
    OnClose = [this](TObject*, TCloseAction&) {
        if (activated)
            CurrentScore->Tempo = savedTempo;
        if (TimerEcouter->Enabled())
            StopListening();
    };
    // These texts are used by index. TranslateCaptions replaces 0 from the track section and 1 to
    // 5 from items 3 to 7 of the library section, so a change of order here must be made there
    // too.
    MessageTexts = {"Refret the notes so that they keep their pitch?",
                    "No tuning of the library is chosen.",
                    "Remove the tuning %s from the library?",
                    "This tuning is already in the library.",
                    "The tuning needs a name.",
                    "The library already holds a tuning of this name."};
    TranslateCaptions();
    ready = true;
}

TFPisteProprietes::~TFPisteProprietes()
{
    TrackDialogOpen = false;
}

// Each section is looked up on its own, and the controls it serves keep their English texts when
// it is missing. The accelerators wait until all three are found.
void TFPisteProprietes::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection prop("DLG_PROP_000");
    const PatchSection info("DLG300_TRACK_INFO_000");
    const PatchSection library("DLG400_TRACK_INFO_000");
    if (prop.Found()) {
        Lab_NomPiste->SetCaption(prop.Item(7));
        Lab_Biblio->SetCaption(prop.Item(10));
        LabNbCordes->SetCaption(prop.Item(11));
        LabAccordage->SetCaption(prop.Item(12));
        Lab_NbFrets->SetCaption(prop.Item(13));
        DouzeStrings->SetCaption(prop.Item(17));
    }
    if (info.Found()) {
        SetCaption(info.Item(9));
        Lab_Couleur->SetCaption(info.Item(10));
        Banjo5Cordes->SetCaption(info.Item(11));
        MessageTexts[0] = info.Item(12);
    }
    if (library.Found()) {
        Add_Lib->SetHint(library.Item(1));
        Suppr_Lib->SetHint(library.Item(2));
        for (int i = 1; i <= 5; ++i)
            MessageTexts[std::size_t(i)] = library.Item(i + 2);
    }
    if (prop.Found() && info.Found() && library.Found()) {
        AddAccelerators({BT_OK, BT_Annuler});
        LabAccordage->SetCaption(" " + LabAccordage->Caption() + " ");
    }
}

void TFPisteProprietes::Activate()
{
    // Activation comes back after each box the dialog shows: only the first fills the controls.
    if (activated)
        return;
    activated = true;
    savedTempo = CurrentScore->Tempo;
    const bool drum = EditedTrack && EditedTrack->Drum;
    for (TControl* control :
         std::initializer_list<TControl*>{NbCordes, NbFrets, Capo, DouzeStrings, Banjo5Cordes})
        control->SetVisible(!drum);
    // While ready is false ApplyStringCount returns at once, so setting the count here cannot
    // replace the track's tuning with a library one. Tuning is only read in this stretch: the
    // notes it holds on opening are what the rows show and what FindPreset looks for.
    ready = false;
    StringCount = CurrentScore->CursorCell->Track->StringCount;
    NbCordes->SetItemIndex(StringCount - 4);
    ReloadLibrary();
    RefreshRows();
    // Has to come before the call below, which would otherwise do nothing.
    ready = true;
    // A new track starts from the first library tuning of the string count it shows.
    if (NewTrack)
        ApplyStringCount();
    Name->SetFocus();
    Name->SelectAll();
}

void TFPisteProprietes::ApplyStringCount()
{
    if (!ready)
        return;
    StringCount = NbCordes->ItemIndex() + 4;
    DouzeStrings->SetEnabled(StringCount == 6);
    Banjo5Cordes->SetEnabled(StringCount == 5);
    Couleur->SetSelectedColor(StringCount <= 5 ? Yellow : Red);
    Banjo5Cordes->SetChecked(false);
    if (StringCount != 6)
        DouzeStrings->SetChecked(false);
    ReloadLibrary();
    // Overrides the entry ReloadLibrary found for the old notes, so that ApplyPreset takes the
    // first one; -1 stands for an empty library.
    ModeleList->SetItemIndex(ModeleList->ItemCount() > 0 ? 0 : -1);
    // Needed although ApplyPreset refreshes too: with no entry chosen it returns early, and the
    // rows would still show the old count.
    RefreshRows();
    ApplyPreset();
}

void TFPisteProprietes::ApplyPreset()
{
    const int index = ModeleList->ItemIndex();
    if (index < 0 || index >= int(presets.size()))
        return;
    const TTuningPreset& preset = presets[std::size_t(index)];
    // Copies strings 1 to StringCount; index 0 is skipped and entries above the count keep their
    // old notes.
    std::copy_n(preset.Tuning.begin() + 1, StringCount, Tuning.begin() + 1);
    std::string upper = preset.Name;
    // toupper is undefined for most negative values and char may be signed, so each byte goes in
    // as unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    Banjo5Cordes->SetChecked(upper.find("BANJO") != std::string::npos);
    if (StringCount != 6)
        DouzeStrings->SetChecked(false);
    RefreshRows();
}

// Note 64 gives 64 % 12 = 4 and 64 / 12 = 5, hence E5. Flats are used when the cursor bar's key is
// negative, sharps otherwise, also when there is no score or cursor cell.
std::string TFPisteProprietes::NoteName(int m, bool withOctave)
{
    static constexpr std::string_view Sharps[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                  "F#", "G",  "G#", "A",  "A#", "B"};
    static constexpr std::string_view Flats[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                 "Gb", "G",  "Ab", "A",  "Bb", "B"};
    const bool flats = CurrentScore && CurrentScore->CursorCell && CurrentScore->CursorCell->Bar->Key < 0;
    const std::string_view* names = flats ? Flats : Sharps;
    // The second modulo brings a negative remainder into range: -1 % 12 is -1, and (-1 + 12) % 12
    // is 11.
    const int pitchClass = (m % 12 + 12) % 12;
    std::string name(names[pitchClass]);
    if (withOctave)
        name += std::to_string(m / 12);
    return name;
}

void TFPisteProprietes::MoveString(int s, int semitones)
{
    // A hidden row maps to string 0 or lower and is ignored here.
    if (s < 1 || s > StringCount)
        return;
    int& note = Tuning[std::size_t(s)];
    note = std::clamp(note + semitones, LowestNote, HighestNote);
    RefreshRows();
    // The choice drops to -1 once the notes match no entry. AddToLibrary and RemoveFromLibrary
    // rely on this to tell whether the tuning is in the library.
    ModeleList->SetItemIndex(FindPreset());
}

// Speeds up a held button: the interval falls from 300 ms to 200 at the second tick and 150 at the
// eleventh. At the thirtieth the step doubles from one semitone to two; the test is for equality
// so that this happens once per press.
void TFPisteProprietes::StringTick()
{
    ++RepeatCount;
    if (RepeatCount > 1)
        Timer1->SetInterval(200);
    if (RepeatCount > 10)
        Timer1->SetInterval(150);
    if (RepeatCount == 30)
        RepeatStep *= 2;
    MoveString(spinRow + StringCount - Rows, RepeatStep);
}

// The tuning 40,45,50,55,59,64 comes out as EADGBE.
std::string TFPisteProprietes::PresetNotes(int i) const
{
    std::string notes;
    for (int string = StringCount; string >= 1; --string)
        notes += NoteName(presets[std::size_t(i)].Tuning[std::size_t(string)], false);
    return notes;
}

void TFPisteProprietes::ModeleListDrawItem(int index, const TRect& rect)
{
    // The list index doubles as the index into presets, which holds because ReloadLibrary fills
    // both in the same order.
    if (index < 0 || index >= int(presets.size()))
        return;
    TCanvas& canvas = ModeleList->Canvas();
    canvas.FillRect(rect);
    const std::string& name = presets[std::size_t(index)].Name;
    const std::string notes = PresetNotes(index);
    constexpr int Margin = 2;
    canvas.TextOut(rect.Left + Margin, rect.Top + (rect.Height() - canvas.TextHeight(name)) / 2, name);
    canvas.TextOut(rect.Right - Margin - canvas.TextWidth(notes),
                   rect.Top + (rect.Height() - canvas.TextHeight(notes)) / 2, notes);
}

void TFPisteProprietes::ReloadLibrary()
{
    // Reads the file again, so a library change must have reached the disk before this call.
    presets = LoadTuningPresets(StringCount);
    ModeleList->ClearItems();
    for (const TTuningPreset& preset : presets)
        ModeleList->AddItem(preset.Name);
    ModeleList->SetItemIndex(FindPreset());
}

// Compares only the strings in use. Of two entries with the same notes, the first is found.
int TFPisteProprietes::FindPreset() const
{
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (std::equal(Tuning.begin() + 1, Tuning.begin() + 1 + StringCount, presets[i].Tuning.begin() + 1))
            return int(i);
    return -1;
}

void TFPisteProprietes::CloseUpRows()
{
    const int hidden = Rows - StringCount;
    for (int r = 0; r < Rows; ++r) {
        // The unused rows are the top ones, so each row moves up by their number: with 7 rows and
        // 6 strings, the second row takes the first one's place.
        const int top = FirstRowTop + (r - hidden) * TrackRowHeight;
        const std::size_t i = std::size_t(r);
        Ecouter[i]->SetTop(top);
        NoteCorde[i]->SetTop(top);
        BT_CUp[i]->SetTop(top);
        BT_CDown[i]->SetTop(top + 11);
        Cordes[i]->SetTop(top + 10);
    }
    // raised is the lift already applied, so only the difference is moved. With 7 rows, going from
    // 6 strings to 4 gives 3 * 26 - 26 = 52; going on to 7 gives 0 - 78 = -78, which moves
    // everything down again.
    const int lift = hidden * TrackRowHeight - raised;
    raised += lift;
    LabAccordage->SetHeight(LabAccordage->Height() - lift);
    for (TControl* control : std::initializer_list<TControl*>{
             EcouterTout, ToutUp, ToutDown, Lab_NbFrets, NbFrets, BT_FretUp, BT_FretDown, Lab_Capo, Capo,
             BT_CapoUp, BT_CapoDown, BT_OK, BT_Annuler, BT_Aide})
        control->SetTop(control->Top() - lift);
    // A count changed while the dialog is open takes the window to its new height at once.
    if (lift != 0 && Visible())
        FitControls();
}

void TFPisteProprietes::RefreshRows()
{
    CloseUpRows();
    for (int r = 1; r <= Rows; ++r) {
        const std::size_t i = std::size_t(r - 1);
        const int string = r + StringCount - Rows;
        const bool shown = string >= 1;
        for (TControl* control :
             std::initializer_list<TControl*>{Ecouter[i], NoteCorde[i], BT_CUp[i], BT_CDown[i], Cordes[i]})
            control->SetVisible(shown);
        // A row about to vanish has to stop sounding. Its string number is now 0 or less, which
        // PlayStrings takes as all strings, so the next tick would play the whole tuning.
        if (!shown && Ecouter[i]->Down()) {
            Ecouter[i]->SetDown(false);
            StopListening();
        }
        NoteCorde[i]->SetText(shown ? NoteName(Tuning[std::size_t(string)], true) : "");
    }
}

// Expects a name already trimmed. The empty test has to stay first, because name[0] is read
// further down.
bool TFPisteProprietes::NewTuningNameAccepted(const std::string& name)
{
    if (name.empty()) {
        ShowErrorMessage(MessageTexts[4]);
        return false;
    }
    // The file's keys ignore case: "drop d" would overwrite "Drop D".
    if (std::any_of(presets.begin(), presets.end(),
                    [&](const TTuningPreset& p) { return AnsiSameText(p.Name, name); })) {
        ShowErrorMessage(MessageTexts[5]);
        return false;
    }
    // Such a name would read back as a section or a comment, or cut the key short.
    if (name.find('=') != std::string::npos || name[0] == '[' || name[0] == ';') {
        ShowInvalidInputMessage();
        return false;
    }
    return true;
}

void TFPisteProprietes::AddToLibrary()
{
    // A chosen entry means that these very notes are already stored, as the choice follows Tuning.
    if (ModeleList->ItemIndex() >= 0) {
        ShowErrorMessage(MessageTexts[3]);
        return;
    }
    std::string name;
    {
        const auto dialog = std::make_unique<TFNewTuning>(this);
        // Trimmed here as well as after the dialog closes, so that the name checked is the name
        // stored.
        dialog->NameAccepted = [this](const std::string& typed) {
            return NewTuningNameAccepted(TrimBlanks(typed));
        };
        if (dialog->ShowModal() != mrOk)
            return;
        name = TrimBlanks(dialog->Ed_Name->Text());
    }
    TMemIniFile file(TuningsFileName());
    // WriteString changes only the copy in memory. UpdateFile writes it out and must come before
    // ReloadLibrary, whose search can then select the new entry by its notes.
    file.WriteString(SectionOf(StringCount), name, JoinTuning(Tuning, StringCount));
    file.UpdateFile();
    ReloadLibrary();
}

void TFPisteProprietes::RemoveFromLibrary()
{
    const int index = ModeleList->ItemIndex();
    if (index < 0) {
        ShowErrorMessage(MessageTexts[1]);
        return;
    }
    // This reference points into presets and dies when ReloadLibrary replaces the vector, so the
    // key is deleted first.
    const std::string& name = presets[std::size_t(index)].Name;
    if (ShowMessageBox(Translate("Dlg-Confirmation"), ReplaceFirst(MessageTexts[2], "%s", name),
                       MsgIconConfirmation, false, MsgDefaultYes, MsgButtonYes | MsgButtonNo) != mrYes)
        return;
    TMemIniFile file(TuningsFileName());
    file.DeleteKey(SectionOf(StringCount), name);
    file.UpdateFile();
    // The rows keep the removed tuning's notes; only the list and its choice change.
    ReloadLibrary();
}

void TFPisteProprietes::Listen(int row)
{
    listenedRow = row;
    TimerEcouter->SetEnabled(false);
    // A single string repeats every two seconds. For all strings the pause grows with their
    // number: 6 * 500 + 500 = 3500 ms.
    TimerEcouter->SetInterval(row > 0 ? 2000 : StringCount * 500 + 500);
    const TSpeedButton* button = row > 0 ? Ecouter[std::size_t(row - 1)] : EcouterTout;
    if (button->Down()) {
        TimerEcouter->SetEnabled(true);
        // Row 0, the All button, gives StringCount - Rows, which is 0 or less and so means all
        // strings to PlayStrings.
        PlayStrings(row + StringCount - Rows);
    } else {
        StopListening();
    }
}

void TFPisteProprietes::StopListening()
{
    // The timer goes off first because ProcessMessages runs waiting events, and a listening tick
    // among them would start the notes again.
    TimerEcouter->SetEnabled(false);
    MainFormLink.SetPlaybackTimer(TPlaybackTimer::MidiTimer, false);
    MainFormLink.SetPlaybackTimer(TPlaybackTimer::AffichageTimer, false);
    Application->ProcessMessages();
    if (Midi)
        Midi->StopPlayback();
}

void TFPisteProprietes::PlayStrings(int s)
{
    if (!Midi)
        return;
    // This alters the open score itself; the close handler puts savedTempo back.
    CurrentScore->Tempo = ListenTempo;
    int capo = 0;
    ReadWholeNumber(Capo->Text(), capo);
    std::vector<int> pitches;
    // Pitches are gathered from the highest string number down to 1. With the capo at 12, note 115
    // gives 127 and still plays, while 116 gives 128 and is left out.
    for (int string = StringCount; string >= 1; --string) {
        const int pitch = capo + Tuning[std::size_t(string)];
        // A capo high on a high string would go past what MIDI can play: that string keeps quiet.
        if ((s <= 0 || string == s) && pitch <= HighestMidiNote)
            pitches.push_back(pitch);
    }
    Midi->PlayNotes(CurrentScore, pitches);
}
