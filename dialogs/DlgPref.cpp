/*
 * Builds a three-page settings dialog and moves values between its controls and the live settings
 * in Config, ParamEcran and ParamImp. The constructor creates and translates the pages; activation
 * fills the controls and then clears one changed flag per page. Edits stay in the controls until
 * OK, which applies the pages whose flag is set, or until the Look or Preview button applies its
 * own page at once. On the display and printing pages, rows pair a control with a member pointer,
 * so that one Show and one Store method serve the live record and the three user presets alike.
 */
#include "dialogs/DlgPref.h"

#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/uDialogueValide.h"
#include "midi/uTableMixage.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinOutils.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/ActionImages.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

// AddPageHelp hands both numbers of a page to its click handler, which uses the context when
// HelpFilePath is empty and the topic otherwise: 45 or 1031 for the display page. The general page
// has no separate topic and passes 44 twice.
constexpr int GeneralHelpContext = 44;
constexpr int DisplayHelpContext = 45;
constexpr int PrintingHelpContext = 46;
constexpr int DisplayHelpTopic = 1031;
constexpr int PrintingHelpTopic = 1032;
// Where the font rows of the Display and Printing pages start: their samples, a title in 20 points
// among them, end a margin short of the page's edge.
constexpr int FontColumnLeft = 544;

// The backup intervals offered, in actions.
constexpr const char* BackupIntervals[] = {"5", "10", "25", "50"};

// The whole text as a number of that kind; false for anything else, pasted text included.
template <class Number> bool ReadNumber(const std::string& text, Number& value)
{
    // std::from_chars neither skips blanks nor throws, and stop tells how far it read. "120" stops
    // at the end and passes; "12a" stops after the 2 and fails, although value already holds 12; a
    // number too large for the type fails and leaves value as it was. Callers must therefore go by
    // the result, not by value.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end;
}

// Gives 0 for an empty edit. The result of ReadNumber is not looked at, because FillEmptyEdits
// runs before each store and has by then replaced text that is not a number.
int ReadWhole(const TEdit* edit)
{
    int value = 0;
    ReadNumber(edit->Text(), value);
    return value;
}

// The counterpart of ReadWhole for the print edits, whose fields are doubles. The decimal mark is
// a point whatever the locale, as std::from_chars ignores the locale.
double ReadReal(const TEdit* edit)
{
    double value = 0;
    ReadNumber(edit->Text(), value);
    return value;
}

// Left edge and height are fixed so that the boxes of a group line up. The default width suits the
// 262 wide groups; a 128 wide one passes 110, which ends the box at 12 + 110 = 122, inside the
// frame.
TCheckBox* AddCheck(TWinControl* parent, const char* caption, int top, int width = 230)
{
    return AddControl<TCheckBox>(parent, caption, 12, top, width, 17);
}

// Same left edge as AddCheck. A smaller width makes room on the row: the .WAV choice passes 52 and
// ends at 64, before the file edit that starts at 68.
TRadioButton* AddRadio(TWinControl* parent, const char* caption, int top, int width = 230)
{
    return AddControl<TRadioButton>(parent, caption, 12, top, width, 17);
}

// The painters and the settings file read the live and preset fonts from the main window's holders,
// named after the font and the record they belong to; the Default values have none.
template <class Settings>
TFont* HolderIn(const Settings& record, std::initializer_list<const Settings*> owners, const char* holder)
{
    // One suffix per owner, in the order the callers list them: the live record first, then the
    // three presets. The loop below moves through both together, so a fifth owner would need a
    // fifth suffix.
    const char* suffixes[] = {"", "_US1", "_US2", "_US3"};
    const auto* suffix = std::begin(suffixes);
    for (const Settings* owner : owners) {
        // Records are told apart by address, not by content, so a copy of ParamEcran finds no
        // holder. ParamEcran_US2 with the holder "FontAcc" matches the third owner and asks for
        // "FontAcc_US2"; ParamEcran itself asks for plain "FontAcc".
        if (owner == &record)
            return MainFormLink.FontHolder(holder + std::string(*suffix));
        ++suffix;
    }
    // Reached for a record that is none of the owners, such as the temporary one of a Default
    // button. ShowFonts then takes the font from the record's own field.
    return nullptr;
}

TFont* FontHolderOf(const TParamEcran& record, const char* holder)
{
    return HolderIn<TParamEcran>(record, {&ParamEcran, &ParamEcran_US1, &ParamEcran_US2, &ParamEcran_US3},
                                 holder);
}

// The print records are compared as the stored settings the page edits.
TFont* FontHolderOf(const TPrintSettings& record, const char* holder)
{
    return HolderIn<TPrintSettings>(record, {&ParamImp, &ParamImp_US1, &ParamImp_US2, &ParamImp_US3}, holder);
}

} // namespace

// N is taken from both arrays, so a list of specifications whose length differs from that of the
// rows does not compile. The click handlers keep references to the row and to the page's flag, so
// both must be members of the form; locals would be gone by the time of a click.
template <class Settings, std::size_t N>
void TFPref::AddFontRows(TTabSheet* page, std::array<FontRow<Settings>, N>& rows,
                         const FontSpec<Settings> (&specs)[N], int rowHeight, bool& changed)
{
    int top = 8;
    for (std::size_t i = 0; i < N; ++i) {
        FontRow<Settings>& row = rows[i];
        // Each row gets a font dialog of its own, which holds the font being edited until
        // StoreFonts reads it.
        row = {new TFontDialog(this), nullptr,         nullptr,       nullptr,
               specs[i].sampleText,   specs[i].holder, specs[i].field};
        // A specification without a caption gets no controls: its label, button and sample stay
        // null and top is not advanced, so the next row closes up. Its font is still loaded and
        // stored with the others through its dialog.
        if (!specs[i].caption)
            continue;
        row.label = AddControl<TLabel>(page, specs[i].caption, FontColumnLeft, top, 290, 13);
        row.button = AddControl<TButton>(page, "...", FontColumnLeft, top + 15, 26, 21);
        // Tall and wide enough for the largest default font; a larger one is cut at the sample's
        // edge rather than run over the page's.
        row.sample = AddControl<TLabel>(page, "", FontColumnLeft + 31, top + 13, 261, rowHeight - 15);
        row.sample->SetAutoSize(false);
        // The sample starts 13 below the row's top and is rowHeight - 15 high, so it ends 2 above
        // the next row. With a row height of 50, the six visible rows of the display page start at
        // 8, 58 and so on to 258.
        top += rowHeight;
        // A cancelled chooser changes neither the font nor the page's state.
        row.button->OnClick = [&row, &changed](TObject*) {
            if (row.dialog->Execute())
                changed = true;
            ShowFontSample(row);
        };
    }
}

