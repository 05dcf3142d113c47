/*
 * Runs the engine's MIDI setup dialog without a user and checks what it shows, what OK and Cancel
 * leave in the engine, and what its sample sends to the devices. A test stores a closure in Answer
 * and calls RunMidiSetup; the modal responder records the state of the engine and the lists, then
 * lets Answer work the controls and return the result. Stop actions, dialogs and message boxes are
 * logged in Events in the order they happen. Answer must be set before the setup runs, since
 * calling an empty std::function throws. Samples play on a clock moved by hand, so their due times
 * can be checked exactly.
 */
#include "midi/DlgMidiSetup.h"
#include "midi/uMxMidiDef.h"
#include "platform/midi/SequencerDevices.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/midi/ManualTime.h"
#include "tests/midi/MidiFixture.h"
#include "tests/platform/PumpMessages.h"
#include "tests/score/ScoreFixture.h"

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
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
        ASSERT_TRUE(SetMidiTimeSource(time));
        MidiDeviceList devices;
        devices.Outputs.push_back(capture.Output());
        devices.Outputs.push_back(second.Output());
        devices.Inputs.push_back(capture.Input());
        devices.Inputs.push_back(second.Input());
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        MainFormLink.Bind(window.Owner);
        // Logged so that tests can check that playback is stopped before the dialog appears.
        static_cast<TAction*>(window.Owner.FindComponent("Lecture_Stop"))->OnExecute = [this](TObject*) {
            Events.push_back("stop");
            Midi->Playing = 0;
            Midi->StopPlayback();
        };
        // Message boxes are logged and answered with OK. Any other form must be the setup dialog:
        // the cast to a reference throws for another type.
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Events.push_back("message: " + box->Texte->Caption());
                return mrOk;
            }
            auto& dialog = dynamic_cast<TFMIDISetup&>(form);
            Events.push_back("dialog");
            // Read while the dialog is up and before Answer acts, because the engine may open its
            // ports again once the dialog has closed.
            PortsClosedWhenShown = Midi->Clock == 0 && Midi->Piles[1]->Handle == 0;
            PlayingWhenShown = Midi->Playing != 0;
            // Ports count from 1, so element 0 of these arrays stays unused.
            for (int port = 1; port <= MidiPortCount; ++port) {
                const TComboBox& list = *dialog.MIDIOutputDevice[std::size_t(port)];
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
        // The patch lines are global; texts left here would show up in the dialogs of later tests.
        PatchLines.Clear();
        MidiFixture::TearDown();
        // The hand clock is a member of this fixture, so the steady clock must be back before the
        // fixture is destroyed.
        SetMidiTimeSource(SteadyTimeSource());
    }

    // Chooses the entries of the four lists (entry 0 is the no-port entry, then device 0...) and
    // answers OK through the OK button, so the dialog's own check runs.
    static std::function<TModalResult(TFMIDISetup&)> Choose(std::array<int, 4> entries)
    {
        // The entries are captured by value, as the closure is called after this function has
        // returned. The result is read from the dialog because its own check, run by the click,
        // decides whether the choice is accepted.
        return [entries](TFMIDISetup& dialog) {
            for (int port = 1; port <= MidiPortCount; ++port)
                dialog.MIDIOutputDevice[std::size_t(port)]->SetItemIndex(entries[std::size_t(port - 1)]);
            dialog.BT_OK->Click();
            return dialog.ModalResult();
        };
    }

    // The device of each port, port 1 at index 0; -1 stands for no device.
    std::array<int, 4> Devices() const
    {
        std::array<int, 4> devices{};
        for (int port = 1; port <= MidiPortCount; ++port)
            devices[std::size_t(port - 1)] = Midi->OutPorts[std::size_t(port)].Device;
        return devices;
    }

    // Moves the clock first, then sends what has become due by the new time.
    void Advance(int64_t microseconds)
    {
        time.Now += microseconds;
        PlayDueMidiEvents();
    }
    // The notes (status, pitch, velocity, tick, due) the device received, of the kind 0x90 or 0x80.
    static std::vector<std::tuple<int, int, int, int64_t, int64_t>> Notes(const CaptureDevice& device,
                                                                          int kind)
    {
        std::vector<std::tuple<int, int, int, int64_t, int64_t>> notes;
        // The mask drops the channel, so 0x92 counts as kind 0x90.
        for (const CaptureDevice::Captured& c : device.Events())
            if ((c.Message.Status & 0xF0) == kind)
                notes.emplace_back(c.Message.Status, c.Message.Data1, c.Message.Data2, c.Message.Tick,
                                   c.Message.Due);
        return notes;
    }

    ManualTime time;
    CaptureDevice second{"Second"};
    TWindowStandIn window;
    std::function<TModalResult(TFMIDISetup&)> Answer;
    std::vector<std::string> Events;
    // This flag and the next start with the values that fail the test, so a dialog that is never
    // shown cannot pass.
    bool PortsClosedWhenShown = false;
    bool PlayingWhenShown = true;
    std::array<std::vector<std::string>, MidiPortCount + 1> ShownItems;
    std::array<int, MidiPortCount + 1> ShownEntries{};
};

