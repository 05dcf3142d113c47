/*
 * Checks how an audio line finds its place in a mixer (by component type, by id, by target or
 * through a destination line) and how a mixer device gets its number and passes changes on. The
 * fixture attaches its recording line to the device beforehand, so setting a type or an id looks
 * the line up at once. Changes raised on the typical mixer reach the handlers only while the
 * device is active, and the tests empty the message queue before they look at what was heard.
 */
#include "audio/MMMixer.h"

#include "tests/audio/TypicalMixer.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the identity changes a line tells its observers.
struct TIdentityCount
{
    // The handler holds this, so the object must stay where it was built for as long as the line
    // may notify.
    explicit TIdentityCount(TMMAudioLine& Line)
    {
        observer.OnNotify = [this](TObject*, void* Data) {
            // The comparison adds 1 for an identity change and 0 when ChangeOf gives null, so
            // other notifications leave the count alone.
            count += ChangeOf<TMMLineIdChange>(Data) != nullptr;
        };
        Line.AddObserver(&observer);
    }
    TMMObserver observer;
    int count = 0;
};

// A recording device component.
struct TRecorder : TMMCustomAudioDevice
{
    TRecorder() : TMMCustomAudioDevice(nullptr) { SetDeviceKind(dkWaveIn); }
};

struct MMMixer : testing::Test
{
    MMMixer() { recording.SetMixer(&device); }

    // Declared first, so it is built before the device and the line and destroyed after both.
    TTypicalMixer typical;
    TMMMixerDevice device{nullptr};
    TMMAudioLine recording{nullptr};
};

TEST_F(MMMixer, TheRecordingDestinationIsFoundByItsComponentType)
{
    recording.SetComponentType(ctDstWaveIn);
    EXPECT_EQ(recording.LineId(), 1);
    EXPECT_EQ(recording.DestinationIndex(), 1);
    EXPECT_EQ(recording.GetConnections(), 4);
    EXPECT_EQ(recording.LineInfo().Name(), "Recording Control");
    EXPECT_EQ(recording.LineInfo().Channels(), 2);
    EXPECT_EQ(recording.LineInfo().Controls(), 1);
    EXPECT_EQ(recording.LineInfo().Flags(), cfActive);
    // The line goes on being identified by its type, not by the id that the search found.
    EXPECT_EQ(recording.LineIdentification(), TMMAudioLine::liComponentType);
}

TEST_F(MMMixer, EachConnectionGivesItsSourceWhichALineOfThatIdReads)
{
    recording.SetComponentType(ctDstWaveIn);
    const char* names[] = {"Microphone", "Line In", "CD Audio", "Synthesizer output"};
    const TMMComponentType types[] = {ctSrcMicrophone, ctSrcLine, ctSrcCD, ctSrcSynthesizer};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The recording line only hands out the ids; each is then read through a separate line
        // that is given nothing but the mixer and that id.
        const TMMLineId id = recording.GetSourceLineId(i);
        EXPECT_EQ(id, TTypicalMixer::SourceIds[i]);
        TMMAudioLine source(nullptr);
        source.SetMixer(&device);
        source.SetLineId(id);
        EXPECT_EQ(source.LineId(), id);
        EXPECT_EQ(source.LineInfo().Name(), names[i]);
        EXPECT_EQ(source.ComponentType(), types[i]);
        EXPECT_EQ(source.LineInfo().Flags(), cfActive | cfSource);
        // A source is not a destination, so it has no destination index even though its id is
        // valid.
        EXPECT_EQ(source.DestinationIndex(), -1);
    }
}

TEST_F(MMMixer, AConnectionIndexOutsideTheSourcesRaisesAndALineWithoutSourcesAnswersNone)
{
    recording.SetComponentType(ctDstWaveIn);
    // With four connections the valid indexes are 0 to 3, so 4 and -1 are the nearest ones outside
    // on either side.
    for (int index : {4, -1})
        EXPECT_EQ(MessageOf<EMMAudioLineError>([&] { recording.GetSourceLineId(index); }),
                  "Connection index out of range");
    TMMAudioLine speakers(nullptr);
    speakers.SetMixer(&device);
    speakers.SetComponentType(ctDstSpeakers);
    ASSERT_EQ(speakers.GetConnections(), 0);
    // With no connections the bounds are 0 and -1, taken in either order.
    EXPECT_EQ(speakers.GetSourceLineId(0), badLineId);
    EXPECT_EQ(speakers.GetSourceLineId(-1), badLineId);
    // 1 lies beyond both bounds, so it raises although the line has no sources at all.
    EXPECT_THROW(speakers.GetSourceLineId(1), EMMAudioLineError);
}