// The pages must be built before pageHelps takes their help buttons and before TranslateCaptions
// writes to their controls. The settings are not put into the controls here; FormActivate does
// that when the dialog is activated.
TFPref::TFPref(TComponent* AOwner) : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Preferences", 868, 560);
    PageControle = AddControl<TPageControl>(this, "", 8, 8, 852, 500);
    // Each pair holds the address of a page member and its caption, so the loop can create the
    // sheet and store it in the member.
    for (auto [sheet, caption] :
         {std::pair{&General, "General"}, std::pair{&Display, "Display"}, std::pair{&Printing, "Printing"}}) {
        *sheet = new TTabSheet(this);
        (*sheet)->SetPageControl(PageControle);
        (*sheet)->SetCaption(caption);
    }
    BuildGeneralPage();
    BuildDisplayPage();
    BuildPrintingPage();
    pageHelps = {BT_Aide1, BT_Aide2, BT_Aide3};
    PlaceOkCancel(this, BT_OK, BT_Annuler, 520);
    BT_OK->OnClick = [this](TObject*) { BT_OKClick(); };
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->DefaultExt = "wav";
    OpenDialog1->Filter = "WAVE Files (*.wav)|*.wav|" + AllFilesFilter();

    // With key preview on, the form sees a key before the focused control does, so F1 works from
    // within an edit too.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key != VK_F1)
            return;
        // Each help button is a child of its page, so the one whose parent is the active page is
        // the one to click. That reuses its choice between context and topic.
        for (TImage* help : pageHelps)
            if (help->Parent() == PageControle->ActivePage())
                help->Click();
    };
    OnActivate = [this](TObject*) { FormActivate(); };
    // Stays true until the destructor takes it back, so the flag follows the life of the object
    // and not whether the dialog is visible.
    Config->PreferencesOpen = true;
    TranslateCaptions();
}

TFPref::~TFPref()
{
    Config->PreferencesOpen = false;
}

// A change in a setting's control marks the page and leaves Config alone until ApplyGeneral copies
// the values. The columns are 262 wide and 8 apart: the second starts at 8 + 262 + 8 = 278, the
// third at 548.
void TFPref::BuildGeneralPage()
{
    const auto changed = [this](TObject*) { GeneralChanged = true; };
    // Used by the three starting-music choices, as the file edit and its browse button are enabled
    // only with the .WAV choice.
    const auto startingChanged = [this](TObject*) {
        GeneralChanged = true;
        UpdateStartingFileControls();
    };

    // Three columns of groups, so that the page is filled as wide as the other pages are.
    StartingMusic = AddControl<TGroupBox>(General, "Starting music", 8, 6, 262, 94);
    Music_FS = AddRadio(StartingMusic, "Fretscript", 20);
    Music_WAV = AddRadio(StartingMusic, ".WAV", 44, 52);
    Music_File = AddControl<TEdit>(StartingMusic, "", 68, 42, 150, 21);
    BT_Ouvrir = AddControl<TButton>(StartingMusic, "...", 222, 42, 28, 21);
    Music_Rien = AddRadio(StartingMusic, "Nothing", 68);
    for (TRadioButton* radio : {Music_FS, Music_WAV, Music_Rien})
        radio->OnClick = startingChanged;
    Music_File->OnChange = changed;
    BT_Ouvrir->OnClick = [this](TObject*) { BT_OuvrirClick(); };

    GroupScrolling = AddControl<TGroupBox>(General, "Scrolling", 8, 104, 262, 66);
    ScrollingScreen = AddRadio(GroupScrolling, "Screen per screen", 20);
    ScrollingLine = AddRadio(GroupScrolling, "Staff per staff", 42);

    GroupMetronome = AddControl<TGroupBox>(General, "Metronome", 8, 174, 262, 90);
    Lab_Volume = AddControl<TLabel>(GroupMetronome, "Volume", 12, 26, 60, 13);
    MetronomeVolume2 = AddControl<TTrackBar>(GroupMetronome, "", 76, 18, 176, 30);
    // ApplyGeneral stores the position as it is, so this range is also the range of values the
    // dialog can store. The Default button picks its top, 16.
    MetronomeVolume2->SetRange(0, 16);
    MetronomeVolume2->OnChange = changed;
    DifferentMetronomeFirstSound = AddCheck(GroupMetronome, "Different first sound", 60);

    // Two groups share the width of this column: the first ends at 278 + 128 = 406, the second
    // runs from 412 to 540, the same right edge as the wide groups below.
    GroupPlay = AddControl<TGroupBox>(General, "Play", 278, 6, 128, 66);
    PlayEffects = AddCheck(GroupPlay, "Effects", 20, 110);
    PlayRepeats = AddCheck(GroupPlay, "Repeats", 42, 110);
    GroupExport = AddControl<TGroupBox>(General, "Export (MIDI)", 412, 6, 128, 90);
    ExportEffects = AddCheck(GroupExport, "Effects", 20, 110);
    ExportRepeats = AddCheck(GroupExport, "Repeats", 42, 110);
    UseRMTF = AddCheck(GroupExport, "RMTF", 64, 110);

    GroupChord = AddControl<TGroupBox>(General, "Chords", 278, 100, 262, 46);
    AlwaysAddBass = AddCheck(GroupChord, "Always add the bass", 20);

    GroupNoteFollowing = AddControl<TGroupBox>(General, "Note following", 278, 150, 262, 88);
    NoteFollowingRectangle = AddCheck(GroupNoteFollowing, "Rectangle around the bar", 20);
    NoteFollowingTriangle = AddCheck(GroupNoteFollowing, "Triangle under the note", 42);
    NoteFollowingColor = AddCheck(GroupNoteFollowing, "Note highlighting", 64);

    GroupZEDevore = AddControl<TGroupBox>(General, "FS Online", 548, 6, 262, 92);
    ZEDevoreGo = AddControl<TButton>(GroupZEDevore, "FS Online", 12, 18, 238, 22);
    ZEDevoreGo->OnClick = [](TObject*) { MainFormLink.ExecuteAction(TMainAction::Aide_ZEDevore); };
    Label_ZEDevoreReminder = AddControl<TLabel>(GroupZEDevore, "FS Online Reminder:", 12, 48, 120, 13);
    ZEDevorePeriod = AddControl<TComboBox>(GroupZEDevore, "", 140, 44, 110, 21);
    // The setting is the index of the choice, not its text, so the order counts: 0 is "Never" and
    // 3 is "3 months", which the Default button chooses.
    for (const char* period : {"Never", "2 weeks", "Month", "3 months", "6 months"})
        ZEDevorePeriod->AddItem(period);
    ZEDevoreAuto = AddCheck(GroupZEDevore, "Quick check at start", 70);

    GroupBackup = AddControl<TGroupBox>(General, "Backup", 548, 102, 262, 70);
    AutoBackup = AddCheck(GroupBackup, "Automatic backup", 20);
    AutoBackupEvery = AddControl<TComboBox>(GroupBackup, "", 30, 42, 60, 21);
    // ApplyGeneral turns the chosen text back into a number with std::stoi, which throws on text
    // that does not start with one, so the items must stay plain digits.
    for (const char* interval : BackupIntervals)
        AutoBackupEvery->AddItem(interval);
    Lab_actions = AddControl<TLabel>(GroupBackup, "actions", 96, 46, 100, 13);
    // Has a handler of its own, apart from the boxes below, because the list of intervals is
    // enabled only while this box is checked.
    AutoBackup->OnClick = [this](TObject*) {
        GeneralChanged = true;
        AutoBackupEvery->SetEnabled(AutoBackup->Checked());
    };

    GroupUndoRedo = AddControl<TGroupBox>(General, "Undo / Redo", 548, 176, 262, 46);
    NoUndoRedo = AddCheck(GroupUndoRedo, "No undo / redo", 20);

    // The loops stand after the controls they name have been created. A control added to the page
    // needs an entry here or a handler of its own, or OK would skip the page when nothing else on
    // it was changed.
    for (TComboBox* list : {ZEDevorePeriod, AutoBackupEvery})
        list->OnChange = changed;
    for (TRadioButton* radio : {ScrollingScreen, ScrollingLine})
        radio->OnClick = changed;
    for (TCheckBox* box : {DifferentMetronomeFirstSound, PlayEffects, PlayRepeats, ExportEffects,
                           ExportRepeats, UseRMTF, AlwaysAddBass, NoteFollowingRectangle,
                           NoteFollowingTriangle, NoteFollowingColor, ZEDevoreAuto, NoUndoRedo})
        box->OnClick = changed;

    GeneralDefault = AddControl<TButton>(General, "Default", 8, 376, 90, 25);
    GeneralDefault->OnClick = [this](TObject*) { GeneralDefaultClick(); };
    BT_Aide1 = AddPageHelp(General, GeneralHelpContext, GeneralHelpContext);
}

