/*
 * Checks how the engine chooses devices and patches, which messages it sends to a port and how it
 * treats tempo and the clock. A case writes patch files and settings first, since CreateEngine
 * chooses from them, and then starts or prepares playback, which sends each channel its set-up. A
 * capture device records what is sent; clearing it separates those opening messages from the ones
 * under test.
 */
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/midi/MidiFixture.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace {

class EngineTest : public MidiFixture
{
protected:
    void WritePatch(const std::string& name, int lines)
    {
        // The lines carry no number of their own; loading adds it, as in "5 - Instrument 5".
        std::ofstream out(folder.Path() + "fsp/" + name + ".fsp");
        for (int i = 0; i < lines; ++i)
            out << "Instrument " << i << "\r\n";
    }
};

TEST_F(EngineTest, FreshInstallPlaysThroughDeviceZeroWithGeneralMidi)
{
    // A second file, so that "General MIDI" has to be picked by its name.
    WritePatch("Another", 128);
    WritePatch("General MIDI", 128);
    CreateEngine();
    ASSERT_EQ(Midi->OutputDevices.Count(), 1);
    EXPECT_EQ(Midi->OutPorts[1].Device, 0);
    EXPECT_EQ(Midi->OutPorts[1].DeviceName, "Capture");
    EXPECT_EQ(Midi->OutPorts[1].Patch.Name, "General MIDI");
    EXPECT_EQ(Midi->OutPorts[1].Patch.Lines[5], "5 - Instrument 5");
    EXPECT_EQ(Midi->OutPorts[2].Device, -1);
    EXPECT_EQ(Midi->OutPorts[2].DeviceName, "-None-");
    EXPECT_EQ(Midi->OutPorts[2].Patch.Lines[127], "127 - no patch");
    EXPECT_EQ(Midi->InPort.Device, -1);
    EXPECT_EQ(Midi->Clock, 0); // nothing opens before it is needed
}

TEST_F(EngineTest, SettingsChooseDevicesAndPatchesThatExist)
{
    WritePatch("Short", 40);
    WritePatch("General MIDI", 128);
    Config->MidiOut[1] = "Gone";
    Config->MidiOut[3] = "Capture";
    Config->PatchInstr[3] = "Short";
    Config->PatchInstr[4] = "Missing";
    Config->LimitBend[3] = true;
    Config->MidiInSensibility = 250;
    CreateEngine();
    EXPECT_EQ(Midi->OutPorts[1].Device, 0); // the named device is gone: the default stays
    EXPECT_EQ(Midi->OutPorts[3].Device, 0);
    // A patch file of 40 lines stays at 40 and is not filled up to 128.
    EXPECT_EQ(Midi->OutPorts[3].Patch.Lines.Count(), 40);
    EXPECT_EQ(Midi->OutPorts[4].Patch.Name, "");
    EXPECT_EQ(Midi->LimitBend[3], 1);
    EXPECT_EQ(Midi->InputSensibility, 250);

    // A fresh cConfig shows that the values come from the engine: the missing device "Gone" is
    // stored as "Capture", the one in use.
    cConfig saved;
    Midi->StoreSettings(saved);
    EXPECT_EQ(saved.MidiOut[1], "Capture");
    EXPECT_EQ(saved.MidiOut[2], ""); // no device: empty
    EXPECT_EQ(saved.PatchInstr[3], "Short");
    EXPECT_TRUE(saved.LimitBend[3]);
    EXPECT_EQ(saved.MidiInSensibility, 250);
}

TEST_F(EngineTest, MissingPatchFileNamesTheProblem)
{
    CreateEngine();
    // Set by hand after start-up, since a missing name read from the settings is cleared instead.
    Midi->OutPorts[2].Patch.Name = "Nowhere";
    Midi->OutPorts[2].Patch.Load();
    ASSERT_EQ(Midi->OutPorts[2].Patch.Lines.Count(), 128);
    EXPECT_EQ(Midi->OutPorts[2].Patch.Lines[0], "0 - patch not found");
}

TEST_F(EngineTest, NoOutputDeviceOpensNothingAndSucceeds)
{
    // The devices have to be gone before the engine is created, or port 1 would take device 0.
    ASSERT_TRUE(SetMidiDevices({}));
    CreateEngine();
    EXPECT_EQ(Midi->OutPorts[1].Device, -1);
    EXPECT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    for (int port = 1; port <= MidiPortCount; ++port)
        EXPECT_EQ(Midi->Piles[std::size_t(port)]->Handle, 0);
}

struct LevelCase
{
    int level;
    uint8_t value;
};

TEST_F(EngineTest, SetUpAndLevelsReachEveryChannelOfTheTrack)
{
    CreateEngine();
    cPiste& track = *CurrentScore->FirstTrack;
    track.Channel = 1;
    track.EffectChannel = 2;
    Midi->LimitBend[1] = 1;
    StartFast();
    EXPECT_EQ(SentMessages().size(), 18u); // set-up (4 x 2 channels) and the five levels (x 2)
    capture.Clear();
    // Levels are multiplied by 8 and capped: 15 gives 120 and 16 gives 127.
    for (const LevelCase c : {LevelCase{16, 127}, LevelCase{15, 120}, LevelCase{0, 0}})
        Midi->SendVolume(track, c.level);
    // With both channels equal, a message goes out once and not twice.
    track.EffectChannel = 1;
    Midi->SendPhaser(track, 4);
    Midi->SendTremolo(track, 5);
    Midi->SendProgramChange(track, 25);
    const std::vector<MidiMessage> sent = SentMessages();
    const std::vector<std::tuple<int, int, int>> expected{{0xB0, 7, 127}, {0xB1, 7, 127}, {0xB0, 7, 120},
                                                          {0xB1, 7, 120}, {0xB0, 7, 0},   {0xB1, 7, 0},
                                                          {0xB0, 92, 32}, {0xB0, 95, 40}, {0xC0, 25, 0}};
    std::vector<std::tuple<int, int, int>> got;
    for (const MidiMessage& m : sent)
        got.emplace_back(m.Status, m.Data1, m.Data2);
    EXPECT_EQ(got, expected);
}

TEST_F(EngineTest, ChannelSetUpUsesTheBendRangeOfThePort)
{
    CreateEngine();
    Midi->LimitBend[1] = 1;
    StartFast();
    const std::vector<MidiMessage> sent = SentMessages();
    ASSERT_EQ(sent.size(), 9u); // the set-up, then the five levels of the cursor's track
    // Controllers 100 and 101 select the parameter that controller 6 then sets, here a bend range
    // of 2 semitones, so they have to come first. The wheel is centred after that.
    EXPECT_EQ(sent[0].Data1, 100);
    EXPECT_EQ(sent[1].Data1, 101);
    EXPECT_EQ(sent[2].Data1, 6);
    EXPECT_EQ(sent[2].Data2, 2);
    EXPECT_EQ(sent[3].Status, 0xE0);
    EXPECT_EQ(sent[3].Data2, 64);
}

TEST_F(EngineTest, MuteAndSoloSilenceTheRightTracks)
{
    CreateEngine();
    cPiste* soloed = CurrentScore->InsertTrackAfter(CurrentScore->FirstTrack);
    CurrentScore->InitTrack(soloed, false);
    soloed->Channel = soloed->EffectChannel = 2;
    soloed->Solo = 1;
    CurrentScore->FirstTrack->Channel = CurrentScore->FirstTrack->EffectChannel = 1;
    StartFast();
    EXPECT_EQ(SentMessages().size(), 13u); // four set-up messages per track, five levels for the cursor's
    capture.Clear();
    Midi->ApplyMuteSolo();
    EXPECT_EQ(Midi->SoloActive, 1);
    const std::vector<MidiMessage> sent = SentMessages();
    // The track without solo gets controller 123, all notes off, and only once because its two
    // channels are the same. The soloed track gets nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Status, 0xB0);
    EXPECT_EQ(sent[0].Data1, 123);
}

TEST_F(EngineTest, TempoFollowsTheSpeedFactor)
{
    CreateEngine();
    Midi->SetPlaybackTempo(120);
    EXPECT_EQ(Midi->PlayingTempo, 120);
    Midi->FactorOn = 1;
    // Takes effect at the next SetPlaybackTempo: 100 x 0.75 = 75.
    Midi->SpeedFactor = 0.75;
    Midi->SetPlaybackTempo(100);
    EXPECT_EQ(Midi->PlayingTempo, 75);
    Midi->SetPlaybackTempo(0); // refused: no division by zero
    EXPECT_EQ(Midi->PlayingTempo, 75);
}

TEST_F(EngineTest, AllPlayedAfterAPreviewStopsTheClock)
{
    CreateEngine();
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, true));
    cPile& pile = *Midi->Piles[1];
    pile.BuildTrackLists(1, true);
    // The last argument is the event's time, so the note lasts 48 ticks.
    pile.First->AddEvent(0x90, 60, 127, 0, 0);
    pile.First->AddEvent(0x80, 60, 50, 0, 48);
    pile.MergeTrackQueues(nullptr);
    SetTempo(Midi->Clock, 1000);
    StartSync(Midi->Clock);
    pile.SendAllEvents();
    Midi->Playing = 0;
    EXPECT_EQ(SentMessages().size(), 4u + 7u + 2u); // set-up, program and six levels, the two notes
    // The notification stops the clock: its position no longer moves.
    uint32_t last = GetPosition(Midi->Clock, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] {
        const uint32_t now = GetPosition(Midi->Clock, 0);
        const bool halted = now == last;
        last = now;
        return halted && now > 0;
    }));
}

} // namespace
