/*
 * Builds the MIDI setup dialog in code, one row of output controls per port plus the input
 * settings, and runs its device check and sample buttons. The arrays are indexed by port number
 * from 1, so slot 0 stays unused. The constructor makes the controls with built-in texts,
 * remembers port 1's device, and then lets the language patch replace the texts. A sample must
 * pass the same device check as OK and then reprograms port 1 of the shared engine, which is why
 * the device is saved before a button can be clicked.
 */
#include "midi/DlgMidiSetup.h"

#include "dialogs/uEffetsDialogue.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <string>

namespace {

constexpr int MidiSetupHelpTopic = 1033;
// Rows start at RowTop and follow every RowPitch: port 1 at 40, port 2 at 68, port 4 at 40 + 3 x
// 28 = 124.
constexpr int RowTop = 40;
constexpr int RowPitch = 28;
constexpr int DeviceLeft = 40;
constexpr int PatchLeft = 250;
constexpr int SampleLeft = 424;
constexpr int LimitLeft = 458;
constexpr int SensibilityStep = 25;
constexpr int SensibilityEntries = 13; // 0 .. 300 ms
// An index into the three detection choices, so it depends on the order in which
// SetChannelDetectionItems adds them.
constexpr int NoChannelDetection = 2;

TLabel* AddWrappedLabel(TWinControl* box, const char* caption, int left, int top, int width)
{
    auto* label = new TLabel(box);
    label->SetParent(box);
    label->SetWordWrap(true);
    label->SetBounds(left, top, width, 13);
    label->SetCaption(caption);
    return label;
}

// Replaces the three texts but keeps the choice. The index is read before the list is cleared and
// set again once the items are back, so a translation does not lose the selection.
void SetChannelDetectionItems(TRadioGroup* group, const std::string& highest, const std::string& lowest,
                              const std::string& none)
{
    const int chosen = group->ItemIndex();
    group->ClearItems();
    for (const std::string& item : {highest, lowest, none})
        group->AddItem(item);
    group->SetItemIndex(chosen);
}

} // namespace

// The members are initialised in the order the class declares them, and each group box is declared
// before the controls placed in it, so the parent exists when its children are made. The per-port
// controls follow in the body, where a loop can place them.
TFMIDISetup::TFMIDISetup(TComponent* AOwner)
    : TOkCancelForm(AOwner, "MIDI Setup", 640, 460),
      GroupBox_MIDIOutput(AddControl<TGroupBox>(this, "MIDI Output", 8, 8, 618, 196)),
      Label_Port(AddControl<TLabel>(GroupBox_MIDIOutput, "Port", 8, 20, 30, 13)),
      Label_Device(AddControl<TLabel>(GroupBox_MIDIOutput, "Device", DeviceLeft, 20, 200, 13)),
      Label_Patch(AddControl<TLabel>(GroupBox_MIDIOutput, "Patch", PatchLeft, 20, 160, 13)),
      LibBendConfig(AddWrappedLabel(GroupBox_MIDIOutput,
                                    "Limit pitch variations: the pitch wheel of the port bends one tone at "
                                    "most, for devices that cannot bend further.",
                                    8, RowTop + MidiPortCount * RowPitch + 4, 600)),
      GroupBox_MIDIInput(AddControl<TGroupBox>(this, "MIDI Input", 8, 210, 618, 170)),
      Label_DeviceIn(AddControl<TLabel>(GroupBox_MIDIInput, "Device", 8, 28, 100, 13)),
      MIDIInputDevice(AddControl<TComboBox>(GroupBox_MIDIInput, "", 110, 24, 220, 21)),
      Label_Sensibility(AddControl<TLabel>(GroupBox_MIDIInput, "Sensitivity", 8, 60, 100, 13)),
      MidiInSensibility(AddControl<TComboBox>(GroupBox_MIDIInput, "", 110, 56, 60, 21)),
      Label_Sensibility2(AddControl<TLabel>(GroupBox_MIDIInput, "ms", 176, 60, 150, 13)),
      ChannelDetection(AddControl<TRadioGroup>(GroupBox_MIDIInput, "Channel detection", 336, 14, 276, 96)),
      Label_TipsMidiIn(AddWrappedLabel(GroupBox_MIDIInput,
                                       "Notes played less than this time apart make one chord at the cursor.",
                                       8, 118, 600)),
      MidiThru(AddControl<TCheckBox>(GroupBox_MIDIInput, "MIDI Thru", 8, 90, 100, 17)),
      BT_Aide(MakeHelpButton(this, 640 - 30, 460 - 62, 39, MidiSetupHelpTopic))
{
    for (int port = 1; port <= MidiPortCount; ++port) {
        const std::size_t k = std::size_t(port);
        const int top = RowTop + (port - 1) * RowPitch;
        Label_PortNumber[k] =
            AddControl<TLabel>(GroupBox_MIDIOutput, std::to_string(port).c_str(), 16, top + 4, 16, 13);
        MIDIOutputDevice[k] = AddControl<TComboBox>(GroupBox_MIDIOutput, "", DeviceLeft, top, 204, 21);
        MIDIOutputPatch[k] = AddControl<TComboBox>(GroupBox_MIDIOutput, "", PatchLeft, top, 168, 21);
        auto* sample =
            AddControl<TSpeedButton>(GroupBox_MIDIOutput, "\xe2\x99\xaa", SampleLeft, top - 2, 26, 25);
        sample->SetTag(port);
        sample->SetHint("Play a sample with this output");
        // The handler finds its row through the button's tag, so the tag must stay equal to the
        // port number.
        sample->OnClick = [this, sample](TObject*) { PlaySample(sample->Tag()); };
        Ecouter[k] = sample;
        LimiterPitch1Ton[k] =
            AddControl<TCheckBox>(GroupBox_MIDIOutput, "Limit pitch variations", LimitLeft, top + 2, 154, 17);
    }
    for (int entry = 0; entry < SensibilityEntries; ++entry) {
        const std::string ms = std::to_string(entry * SensibilityStep);
        // Zeros on the left bring each entry to three digits: 0 becomes 000 and 25 becomes 025.
        // The padding length is unsigned, so an entry of four digits would wrap it round to a huge
        // count.
        MidiInSensibility->AddItem(std::string(3 - ms.size(), '0') + ms);
    }
    SetChannelDetectionItems(ChannelDetection, "First channel for the highest string",
                             "First channel for the lowest string",
                             "No channel detection (automatic fingering)");
    // Set after the items exist and before TranslateCaptions, which refills the list and carries
    // this index over.
    ChannelDetection->SetItemIndex(NoChannelDetection);
    MidiThru->Hide();
    // Taken here because PlaySample overwrites both fields of port 1.
    SavedDevice = Midi->OutPorts[1].Device;
    SavedDeviceName = Midi->OutPorts[1].DeviceName;
    // Runs however the dialog is closed, so a sample still sounding does not outlast it and the
    // ports it opened do not stay open.
    OnClose = [](TObject*, TCloseAction&) {
        Midi->StopPlayback();
        Midi->CloseOutputPorts();
    };
    TranslateCaptions();
}