// The button is created for the form and then moved to the page, since the F1 handler finds it by
// its parent.
TImage* TFPref::AddPageHelp(TTabSheet* page, int context, int topic)
{
    TImage* help = MakeHelpButton(this, 0, 0, GeneralHelpContext, topic);
    help->SetParent(page);
    help->SetBounds(520, 380, 16, 16);
    // HelpFilePath is tested at the click, not when the page is built, so a path set in between
    // counts.
    help->OnClick = [context, topic](TObject*) { ShowContextHelp(HelpFilePath.empty() ? context : topic); };
    return help;
}

// The label comes back through the reference so that TranslateCaptions can reach it later. It sits
// 4 lower than the edit, to bring the two texts level. The flag is captured by reference and so
// must be a member of the form, not a local.
TEdit* TFPref::AddNumberEdit(TTabSheet* page, TLabel*& label, const char* caption, int top, int digits,
                             bool& changed)
{
    label = AddControl<TLabel>(page, caption, 12, top + 4, 200, 13);
    auto* edit = AddControl<TEdit>(page, "", 216, top, 44, 21);
    edit->SetMaxLength(digits);
    // Setting the key to 0 drops it. Digits and backspace pass, so neither a sign nor a decimal
    // mark can be typed; text that gets in another way is judged by FillEmptyEdits.
    edit->OnKeyPress = [](TObject*, char& key) {
        if ((key < '0' || key > '9') && key != VK_BACK)
            key = 0;
    };
    edit->OnChange = [&changed](TObject*) { changed = true; };
    return edit;
}

// One set of buttons for either page, with show and store being the page's own methods. The
// handlers are used long after this call: they keep references to the page's flag and to the
// preset records themselves, not to the presets array, which is a temporary of the caller.
template <class Settings>
TButton* TFPref::AddPresetButtons(TTabSheet* page, const std::array<Settings*, 3>& presets,
                                  std::array<TButton*, 3>& load, std::array<TSpeedButton*, 3>& save,
                                  bool& changed, void (TFPref::*show)(const Settings&),
                                  void (TFPref::*store)(Settings&))
{
    constexpr int top = 376;
    auto* byDefault = AddControl<TButton>(page, "Default", 8, top, 90, 25);
    // The fresh record lives until show returns, and no font holder belongs to it, so its fonts
    // come from its own fields. Only the controls change here; the live record waits for OK or for
    // the page's Look or Preview button.
    byDefault->OnClick = [this, &changed, show](TObject*) {
        (this->*show)(Settings{});
        changed = true;
    };
    for (std::size_t n = 0; n < presets.size(); ++n) {
        // Each preset takes 108: User 1 stands at 110, User 2 at 218 and User 3 at 326, each
        // followed 82 further on by its save button.
        const int left = 110 + static_cast<int>(n) * 108;
        Settings& preset = *presets[n];
        load[n] = AddControl<TButton>(page, ("User " + std::to_string(n + 1)).c_str(), left, top, 80, 25);
        load[n]->OnClick = [this, &preset, &changed, show](TObject*) {
            (this->*show)(preset);
            changed = true;
        };
        // Storing a preset is no change of the page: OK after it alone writes nothing.
        save[n] = AddControl<TSpeedButton>(page, "", left + 82, top + 2, 21, 21);
        LoadActionPicture(save[n]->Glyph(), "Fichier_Enregistrer");
        save[n]->SetHint("Save");
        // Writes the controls into the preset record at once, without waiting for OK. Edits
        // without a number are filled first, as store reads them unchecked.
        save[n]->OnClick = [this, &preset, store](TObject*) {
            FillEmptyEdits();
            (this->*store)(preset);
        };
    }
    return byDefault;
}

