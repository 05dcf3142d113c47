#include "tools/DlgInstruments.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "platform/ui/ComCtrls.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/uTraduction.h"

#include <charconv>
#include <string>

namespace {

// The patch whose instruments the chooser shows in groups of eight, the groups carrying no number.
constexpr const char* GroupedPatch = "General MIDI";

// The program a node's text starts with: its digits up to the first blank. Patch files are the
// user's, so anything else there names no program.
int ProgramOf(const std::string& text)
{
    const std::string number = text.substr(0, text.find(' '));
    int program = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), program);
    if (error != std::errc() || end != number.data() + number.size() || program < 0 || program > 127)
        return -1;
    return program;
}

} // namespace

TFInstruments::TFInstruments(TComponent* AOwner) : TForm(AOwner)
{
    ShapeDialog(this, "Instruments", 300, 420);
    List2 = AddControl<TTreeView>(this, "", 8, 8, 284, 340);
    List2->OnClick = [this](TObject*) { List2Click(); };
    List2->OnDblClick = [this](TObject*) { List2DblClick(); };
    BT_OK = new TButton(this);
    BT_Annuler = new TButton(this);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 360);
    BT_OK->SetCaption("&OK");
    BT_Annuler->SetCaption("&Annuler");
    BT_OK->OnClick = [this](TObject*) { OkFlag = true; };
    OnActivate = [this](TObject*) { List2->SetFocus(); };
    ApplyLanguage();
}

int TFInstruments::SelectedInstrument() const
{
    const TTreeNode* node = List2->Selected();
    if (!node || !Track)
        return -1;
    const bool grouped = Track->Port >= 1 && Track->Port <= MidiPortCount &&
                         Midi->OutPorts[std::size_t(Track->Port)].Patch.Name == GroupedPatch;
    if (!node->Parent() && !Track->Drum && grouped)
        return -1;
    return ProgramOf(node->Text());
}

void TFInstruments::ApplyLanguage()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, nullptr))
        return;
    const PatchSection chooser("DLG_INSTR_000");
    if (chooser.Found())
        SetCaption(chooser.Item(1));
    AddAccelerators({BT_OK, BT_Annuler});
}

void TFInstruments::List2Click()
{
    const int instrument = SelectedInstrument();
    if (instrument == -1)
        return;
    // Browsing already sets the instrument, so that it can be heard; the caller puts the old one back
    // when the choice is cancelled.
    for (const int channel : {Track->Channel, Track->EffectChannel})
        if (TChannelEntry* entry = ChannelEntry(*CurrentScore, Track->Port, channel))
            entry->Instrument = instrument;
    if (Midi->Playing)
        Midi->SendProgramChange(*Track, instrument);
}

void TFInstruments::List2DblClick()
{
    if (SelectedInstrument() == -1)
        return;
    OkFlag = true;
    SetModalResult(mrOk);
}
