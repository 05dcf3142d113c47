/*
 * Edits the mix table change of the beat at the cursor, where a checked row means that the event
 * carries that setting. Each activation rebuilds the instrument list, loads the channel's present
 * values, lays the beat's own change over them and then hides the unchecked rows. One index stands
 * for the same setting in levelRows, in LevelsOf and in the event's Transitions and AllTracks, so
 * their orders must stay equal. ValidateInput checks the tempo text, and BuildMixEvent turns the
 * controls into a new event, or null when no row is checked, without touching the score.
 */
#include "dialogs/DlgChgtParam.h"

#include "dialogs/uBoutonsRadio.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int MixHelpContext = 18;
constexpr int MixHelpTopic = 1045;
// A transition lasts from 0 (immediately) to 16 beats, one list item each.
constexpr int LongestTransition = 16;
// The gauges show a level in thirds of their positions.
constexpr int GaugeStepsPerLevel = 3;
// A MIDI port has this many programs, 0..127, whether or not its patch file names them all.
constexpr int MidiProgramCount = 128;

constexpr int ChangeFormWidth = 480;
constexpr int ChangeRowHeight = 26;
constexpr int FirstRowTop = 64;
constexpr int ValueLeft = 144;
constexpr int TransitionLeft = 224;
constexpr int AllTracksLeft = 344;

// Rows 0 to 7 are the settings, from the instrument to the tempo at 64 + 26 * 7 = 246; row 8, at
// 272, is where the bottom buttons are measured from.
int RowTop(int row)
{
    return FirstRowTop + ChangeRowHeight * row;
}

// An item's index is its number of beats, 0 for an immediate change and 16 for the longest, and
// the event stores that index as it is. The drop-down is tall enough for all 17 items.
TComboBox* MakeTransitionList(TForm* form, int row)
{
    auto* list = AddControl<TComboBox>(form, "", TransitionLeft, RowTop(row), 110, 21);
    list->SetStyle(csDropDownList);
    list->SetDropDownCount(LongestTransition + 1);
    list->AddItem("Immediatly");
    list->AddItem("1 beat");
    for (int beats = 2; beats <= LongestTransition; ++beats)
        list->AddItem(std::to_string(beats) + " beats");
    return list;
}

// A check box of a row: the row's own at the left, or its all-tracks box.
TCheckBox* MakeRowBox(TForm* form, const char* caption, int row, int left = 16)
{
    // The row's own box ends at 16 + 124 = 140, just before the value column at 144; an all-tracks
    // box ends at 344 + 120 = 464, 16 pixels from the form's edge.
    return AddControl<TCheckBox>(form, caption, left, RowTop(row) + 2, left == 16 ? 124 : 120, 17);
}

TFS_Jauge* MakeGauge(TForm* form, int row)
{
    auto* gauge = new TFS_Jauge(form);
    gauge->SetParent(form);
    gauge->SetBounds(ValueLeft, RowTop(row) + 2, gauge->Width(), gauge->Height());
    return gauge;
}

// Gives pointers into the event, in the row order of levelRows, so that one loop can read or write
// the levels. With a const event they point to const values; either way they last no longer than
// the event.
template <class Event> auto LevelsOf(Event& event)
{
    return std::array{&event.Volume, &event.Pan, &event.Chorus, &event.Reverb, &event.Phaser, &event.Tremolo};
}

} // namespace