void TFPref::BuildDisplayPage()
{
    // The three lists are read with the same index, so entry i of edits, labels and rows must
    // speak of the same setting. A swapped entry would still compile and tie an edit to another
    // field.
    TEdit** edits[] = {&MargeGaucheLignes, &MargeDroiteLignes, &EspLignes, &EspPortees,
                       &EspDiagAc,         &EspNomAc,          &EspTexte,  &EpCroches};
    TLabel** labels[] = {&MargeGaucheLignes_Lab, &MargeDroiteLignes_Lab, &EspLignes_Lab, &EspPortees_Lab,
                         &EspDiagAc_Lab,         &EspNomAc_Lab,          &EspTexte_Lab,  &EpCroches_Lab};
    // The member pointer lets ShowDisplay and StoreDisplay copy a value without naming its field.
    // The digits limit what can be typed, so 3 allows up to 999, and fallback replaces text that
    // is not a number before the page is stored.
    const struct
    {
        const char* caption;
        int digits;
        int TParamEcran::*field;
        const char* fallback;
    } rows[] = {
        {"Left margin", 3, &TParamEcran::MargeGaucheLignes, "25"},
        {"Right margin", 3, &TParamEcran::MargeDroiteLignes, "25"},
        {"Space between lines", 2, &TParamEcran::EspLignes, "10"},
        {"Space between staves", 3, &TParamEcran::EspPortees, "102"},
        {"Chord diagram position", 3, &TParamEcran::EspDiagAc, "25"},
        {"Chord name position", 3, &TParamEcran::EspNomAc, "18"},
        {"Text position", 3, &TParamEcran::EspTexte, "31"},
        {"Rhythm line width", 1, &TParamEcran::EpCroches, "3"},
    };
    // The rows stand 26 apart, so the eight edits run from 8 to 190 and end above the check boxes
    // at 224.
    for (std::size_t i = 0; i < screenEdits.size(); ++i) {
        *edits[i] = AddNumberEdit(Display, *labels[i], rows[i].caption, 8 + static_cast<int>(i) * 26,
                                  rows[i].digits, DisplayChanged);
        screenEdits[i] = {*edits[i], rows[i].field, rows[i].fallback};
    }

    DisplayDefault = AddPresetButtons<TParamEcran>(
        Display, {&ParamEcran_US1, &ParamEcran_US2, &ParamEcran_US3}, DisplayUser, SaveDisplayUser,
        DisplayChanged, &TFPref::ShowDisplay, &TFPref::StoreDisplay);
    const auto changed = [this](TObject*) { DisplayChanged = true; };
    const struct
    {
        TCheckBox** box;
        const char* caption;
        bool TParamEcran::*field;
    } checks[] = {
        {&AffNum, "Bar numbers", &TParamEcran::AffNum},
        {&AffDiag, "Chord diagrams", &TParamEcran::AffDiag},
        {&AffChordsName, "Chord names", &TParamEcran::AffChordsName},
        {&AffTxt, "Texts", &TParamEcran::AffTxt},
        {&AffEff, "Effects", &TParamEcran::AffEff},
        {&AffRyt, "Rhythm lines", &TParamEcran::AffRyt},
        {&AffListChord, "Chord list on top", &TParamEcran::AffListChord},
    };
    for (std::size_t i = 0; i < screenChecks.size(); ++i) {
        // The boxes fill columns of three from the top down. Index 4 gives row 1 of column 1, thus
        // left 144 and top 246.
        const int row = static_cast<int>(i) % 3;
        const int column = static_cast<int>(i) / 3;
        *checks[i].box =
            AddControl<TCheckBox>(Display, checks[i].caption, 12 + column * 132, 224 + row * 22, 128, 17);
        (*checks[i].box)->OnClick = changed;
        screenChecks[i] = {*checks[i].box, checks[i].field};
    }
    // Its place, index 6, is left 276 and top 224, over the caption of the rhythmic proportion
    // bar. Though hidden, the box stays in screenChecks, so its setting is still loaded and stored
    // with the page.
    AffListChord->SetVisible(false);

    DiagSize_Lab = AddControl<TLabel>(Display, "Chord diagram size", 12, 296, 200, 13);
    // The stored size counts down: 1 draws the widest grid, 3 the narrowest.
    TypeDiag1 = AddControl<TRadioButton>(Display, "Large", 12, 314, 80, 17);
    TypeDiag2 = AddControl<TRadioButton>(Display, "Medium", 96, 314, 80, 17);
    TypeDiag3 = AddControl<TRadioButton>(Display, "Small", 180, 314, 80, 17);
    for (TRadioButton* radio : {TypeDiag1, TypeDiag2, TypeDiag3})
        radio->OnClick = changed;

    CoefPAff_Lab = AddControl<TLabel>(Display, "Rhythmic proportion", 280, 224, 250, 13);
    CoefPAff = AddControl<TTrackBar>(Display, "", 280, 240, 250, 30);
    // The bar moves in whole steps and holds ten times the stored factor, so 10 to 20 stands for
    // 1.0 to 2.0. ShowDisplay and StoreDisplay convert between the two.
    CoefPAff->SetRange(10, 20);
    CoefEspAff_Lab = AddControl<TLabel>(Display, "Note spacing", 280, 280, 250, 13);
    CoefEspAff = AddControl<TTrackBar>(Display, "", 280, 296, 250, 30);
    CoefEspAff->SetRange(0, 10);
    for (TTrackBar* bar : {CoefPAff, CoefEspAff})
        bar->OnChange = changed;

    // One chooser serves all the colour rows, so each click first gives it the colour of its own
    // row.
    ColorDialog = new TColorDialog(this);
    const std::pair<const char*, int TParamEcran::*> colours[] = {
        {"Chord diagrams", &TParamEcran::ColDiag}, {"Tablature lines", &TParamEcran::ColLines},
        {"Rhythm lines", &TParamEcran::ColRythm},  {"Effects", &TParamEcran::ColEff},
        {"Background", &TParamEcran::ColBackG},    {"Bars of wrong duration", &TParamEcran::ColBadBar},
        {"Selection", &TParamEcran::ColSelect},
    };
    for (std::size_t i = 0; i < Colours.size(); ++i) {
        const int top = 8 + static_cast<int>(i) * 26;
        // A reference into the member array and not a copy, as the click handler below keeps using
        // it after this method returns.
        ColourRow& row = Colours[i];
        row.label = AddControl<TLabel>(Display, colours[i].first, 280, top + 4, 160, 13);
        row.swatch = AddControl<TShape>(Display, "", 444, top + 2, 30, 17);
        row.button = AddControl<TButton>(Display, "...", 480, top, 50, 21);
        row.field = colours[i].second;
        // A cancelled chooser changes neither the colour nor the page's state.
        row.button->OnClick = [this, &row](TObject*) {
            // The swatch's brush holds the chosen colour until StoreDisplay reads it; no record is
            // touched by the click.
            ColorDialog->Color = row.swatch->Brush().Color();
            if (ColorDialog->Execute()) {
                row.swatch->Brush().SetColor(ColorDialog->Color);
                row.swatch->Invalidate();
                DisplayChanged = true;
            }
        };
    }

    // TranslateCaptions picks these rows by their place in the list, such as ScreenFonts[4] for
    // the bar numbers, so a row inserted here shifts the indexes it must use there.
    const FontSpec<TParamEcran> fonts[] = {
        {"Notes font", " (0123456789)", "FontNotes", &TParamEcran::FontNotes},
        {"Chord names font", " (ABCDEabcde)", "FontAcc", &TParamEcran::FontAcc},
        {"Texts font", " (ABCDEabcde)", "FontTxt", &TParamEcran::FontTxt},
        {nullptr, nullptr, "FontSign", &TParamEcran::FontSign},
        {"Bar numbers font", " (0123456789)", "FontNum", &TParamEcran::FontNum},
        {"Repeat endings font", " (0123456789)", "FontRenv", &TParamEcran::FontRenv},
        {"Lyrics font", " (ABCDEabcde)", "FontLyrics", &TParamEcran::FontLyrics},
    };
    AddFontRows(Display, ScreenFonts, fonts, 50, DisplayChanged);

    BT_Look = AddControl<TButton>(Display, "Look", 440, 340, 90, 25);
    BT_Look->OnClick = [this](TObject*) { BT_LookClick(); };
    BT_Aide2 = AddPageHelp(Display, DisplayHelpContext, DisplayHelpTopic);
}

