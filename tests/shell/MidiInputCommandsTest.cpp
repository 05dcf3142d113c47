#include "midi/DlgMidiSetup.h"
#include "midi/uMidi.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "tests/shell/MainWindowFixture.h"

#include <memory>

namespace {

using A = TMainAction;

// The main window over two input devices that can be heard and one that cannot be opened.
class MidiInputCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MidiDeviceList devices;
        devices.Outputs.push_back(output.Output());
        devices.Inputs.push_back(first.Input());
        devices.Inputs.push_back(second.Input());
        devices.Inputs.push_back({"Broken", [](MidiInputSink) { return std::unique_ptr<MidiInput>(); }});
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        SetModalResponder({});
        MainWindowTest::TearDown();
        SetMidiDevices(DefaultMidiDevices({}));
    }

    static TAction& Listening() { return *MainFormLink.Action(A::Lecture_ActiverMidiIn); }
    // Whether the device's input is open and started: only then does a note reach the engine.
    static bool Hears(CaptureDevice& device) { return device.Feed(0x90, 60, 100); }

    CaptureDevice output{"Out"};
    CaptureDevice first{"First"};
    CaptureDevice second{"Second"};
};

TEST_F(MidiInputCommandsTest, TheActionOpensAndClosesTheChosenInput)
{
    Midi->InPort.Device = 0;
    Listening().Execute();
    EXPECT_TRUE(Listening().Checked());
    EXPECT_TRUE(Hears(first));
    Listening().Execute();
    EXPECT_FALSE(Listening().Checked());
    EXPECT_FALSE(Hears(first));

    // A device that cannot be opened leaves the action off.
    Midi->InPort.Device = 2;
    Listening().Execute();
    EXPECT_FALSE(Listening().Checked());
}

TEST_F(MidiInputCommandsTest, OkInTheSetupMovesAListeningInputToItsNewDevice)
{
    Midi->InPort.Device = 0;
    Listening().Execute();
    ASSERT_TRUE(Hears(first));
    // Entry 0 of the input list is the no-port entry, so device 1 is entry 2.
    SetModalResponder([](TForm& form) {
        if (auto* setup = dynamic_cast<TFMIDISetup*>(&form))
            setup->MIDIInputDevice->SetItemIndex(2);
        return mrOk;
    });
    MainFormLink.ExecuteAction(A::Options_MIDISetup);
    EXPECT_EQ(Midi->InPort.Device, 1);
    EXPECT_FALSE(Hears(first));
    EXPECT_TRUE(Hears(second));
}

} // namespace
