#include "tests/midi/MidiFixture.h"

#include "midi/uMxMidiDef.h"
#include "platform/midi/SequencerDevices.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/Translations.h"

#include <filesystem>

void MidiFixture::SetUp()
{
    std::filesystem::create_directories(folder.Path() + "fsp");
    SetTranslation("Gene-Piste", "Track");
    SetTranslation("Gene-AucunPort", "None");
    SetTranslation("Gene-AucunPatch", "no patch");
    SetTranslation("Gene-FichierPatchNonTrouve", "patch not found");
    MidiDeviceList devices;
    devices.Outputs.push_back(capture.Output());
    ASSERT_TRUE(SetMidiDevices(std::move(devices)));
    Config = new cConfig;
    Affichage = new cAffichage;
    CurrentScore = new cPartition;
    CurrentScore->Reset();
    // One channel per track unless a case asks for an effect channel of its own.
    CurrentScore->FirstTrack->EffectChannel = CurrentScore->FirstTrack->Channel;
    FEvtRecipient = new TFEvtRecipient(nullptr);
}

void MidiFixture::CreateEngine()
{
    Midi = new cMidi;
}

void MidiFixture::TearDown()
{
    delete Midi;
    Midi = nullptr;
    delete FEvtRecipient;
    delete CurrentScore;
    CurrentScore = nullptr;
    delete Affichage;
    Affichage = nullptr;
    delete Config;
    Config = nullptr;
    SetMidiDevices(DefaultMidiDevices({}));
    LanguageDictionary.Clear();
}

void MidiFixture::StartFast()
{
    ASSERT_TRUE(Midi->PreparePlayback(CurrentScore, false));
    SetTempo(Midi->Clock, 1000);
    StartSync(Midi->Clock);
    // The library says when a port has played everything; the engine stops the clock on that unless
    // it is playing, and a stopped clock would keep later messages waiting. Only the flag is raised:
    // a real start would prepare the ports again and set the score's tempo.
    Midi->Playing = 1;
}

std::vector<MidiMessage> MidiFixture::SentMessages()
{
    // A port plays under the library's lock, so once it has nothing pending its messages are all
    // in the capture device.
    EXPECT_TRUE(PumpMessagesUntil([&] {
        for (int port = 1; port <= MidiPortCount; ++port) {
            const int32_t handle = Midi->Piles[std::size_t(port)]->Handle;
            if (handle != 0 && MidiOutPending(handle) > 0)
                return false;
        }
        return true;
    }));
    std::vector<MidiMessage> out;
    for (const CaptureDevice::Captured& c : capture.Events())
        out.push_back(c.Message);
    return out;
}
