#include "midi/DlgMidiSetup.h"
#include "midi/uMxMidiDef.h"
#include "platform/midi/SequencerDevices.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/midi/MidiFixture.h"
#include "tests/platform/PumpMessages.h"
#include "tests/score/ScoreFixture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The engine over two capture devices, "Capture" (device 0, port 1's at start) and "Second", with a
// main window whose stop action stops the engine, and every modal window answered in the test.
class MidiSetupTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        MidiDeviceList devices;
        devices.Outputs.push_back(capture.Output());
        devices.Outputs.push_back(second.Output());
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        MainFormLink.Bind(window.Owner);
        static_cast<TAction*>(window.Owner.FindComponent("Lecture_Stop"))->OnExecute = [this](TObject*) {
            Events.push_back("stop");
            Midi->Playing = 0;
            Midi->StopPlayback();
        };
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Events.push_back("message: " + box->Texte->Caption());
                return mrOk;
            }
            auto& dialog = dynamic_cast<TFMIDISetup&>(form);
            Events.push_back("dialog");
            PortsClosedWhenShown = Midi->Clock == 0 && Midi->Piles[1]->Handle == 0;
            PlayingWhenShown = Midi->Playing != 0;
            for (int port = 1; port <= MidiPortCount; ++port) {
                const TListBox& list = *dialog.MIDIOutputDevice[std::size_t(port)];
                std::vector<std::string> items;
                for (int i = 0; i < list.ItemCount(); ++i)
                    items.push_back(list.Items(i));
                ShownItems[std::size_t(port)] = items;
                ShownEntries[std::size_t(port)] = list.ItemIndex();
            }
            return Answer(dialog);
        });
        CreateEngine();
    }
    void TearDown() override
    {
        SetModalResponder({});
        MainFormLink.Unbind();
        PatchLines.Clear();
        MidiFixture::TearDown();
    }

    // Chooses the entries of the four lists (entry 0 is the no-port entry, then device 0...) and
    // answers OK through the OK button, so the dialog's own check runs.
    static std::function<TModalResult(TFMIDISetup&)> Choose(std::array<int, 4> entries)
    {
        return [entries](TFMIDISetup& dialog) {
            for (int port = 1; port <= MidiPortCount; ++port)
                dialog.MIDIOutputDevice[std::size_t(port)]->SetItemIndex(entries[std::size_t(port - 1)]);
            dialog.BT_OK->Click();
            return dialog.ModalResult();
        };
    }

    std::array<int, 4> Devices() const
    {
        std::array<int, 4> devices{};
        for (int port = 1; port <= MidiPortCount; ++port)
            devices[std::size_t(port - 1)] = Midi->OutPorts[std::size_t(port)].Device;
        return devices;
    }

    CaptureDevice second{"Second"};
    TWindowStandIn window;
    std::function<TModalResult(TFMIDISetup&)> Answer;
    std::vector<std::string> Events;
    bool PortsClosedWhenShown = false;
    bool PlayingWhenShown = true;
    std::array<std::vector<std::string>, MidiPortCount + 1> ShownItems;
    std::array<int, MidiPortCount + 1> ShownEntries{};
};

TEST_F(MidiSetupTest, StopsAndClosesFirstAndShowsEachPortsDevice)
{
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    Midi->StartPlayback(CurrentScore);
    ASSERT_NE(Midi->Piles[1]->Handle, 0);
    Answer = [](TFMIDISetup&) { return mrCancel; };

    Midi->RunMidiSetup();

    EXPECT_EQ(Events, (std::vector<std::string>{"stop", "dialog"}));
    EXPECT_FALSE(PlayingWhenShown);
    EXPECT_TRUE(PortsClosedWhenShown);
    const std::vector<std::string> items{"-None-", "Capture", "Second"};
    for (int port = 1; port <= MidiPortCount; ++port)
        EXPECT_EQ(ShownItems[std::size_t(port)], items) << "port " << port;
    EXPECT_EQ(ShownEntries, (std::array<int, MidiPortCount + 1>{0, 1, 0, 0, 0}));
}

