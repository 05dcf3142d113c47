#pragma once

#include "dialogs/uDialogueValide.h"
#include "score/Constantes.h"

#include <array>
#include <string>

// The MIDI setup: the output device of each of the four ports. Each list starts with the no-port
// entry, then the engine's output devices; the engine fills the lists, selects each port's device and
// reads the choice back on OK. OK refuses one device chosen for two ports.
class TFMIDISetup : public TOkCancelForm
{
public:
    TLabel* Label_Port;
    TLabel* Label_Device;
    std::array<TLabel*, MidiPortCount + 1> Label_PortNumber{};   // [1..4]
    std::array<TListBox*, MidiPortCount + 1> MIDIOutputDevice{}; // [1..4]

    // The refusal of a device chosen for two ports.
    std::string DuplicateDeviceText = "A device can be used by one port only.";

    explicit TFMIDISetup(TComponent* AOwner);

    // False, after saying so, when two ports have the same device; the no-port entry may repeat.
    bool ValidateDevices();
    bool ValidateInput() override { return ValidateDevices(); }

private:
    void TranslateCaptions();
};