TEST_F(MMMixer, EveryUpdateTellsOneIdentityChange)
{
    TIdentityCount heard(recording);
    // An explicit update is told even though no property was set before it.
    recording.UpdateLine();
    EXPECT_EQ(heard.count, 1);
    recording.SetComponentType(ctDstWaveIn);
    EXPECT_EQ(heard.count, 2);
    // Setting the type it already has is not an update, so the count stays at 2.
    recording.SetComponentType(ctDstWaveIn);
    EXPECT_EQ(heard.count, 2);
    recording.SetLineId(TTypicalMixer::SourceIds[0]);
    EXPECT_EQ(heard.count, 3);
    // Without a mixer the line keeps what it has but still tells its observers.
    recording.SetMixer(nullptr);
    EXPECT_EQ(heard.count, 4);
    EXPECT_EQ(recording.LineId(), TTypicalMixer::SourceIds[0]);
}

TEST_F(MMMixer, ALineWithoutMixerKeepsItsIdUntilAValidMixerDoesNotKnowIt)
{
    TMMAudioLine line(nullptr);
    line.SetLineId(77);
    EXPECT_EQ(line.LineId(), 77);
    line.SetMixer(&device);
    EXPECT_EQ(line.LineId(), badLineId);
    EXPECT_EQ(line.LineInfo().Name(), "");
}

TEST_F(MMMixer, ALineFoundByTargetIsLostWhenTheTargetGoes)
{
    auto recorder = std::make_unique<TRecorder>();
    recording.SetTarget(recorder.get());
    EXPECT_EQ(recording.LineIdentification(), TMMAudioLine::liTarget);
    EXPECT_EQ(recording.LineId(), 1);
    EXPECT_EQ(recording.LineInfo().Name(), "Recording Control");
    // Destroying the target must clear the line's pointer to it and give up the id found through
    // it; otherwise Target would point to a destroyed object.
    recorder.reset();
    EXPECT_EQ(recording.Target(), nullptr);
    EXPECT_EQ(recording.LineId(), badLineId);

    TMMMixerDevice recorderMixer(nullptr);
    EXPECT_EQ(MessageOf<EMMMixerDeviceError>([&] { recording.SetTarget(&recorderMixer); }),
              "Can't target to mixer");
}

TEST_F(MMMixer, DestLineMustBeALine)
{
    TMMMixerDevice other(nullptr);
    EXPECT_EQ(MessageOf<EMMMixerDeviceError>([&] { recording.SetDestLine(&other); }),
              "DestLine should be TMMAudioLine");
}

TEST_F(MMMixer, ASourceIsFoundThroughItsDestinationByComponentType)
{
    recording.SetComponentType(ctDstWaveIn);
    TMMAudioLine source(nullptr);
    source.SetMixer(&device);
    source.SetComponentType(ctSrcCD);
    source.SetDestLine(&recording);
    // Index 2 is the CD Audio connection among the four of the recording line.
    EXPECT_EQ(source.LineId(), TTypicalMixer::SourceIds[2]);
    EXPECT_EQ(source.LineInfo().Name(), "CD Audio");
}

TEST_F(MMMixer, AMixerCannotFollowAMixerNorOpenWithoutADevice)
{
    TMMMixerDevice other(nullptr);
    EXPECT_EQ(MessageOf<EMMMixerDeviceError>([&] { device.SetDevice(&other); }),
              "Mixer can't reference mixer");
    // The invalid number is accepted here; the error comes only on opening, and the device must
    // then still be inactive.
    device.SetDeviceId(InvalidId);
    EXPECT_EQ(MessageOf<EMMMixerDeviceError>([&] { device.SetActive(true); }), "Device not valid");
    EXPECT_FALSE(device.Active());
}