void TFPref::BuildPrintingPage()
{
    TEdit** edits[] = {&MargeHautePart_Prt,    &MargeBassePart_Prt, &MargeGaucheLignes_Prt,
                       &MargeDroiteLignes_Prt, &Largeur_Prt,        &Hauteur_Prt};
    TLabel** labels[] = {&MargeHautePart_Prt_Lab,    &MargeBassePart_Prt_Lab, &MargeGaucheLignes_Prt_Lab,
                         &MargeDroiteLignes_Prt_Lab, &Largeur_Prt_Lab,        &Hauteur_Prt_Lab};
    const struct
    {
        const char* caption;
        double TPrintSettings::*field;
        const char* fallback;
    } rows[] = {
        {"Top margin (mm)", &TPrintSettings::MargeHautePart, "15"},
        {"Bottom margin (mm)", &TPrintSettings::MargeBassePart, "10"},
        {"Left margin (mm)", &TPrintSettings::MargeGaucheLignes, "10"},
        {"Right margin (mm)", &TPrintSettings::MargeDroiteLignes, "10"},
        {"Width (mm)", &TPrintSettings::Largeur_Prt, "100"},
        {"Height (mm)", &TPrintSettings::Hauteur_Prt, "100"},
    };
    // The first four edits start at 8, 34, 60 and 86. The last two start at 160 and 186, which
    // leaves room for the radios at 114 and 136.
    for (std::size_t i = 0; i < printEdits.size(); ++i) {
        // The area's width and height sit under the choice of the area.
        const int top = i < 4 ? 8 + static_cast<int>(i) * 26 : 160 + static_cast<int>(i - 4) * 26;
        *edits[i] = AddNumberEdit(Printing, *labels[i], rows[i].caption, top, 3, PrintingChanged);
        printEdits[i] = {*edits[i], rows[i].field, rows[i].fallback};
    }

    PrintDefault = AddPresetButtons<TPrintSettings>(Printing, {&ParamImp_US1, &ParamImp_US2, &ParamImp_US3},
                                                    PrintUser, SavePrintUser, PrintingChanged,
                                                    &TFPref::ShowPrinting, &TFPref::StorePrinting);
    const auto changed = [this](TObject*) { PrintingChanged = true; };
    FullPage_Prt = AddControl<TRadioButton>(Printing, "Full page", 12, 114, 250, 17);
    SelectedArea_Prt = AddControl<TRadioButton>(Printing, "Selected area", 12, 136, 250, 17);
    for (TRadioButton* radio : {FullPage_Prt, SelectedArea_Prt})
        radio->OnClick = [this](TObject*) {
            PrintingChanged = true;
            UpdatePrintAreaControls();
        };
    Center_Prt = AddControl<TCheckBox>(Printing, "Center the area", 12, 214, 250, 17);
    TracerCadre_Prt = AddControl<TCheckBox>(Printing, "Print its border", 12, 234, 250, 17);
    ForceNbBars_Prt_Lab = AddControl<TLabel>(Printing, "Bars per line", 12, 264, 200, 13);
    ForceNbBars_Prt = AddControl<TComboBox>(Printing, "", 216, 260, 60, 21);
    // The first choice forces nothing: the lines hold as many bars as fit. It says so rather than
    // showing an empty box.
    ForceNbBars_Prt->AddItem("Auto");
    // Item n stands for n bars and "Auto" is item 0, so the index is itself the stored value. An
    // item put in between would change the meaning of stored settings.
    for (int bars = 1; bars <= 20; ++bars)
        ForceNbBars_Prt->AddItem(std::to_string(bars));
    ForceNbBars_Prt->OnChange = changed;

    const struct
    {
        TLabel** label;
        TTrackBar** bar;
        const char* caption;
        int TPrintSettings::*field;
        int lowest;
        int highest;
    } bars[] = {
        {&GlobalProportions_Prt_Lab, &GlobalProportions_Prt, "Global proportions",
         &TPrintSettings::GlobalProportions_Prt, -40, 40},
        {&ChordSize_Prt_Lab, &ChordSize_Prt, "Chord size", &TPrintSettings::ChordSize_Prt, -40, 40},
        {&EspPortees_Prt_Lab, &EspPortees_Prt, "Space between staves", &TPrintSettings::EspPortees_Prt, -40,
         40},
        {&EspDiagAc_Prt_Lab, &EspDiagAc_Prt, "Chord diagram position", &TPrintSettings::EspDiagAc_Prt, -40,
         40},
        {&EspNomAc_Prt_Lab, &EspNomAc_Prt, "Chord name position", &TPrintSettings::EspNomAc_Prt, -40, 40},
        {&EspTexte_Prt_Lab, &EspTexte_Prt, "Text position", &TPrintSettings::EspTexte_Prt, -40, 40},
        {&Esp_Titre_Auteur_Prt_Lab, &Esp_Titre_Auteur_Prt, "Title to author",
         &TPrintSettings::Esp_Titre_Auteur_Prt, -40, 40},
        {&Esp_Auteur_Tab_Prt_Lab, &Esp_Auteur_Tab_Prt, "Author to tablature",
         &TPrintSettings::Esp_Auteur_Tab_Prt, -40, 40},
        {&CoefEspAff_Prt_Lab, &CoefEspAff_Prt, "Note spacing", &TPrintSettings::CoefEspAff_Prt, 0, 10},
    };
    // Runs one turn more than printBars has entries. The extra turn builds the rhythmic proportion
    // bar, whose setting is a double shown in tenths and so does not fit the rows of int fields.
    for (std::size_t i = 0; i <= printBars.size(); ++i) {
        const int top = 8 + static_cast<int>(i) * 30;
        // True only on the extra turn, where bars[i] would lie past the end of the list. The label
        // and caption below therefore test it before they touch bars[i], and the turn ends before
        // a row of printBars is filled.
        const bool proportion = i == printBars.size();
        *(proportion ? &CoefPAff_Prt_Lab : bars[i].label) = AddControl<TLabel>(
            Printing, proportion ? "Rhythmic proportion" : bars[i].caption, 280, top + 6, 130, 13);
        TTrackBar* bar = AddControl<TTrackBar>(Printing, "", 422, top, 110, 28);
        bar->OnChange = changed;
        if (proportion) {
            CoefPAff_Prt = bar;
            bar->SetRange(10, 20);
            continue;
        }
        *bars[i].bar = bar;
        bar->SetRange(bars[i].lowest, bars[i].highest);
        printBars[i] = {bar, bars[i].field};
    }

    // This list and shownFields are read with the same index, so a box added here needs its field
    // at the same place there.
    const std::pair<TCheckBox**, const char*> shown[] = {
        {&AffTitre_Prt, "Title"},          {&AffAuteur_Prt, "Author"},
        {&AffComment_Prt, "Comment"},      {&AffTriplet_Prt, "Triplet feel"},
        {&AffNumP_Prt, "Page number"},     {&AffNum_Prt, "Bar numbers"},
        {&AffDiag_Prt, "Chord diagrams"},  {&AffChordsName_Prt, "Chord names"},
        {&AffListChord_Prt, "Chord list"}, {&AffTxt_Prt, "Texts"},
        {&AffEff_Prt, "Effects"},          {&AffRyt_Prt, "Rhythm lines"},
    };
    bool TPrintSettings::*const shownFields[] = {
        &TPrintSettings::AffTitre_Prt,     &TPrintSettings::AffAuteur_Prt,
        &TPrintSettings::AffComment_Prt,   &TPrintSettings::AffTriplet_Prt,
        &TPrintSettings::AffNumP_Prt,      &TPrintSettings::AffNum_Prt,
        &TPrintSettings::AffDiag_Prt,      &TPrintSettings::AffChordsName_Prt,
        &TPrintSettings::AffListChord_Prt, &TPrintSettings::AffTxt_Prt,
        &TPrintSettings::AffEff_Prt,       &TPrintSettings::AffRyt_Prt,
    };
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        const int left = 12 + static_cast<int>(i % 4) * 132;
        const int top = 312 + static_cast<int>(i / 4) * 19;
        *shown[i].first = AddControl<TCheckBox>(Printing, shown[i].second, left, top, 128, 17);
        printChecks[i] = {*shown[i].first, shownFields[i]};
    }
    // The first twelve entries come from the loop above. These two boxes were created earlier,
    // beside the choice of the area, and join the list so that showing, storing and change marking
    // treat them like the rest.
    printChecks[12] = {Center_Prt, &TPrintSettings::Center_Prt};
    printChecks[13] = {TracerCadre_Prt, &TPrintSettings::TracerCadre_Prt};
    for (const auto& [box, field] : printChecks)
        box->OnClick = changed;
    // Kept out of printChecks because its value lives in Config and not in the print record:
    // FormActivate loads it, ApplyPrinting stores it, and the preset buttons leave it alone.
    BlackBlocks = AddControl<TCheckBox>(Printing, "Black blocks", 0, 0, 100, 17);
    BlackBlocks->SetVisible(false);
    BlackBlocks->OnClick = changed;

    // As on the display page, the order is fixed by TranslateCaptions, where PrintFonts[8] is the
    // chord diagram font. The entry without a caption, at index 7, has no label to translate.
    const FontSpec<TPrintSettings> fonts[] = {
        {"Title font", " (ABCDEabcde)", "FontTitle_Prt", &TPrintSettings::FontTitle_Prt},
        {"Author font", " (ABCDEabcde)", "FontAuteur_Prt", &TPrintSettings::FontAuteur_Prt},
        {"Comment font", " (ABCDEabcde)", "FontComment_Prt", &TPrintSettings::FontComment_Prt},
        {"Page number font", " (0123456789)", "FontNumPage_Prt", &TPrintSettings::FontNumPage_Prt},
        {"Notes font", " (0123456789)", "FontNotes_Prt", &TPrintSettings::FontNotes_Prt},
        {"Chord names font", " (ABCDEabcde)", "FontAcc_Prt", &TPrintSettings::FontAcc_Prt},
        {"Texts font", " (ABCDEabcde)", "FontTxt_Prt", &TPrintSettings::FontTxt_Prt},
        {nullptr, nullptr, "FontSign_Prt", &TPrintSettings::FontSign_Prt},
        {"Chord diagram font", " (0123456789)", "FontAccDiag_Prt", &TPrintSettings::FontAccDiag_Prt},
        {"Repeat endings font", " (0123456789)", "FontRenv_Prt", &TPrintSettings::FontRenv_Prt},
        {"Lyrics font", " (ABCDEabcde)", "FontLyrics_Prt", &TPrintSettings::FontLyrics_Prt},
    };
    AddFontRows(Printing, PrintFonts, fonts, 46, PrintingChanged);

    BT_Look_Prt = AddControl<TButton>(Printing, "Preview", 176, 286, 90, 25);
    BT_Look_Prt->OnClick = [this](TObject*) { BT_Look_PrtClick(); };
    BT_Aide3 = AddPageHelp(Printing, PrintingHelpContext, PrintingHelpTopic);
}

