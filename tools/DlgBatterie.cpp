/*
 * Shows a stay-on-top palette of percussion sounds, as a list and as a drawn drum kit cut into
 * buttons, and enters the chosen sound in the current score. A click in the list only plays the
 * sound; a double click writes the note, plays the beat and hands the focus to the main window. A
 * kit button selects its sound in the list and then takes the double click's path, leaving its tag
 * in variant for that one note. Closing the window frees it.
 */
#include "tools/DlgBatterie.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"

#include <string>

namespace {

constexpr int HelpContextNumber = 30;
constexpr int DrumsHelpTopic = 1206;

// The sounds of notes 27..87: the General MIDI percussion key map (35..81) and the extended sounds
// around it.
constexpr const char* SoundNames[TFBatterie::NoteCount] = {
    "High Q",          "Slap",           "Scratch Push",
    "Scratch Pull",    "Sticks",         "Square Click",
    "Metronome Click", "Metronome Bell", "Acoustic Bass Drum",
    "Bass Drum 1",     "Side Stick",     "Acoustic Snare",
    "Hand Clap",       "Electric Snare", "Low Floor Tom",
    "Closed Hi-Hat",   "High Floor Tom", "Pedal Hi-Hat",
    "Low Tom",         "Open Hi-Hat",    "Low-Mid Tom",
    "Hi-Mid Tom",      "Crash Cymbal 1", "High Tom",
    "Ride Cymbal 1",   "Chinese Cymbal", "Ride Bell",
    "Tambourine",      "Splash Cymbal",  "Cowbell",
    "Crash Cymbal 2",  "Vibraslap",      "Ride Cymbal 2",
    "Hi Bongo",        "Low Bongo",      "Mute Hi Conga",
    "Open Hi Conga",   "Low Conga",      "High Timbale",
    "Low Timbale",     "High Agogo",     "Low Agogo",
    "Cabasa",          "Maracas",        "Short Whistle",
    "Long Whistle",    "Short Guiro",    "Long Guiro",
    "Claves",          "Hi Wood Block",  "Low Wood Block",
    "Mute Cuica",      "Open Cuica",     "Mute Triangle",
    "Open Triangle",   "Shaker",         "Jingle Bell",
    "Bell Tree",       "Castinets",      "Mute Surdo",
    "Open Surdo"};

// What each kit button enters, by Tag: the acoustic sound, and the electric one where the kit part
// has one.
struct TKitPart
{
    int Note;
    int ElectricNote;
};
// Indexed by tag, so row 0 is only a filler. Tags 1, 3 and 4 have two different notes; the others
// repeat theirs, so the electric choice changes nothing for them. Each note used must lie in
// 27..87, or it has no line in the list.
constexpr TKitPart KitParts[TFBatterie::KitButtonCount + 1] = {
    {0, 0},   {38, 40}, {37, 37}, {36, 35}, {36, 35}, {44, 44}, {42, 42}, {46, 46}, {46, 46}, {51, 51},
    {53, 53}, {49, 49}, {52, 52}, {50, 50}, {47, 47}, {45, 45}, {41, 41}, {56, 56}, {54, 54}};

constexpr int KitButtonWidth = 24;
constexpr int KitHeight = 82;
constexpr int KitWidth = TFBatterie::KitButtonCount * KitButtonWidth;
constexpr int DrumsFormWidth = 640;
constexpr int ListHeight = 280;
constexpr int KitTop = ListHeight + 16;
// Centres the kit: 18 slices of 24 make 432, so it starts at (640 - 432) / 2 = 104.
constexpr int KitLeft = (DrumsFormWidth - KitWidth) / 2;
// Left out of every button's slice of the picture, so the button's face shows there.
constexpr TColor KitBackground = clFuchsia;
// A TColor holds blue, green and red from the high byte down: this one is red E0, green B0, blue
// 30.
constexpr TColor Brass = 0x30B0E0;
constexpr TColor Shell = 0x2020A0;
constexpr TColor Head = 0xF0F0F0;

// A drum seen from the front: its shell, with its head as a flat ellipse on top.
void DrawDrum(TCanvas& canvas, int left, int top, int right, int bottom)
{
    canvas.Brush().SetColor(Shell);
    canvas.Rectangle(left, top + 4, right, bottom);
    // Drawn after the shell, whose top edge at top + 4 the ellipse then covers.
    canvas.Brush().SetColor(Head);
    canvas.Ellipse(left, top, right, top + 9);
}

// A cymbal on its stand: a flat brass ellipse over a thin pole down to the floor.
void DrawCymbal(TCanvas& canvas, int left, int top, int right)
{
    const int middle = (left + right) / 2;
    canvas.MoveTo(middle, top + 3);
    // The drawing stays off the picture's last row, so the bottom-left pixel of each slice keeps
    // the background colour, which the button takes as its transparent one.
    canvas.LineTo(middle, KitHeight - 2);
    canvas.Brush().SetColor(Brass);
    canvas.Ellipse(left, top, right, top + 7);
}

// Button b (1..18) stands on x from (b - 1) x 24: the snare (1, 2), the bass drum (3, 4), the hi-hat
// with its pedal (5 to 8), the ride and its bell (9, 10), the crash (11), the china (12), the four
// toms from high to the floor tom (13 to 16), the cowbell (17) and the tambourine (18).
void DrawKit(TBitmap& picture)
{
    picture.SetSize(KitWidth, KitHeight);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(KitBackground);
    canvas.FillRect(TRect{0, 0, KitWidth, KitHeight});
    canvas.Pen().SetColor(clBlack);
    DrawDrum(canvas, 2, 40, 46, 62);
    canvas.Brush().SetColor(Head);
    canvas.Ellipse(50, 30, 94, 74);
    canvas.Ellipse(64, 44, 80, 60);
    canvas.Brush().SetColor(clGray);
    canvas.Rectangle(98, 74, 118, 80);
    DrawCymbal(canvas, 122, 14, 190);
    DrawCymbal(canvas, 122, 20, 190);
    DrawCymbal(canvas, 194, 10, 238);
    // The bell comes after the ride so that it lies on top, and at x 222 to 234 it falls wholly in
    // slice 10 (216 to 240).
    canvas.Brush().SetColor(Brass);
    canvas.Ellipse(222, 7, 234, 13);
    DrawCymbal(canvas, 242, 4, 262);
    DrawCymbal(canvas, 266, 8, 286);
    DrawDrum(canvas, 290, 24, 310, 40);
    DrawDrum(canvas, 313, 28, 335, 46);
    DrawDrum(canvas, 337, 32, 359, 54);
    DrawDrum(canvas, 361, 40, 383, 78);
    canvas.Brush().SetColor(clGray);
    canvas.Polygon({Point(390, 30), Point(402, 30), Point(405, 50), Point(387, 50)});
    canvas.Brush().SetColor(Brass);
    canvas.Ellipse(410, 36, 430, 56);
    // Painting the middle in the background colour makes a hole that shows the button's face,
    // leaving a ring.
    canvas.Brush().SetColor(KitBackground);
    canvas.Ellipse(414, 40, 426, 52);
}

} // namespace

