#include "dialogs/DlgChgtParam.h"

#include "dialogs/uDialogueValide.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>

namespace {

// The tempo's transition follows the six levels' ones.
constexpr std::size_t TempoRow = 6;

// The six channel levels of a change, in row order (between the instrument and the tempo rows).
template <class Event> auto RowValues(Event& event)
{
    return std::array{&event.Volume, &event.Pan, &event.Chorus, &event.Reverb, &event.Phaser, &event.Tremolo};
}

} // namespace

TFChgtParam::TFChgtParam(TComponent* AOwner)
    : TForm(AOwner), CB_Instrument(new TCheckBox(this)), CB_Volume(new TCheckBox(this)),
      CB_Pan(new TCheckBox(this)), CB_Chorus(new TCheckBox(this)), CB_Reverb(new TCheckBox(this)),
      CB_Phaser(new TCheckBox(this)), CB_Tremolo(new TCheckBox(this)), CB_Tempo(new TCheckBox(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Mix Table Change Event", 300, 260);
    int y = 16;
    for (TCheckBox* box : rowBoxes()) {
        box->SetParent(this);
        box->SetBounds(16, y, 120, 17);
        y += 22;
    }
    PlaceOkCancel(this, BT_OK, BT_Annuler, y + 8);

    // The rows start from what the cursor track's channel holds and the score tempo; a row the beat's
    // change sets is checked and shows the change.
    const cPartition& score = *CurrentScore;
    const cPiste& track = *score.CursorCell->Track;
    const TChannelEntry& channel = score.Channels[track.Port - 1][track.Channel - 1];
    Rows.Instrument = static_cast<int8_t>(channel.Instrument);
    const auto rows = RowValues(Rows);
    const std::array levels{channel.Volume, channel.Pan,    channel.Chorus,
                            channel.Reverb, channel.Phaser, channel.Tremolo};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        *rows[i] = static_cast<int8_t>(levels[i]);
    }
    Rows.Tempo = score.Tempo;
    const cTableMixEvent* current = score.CursorBeat->MixEvent.get();
    if (!current) {
        return;
    }
    if (current->Instrument >= 0) {
        Rows.Instrument = current->Instrument;
        CB_Instrument->SetChecked(true);
    }
    const auto values = RowValues(*current);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (*values[i] >= 0) {
            *rows[i] = *values[i];
            Rows.Transitions[i] = current->Transitions[i];
            Rows.AllTracks[i] = current->AllTracks[i];
            rowBoxes()[i + 1]->SetChecked(true);
        }
    }
    if (current->Tempo >= 0) {
        Rows.Tempo = current->Tempo;
        Rows.Transitions[TempoRow] = current->Transitions[TempoRow];
        CB_Tempo->SetChecked(true);
    }
}

std::unique_ptr<cTableMixEvent> TFChgtParam::BuildMixEvent() const
{
    const auto boxes = rowBoxes();
    if (std::none_of(boxes.begin(), boxes.end(), [](const TCheckBox* box) { return box->Checked(); })) {
        return nullptr;
    }
    auto event = std::make_unique<cTableMixEvent>();
    if (CB_Instrument->Checked()) {
        event->Instrument = Rows.Instrument;
    }
    const auto shown = RowValues(Rows);
    const auto built = RowValues(*event);
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (boxes[i + 1]->Checked()) {
            *built[i] = *shown[i];
            event->Transitions[i] = Rows.Transitions[i];
            event->AllTracks[i] = Rows.AllTracks[i];
        }
    }
    if (CB_Tempo->Checked()) {
        event->Tempo = Rows.Tempo;
        event->Transitions[TempoRow] = Rows.Transitions[TempoRow];
    }
    return event;
}
