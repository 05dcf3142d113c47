#include "tests/forms/AudioControlsForm.h"

#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/audio/FakeTimerService.h"
#include "tests/platform/PumpMessages.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The window of the audio controls over its fake mixer, the shared 25 ms timer ticked by hand.
struct AudioControlsForm : testing::Test
{
    AudioControlsForm() { form->Show(); }

    // One tick of the shared timer, and the poll it posted.
    void Tick()
    {
        timers.Fire();
        ASSERT_TRUE(HandleQueuedMessages());
    }

    // The controls join the shared timer as they are made.
    TFakeTimerService timers;
    TAudioControlsMixer fake;
    std::unique_ptr<TAudioControlsForm> form = std::make_unique<TAudioControlsForm>(nullptr);
};

// Both bars have 50 segments of 3 pixels and the logarithmic scale of -35 to 0 dB: a value of d dB
// lights (d + 35) x 50 / 35 of them. The meter's needle runs over -50 to 0 dB: (d + 50) x 32767 / 50.
// The peak meter spans -32768..32767, so the connector passes its values on unscaled; the meter,
// alone in its pair, gets both channels as one: the larger.
TEST_F(AudioControlsForm, TheBarsAndTheMeterFollowThePeakMeterAtEachPoll)
{
    ASSERT_EQ(form->LeftLevel->SegmentCount(), 50);
    ASSERT_EQ(form->RightLevel->SegmentCount(), 50);
    EXPECT_EQ(form->RightLevel->Orientation(), loVertical);
    const struct
    {
        std::int32_t left, right;
        int leftSegments, rightSegments, needle;
    } cases[] = {
        // -7.0 and -21.0 dB: 40 and 20 segments; the needle at 43.0 x 32767 / 50 = 28179.8.
        {14637, 2920, 40, 20, 28180},
        // -30.0 dB: 7.14 segments, the needle at 40 % of the arc, 13105.8; silence lights nothing.
        {1036, 0, 7, 0, 13106},
        // Full scale lights every segment and pins the needle at the right end.
        {32767, 0, 50, 0, 32767},
        // Negative values count by their magnitude, the most negative one over full scale; the
        // meter's single value is the larger of the two, -1036.
        {-32768, -1036, 50, 7, 13106},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        fake.Peak() = {c.left, c.right};
        Tick();
        EXPECT_EQ(form->LeftLevel->Level(), c.leftSegments);
        EXPECT_EQ(form->RightLevel->Level(), c.rightSegments);
        EXPECT_EQ(form->Meter->Needle(), c.needle);
    }

    // Nothing moves between polls.
    fake.Peak() = {14637, 2920};
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(form->LeftLevel->Level(), 50);
    EXPECT_EQ(form->Meter->Needle(), 13106);
}

// 65535 in 32 steps of 2047.96875; the track of 183 - 2 x 6 = 171 pixels leaves the thumb of 11
// pixels 160 to move in, 5 a step. The thumb stands at the top of the track, above the scale.
TEST_F(AudioControlsForm, TheSlidersMoveTheVolumeByMouseAndKeys)
{
    TMMCustomMixerSlider& slider = *form->LeftVolume;
    ASSERT_EQ(slider.Max(), 32);
    // 49152 / 2047.96875 = 24.0: the thumb at 6 + 24 x 5.
    ASSERT_EQ(slider.Position(), 24);
    ASSERT_EQ(slider.ThumbRect(), Rect(126, 6, 137, 29));
    // 16384 / 2047.96875 = 8.0.
    EXPECT_EQ(form->RightVolume->Position(), 8);

    // Dragged by 15 pixels: 3 steps, 27 x 2047.96875 = 55295.2.
    SimulateMouse(slider, maDown, mbLeft, 0, Point(131, 17));
    SimulateMouse(slider, maMove, mbLeft, ssLeft, Point(146, 17));
    SimulateMouse(slider, maUp, mbLeft, ssLeft, Point(146, 17));
    EXPECT_EQ(slider.Position(), 27);
    EXPECT_EQ(fake.Volume(), (std::vector<std::int32_t>{55295, 16384}));

    // The press gave the slider the focus.
    const struct
    {
        WORD key;
        int position;
        std::int32_t volume;
    } keys[] = {
        {VK_LEFT, 26, 53247},  // 26 x 2047.96875 = 53247.2
        {VK_PRIOR, 31, 63487}, // 31 x 2047.96875 = 63487.0
        {VK_PRIOR, 32, 65535}, // a page beyond the end stops there
        {VK_HOME, 0, 0},       // Min on a slider that runs left to right
        {VK_RIGHT, 1, 2048},   // 2047.96875
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QueueKey(*form, k.key, 0);
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(slider.Position(), k.position);
        EXPECT_EQ(fake.Volume(), (std::vector<std::int32_t>{k.volume, 16384}));
    }
}

TEST_F(AudioControlsForm, TheTwoEqualSlidersDrawThroughOneBitmap)
{
    ASSERT_NE(form->LeftVolume->Bitmap(), nullptr);
    EXPECT_EQ(form->LeftVolume->Bitmap(), form->RightVolume->Bitmap());
    EXPECT_EQ(form->LeftVolume->Bitmap()->Width(), 183);
    EXPECT_EQ(form->LeftVolume->Bitmap()->Height(), 50);
}

// Designed 400 high, frame and all; loaded, its client area is as high as the designer says.
TEST_F(AudioControlsForm, TheDesignerSetsTheClientHeightOnceLoaded)
{
    EXPECT_EQ(form->ClientHeight(), TAudioControlsForm::RuntimeHeight);
    EXPECT_EQ(form->Width(), 490);
}

} // namespace