// Each flag is cleared after its page is filled, because setting a control may run its change
// handler and mark the page. BlackBlocks is set before the last flag is cleared for the same
// reason.
void TFPref::FormActivate()
{
    ShowGeneral();
    GeneralChanged = false;
    ShowDisplay(ParamEcran);
    DisplayChanged = false;
    ShowPrinting(ParamImp);
    BlackBlocks->SetChecked(Config->BlackBlocks);
    PrintingChanged = false;
}

void TFPref::ShowGeneral()
{
    // A stored value outside the choices checks none of the radios. ApplyGeneral then finds none
    // checked and leaves the setting as it is.
    ScrollingScreen->SetChecked(Config->TypeScrolling == 1);
    ScrollingLine->SetChecked(Config->TypeScrolling == 2);
    Music_FS->SetChecked(Config->StartingMusic == 1);
    Music_WAV->SetChecked(Config->StartingMusic == 2);
    Music_Rien->SetChecked(Config->StartingMusic == 3);
    Music_File->SetText(Config->StartingFile);
    // Called directly instead of relying on the radios' click handlers, so that the edit and the
    // button fit the choice even if setting the radios runs none of them.
    UpdateStartingFileControls();
    MetronomeVolume2->SetPosition(Config->MetronomeVolume);
    DifferentMetronomeFirstSound->SetChecked(Config->DifferentMetronomeFirstSound);
    PlayEffects->SetChecked(Config->PlayEffects);
    PlayRepeats->SetChecked(Config->PlayRepeats);
    ExportEffects->SetChecked(Config->ExportEffects);
    ExportRepeats->SetChecked(Config->ExportRepeats);
    UseRMTF->SetChecked(Config->UseRMTF);
    AlwaysAddBass->SetChecked(Config->AlwaysAddBass);
    NoteFollowingRectangle->SetChecked(Config->NoteFollowingRectangle);
    NoteFollowingTriangle->SetChecked(Config->NoteFollowingTriangle);
    NoteFollowingColor->SetChecked(Config->NoteFollowingColor);
    ZEDevoreAuto->SetChecked(Config->ZEDevoreAuto);
    ZEDevorePeriod->SetItemIndex(Config->ZEDevorePeriod);
    AutoBackup->SetChecked(Config->AutoBackup);
    AutoBackupEvery->SetText(std::to_string(Config->AutoBackupEvery));
    AutoBackupEvery->SetEnabled(Config->AutoBackup);
    NoUndoRedo->SetChecked(Config->NoUndoRedo);
}

void TFPref::UpdateStartingFileControls()
{
    Music_File->SetEnabled(Music_WAV->Checked());
    BT_Ouvrir->SetEnabled(Music_WAV->Checked());
}

// Changes the controls only; Config keeps its values until OK. The name of the starting file is
// left as it is. The flag is raised explicitly, so OK applies the page whether or not the setters
// ran the change handlers.
void TFPref::GeneralDefaultClick()
{
    Music_FS->SetChecked(true);
    ScrollingScreen->SetChecked(true);
    MetronomeVolume2->SetPosition(16);
    for (TCheckBox* box :
         {DifferentMetronomeFirstSound, PlayEffects, PlayRepeats, ExportEffects, ExportRepeats, UseRMTF,
          NoteFollowingRectangle, NoteFollowingTriangle, NoteFollowingColor, AutoBackup})
        box->SetChecked(true);
    for (TCheckBox* box : {AlwaysAddBass, NoUndoRedo, ZEDevoreAuto})
        box->SetChecked(false);
    ZEDevorePeriod->SetItemIndex(3);
    AutoBackupEvery->SetText("10");
    AutoBackupEvery->SetEnabled(true);
    GeneralChanged = true;
}

void TFPref::BT_OuvrirClick()
{
    // The starting folder is asked for again at each click. A cancelled chooser leaves the file
    // name alone.
    OpenDialog1->InitialDir = ChooserFolder();
    if (OpenDialog1->Execute())
        Music_File->SetText(OpenDialog1->FileName);
}

// Serves the live record, a preset or the default values. The changed flag is left to the callers:
// FormActivate clears it after showing the live record, while the preset and Default buttons raise
// it.
void TFPref::ShowDisplay(const TParamEcran& values)
{
    for (const ScreenEdit& row : screenEdits)
        row.edit->SetText(std::to_string(values.*row.field));
    for (const auto& [box, field] : screenChecks)
        box->SetChecked(values.*field);
    for (const ColourRow& row : Colours) {
        row.swatch->Brush().SetColor(values.*row.field);
        row.swatch->Invalidate();
    }
    ShowFonts(ScreenFonts, values);
    // Rounded and not cut, since the product of a stored fraction can fall just short of a whole
    // number: 12.999999 must land on 13, not on 12.
    CoefPAff->SetPosition(static_cast<int>(std::lround(values.CoefPImp * 10)));
    CoefEspAff->SetPosition(values.CoefEspAff);
    TypeDiag1->SetChecked(values.TypeDiag == 1);
    TypeDiag2->SetChecked(values.TypeDiag == 2);
    TypeDiag3->SetChecked(values.TypeDiag == 3);
}

template <class Settings> void TFPref::ShowFontSample(const FontRow<Settings>& row)
{
    // The rows without a caption have no sample, but their fonts pass through here too.
    if (!row.sample)
        return;
    row.sample->Font().Assign(row.dialog->Font);
    // The sample names the font and is drawn in it: a font called Sans with the digits sample
    // reads "Sans (0123456789)", the blank being part of sampleText.
    row.sample->SetCaption(row.dialog->Font.Name() + row.sampleText);
}

template <class Settings, std::size_t N>
void TFPref::ShowFonts(const std::array<FontRow<Settings>, N>& rows, const Settings& values)
{
    for (const FontRow<Settings>& row : rows) {
        // The holder goes before the record's field, as it is the font the painters use. The field
        // serves only for a record without holders.
        if (const TFont* holder = FontHolderOf(values, row.holder))
            row.dialog->Font.Assign(*holder);
        else
            SetLiveFont(row.dialog->Font, values.*row.field);
        ShowFontSample(row);
    }
}

