#include "midi/DlgMidiSetup.h"

#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <string>

namespace {

constexpr int ListLeft = 60;
constexpr int RowPitch = 64;

TLabel* MakeLabel(TForm* form, const std::string& caption, int left, int top)
{
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(caption);
    label->SetBounds(left, top, 40, 13);
    return label;
}

} // namespace

TFMIDISetup::TFMIDISetup(TComponent* AOwner)
    : TOkCancelForm(AOwner, "MIDI Setup", 360, 362), Label_Port(MakeLabel(this, "Port", 16, 12)),
      Label_Device(MakeLabel(this, "Device", ListLeft, 12))
{
    SetHelpContext(39);
    for (int port = 1; port <= MidiPortCount; ++port) {
        const int top = 32 + (port - 1) * RowPitch;
        Label_PortNumber[std::size_t(port)] = MakeLabel(this, std::to_string(port), 24, top + 4);
        auto* list = new TListBox(this);
        list->SetParent(this);
        list->SetBounds(ListLeft, top, 270, RowPitch - 8);
        MIDIOutputDevice[std::size_t(port)] = list;
    }
    TranslateCaptions();
}

bool TFMIDISetup::ValidateDevices()
{
    for (int a = 1; a <= MidiPortCount; ++a) {
        const int entry = MIDIOutputDevice[std::size_t(a)]->ItemIndex();
        for (int b = a + 1; b <= MidiPortCount; ++b) {
            if (entry > 0 && MIDIOutputDevice[std::size_t(b)]->ItemIndex() == entry) {
                ShowErrorMessage(DuplicateDeviceText);
                return false;
            }
        }
    }
    return true;
}

void TFMIDISetup::TranslateCaptions()
{
    // Each section is read only when the one before it was found.
    if (const PatchSection dialog("DLG_000"); dialog.Found()) {
        BT_OK->SetCaption(dialog.Item(1));
        BT_Annuler->SetCaption(dialog.Item(2));
        if (const PatchSection setup("DLG300_MIDISETUP_000"); setup.Found()) {
            SetCaption(setup.Item(1));
            Label_Port->SetCaption(setup.Item(3));
            Label_Device->SetCaption(setup.Item(4));
            DuplicateDeviceText = setup.Item(10);
        }
    }
    std::string used;
    BT_OK->SetCaption(AddAutoAccelerator(BT_OK->Caption(), used));
    BT_Annuler->SetCaption(AddAutoAccelerator(BT_Annuler->Caption(), used));
}
