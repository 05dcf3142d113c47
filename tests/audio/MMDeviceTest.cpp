/*
 * Checks how audio device components choose a device number, open, close and report changes, using
 * fake wave and mixer layers. The fixture creates those fakes first and a test builds its
 * components on them, so editing a fake's device list changes what the components answer. A probe
 * component writes its calls and notifications into a log owned by the test, and the tests on
 * opening compare the order of its entries. The last two tests do without the fixture: one looks
 * up a device's mixer, the other covers turning result codes into exceptions.
 */
#include "audio/MMDevice.h"

#include "audio/MMMixer.h"
#include "platform/audio/FakeWaveOut.h"
#include "tests/audio/TypicalMixer.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A recording device component that notes its opening and closing, the changes its observers
// hear and its OnChange, in order.
class TProbeDevice : public TMMCustomAudioDevice
{
public:
    explicit TProbeDevice(std::vector<std::string>& Log) : TMMCustomAudioDevice(nullptr), log(Log)
    {
        SetDeviceKind(dkWaveIn);
        observer.OnNotify = [this](TObject*, void* Data) {
            if (ChangeOf<TMMDeviceChange>(Data))
                log.push_back("device change");
        };
        AddObserver(&observer);
        OnChange = [this](TObject*) { log.push_back("OnChange"); };
        // Drops whatever construction itself noted, so a test's log begins with its own first
        // step. The log belongs to the caller and has to outlive the probe.
        log.clear();
    }

protected:
    void Open() override
    {
        log.push_back("open");
        TMMCustomAudioDevice::Open();
    }
    void Close() override
    {
        log.push_back("close");
        TMMCustomAudioDevice::Close();
    }

private:
    std::vector<std::string>& log;
    TMMObserver observer;
};

struct MMDevice : testing::Test
{
    MMDevice() { waveIn.Devices = {"First recorder", "Second recorder"}; }

    TFakeWaveIn waveIn;
    TFakeWaveOut waveOut;
    TFakeMixer mixer;
    std::vector<std::string> log;
};

TEST_F(MMDevice, AKindWithoutDevicesIsInvalidHasEmptyCapsAndAcceptsOnlyTheSpecialNumbers)
{
    waveIn.Devices.clear();
    waveOut.Devices.clear();
    // The base stands for a playback device; the mixer kind here has a fake mixer without devices.
    TMMCustomAudioDevice playback(nullptr);
    TMMMixerDevice emptyMixer(nullptr);
    TProbeDevice recorder(log);
    for (TMMCustomAudioDevice* device :
         std::vector<TMMCustomAudioDevice*>{&playback, &emptyMixer, &recorder}) {
        EXPECT_EQ(device->DeviceCount(), 0);
        EXPECT_FALSE(device->IsDeviceValid());
        EXPECT_EQ(device->DeviceCaps().ManufacturerId(), 0);
        EXPECT_EQ(device->DeviceCaps().ProductName(), "");
        // With no devices, 0 is still accepted, as are the two special numbers, while 1 raises.
        // The refused call leaves the number at InvalidId.
        device->SetDeviceId(0);
        device->SetDeviceId(MapperId);
        device->SetDeviceId(InvalidId);
        EXPECT_EQ(device->DeviceId(), InvalidId);
        EXPECT_EQ(MessageOf<EMMDeviceError>([&] { device->SetDeviceId(1); }), "Device id is out of range");
        EXPECT_EQ(device->DeviceId(), InvalidId);
    }
}

TEST_F(MMDevice, TheChosenDevicesNameIsRead)
{
    TProbeDevice recorder(log);
    EXPECT_EQ(recorder.DeviceCount(), 2);
    EXPECT_TRUE(recorder.IsDeviceValid());
    EXPECT_EQ(recorder.DeviceCaps().ProductName(), "First recorder");
    recorder.SetDeviceId(1);
    EXPECT_EQ(recorder.DeviceCaps().ProductName(), "Second recorder");
    // Two devices have the numbers 0 and 1, so 2 is the first out of range; the failed call keeps
    // device 1 chosen.
    EXPECT_THROW(recorder.SetDeviceId(2), EMMDeviceError);
    EXPECT_EQ(recorder.DeviceCaps().ProductName(), "Second recorder");
}

TEST_F(MMDevice, PlaybackDevicesAreCountedAndNamedByTheWaveOutputLayer)
{
    waveOut.Devices = {"Speakers", "Headphones", "Line out"};
    TMMCustomAudioDevice playback(nullptr);
    ASSERT_EQ(playback.DeviceKind(), dkWaveOut);
    EXPECT_EQ(playback.DeviceCount(), 3);
    EXPECT_TRUE(playback.IsDeviceValid());
    playback.SetDeviceId(2);
    EXPECT_EQ(playback.DeviceCaps().ProductName(), "Line out");
    EXPECT_THROW(playback.SetDeviceId(3), EMMDeviceError);
}