TEST_F(MidiSetupTest, StopsAndClosesFirstAndShowsEachPortsDevice)
{
    // Playback is really started, so the setup has something to stop and ports to close.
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
    // Port 1 is on device 0, which is entry 1 because the no-port entry comes first. The leading 0
    // is the unused element.
    EXPECT_EQ(ShownEntries, (std::array<int, MidiPortCount + 1>{0, 1, 0, 0, 0}));
}

TEST_F(MidiSetupTest, OkTakesTheChosenDevicesAndReopensThePorts)
{
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    // A device is its entry less one: entries 2, 0, 1, 0 give devices 1, -1, 0, -1.
    Answer = Choose({2, 0, 1, 0});

    Midi->RunMidiSetup();

    EXPECT_EQ(Devices(), (std::array<int, 4>{1, -1, 0, -1}));
    EXPECT_EQ(Midi->OutPorts[1].DeviceName, "Second");
    EXPECT_EQ(Midi->OutPorts[2].DeviceName, "-None-");
    EXPECT_EQ(Midi->OutPorts[3].DeviceName, "Capture");
    // The score's one track plays on port 1, which now sounds on the second device.
    ASSERT_NE(Midi->Clock, 0);
    ASSERT_NE(Midi->Piles[1]->Handle, 0);
    // Whatever the device received earlier must not count in the check that it stays silent.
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
        // A choice is made and then cancelled, so the test would notice if the dialog wrote to the
        // engine before OK.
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
    // Entry 0 may be chosen for several ports; only a real device chosen twice is refused. In the
    // first case ports 2 and 4 both have entry 2, the second device.
    const Case cases[] = {
        {"ports 2 and 4 on one device", {1, 2, 0, 2}, true, {0, -1, -1, -1}},
        {"ports 1 and 2 on one device", {2, 2, 0, 0}, true, {0, -1, -1, -1}},
        {"three ports without a device", {1, 0, 0, 0}, false, {0, -1, -1, -1}},
        {"two devices on two ports", {2, 0, 1, 0}, false, {1, -1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // An accepted case changes the ports, so each case starts again from port 1 on device 0
        // and the others without a device.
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
    // The lines come in two sections: the first gives the texts of the two buttons, the second
    // those of this dialog, ending with the refusal message. The quotes are not part of the texts
    // shown.
    for (const char* line :
         {"DLG_000", "\"Fine\"", "\"Back\"", "DLG300_MIDISETUP_000", "\"Ports\"", "\"Out\"", "\"Row\"",
          "\"Unit\"", "\"Bank\"", "\"Limit\"", "\"Hear\"", "\"Bend\"", "\"More\"", "\"Twice!\""})
        PatchLines.Add(line);
    Answer = [this](TFMIDISetup& dialog) {
        Events.push_back(dialog.Caption() + "|" + dialog.Label_Port->Caption() + "|" +
                         dialog.Label_Device->Caption() + "|" + dialog.BT_OK->Caption() + "|" +
                         dialog.BT_Annuler->Caption());
        // Two ports on one device provoke the refusal, so that the translated message is checked
        // as well.
        return Choose({1, 1, 0, 0})(dialog);
    };

    Midi->RunMidiSetup();

    EXPECT_EQ(Events,
              (std::vector<std::string>{"stop", "dialog", "Ports|Row|Unit|Fine|Back", "message: Twice!"}));
}

// The sample through row 1's device, port 1's own: the standard six strings from the lowest, each a
// quarter (480 ticks, 200 ms at tempo 300) after the one before and ringing for a whole note (1920).
TEST_F(MidiSetupTest, TheSamplePlaysTheOpenStringsFromTheLowestAtTempo300)
{
    struct Case
    {
        const char* Name;
        int Capo;
        int String1;
        std::vector<int> Pitches;
    };
    const Case cases[] = {
        {"no capo", 0, 64, {40, 45, 50, 55, 59, 64}},
        {"capo 3", 3, 64, {43, 48, 53, 58, 62, 67}},
        // 125 + 3 = 128 is no note number: the string is left out, the others keep their spacing.
        {"string 1 beyond 127", 3, 125, {43, 48, 53, 58, 62}},
    };
    cPiste& track = *CurrentScore->FirstTrack;
    // Channels count from 1 here: channel 3 gives the status bytes 0x92 and 0x82 expected below.
    track.Channel = track.EffectChannel = 3;
    // Different from the sample's 300, so the check after the dialog shows that the score keeps
    // its own tempo.
    CurrentScore->Tempo = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        track.Capo = c.Capo;
        // String 1 is the highest, so it is the last note of the sample.
        track.Tuning[1] = c.String1;
        capture.Clear();
        Answer = [this](TFMIDISetup& dialog) {
            dialog.Ecouter[1]->Click();
            EXPECT_EQ(Midi->PlayingTempo, 300);
            // A minute is far more than the sample needs: the sixth note starts after 1 second and
            // ends at 1.8 seconds.
            Advance(60 * 1000000);
            return mrCancel;
        };

        Midi->RunMidiSetup();

        EXPECT_EQ(CurrentScore->Tempo, 90);
        std::vector<std::tuple<int, int, int, int64_t, int64_t>> ons, offs;
        // The due times are compared from the first note's. With no notes the start is 0, and the
        // comparison below fails instead of reading past an empty list.
        const int64_t start = Notes(capture, 0x90).empty() ? 0 : std::get<4>(Notes(capture, 0x90)[0]);
        for (std::size_t i = 0; i < c.Pitches.size(); ++i) {
            // For the third string, i is 2: tick 960, due 400000 microseconds after the start. Its
            // note-off comes at tick 2880, due at 1200000, as a whole note lasts 800000.
            const int64_t tick = int64_t(i) * 480;
            ons.emplace_back(0x92, c.Pitches[i], 127, tick, start + int64_t(i) * 200000);
            offs.emplace_back(0x82, c.Pitches[i], 50, tick + 1920, start + int64_t(i) * 200000 + 800000);
        }
        EXPECT_EQ(Notes(capture, 0x90), ons);
        EXPECT_EQ(Notes(capture, 0x80), offs);
    }
}

// A sample from row 3 (the second device) borrows port 1: Cancel gives it its device back, OK gives
// every port the device of its own row.
TEST_F(MidiSetupTest, AfterASampleCancelRestoresPort1AndOkTakesEachRow)
{
    struct Case
    {
        const char* Name;
        TModalResult Answer;
        std::array<int, 4> Devices;
        const char* Port1Name;
    };
    // With OK, port 1 returns to device 0 because its own row still shows it, and port 3 takes
    // device 1 from the row that was sampled.
    const Case cases[] = {
        {"cancel", mrCancel, {0, -1, -1, -1}, "Capture"},
        {"OK", mrOk, {0, -1, 1, -1}, "Capture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The OK case leaves port 3 with a device, so the ports are set anew for each case.
        Midi->OutPorts[1].Device = 0;
        Midi->OutPorts[1].DeviceName = "Capture";
        for (int port = 2; port <= MidiPortCount; ++port)
            Midi->OutPorts[std::size_t(port)].Device = -1;
        second.Clear();
        const TModalResult answer = c.Answer;
        Answer = [this, answer](TFMIDISetup& dialog) {
            dialog.MIDIOutputDevice[3]->SetItemIndex(2);
            dialog.Ecouter[3]->Click();
            Advance(60 * 1000000);
            // While the sample lasts, port 1 has the device of row 3.
            EXPECT_EQ(Midi->OutPorts[1].Device, 1);
            if (answer == mrCancel)
                return mrCancel;
            dialog.BT_OK->Click();
            return dialog.ModalResult();
        };

        Midi->RunMidiSetup();

        EXPECT_FALSE(Notes(second, 0x90).empty());
        EXPECT_EQ(Devices(), c.Devices);
        EXPECT_EQ(Midi->OutPorts[1].DeviceName, c.Port1Name);
    }
}

TEST_F(MidiSetupTest, ASampleWithOneDeviceOnTwoRowsIsRefusedAndPlaysNothing)
{
    Answer = [](TFMIDISetup& dialog) {
        // Row 1 already shows device 0, which is entry 1, so this puts the same device on two
        // rows.
        dialog.MIDIOutputDevice[2]->SetItemIndex(1);
        dialog.Ecouter[2]->Click();
        return mrCancel;
    };

    Midi->RunMidiSetup();

    EXPECT_EQ(Events, (std::vector<std::string>{"stop", "dialog",
                                                "message: A device can be used by one port only."}));
    // The refusal comes before any note is sent, even though row 2's device exists.
    EXPECT_TRUE(Notes(capture, 0x90).empty());
    EXPECT_EQ(Devices(), (std::array<int, 4>{0, -1, -1, -1}));
}

// The patch, bend-limit and input controls show the engine's values and give back what was chosen.
class MidiSetupListsTest : public MidiSetupTest
{
protected:
    // The setup reads the patch folder again when it opens.
    void SetUp() override
    {
        MidiSetupTest::SetUp();
        for (const char* name : {"Alpha", "Beta"}) {
            std::ofstream out(folder.Path() + "fsp/" + name + ".fsp");
            // One line for each of the 128 programs, "Alpha0" to "Alpha127", so a line's text
            // tells both its file and its program.
            for (int program = 0; program < 128; ++program)
                out << name << program << "\r\n";
        }
    }
};

TEST_F(MidiSetupListsTest, TheListsShowTheEngineAndOkReadsThemBack)
{
    // Each setting differs from its neighbours, so a control that reads the wrong port or value
    // shows up in the checks below.
    Midi->OutPorts[2].Patch.Name = "Beta";
    Midi->OutPorts[2].Patch.Load();
    Midi->LimitBend[3] = 1;
    Midi->InPort.Device = 1;
    Midi->InputSensibility = 75;
    Midi->ChannelDetection = 1;
    Answer = [this](TFMIDISetup& dialog) {
        std::vector<std::string> patches;
        for (int i = 0; i < dialog.MIDIOutputPatch[1]->ItemCount(); ++i)
            patches.push_back(dialog.MIDIOutputPatch[1]->Items(i));
        EXPECT_EQ(patches, (std::vector<std::string>{"-None-", "Alpha", "Beta"}));
        std::vector<std::string> inputs;
        for (int i = 0; i < dialog.MIDIInputDevice->ItemCount(); ++i)
            inputs.push_back(dialog.MIDIInputDevice->Items(i));
        EXPECT_EQ(inputs, (std::vector<std::string>{"-None-", "Capture", "Second"}));
        EXPECT_EQ(dialog.MIDIOutputPatch[1]->ItemIndex(), 0);
        EXPECT_EQ(dialog.MIDIOutputPatch[2]->ItemIndex(), 2);
        for (int port = 1; port <= MidiPortCount; ++port)
            EXPECT_EQ(dialog.LimiterPitch1Ton[std::size_t(port)]->Checked(), port == 3) << "port " << port;
        EXPECT_EQ(dialog.MIDIInputDevice->ItemIndex(), 2);
        // The entries go from 0 to 300 in steps of 25, which makes 13; the sensibility of 75 is
        // therefore entry 3.
        EXPECT_EQ(dialog.MidiInSensibility->ItemCount(), 13);
        EXPECT_EQ(dialog.MidiInSensibility->Items(1), "025");
        EXPECT_EQ(dialog.MidiInSensibility->Items(12), "300");
        EXPECT_EQ(dialog.MidiInSensibility->ItemIndex(), 3);
        EXPECT_EQ(dialog.ChannelDetection->ItemIndex(), 1);

        // From here each setting is changed, some switched on and others off, so OK must carry
        // both kinds back to the engine.
        dialog.MIDIOutputPatch[1]->SetItemIndex(1);
        dialog.MIDIOutputPatch[2]->SetItemIndex(0);
        dialog.LimiterPitch1Ton[3]->SetChecked(false);
        dialog.LimiterPitch1Ton[4]->SetChecked(true);
        dialog.MIDIInputDevice->SetItemIndex(1);
        dialog.MidiInSensibility->SetItemIndex(12);
        dialog.ChannelDetection->SetItemIndex(0);
        dialog.BT_OK->Click();
        return dialog.ModalResult();
    };

    Midi->RunMidiSetup();

    EXPECT_EQ(Midi->OutPorts[1].Patch.Name, "Alpha");
    // Loading puts the program number before the text of the line.
    EXPECT_EQ(Midi->OutPorts[1].Patch.Lines[5], "5 - Alpha5");
    // The no-patch entry is stored as an empty name, not as the text shown in the list.
    EXPECT_EQ(Midi->OutPorts[2].Patch.Name, "");
    EXPECT_EQ(Midi->LimitBend, (std::array<uint8_t, MidiPortCount + 1>{0, 0, 0, 0, 1}));
    EXPECT_EQ(Midi->InPort.Device, 0);
    EXPECT_EQ(Midi->InPort.DeviceName, "Capture");
    EXPECT_EQ(Midi->InputSensibility, 300);
    EXPECT_EQ(Midi->ChannelDetection, 0);
}

// Values from the settings file beyond the lists' ranges choose their nearest entry, not none.
TEST_F(MidiSetupListsTest, OutOfRangeSettingsChooseTheNearestEntry)
{
    struct Case
    {
        int Sensibility, Detection, SensibilityEntry, DetectionEntry;
    };
    // 60 / 25 is 2.4 and chooses entry 2, while 63 / 25 is 2.52 and chooses entry 3. Values beyond
    // the ends stop at the first or last entry: 1000 gives 12 and -50 gives 0, and detection 7
    // gives 2.
    const Case cases[] = {{1000, 7, 12, 2}, {-50, -3, 0, 0}, {60, 0, 2, 0}, {63, 2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sensibility);
        Midi->InputSensibility = c.Sensibility;
        Midi->ChannelDetection = c.Detection;
        // No expected entry is -1, so the case fails if the dialog is never shown.
        int sensibility = -1, detection = -1;
        // The closure refers to variables of this pass, so each pass must store a new one before
        // it runs the setup.
        Answer = [&](TFMIDISetup& dialog) {
            sensibility = dialog.MidiInSensibility->ItemIndex();
            detection = dialog.ChannelDetection->ItemIndex();
            return mrCancel;
        };

        Midi->RunMidiSetup();

        EXPECT_EQ(sensibility, c.SensibilityEntry);
        EXPECT_EQ(detection, c.DetectionEntry);
    }
}

} // namespace