// TempoSpin is built from the tempo edit, its two buttons and Timer2, so those members must be
// declared before it in the class.
TFChgtParam::TFChgtParam(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Mix Table Change Event", ChangeFormWidth, RowTop(8) + 82),
      Intro(AddControl<TLabel>(this, "Choose the settings that change on this beat:", 16, 12, 448, 28)),
      Lab_NewValue(AddControl<TLabel>(this, "New value", ValueLeft, 44, 76, 13)),
      Lab_Transition(AddControl<TLabel>(this, "Transition", TransitionLeft, 44, 110, 13)),
      Label1(AddControl<TLabel>(this, "All Tracks", AllTracksLeft, 44, 120, 13)),
      CB_Instrument(MakeRowBox(this, "Instrument", 0)),
      L_Instrument(AddControl<TComboBox>(this, "", ValueLeft, RowTop(0), 220, 21)),
      CB_Volume(MakeRowBox(this, "Volume", 1)), J_Volume(MakeGauge(this, 1)),
      L_Volume(MakeTransitionList(this, 1)), CB_Volume_All(MakeRowBox(this, "", 1, AllTracksLeft)),
      CB_Pan(MakeRowBox(this, "Pan", 2)), J_Pan(MakeGauge(this, 2)), L_Pan(MakeTransitionList(this, 2)),
      CB_Pan_All(MakeRowBox(this, "", 2, AllTracksLeft)), CB_Chorus(MakeRowBox(this, "Chorus", 3)),
      J_Chorus(MakeGauge(this, 3)), L_Chorus(MakeTransitionList(this, 3)),
      CB_Chorus_All(MakeRowBox(this, "", 3, AllTracksLeft)), CB_Reverb(MakeRowBox(this, "Reverb", 4)),
      J_Reverb(MakeGauge(this, 4)), L_Reverb(MakeTransitionList(this, 4)),
      CB_Reverb_All(MakeRowBox(this, "", 4, AllTracksLeft)), CB_Phaser(MakeRowBox(this, "Phaser", 5)),
      J_Phaser(MakeGauge(this, 5)), L_Phaser(MakeTransitionList(this, 5)),
      CB_Phaser_All(MakeRowBox(this, "", 5, AllTracksLeft)), CB_Tremolo(MakeRowBox(this, "Tremolo", 6)),
      J_Tremolo(MakeGauge(this, 6)), L_Tremolo(MakeTransitionList(this, 6)),
      CB_Tremolo_All(MakeRowBox(this, "", 6, AllTracksLeft)), CB_Tempo(MakeRowBox(this, "Tempo", 7)),
      J_Tempo(MakeNumberEdit(this, ValueLeft, RowTop(7), 3)),
      BT_TempoUp(MakeSpinButton(this, 1, ValueLeft + 41, RowTop(7))),
      BT_TempoDown(MakeSpinButton(this, -1, ValueLeft + 41, RowTop(7) + 11)), Timer2(new TTimer(this)),
      L_Tempo(MakeTransitionList(this, 7)), CB_Tempo_All(MakeRowBox(this, "", 7, AllTracksLeft)),
      BT_Clear(AddControl<TButton>(this, "Effacer", 16, RowTop(8) + 16, 75, 25)),
      BT_Aide(MakeHelpButton(this, ChangeFormWidth - 32, RowTop(8) + 20, MixHelpContext, MixHelpTopic)),
      TempoSpin(
          J_Tempo, BT_TempoUp, BT_TempoDown, Timer2, [] { return MaxTempo; }, TSpinPace::Accelerating)
{
    Intro->SetWordWrap(true);
    // This label stays hidden and serves as the one source of the all-tracks text, which is copied
    // to the boxes below and again after translation.
    Label1->SetVisible(false);
    L_Instrument->SetStyle(csDropDownList);
    J_Pan->SetMinValue(-24);
    // The tempo reaches every track: its box only says so.
    CB_Tempo_All->SetChecked(true);
    CB_Tempo_All->SetEnabled(false);
    for (TCheckBox* box : {CB_Volume_All, CB_Pan_All, CB_Chorus_All, CB_Reverb_All, CB_Phaser_All,
                           CB_Tremolo_All, CB_Tempo_All})
        box->SetCaption(Label1->Caption());
    // After a step the tempo is selected, so that typing replaces it.
    for (TSpeedButton* button : {BT_TempoUp, BT_TempoDown}) {
        // The button's present handler is copied before it is replaced and runs first. Calling
        // button->OnClick inside the new handler would make it call itself without end.
        const TNotifyEvent step = button->OnClick;
        button->OnClick = [this, step](TObject* sender) {
            step(sender);
            J_Tempo->SetFocus();
            J_Tempo->SelectAll();
        };
    }
    for (TCheckBox* box : rowBoxes())
        box->OnClick = [this](TObject*) { UpdateVisibility(); };
    BT_Clear->OnClick = [this](TObject*) { BT_ClearClick(); };
    // The order matters: FillValues selects an instrument by index, so the list must be filled
    // before it, and UpdateVisibility reads the boxes that FillValues checks.
    OnEachActivation([this] {
        L_Instrument->ClearItems();
        // The names come from the patch list of the cursor track's port, which the engine holds. A
        // short patch file names fewer programs: the others are listed by number all the same, or
        // a beat's change to one of them would have no item and OK would drop it.
        const TStringList* names = nullptr;
        if (Midi) {
            const auto port = static_cast<std::size_t>(CurrentScore->CursorCell->Track->Port);
            names = &Midi->OutPorts[port].Patch.Lines;
        }
        // An item's index is the program number, which FillValues and BuildMixEvent rely on.
        // Without the MIDI engine every program is listed by number, as "57 - ".
        for (int i = 0; i < MidiProgramCount; ++i)
            L_Instrument->AddItem(names && i < names->Count() ? (*names)[i] : std::to_string(i) + " - ");
        FillValues();
        UpdateVisibility();
    });
    TranslateCaptions();
}

// The rows stand in the order of LevelsOf and of the event's Transitions and AllTracks; moving one
// here alone would store its value under another setting.
std::array<TFChgtParam::TLevelRow, TFChgtParam::LevelRows> TFChgtParam::levelRows() const
{
    return {{{CB_Volume, J_Volume, L_Volume, CB_Volume_All},
             {CB_Pan, J_Pan, L_Pan, CB_Pan_All},
             {CB_Chorus, J_Chorus, L_Chorus, CB_Chorus_All},
             {CB_Reverb, J_Reverb, L_Reverb, CB_Reverb_All},
             {CB_Phaser, J_Phaser, L_Phaser, CB_Phaser_All},
             {CB_Tremolo, J_Tremolo, L_Tremolo, CB_Tremolo_All}}};
}

std::array<TCheckBox*, TFChgtParam::LevelRows + 2> TFChgtParam::rowBoxes() const
{
    return {CB_Instrument, CB_Volume, CB_Pan, CB_Chorus, CB_Reverb, CB_Phaser, CB_Tremolo, CB_Tempo};
}

// The tempo's list comes last, matching its place at index LevelRows in the event's Transitions.
// The instrument has no transition.
std::array<TComboBox*, TFChgtParam::LevelRows + 1> TFChgtParam::transitionLists() const
{
    return {L_Volume, L_Pan, L_Chorus, L_Reverb, L_Phaser, L_Tremolo, L_Tempo};
}

// Stops at the first section the language patch lacks, and the captions not reached by then keep
// the text they were built with.
void TFChgtParam::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    BT_Clear->SetCaption(PatchSection("DLG_000").Item(6));
    const PatchSection mix("DLG_MIX_000");
    if (!mix.Found())
        return;
    SetCaption(mix.Item(1));
    // The seven controls take items 2 to 8 in the order listed, so the order of the list is that
    // of the patch. Items 9 to 11 are the transition texts.
    int item = 2;
    // The phaser and tremolo rows keep their own names.
    for (TControl* control : {static_cast<TControl*>(Intro), static_cast<TControl*>(CB_Instrument),
                              static_cast<TControl*>(CB_Volume), static_cast<TControl*>(CB_Pan),
                              static_cast<TControl*>(CB_Chorus), static_cast<TControl*>(CB_Reverb),
                              static_cast<TControl*>(CB_Tempo)})
        control->SetCaption(mix.Item(item++));
    for (TComboBox* list : transitionLists()) {
        // The items are replaced in the same order, so that the index still equals the number of
        // beats. Clearing loses the selection, which FillValues sets again at activation.
        list->ClearItems();
        list->AddItem(mix.Item(9));
        list->AddItem(mix.Item(10));
        for (int beats = 2; beats <= LongestTransition; ++beats)
            list->AddItem(ReplaceFirst(mix.Item(11), "%s", std::to_string(beats)));
    }
    Lab_NewValue->SetCaption(mix.Item(12));
    Lab_Transition->SetCaption(mix.Item(13));
    const PatchSection allTracks("DLG400_MIX_000");
    if (!allTracks.Found())
        return;
    Label1->SetCaption(allTracks.Item(1));
    for (const TLevelRow& row : levelRows())
        row.AllTracks->SetCaption(Label1->Caption());
    CB_Tempo_All->SetCaption(Label1->Caption());
    // Comes after the captions are set, since accelerators are placed in the final texts.
    AddAccelerators({BT_OK, BT_Annuler, BT_Clear});
}