TEST_F(MMDevice, TheMixersIdentityIsSplitIntoItsFields)
{
    TTableMixer::TDevice device;
    // The version packs two numbers into one word: 0x0A14 has the high byte 0x0A = 10 and the low
    // byte 0x14 = 20. The name is cut to 31 characters, which is what a 32-character field holds
    // beside its terminating zero.
    device.Caps = {31, 7, 0x0A14, "A mixer with a name longer than thirty-one characters", 0};
    mixer.Devices().push_back(device);
    mixer.Renumber();
    TMMMixerDevice component(nullptr);
    EXPECT_EQ(component.DeviceCaps().ManufacturerId(), 31);
    EXPECT_EQ(component.DeviceCaps().ProductId(), 7);
    EXPECT_EQ(component.DeviceCaps().VerMajor(), 10);
    EXPECT_EQ(component.DeviceCaps().VerMinor(), 20);
    EXPECT_EQ(component.DeviceCaps().ProductName(), "A mixer with a name longer than");
}

TEST_F(MMDevice, ChoosingTheSameDeviceAgainDoesNothing)
{
    TProbeDevice recorder(log);
    recorder.SetActive(true);
    recorder.SetDeviceId(1);
    log.clear();
    recorder.SetDeviceId(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(MMDevice, ChangingTheDeviceOfAnOpenOneClosesTellsAndOpensAgain)
{
    TProbeDevice recorder(log);
    recorder.SetActive(true);
    // Activating closes first although nothing was open, so a Close override has to cope with a
    // device that is not open.
    EXPECT_EQ(log, (std::vector<std::string>{"close", "open"}));
    log.clear();
    recorder.SetDeviceId(1);
    // The first close precedes the notifications, so listeners hear of the new device while the
    // old one is already closed. The second close and the open are the pair that activating gives.
    EXPECT_EQ(log, (std::vector<std::string>{"close", "device change", "OnChange", "close", "open"}));
    EXPECT_TRUE(recorder.Active());
}

TEST_F(MMDevice, ActiveGivenWhileLoadingTakesEffectOnlyWhenLoaded)
{
    TProbeDevice recorder(log);
    recorder.BeginLoading();
    recorder.SetActive(true);
    // Active reads back the request at once, while the empty log shows that nothing is opened
    // before Loaded.
    EXPECT_TRUE(recorder.Active());
    EXPECT_TRUE(log.empty());
    recorder.Loaded();
    EXPECT_EQ(log, (std::vector<std::string>{"close", "open"}));
    EXPECT_TRUE(recorder.Active());
}

TEST_F(MMDevice, OnlyRecordingHasTheSystemsChoiceOfDevice)
{
    TProbeDevice recorder(log);
    EXPECT_TRUE(recorder.Mapper());
    waveIn.Devices.clear();
    EXPECT_FALSE(recorder.Mapper());
    TMMMixerDevice mixerDevice(nullptr);
    EXPECT_FALSE(mixerDevice.Mapper());
}

TEST(MMDeviceMixer, TheMixerOfADeviceIsTheOneWithALineStandingForIt)
{
    TTypicalMixer typical;
    typical.waveIn.Devices = {"Fake recording device", "Another recorder"};
    std::vector<std::string> log;
    TProbeDevice recorder(log);
    // Recorder 0 is matched to mixer 0. Recorder 1 has no mixer line standing for it, which is
    // answered with InvalidId and not with an exception.
    EXPECT_EQ(recorder.GetMixerId(), 0);
    recorder.SetDeviceId(1);
    EXPECT_EQ(recorder.GetMixerId(), InvalidId);
}

TEST(MMCheck, ToleratedCodesAreAnsweredAndOthersRaiseWithTheirCode)
{
    // A tolerated code comes back as the result, so the caller can act on it; success passes even
    // when the list does not name it.
    EXPECT_EQ(MMCheckExcept(MIXERR_INVALLINE, {MIXERR_INVALLINE, MMSYSERR_NODRIVER}), MIXERR_INVALLINE);
    EXPECT_EQ(MMCheckExcept(MMSYSERR_NOERROR, {MIXERR_INVALLINE}), MMSYSERR_NOERROR);
    // MIXERR_INVALCONTROL is MIXERR_BASE + 1 = 1024 + 1, the 1025 in the message.
    EXPECT_EQ(MessageOf<EMMMCIError>([] { MMCheckExcept(MIXERR_INVALCONTROL, {MIXERR_INVALLINE}); }),
              "MMSystem error: 1025");
    EXPECT_EQ(EMMMCIError(1025).ErrorCode(), 1025);
    EXPECT_NO_THROW(MMCheck(0));
    EXPECT_THROW(MMCheck(MMSYSERR_BADDEVICEID), EMMMCIError);
}

} // namespace