// Compares each pair of rows once, b starting after a, and stops at the first clash, so one
// message appears however many rows collide.
bool TFMIDISetup::ValidateDevices()
{
    for (int a = 1; a <= MidiPortCount; ++a) {
        const int entry = MIDIOutputDevice[std::size_t(a)]->ItemIndex();
        for (int b = a + 1; b <= MidiPortCount; ++b) {
            // Only entries above 0 can clash: 0 is the no-port entry and -1 means that nothing is
            // selected.
            if (entry > 0 && MIDIOutputDevice[std::size_t(b)]->ItemIndex() == entry) {
                ShowErrorMessage(DuplicateDeviceText);
                return false;
            }
        }
    }
    return true;
}

// The check covers all rows, so a clash between two other ports also keeps this row from sounding.
void TFMIDISetup::PlaySample(int row)
{
    if (!ValidateDevices())
        return;
    // Playback stops and the ports close before port 1 changes, so that the reopening below uses
    // the new device.
    Midi->StopPlayback();
    Midi->CloseOutputPorts();
    // Set before port 1 is touched, so the change is on record even when the device then fails to
    // open.
    SamplePlayed = 1;
    cPortSortieConfig& port1 = Midi->OutPorts[1];
    // The list has the no-port entry in front of the devices: entry 0 gives device -1, entry 3
    // gives device 2.
    port1.Device = MIDIOutputDevice[std::size_t(row)]->ItemIndex() - 1;
    port1.DeviceName = Midi->OutputDeviceName(port1.Device);
    // The engine has said why the device did not open; nothing is to sound then.
    if (Midi->OpenOutputPorts())
        Midi->PlaySample(CurrentScore);
}

// Texts that are not found keep what the constructor gave them, so the dialog stays readable
// without a patch.
void TFMIDISetup::TranslateCaptions()
{
    // Each section is read only when the one before it was found.
    if (TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide)) {
        if (const PatchSection setup("DLG300_MIDISETUP_000"); setup.Found()) {
            SetCaption(setup.Item(1));
            GroupBox_MIDIOutput->SetCaption(setup.Item(2));
            Label_Port->SetCaption(setup.Item(3));
            Label_Device->SetCaption(setup.Item(4));
            Label_Patch->SetCaption(setup.Item(5));
            for (int port = 1; port <= MidiPortCount; ++port) {
                LimiterPitch1Ton[std::size_t(port)]->SetCaption(setup.Item(6));
                Ecouter[std::size_t(port)]->SetHint(setup.Item(7));
            }
            // The note comes as two items, joined here with a space into one wrapped text.
            LibBendConfig->SetCaption(setup.Item(8) + " " + setup.Item(9));
            DuplicateDeviceText = setup.Item(10);
            if (const PatchSection input("MI410_000"); input.Found()) {
                GroupBox_MIDIInput->SetCaption(input.Item(3));
                Label_DeviceIn->SetCaption(input.Item(4));
                Label_Sensibility->SetCaption(input.Item(5));
                Label_Sensibility2->SetCaption(input.Item(6));
                ChannelDetection->SetCaption(input.Item(7));
                SetChannelDetectionItems(ChannelDetection, input.Item(8), input.Item(9), input.Item(10));
                Label_TipsMidiIn->SetCaption(input.Item(11));
            }
        }
    }
    // Done last and whether or not a translation was found, because the accelerators and the
    // padding must apply to the final captions.
    AddAccelerators({BT_OK, BT_Annuler});
    PadCaptions({GroupBox_MIDIOutput, GroupBox_MIDIInput, ChannelDetection});
}