// Works in two layers: first what the channel and the score play now, so that a row the user
// checks starts from the present value, then the settings the beat itself changes.
void TFChgtParam::FillValues()
{
    const cPartition& score = *CurrentScore;
    const cPiste& track = *score.CursorCell->Track;
    // The track counts ports and channels from 1 and the table from 0: port 1, channel 10 is
    // Channels[0][9].
    const TChannelEntry& channel = score.Channels[track.Port - 1][track.Channel - 1];
    L_Instrument->SetItemIndex(channel.Instrument);
    const std::array levels{channel.Volume, channel.Pan,    channel.Chorus,
                            channel.Reverb, channel.Phaser, channel.Tremolo};
    const auto rows = levelRows();
    // A level of 13 puts the gauge at 13 * 3 = 39.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].Gauge->SetPosition(levels[i] * GaugeStepsPerLevel);
    J_Tempo->SetText(std::to_string(score.Tempo));
    for (TComboBox* list : transitionLists())
        list->SetItemIndex(0);

    // A beat without a change has no event; the present values then stay as the starting point.
    const cTableMixEvent* change = score.CursorBeat->MixEvent().get();
    if (!change)
        return;
    // A negative value means that the event leaves this setting alone. 0 is a real value, here the
    // first program, so the test must include it.
    if (change->Instrument >= 0) {
        CB_Instrument->SetChecked(true);
        L_Instrument->SetItemIndex(change->Instrument);
    }
    const auto values = LevelsOf(*change);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (*values[i] < 0)
            continue;
        rows[i].Box->SetChecked(true);
        rows[i].Gauge->SetPosition(*values[i] * GaugeStepsPerLevel);
        rows[i].Transition->SetItemIndex(change->Transitions[i]);
        rows[i].AllTracks->SetChecked(change->AllTracks[i] != 0);
    }
    if (change->Tempo >= 0) {
        CB_Tempo->SetChecked(true);
        J_Tempo->SetText(std::to_string(change->Tempo));
        L_Tempo->SetItemIndex(change->Transitions[LevelRows]);
    }
}