TEST_F(MidiSetupTest, OkTakesTheChosenDevicesAndReopensThePorts)
{
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    Answer = Choose({2, 0, 1, 0});

    Midi->RunMidiSetup();

    EXPECT_EQ(Devices(), (std::array<int, 4>{1, -1, 0, -1}));
    EXPECT_EQ(Midi->OutPorts[1].DeviceName, "Second");
    EXPECT_EQ(Midi->OutPorts[2].DeviceName, "-None-");
    EXPECT_EQ(Midi->OutPorts[3].DeviceName, "Capture");
    // The score's one track plays on port 1, which now sounds on the second device.
    ASSERT_NE(Midi->Clock, 0);
    ASSERT_NE(Midi->Piles[1]->Handle, 0);
    capture.Clear();
    StartSync(Midi->Clock);
    Midi->SendNotesOff(*CurrentScore->FirstTrack);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !second.Events().empty(); }));
    EXPECT_TRUE(capture.Events().empty());
}

TEST_F(MidiSetupTest, CancelKeepsTheDevicesAndReopensThePorts)
{
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    Answer = [](TFMIDISetup& dialog) {
        dialog.MIDIOutputDevice[1]->SetItemIndex(2);
        return mrCancel;
    };

    Midi->RunMidiSetup();

    EXPECT_EQ(Devices(), (std::array<int, 4>{0, -1, -1, -1}));
    EXPECT_EQ(Midi->OutPorts[1].DeviceName, "Capture");
    EXPECT_NE(Midi->Clock, 0);
    EXPECT_NE(Midi->Piles[1]->Handle, 0);
}

TEST_F(MidiSetupTest, OneDeviceForTwoPortsIsRefused)
{
    struct Case
    {
        const char* Name;
        std::array<int, 4> Entries;
        bool Refused;
        std::array<int, 4> Devices;
    };
    const Case cases[] = {
        {"ports 2 and 4 on one device", {1, 2, 0, 2}, true, {0, -1, -1, -1}},
        {"ports 1 and 2 on one device", {2, 2, 0, 0}, true, {0, -1, -1, -1}},
        {"three ports without a device", {1, 0, 0, 0}, false, {0, -1, -1, -1}},
        {"two devices on two ports", {2, 0, 1, 0}, false, {1, -1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->OutPorts[1].Device = 0;
        for (int port = 2; port <= MidiPortCount; ++port)
            Midi->OutPorts[std::size_t(port)].Device = -1;
        Events.clear();
        Answer = Choose(c.Entries);

        Midi->RunMidiSetup();

        std::vector<std::string> expected{"stop", "dialog"};
        if (c.Refused)
            expected.push_back("message: A device can be used by one port only.");
        EXPECT_EQ(Events, expected);
        EXPECT_EQ(Devices(), c.Devices);
    }
}

TEST_F(MidiSetupTest, TakesItsTextsFromTheLanguagePatch)
{
    for (const char* line :
         {"DLG_000", "\"Fine\"", "\"Back\"", "DLG300_MIDISETUP_000", "\"Ports\"", "\"Out\"", "\"Row\"",
          "\"Unit\"", "\"Bank\"", "\"Limit\"", "\"Hear\"", "\"Bend\"", "\"More\"", "\"Twice!\""})
        PatchLines.Add(line);
    Answer = [this](TFMIDISetup& dialog) {
        Events.push_back(dialog.Caption() + "|" + dialog.Label_Port->Caption() + "|" +
                         dialog.Label_Device->Caption() + "|" + dialog.BT_OK->Caption() + "|" +
                         dialog.BT_Annuler->Caption());
        return Choose({1, 1, 0, 0})(dialog);
    };

    Midi->RunMidiSetup();

    EXPECT_EQ(Events,
              (std::vector<std::string>{"stop", "dialog", "Ports|Row|Unit|Fine|Back", "message: Twice!"}));
}

} // namespace
