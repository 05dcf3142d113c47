#pragma once

#include "dialogs/uDialogueValide.h"
#include "platform/ui/Buttons.h"
#include "score/Constantes.h"

#include <array>
#include <cstdint>
#include <string>

// The MIDI setup: the output device, instrument patch and bend limit of each of the four ports, and the
// input device, the grouping window and the channel detection of MIDI note entry. Each device and
// patch list starts with the no-port entry; the engine fills the lists, selects the current choice and
// reads the choice back on OK. OK refuses one device chosen for two ports. A sample button plays the
// cursor track's open strings through its row's device, borrowing port 1 for it.
class TFMIDISetup : public TOkCancelForm
{
public:
    TGroupBox* GroupBox_MIDIOutput;
    TLabel* Label_Port;
    TLabel* Label_Device;
    TLabel* Label_Patch;
    std::array<TLabel*, MidiPortCount + 1> Label_PortNumber{};    // [1..4]
    std::array<TComboBox*, MidiPortCount + 1> MIDIOutputDevice{}; // [1..4]
    std::array<TComboBox*, MidiPortCount + 1> MIDIOutputPatch{};  // [1..4]
    std::array<TCheckBox*, MidiPortCount + 1> LimiterPitch1Ton{}; // [1..4]
    std::array<TSpeedButton*, MidiPortCount + 1> Ecouter{};       // [1..4], tag = the port
    TLabel* LibBendConfig;

    TGroupBox* GroupBox_MIDIInput;
    TLabel* Label_DeviceIn;
    TComboBox* MIDIInputDevice;
    TLabel* Label_Sensibility;
    TComboBox* MidiInSensibility; // entry n: n x 25 ms
    TLabel* Label_Sensibility2;
    TRadioGroup* ChannelDetection;
    TLabel* Label_TipsMidiIn;
    TCheckBox* MidiThru; // kept for the settings, never shown

    TImage* BT_Aide;

    // Set once a sample has borrowed port 1: a cancelled dialog gives the port its device back.
    uint8_t SamplePlayed = 0;
    // Port 1's device when the dialog was created.
    int32_t SavedDevice = -1;
    std::string SavedDeviceName;

    // The refusal of a device chosen for two ports.
    std::string DuplicateDeviceText = "A device can be used by one port only.";

    explicit TFMIDISetup(TComponent* AOwner);

    // False, after saying so, when two ports have the same device; the no-port entry may repeat.
    bool ValidateDevices();
    bool ValidateInput() override { return ValidateDevices(); }

    // The sample button of that row: unless the devices are refused, port 1 takes the row's device
    // and plays the open strings of the cursor's track on it.
    void PlaySample(int row);

private:
    void TranslateCaptions();
};