void TFChgtParam::UpdateVisibility()
{
    // The instrument does not count towards anyTransition, so with only its row checked both
    // column headings stay hidden.
    L_Instrument->SetVisible(CB_Instrument->Checked());
    bool anyTransition = false;
    for (const TLevelRow& row : levelRows()) {
        const bool shown = row.Box->Checked();
        for (TControl* control : {static_cast<TControl*>(row.Gauge), static_cast<TControl*>(row.Transition),
                                  static_cast<TControl*>(row.AllTracks)})
            control->SetVisible(shown);
        anyTransition = anyTransition || shown;
    }
    const bool tempo = CB_Tempo->Checked();
    for (TControl* control : {static_cast<TControl*>(J_Tempo), static_cast<TControl*>(BT_TempoUp),
                              static_cast<TControl*>(BT_TempoDown), static_cast<TControl*>(L_Tempo),
                              static_cast<TControl*>(CB_Tempo_All)})
        control->SetVisible(tempo);
    Lab_NewValue->SetVisible(anyTransition || tempo);
    Lab_Transition->SetVisible(anyTransition || tempo);
}

// Only the checks are cleared: gauges, lists and the tempo text keep their values. The tempo's
// all-tracks box is left out because it is fixed as checked. With no row checked, BuildMixEvent
// gives null.
void TFChgtParam::BT_ClearClick()
{
    for (TCheckBox* box : rowBoxes())
        box->SetChecked(false);
    for (const TLevelRow& row : levelRows())
        row.AllTracks->SetChecked(false);
}

bool TFChgtParam::ValidateInput()
{
    // The tempo text is tested even while its row is unchecked. It must be a whole number from 1
    // to MaxTempo, both included.
    int tempo = 0;
    if (ReadWholeNumber(J_Tempo->Text(), tempo) && tempo >= 1 && tempo <= MaxTempo)
        return true;
    const std::string range = NumberRangeText(1, MaxTempo);
    // With the tempo row unchecked the edit is hidden: the refusal alone keeps the dialog open.
    if (!CB_Tempo->Checked()) {
        ShowInvalidInputMessage(range);
        return false;
    }
    return RefuseSelected(J_Tempo, range);
}

std::unique_ptr<cTableMixEvent> TFChgtParam::BuildMixEvent() const
{
    // Null stands for no change at all, as opposed to an event in which every setting is left
    // alone.
    const auto boxes = rowBoxes();
    if (std::none_of(boxes.begin(), boxes.end(), [](const TCheckBox* box) { return box->Checked(); }))
        return nullptr;
    // Settings of unchecked rows keep the values a new event starts with.
    auto event = std::make_unique<cTableMixEvent>();
    // The 128 programs, 0 to 127, just fit the signed byte. A list without a selection has index
    // -1, which FillValues reads as no change.
    if (CB_Instrument->Checked())
        event->Instrument = static_cast<int8_t>(L_Instrument->ItemIndex());
    const auto rows = levelRows();
    const auto levels = LevelsOf(*event);
    // A gauge can stop between levels, so its position is rounded to the nearest: 40 / 3 = 13.3
    // gives 13 and 41 / 3 = 13.7 gives 14. The 39 that FillValues sets for level 13 comes back as
    // 13.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].Box->Checked())
            continue;
        *levels[i] = static_cast<int8_t>(std::lround(rows[i].Gauge->Position() / double(GaugeStepsPerLevel)));
        event->Transitions[i] = static_cast<uint8_t>(rows[i].Transition->ItemIndex());
        event->AllTracks[i] = rows[i].AllTracks->Checked() ? 1 : 0;
    }
    if (CB_Tempo->Checked()) {
        // The result is not tested, so this relies on ValidateInput having accepted the same text
        // before.
        ReadWholeNumber(J_Tempo->Text(), event->Tempo);
        // The tempo's transition follows those of the level rows, at the index where FillValues
        // reads it.
        event->Transitions[LevelRows] = static_cast<uint8_t>(L_Tempo->ItemIndex());
    }
    return event;
}