// The tag indexes the table directly, so it must be within 1..18. Tag 1 gives 38, or 40 when
// electric.
int TFBatterie::KitNote(int tag, bool electric)
{
    const TKitPart& part = KitParts[tag];
    return electric ? part.ElectricNote : part.Note;
}

TFBatterie::TFBatterie(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Percussion");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, DrumsFormWidth, KitTop + KitHeight + 40);

    Liste = AddControl<TListBox>(this, "", 8, 8, DrumsFormWidth - 16, ListHeight);
    Liste->SetItemHeight(16);
    Liste->SetColumns(4);
    // Line i must stay note FirstNote + i, since the handlers turn the line index back into a
    // note; sorting the list would break that.
    for (int i = 0; i < NoteCount; ++i)
        Liste->AddItem(std::to_string(FirstNote + i) + " - " + SoundNames[i]);
    Liste->OnClick = [this](TObject*) { ListeClick(); };
    Liste->OnDblClick = [this](TObject*) { ListeDblClick(); };

    // Needed only while the buttons are made: each copies its own slice, for tag 3 the columns
    // from 48 up to 72.
    TBitmap kit;
    DrawKit(kit);
    for (int tag = 1; tag <= KitButtonCount; ++tag) {
        const std::string name = std::string("BT_") + char('0' + tag / 10) + char('0' + tag % 10);
        auto* button = AddControl<TSpeedButton>(this, "", KitLeft + (tag - 1) * KitButtonWidth, KitTop,
                                                KitButtonWidth, KitHeight);
        button->SetName(name);
        button->SetTag(tag);
        const TRect slice{(tag - 1) * KitButtonWidth, 0, tag * KitButtonWidth, KitHeight};
        button->Glyph().SetSize(KitButtonWidth, KitHeight);
        button->Glyph().Canvas().CopyRect(TRect{0, 0, KitButtonWidth, KitHeight}, kit.Canvas(), slice);
        button->OnClick = [this, tag](TObject*) { KitButtonClick(tag); };
        KitButtons[std::size_t(tag)] = button;
    }
    CB_Elec = AddControl<TCheckBox>(this, "Use Electric Sounds When Available", KitLeft,
                                    KitTop + KitHeight + 10, 300, 17);
    // Placed outside the window so it is never seen; as the default button it lets Return enter
    // the selected sound.
    BitBtn1 = AddControl<TButton>(this, "", -200, -200, 75, 25);
    BitBtn1->SetDefault(true);
    BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };

    BT_Aide =
        MakeHelpButton(this, DrumsFormWidth - 26, KitTop + KitHeight + 10, HelpContextNumber, DrumsHelpTopic);
    CloseOnEscape(this);
    OnClose = [this](TObject*, TCloseAction& action) {
        // Cleared before the form is freed, so the global never points to a dead window; the test
        // spares a pointer to another one.
        if (Batterie == this)
            Batterie = nullptr;
        if (TAction* assistant = MainFormLink.Action(TMainAction::Tools_PercussionAssistant))
            assistant->SetChecked(false);
        action = caFree;
    };
    // Comes last because it writes to the help button and the check box made above.
    ApplyLanguage();
}