template <class Settings, std::size_t N>
void TFPref::StoreFonts(const std::array<FontRow<Settings>, N>& rows, Settings& values)
{
    for (const FontRow<Settings>& row : rows) {
        // The record takes the font first, and the holder is then set from the record, not from
        // the dialog. The two thus agree even if the stored form keeps less than a live font does.
        values.*row.field = StoredFont(row.dialog->Font);
        if (TFont* holder = FontHolderOf(values, row.holder))
            SetLiveFont(*holder, values.*row.field);
    }
}

// Reads the edits as they stand, so FillEmptyEdits must have run before; both paths to this method
// see to that.
void TFPref::StoreDisplay(TParamEcran& values)
{
    StoreFonts(ScreenFonts, values);
    for (const ScreenEdit& row : screenEdits)
        values.*row.field = ReadWhole(row.edit);
    for (const auto& [box, field] : screenChecks)
        values.*field = box->Checked();
    for (const ColourRow& row : Colours)
        values.*row.field = row.swatch->Brush().Color();
    // Position 13 stores 1.3. Dividing by 10.0 and not by 10 keeps the fraction.
    values.CoefPImp = CoefPAff->Position() / 10.0;
    values.CoefEspAff = CoefEspAff->Position();
    // With none of the three checked, the stored size stays as it was.
    if (TypeDiag1->Checked())
        values.TypeDiag = 1;
    else if (TypeDiag2->Checked())
        values.TypeDiag = 2;
    else if (TypeDiag3->Checked())
        values.TypeDiag = 3;
}

void TFPref::ShowPrinting(const TPrintSettings& values)
{
    // Shown as whole numbers, because the edits take digits only: 12.7 appears as 13, where
    // std::to_string of the double itself would give "12.700000".
    for (const PrintEdit& row : printEdits)
        row.edit->SetText(std::to_string(std::lround(values.*row.field)));
    FullPage_Prt->SetChecked(values.FullPage);
    SelectedArea_Prt->SetChecked(!values.FullPage);
    for (const auto& [box, field] : printChecks)
        box->SetChecked(values.*field);
    for (const auto& [bar, field] : printBars)
        bar->SetPosition(values.*field);
    CoefPAff_Prt->SetPosition(static_cast<int>(std::lround(values.CoefPImp * 10)));
    ForceNbBars_Prt->SetItemIndex(values.ForcerNbMesuresParLigne);
    ShowFonts(PrintFonts, values);
    UpdatePrintAreaControls();
}

void TFPref::StorePrinting(TPrintSettings& values)
{
    values.ForcerNbMesuresParLigne = ForceNbBars_Prt->ItemIndex();
    for (const PrintEdit& row : printEdits)
        values.*row.field = ReadReal(row.edit);
    // Only this radio is read, as ShowPrinting sets the other one to its opposite.
    values.FullPage = FullPage_Prt->Checked();
    for (const auto& [box, field] : printChecks)
        values.*field = box->Checked();
    for (const auto& [bar, field] : printBars)
        values.*field = bar->Position();
    values.CoefPImp = CoefPAff_Prt->Position() / 10.0;
    StoreFonts(PrintFonts, values);
}

void TFPref::UpdatePrintAreaControls()
{
    // Disabled controls keep their values and StorePrinting stores them all the same, so the
    // area's size is not lost while the full page is chosen.
    const bool area = !FullPage_Prt->Checked();
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{Largeur_Prt, Hauteur_Prt, Center_Prt, TracerCadre_Prt})
        control->SetEnabled(area);
}

// Goes through the edits of both pages, whichever page is open. It replaces whatever ReadNumber
// refuses, not only empty text: "12a" as the left margin of the display page becomes 25. The two
// local numbers merely receive the parsed values and are not used.
void TFPref::FillEmptyEdits()
{
    int whole = 0;
    for (const ScreenEdit& row : screenEdits)
        if (!ReadNumber(row.edit->Text(), whole))
            row.edit->SetText(row.fallback);
    double real = 0;
    for (const PrintEdit& row : printEdits)
        if (!ReadNumber(row.edit->Text(), real))
            row.edit->SetText(row.fallback);
}

// The edits are filled first, as the stores do not check them. The redraw waits until the marked
// pages are all applied, and happens only for a change of the display page.
void TFPref::BT_OKClick()
{
    FillEmptyEdits();
    if (GeneralChanged)
        ApplyGeneral();
    if (DisplayChanged)
        ApplyDisplay();
    if (PrintingChanged)
        ApplyPrinting();
    if (DisplayChanged)
        RefreshAfterDisplayChange();
}

// Applies the page whether or not it is marked as changed, so the score is redrawn with what the
// controls show now.
void TFPref::BT_LookClick()
{
    FillEmptyEdits();
    ApplyDisplay();
    RefreshAfterDisplayChange();
}

void TFPref::BT_Look_PrtClick()
{
    FillEmptyEdits();
    ApplyPrinting();
    // With a preview already open, no second one is started. The print settings are stored by now,
    // and the click on OK lets BT_OKClick apply the other pages that were changed.
    if (Config->PrintPreviewOpen) {
        BT_OK->Click();
        return;
    }
    CurrentScore->RunPrintPreview();
    FormActivate();
}

void TFPref::ApplyGeneral()
{
    if (ScrollingLine->Checked())
        Config->TypeScrolling = 2;
    else if (ScrollingScreen->Checked())
        Config->TypeScrolling = 1;
    if (Music_FS->Checked())
        Config->StartingMusic = 1;
    else if (Music_WAV->Checked())
        Config->StartingMusic = 2;
    else if (Music_Rien->Checked())
        Config->StartingMusic = 3;
    // Stored whichever choice is checked, so the name is still there when .WAV is chosen again.
    Config->StartingFile = Music_File->Text();
    Config->MetronomeVolume = MetronomeVolume2->Position();
    Config->DifferentMetronomeFirstSound = DifferentMetronomeFirstSound->Checked();
    Config->PlayEffects = PlayEffects->Checked();
    Config->PlayRepeats = PlayRepeats->Checked();
    Config->ExportEffects = ExportEffects->Checked();
    Config->ExportRepeats = ExportRepeats->Checked();
    Config->UseRMTF = UseRMTF->Checked();
    Config->AlwaysAddBass = AlwaysAddBass->Checked();
    Config->NoUndoRedo = NoUndoRedo->Checked();
    Config->NoteFollowingRectangle = NoteFollowingRectangle->Checked();
    Config->NoteFollowingTriangle = NoteFollowingTriangle->Checked();
    Config->NoteFollowingColor = NoteFollowingColor->Checked();
    Config->ZEDevorePeriod = ZEDevorePeriod->ItemIndex();
    Config->ZEDevoreAuto = ZEDevoreAuto->Checked();
    Config->AutoBackup = AutoBackup->Checked();
    // A stored interval the list does not offer selects nothing; it stays until the user picks one.
    if (AutoBackupEvery->ItemIndex() >= 0)
        Config->AutoBackupEvery = std::stoi(AutoBackupEvery->Text());
}

void TFPref::ApplyDisplay()
{
    StoreDisplay(ParamEcran);
}

void TFPref::ApplyPrinting()
{
    StorePrinting(ParamImp);
    Config->BlackBlocks = BlackBlocks->Checked();
    // Follows the store, so that what it computes can start from the new values and not from the
    // old ones.
    ComputePrintSpacing();
}