TEST_F(MMMixer, AMixerFollowingADeviceTakesTheNumberOfTheMixerServingIt)
{
    // Two recorders are needed, so that number 1 is an existing device that the mixer nevertheless
    // has no line for.
    typical.waveIn.Devices = {"Fake recording device", "Another recorder"};
    auto recorder = std::make_unique<TRecorder>();
    recorder->SetDeviceId(1);
    // No line of the mixer stands for the second recorder.
    device.SetDevice(recorder.get());
    EXPECT_EQ(device.DeviceId(), InvalidId);
    EXPECT_EQ(recording.LineId(), badLineId);
    recording.SetComponentType(ctDstWaveIn);
    EXPECT_EQ(recording.LineId(), badLineId);
    // The lines follow the mixer as it follows the recorder.
    recorder->SetDeviceId(0);
    EXPECT_EQ(device.DeviceId(), 0);
    EXPECT_EQ(recording.LineId(), 1);
    recorder.reset();
    EXPECT_EQ(device.Device(), nullptr);
    // Losing the recorder clears the reference but not the number: the mixer keeps the 0 it found
    // last.
    EXPECT_EQ(device.DeviceId(), 0);
}

TEST_F(MMMixer, OnlyAnOpenMixerTellsOfLineAndControlChanges)
{
    std::vector<std::string> heard;
    device.OnLineChange = [&](TObject*, TMMLineId Line) { heard.push_back("line " + std::to_string(Line)); };
    device.OnControlChange = [&](TObject*, TMMLineId Line, TMMControlId Control) {
        heard.push_back("control " + std::to_string(Line) + " " + std::to_string(Control));
    };
    typical.mixer.ChangeLine(0, 1);
    // The queue is emptied before the check, so a change that was merely waiting could not be
    // missed.
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(heard.empty());

    device.SetActive(true);
    ASSERT_TRUE(device.Active());
    typical.mixer.ChangeLine(0, 1);
    typical.mixer.ChangeControl(0, TTypicalMixer::MuteId);
    // A control the mixer does not know belongs to no line.
    typical.mixer.ChangeControl(0, 99);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(heard, (std::vector<std::string>{"line 1", "control 0 1", "control -1 99"}));

    device.SetActive(false);
    typical.mixer.ChangeLine(0, 1);
    ASSERT_TRUE(HandleQueuedMessages());
    // Still the three entries from the open period: after closing, the same line change adds
    // nothing.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(MMMixer, ALineHearsTheChangesOfItselfAndOfItsControlsOnly)
{
    recording.SetComponentType(ctDstWaveIn);
    std::vector<std::string> heard;
    recording.OnChange = [&](TObject*) { heard.push_back("line"); };
    recording.OnControlChange = [&](TObject*, TMMLineId Line, TMMControlId Control) {
        heard.push_back("control " + std::to_string(Line) + " " + std::to_string(Control));
    };
    // The line hears of changes through its device, so the device has to be open first.
    device.SetActive(true);
    typical.mixer.ChangeLine(0, 0);
    typical.mixer.ChangeControl(0, TTypicalMixer::MuteId);
    typical.mixer.ChangeLine(0, 1);
    typical.mixer.ChangeControl(0, TTypicalMixer::MuxId);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(heard, (std::vector<std::string>{"line", "control 1 2"}));
}

TEST(MMMixerComponentTypes, MapOneToOneOntoTheSystemsAndUnknownValuesRaise)
{
    const std::pair<TMMComponentType, std::uint32_t> cases[] = {
        {ctDstDigital, 1},     {ctDstSpeakers, 4},         {ctDstUndefined, 0},      {ctDstWaveIn, 7},
        {ctSrcAnalog, 0x100A}, {ctSrcSynthesizer, 0x1004}, {ctSrcUndefined, 0x1000}, {ctSrcWaveOut, 0x1008},
    };
    // Both directions run over the same table, so a value mapped wrongly one way cannot hide
    // behind the other.
    for (const auto& [type, value] : cases) {
        EXPECT_EQ(ComponentTypeToAPI(type), value);
        EXPECT_EQ(ComponentTypeFromAPI(value), type);
    }
    // The value is one above 0x100A, the largest in the table.
    EXPECT_EQ(MessageOf<EMMMixerServiceError>([] { ComponentTypeFromAPI(0x100B); }),
              "Undefined API component type");
}

} // namespace