TFBatterie::~TFBatterie()
{
    // Covers a form destroyed without being closed, where OnClose has not run.
    if (Batterie == this)
        Batterie = nullptr;
}

void TFBatterie::ApplyLanguage()
{
    // The captions set in the constructor stay wherever a section is not found.
    TranslateDialogButtons(nullptr, nullptr, BT_Aide);
    const PatchSection general("GENE_000");
    if (general.Found())
        SetCaption(general.Item(8));
    const PatchSection assistant("DLG400_ASS_PERCU_000");
    if (assistant.Found())
        CB_Elec->SetCaption(assistant.Item(1));
}

void TFBatterie::PlayDrum(int note)
{
    // The sound is played for the track of the cursor's cell; without a cell nothing is heard.
    if (cMesurePiste* cell = CurrentScore->CursorCell)
        Midi->PlayDrum(CurrentScore, *cell->Track, note);
}

void TFBatterie::ListeClick()
{
    const int index = Liste->ItemIndex();
    if (index >= 0)
        PlayDrum(FirstNote + index);
}

void TFBatterie::ListeDblClick()
{
    const int index = Liste->ItemIndex();
    if (index < 0)
        return;
    // The note fits a byte, being at most 87. The variant tells apart kit buttons that share a
    // note, such as 3 and 4; it is 0 for a sound picked in the list.
    CurrentScore->SetDrumNote(uint8_t(FirstNote + index), uint8_t(variant));
    // Reset at once, or the next sound picked in the list would carry the last button's tag.
    variant = 0;
    Midi->PlayBeat(CurrentScore);
    if (TForm* main = Application->MainForm())
        main->SetFocus();
}

void TFBatterie::KitButtonClick(int tag)
{
    variant = tag;
    Liste->SetItemIndex(KitNote(tag, CB_Elec->Checked()) - FirstNote);
    ListeDblClick();
}

void TFBatterie::BitBtn1Click()
{
    // Return acts like a click followed by a double click: the sound alone first, then the note
    // entered and its beat played. With no line selected both do nothing.
    ListeClick();
    ListeDblClick();
}