// Works on the current score and lays out the track of its cursor cell, so both must exist when
// display changes are applied.
void TFPref::RefreshAfterDisplayChange()
{
    // Twice, as the first layout may change the row heights that the second one then uses.
    for (int pass = 0; pass < 2; ++pass) {
        // The selection and the redraw flag are set on each pass and not once before the loop, so
        // the second layout starts from the same state as the first.
        CurrentScore->LoopSelection = 0;
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
        CurrentScore->Refresh();
    }
    // The overview, its header and the mixer are brought up to date once, after the score has its
    // final layout.
    RefreshOverview(nullptr, 0, 1);
    RefreshOverviewHeader();
    SelectCurrentTrackInMixer();
}

void TFPref::TranslateCaptions()
{
    // Each return in this method leaves the captions not yet reached in their built-in English.
    // The order of the sections therefore counts: one that is not found stops the later ones too.
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide1))
        return;
    // Only the first page's help button went through TranslateDialogButtons, so the other two copy
    // its hint.
    BT_Aide2->SetHint(BT_Aide1->Hint());
    BT_Aide3->SetHint(BT_Aide1->Hint());

    const PatchSection pref("DLG_PREF_000");
    if (!pref.Found())
        return;
    SetCaption(pref.Item(1));
    OpenDialog1->Title = pref.Item(5);
    OpenDialog1->Filter = pref.Item(6) + "|" + AllFilesFilter();
    for (TButton* byDefault : {GeneralDefault, DisplayDefault, PrintDefault})
        byDefault->SetCaption(pref.Item(25));
    for (std::size_t n = 0; n < DisplayUser.size(); ++n) {
        DisplayUser[n]->SetCaption(pref.Item(58 + static_cast<int>(n)));
        PrintUser[n]->SetCaption(pref.Item(58 + static_cast<int>(n)));
    }
    const std::pair<int, TControl*> prefLines[] = {
        {2, General},
        {3, StartingMusic},
        {4, Music_Rien},
        {7, GroupScrolling},
        {8, ScrollingScreen},
        {9, ScrollingLine},
        {10, GroupMetronome},
        {11, Lab_Volume},
        {14, DifferentMetronomeFirstSound},
        {16, GroupPlay},
        {17, GroupExport},
        {18, PlayEffects},
        {18, ExportEffects},
        {19, PlayRepeats},
        {19, ExportRepeats},
        {23, GroupChord},
        {24, AlwaysAddBass},
        {26, Display},
        {27, MargeGaucheLignes_Lab},
        {28, MargeDroiteLignes_Lab},
        {29, EspLignes_Lab},
        {30, EspPortees_Lab},
        {31, EspDiagAc_Lab},
        {32, EspNomAc_Lab},
        {33, EspTexte_Lab},
        {34, EpCroches_Lab},
        {35, ScreenFonts[0].label},
        {36, ScreenFonts[1].label},
        {37, ScreenFonts[2].label},
        {39, ScreenFonts[4].label},
        {40, ScreenFonts[5].label},
        {41, DiagSize_Lab},
        {42, Colours[0].label},
        {43, Colours[1].label},
        {44, Colours[2].label},
        {45, Colours[3].label},
        {46, Colours[4].label},
        {47, Colours[5].label},
        {48, Colours[6].label},
        {49, AffDiag},
        {50, AffChordsName},
        {51, AffListChord},
        {52, AffTxt},
        {53, AffEff},
        {54, AffRyt},
        {55, AffNum},
        {56, CoefEspAff_Lab},
        {57, CoefPAff_Lab},
        {61, BT_Look},
        {62, Printing},
        {63, MargeHautePart_Prt_Lab},
        {64, MargeBassePart_Prt_Lab},
        {65, MargeGaucheLignes_Prt_Lab},
        {66, MargeDroiteLignes_Prt_Lab},
        {67, FullPage_Prt},
        {68, SelectedArea_Prt},
        {69, Largeur_Prt_Lab},
        {70, Hauteur_Prt_Lab},
        {71, Center_Prt},
        {72, TracerCadre_Prt},
        {73, GlobalProportions_Prt_Lab},
        {74, EspPortees_Prt_Lab},
        {75, CoefEspAff_Prt_Lab},
        {76, CoefPAff_Prt_Lab},
        {77, ChordSize_Prt_Lab},
        {78, EspDiagAc_Prt_Lab},
        {79, EspNomAc_Prt_Lab},
        {80, EspTexte_Prt_Lab},
        {81, Esp_Titre_Auteur_Prt_Lab},
        {82, Esp_Auteur_Tab_Prt_Lab},
        {83, PrintFonts[0].label},
        {84, PrintFonts[1].label},
        {85, PrintFonts[2].label},
        {86, PrintFonts[3].label},
        {87, PrintFonts[4].label},
        {88, PrintFonts[5].label},
        {89, PrintFonts[8].label},
        {90, PrintFonts[6].label},
        {92, PrintFonts[9].label},
        {93, AffTitre_Prt},
        {94, AffAuteur_Prt},
        {95, AffComment_Prt},
        {96, AffTriplet_Prt},
        {97, AffNumP_Prt},
        {98, AffNum_Prt},
        {99, AffDiag_Prt},
        {100, AffChordsName_Prt},
        {101, AffListChord_Prt},
        {102, AffTxt_Prt},
        {103, AffEff_Prt},
        {104, AffRyt_Prt},
        {105, BlackBlocks},
        {106, BT_Look_Prt},
        {107, ForceNbBars_Prt_Lab},
    };
    for (const auto& [line, control] : prefLines)
        control->SetCaption(pref.Item(line));
    // A patch of before this choice had its own line keeps the built-in text.
    if (const std::string automatic = pref.Item(108); !automatic.empty())
        ForceNbBars_Prt->SetItemText(0, automatic);

    const PatchSection following("DLG300_PREF_000");
    if (!following.Found())
        return;
    GroupNoteFollowing->SetCaption(following.Item(1));
    NoteFollowingRectangle->SetCaption(following.Item(2));
    NoteFollowingTriangle->SetCaption(following.Item(3));
    NoteFollowingColor->SetCaption(following.Item(4));

    const PatchSection online("DLG300_ZEDEVORE_000");
    if (!online.Found())
        return;
    GroupZEDevore->SetCaption(online.Item(1));
    ZEDevoreGo->SetCaption(online.Item(1));
    Label_ZEDevoreReminder->SetCaption(online.Item(2));
    ZEDevorePeriod->ClearItems();
    for (int line = 3; line <= 7; ++line)
        ZEDevorePeriod->AddItem(online.Item(line));
    ZEDevoreAuto->SetCaption(online.Item(8));

    const PatchSection backup("DLG400_PREF_000");
    if (!backup.Found())
        return;
    GroupBackup->SetCaption(backup.Item(1));
    AutoBackup->SetCaption(backup.Item(2));
    Lab_actions->SetCaption(backup.Item(3));
    // Indexes 6 and 10 are the lyrics rows of the two font lists. Their shared caption comes from
    // this section, not from the one that names the other fonts.
    for (TLabel* lyrics : {ScreenFonts[6].label, PrintFonts[10].label})
        lyrics->SetCaption(backup.Item(4));
    GroupUndoRedo->SetCaption(backup.Item(5));
    NoUndoRedo->SetCaption(backup.Item(6));

    // Stands after the captions are set, so that it works on the translated texts.
    AddAccelerators({BT_OK, BT_Annuler, BT_Look, BT_Look_Prt});
    // The captions sit on the group frames; a blank on each side keeps the frame line off the text.
    for (TGroupBox* group : {StartingMusic, GroupScrolling, GroupMetronome, GroupPlay, GroupExport,
                             GroupNoteFollowing, GroupZEDevore, GroupChord, GroupBackup})
        group->SetCaption(" " + group->Caption() + " ");
}
