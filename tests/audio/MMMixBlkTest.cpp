#include "audio/MMMixBlk.h"

#include "audio/MMPanel.h"
#include "tests/audio/FakeTimerService.h"
#include "tests/audio/TypicalMixer.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

namespace {

// A block slider as the block sees one: it records what the block binds it to.
struct TSliderDouble : TLabel, TMMBlockSlider
{
    explicit TSliderDouble(int Kind) : TLabel(nullptr), TMMBlockSlider(static_cast<TControl&>(*this))
    {
        SetKind(Kind);
    }
    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TLabel::SetParent(Parent); });
    }
    void SetControl(TMMCustomMixerControl* Value) override { Bound = Value; }
    void SetChannel(TMMChannel Value) override { Channel = Value; }

    TMMCustomMixerControl* Bound = nullptr;
    TMMChannel Channel = chLeft;
};

// A block level bar: the connector's target, and whether the block set it upright.
struct TLevelDouble : TLabel, TMMBlockLevel, TMMLevelTarget
{
    explicit TLevelDouble(int Kind) : TLabel(nullptr), TMMBlockLevel(static_cast<TControl&>(*this))
    {
        SetKind(Kind);
    }
    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TLabel::SetParent(Parent); });
    }
    TMMLevelTarget& Level() override { return *this; }
    void SetVertical() override { Vertical = true; }
    TComponent& TargetComponent() override { return *this; }
    void SetValue(int) override {}
    void SetActive(bool) override {}
    void SetBitLength(TMMBits) override {}

    bool Vertical = false;
};

// A block for the recording selector, with a source line to show and one check box.
struct MMMixBlk : testing::Test
{
    MMMixBlk()
    {
        typical.mixer.Devices()[0].Destinations[1].Sources[1].Controls = {
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_PEAKMETER, "Peak", 0, -32768, 32767)};
        typical.mixer.Renumber();
        recording.SetMixer(&device);
        recording.SetComponentType(ctDstWaveIn);
        mux.SetAudioLine(&recording);
        mux.SetControlType(ctMux);
        source.SetMixer(&device);
        check->SetParent(&block);
    }

    void Show(int Index) { source.SetLineId(TTypicalMixer::SourceIds[Index]); }

    TFakeTimerService timers;
    TTypicalMixer typical;
    TMMMixerDevice device{nullptr};
    TMMAudioLine recording{nullptr};
    TMMMixerControl mux{nullptr};
    TMMAudioLine source{nullptr};
    // Where a block that lays out its children stands; it outlives the block.
    TMMPanel host{nullptr};
    TMMMixerBlock block{nullptr};
    // The block frees its children.
    TMMMixerBlockCheck* check = new TMMMixerBlockCheck(nullptr);
};

TEST_F(MMMixBlk, TheCheckBoxSelectsTheBlocksLineInTheMuxAndFollowsTheLine)
{
    Show(2);
    block.SetMixer(&mux);
    block.SetLine(&source);
    ASSERT_EQ(block.CheckBox(), check);
    EXPECT_EQ(check->Control(), &mux);
    EXPECT_EQ(check->Item(), 2);
    EXPECT_EQ(block.MuteKind(), mkSelect);
    EXPECT_EQ(check->Caption(), "CD Audio");
    EXPECT_FALSE(check->Checked());

    // A new id of the same line object rebinds the box through the line's notice.
    Show(0);
    EXPECT_EQ(check->Item(), 0);
    EXPECT_TRUE(check->Checked());

    Show(2);
    typical.mixer.Writes.clear();
    check->SetChecked(true);
    ASSERT_EQ(typical.mixer.Writes.size(), 1u);
    EXPECT_EQ(typical.mixer.Writes[0].Values, (std::vector<std::int32_t>{0, 0, 1, 0}));

    block.SetLine(nullptr);
    EXPECT_NE(check->Control(), &mux);
    ASSERT_NE(check->Control(), nullptr);
    EXPECT_EQ(check->Control()->ControlClass(), ccSwitch);
    EXPECT_EQ(check->Item(), NoItem);
    EXPECT_FALSE(check->TCheckBox::Enabled());
    EXPECT_EQ(block.MuteKind(), mkMute);
}

TEST_F(MMMixBlk, AGivenItemIsUsedWhateverTheLine)
{
    Show(0);
    block.SetMixer(&mux);
    block.SetLine(&source);
    block.SetItem(2);
    EXPECT_EQ(check->Item(), 2);
    EXPECT_EQ(check->Caption(), "CD Audio");
    Show(3);
    EXPECT_EQ(check->Item(), 2);
}

TEST_F(MMMixBlk, ALineThatIsNoItemOfTheMixerMakesTheBoxItsMute)
{
    TMMAudioLine speakers(nullptr);
    speakers.SetMixer(&device);
    speakers.SetComponentType(ctDstSpeakers);
    block.SetMixer(&mux);
    block.SetLine(&speakers);
    EXPECT_EQ(block.MuteKind(), mkMute);
    EXPECT_EQ(check->Item(), NoItem);
    EXPECT_TRUE(check->TCheckBox::Enabled());
    EXPECT_EQ(check->Caption(), "Mute");
}

TEST_F(MMMixBlk, BlockChildrenLiveOnlyInsideABlock)
{
    TMMPanel panel(nullptr);
    auto* inner = new TMMPanel(nullptr);
    inner->SetParent(&block);
    TMMMixerBlockCheck stray(nullptr);
    EXPECT_EQ(MessageOf<EMMBlockError>([&] { stray.SetParent(&panel); }),
              "This controls can be used only with MixerBlock");
    EXPECT_EQ(stray.Parent(), nullptr);
    // A panel inside the block will do; the block still finds the child there.
    check->SetParent(inner);
    EXPECT_EQ(block.CheckBox(), check);
}

TEST_F(MMMixBlk, VolumeSlidersShareTheChannelsAndALaterPanSliderTakesTheSlot)
{
    auto* volume1 = new TSliderDouble(1);
    volume1->SetParent(&block);
    EXPECT_EQ(volume1->Channel, chBoth);
    ASSERT_NE(volume1->Bound, nullptr);
    EXPECT_EQ(volume1->Bound->ControlClass(), ccFader);
    auto* volume2 = new TSliderDouble(2);
    volume2->SetParent(&block);
    EXPECT_EQ(volume1->Channel, chLeft);
    EXPECT_EQ(volume2->Channel, chRight);

    auto* pan1 = new TSliderDouble(0);
    pan1->SetParent(&block);
    auto* pan2 = new TSliderDouble(0);
    pan2->SetParent(&block);
    EXPECT_EQ(block.PanSlider(), pan2);
    // Freed, a child leaves its slot.
    delete pan2;
    EXPECT_EQ(block.PanSlider(), pan1);
    delete volume2;
    EXPECT_EQ(volume1->Channel, chBoth);
}

TEST_F(MMMixBlk, SlidersTakeThreeQuartersOfTheRoomBesideShownLevels)
{
    block.SetParent(&host);
    block.Bevel().SetBevelInner(bvLowered);
    Show(1);
    block.SetLine(&source);
    auto* slider = new TSliderDouble(1);
    slider->SetParent(&block);
    auto* level = new TLevelDouble(0);
    level->SetParent(&block);
    ASSERT_EQ(block.Level(0), level);
    EXPECT_EQ(block.Connector().Level1(), level);
    EXPECT_TRUE(level->Vertical);
    EXPECT_TRUE(level->Visible());

    // The room is the width less the bevel and the width of an "A" on either side.
    const int edge = block.Bevel().TotalWidth() + block.Canvas().TextWidth("A");
    const int room = 100 - 2 * edge;
    const int sliders = room / 4 * 3;
    EXPECT_EQ(slider->Left(), edge);
    EXPECT_EQ(slider->Width(), sliders);
    EXPECT_EQ(level->Left(), edge + sliders);
    EXPECT_EQ(level->Width(), room - sliders);

    // A line without a peak meter hides the levels, and the sliders take the whole room.
    Show(0);
    EXPECT_FALSE(level->Visible());
    EXPECT_EQ(slider->Width(), room);
}

// The kit's own slider and level bar as block children: bound, upright and in the block's look.
TEST_F(MMMixBlk, TheKitsSlidersAndLevelBarTakeTheirSlotsAndTheBlocksLook)
{
    typical.mixer.Devices()[0].Destinations[1].Sources[1].Controls.push_back(
        TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, "Volume", 0, 0, 65535));
    typical.mixer.Renumber();
    typical.mixer.ValuesOf(0, 4) = {65535, 0};
    block.SetParent(&host);
    Show(1);
    block.SetLine(&source);
    TMMCustomBlockSlider* sliders[2];
    for (int i = 0; i < 2; ++i) {
        sliders[i] = new TMMCustomBlockSlider(nullptr);
        sliders[i]->SetKind(1 + i);
        sliders[i]->SetParent(&block);
    }
    auto* level = new TMMCustomBlockLevel(nullptr);
    level->SetKind(0);
    level->SetParent(&block);

    ASSERT_EQ(block.VolumeSlider(0), sliders[0]);
    ASSERT_EQ(block.VolumeSlider(1), sliders[1]);
    EXPECT_EQ(sliders[0]->Channel(), chLeft);
    EXPECT_EQ(sliders[1]->Channel(), chRight);
    for (TMMCustomBlockSlider* slider : sliders) {
        EXPECT_TRUE(slider->Enabled());
        EXPECT_TRUE(slider->Logarithmic());
        EXPECT_TRUE(slider->Scale().Visible());
        EXPECT_EQ(slider->Scale().TickCount(), 7);
        EXPECT_EQ(slider->ScalePosition(), TMMCustomSlider::spBoth);
        EXPECT_EQ(slider->GrooveWidth(), 1);
    }
    // 32 steps of 2047.96875: full volume is the far end, silence the near one.
    EXPECT_EQ(sliders[0]->Position(), 32);
    EXPECT_EQ(sliders[1]->Position(), 0);

    ASSERT_EQ(block.Level(0), level);
    EXPECT_EQ(block.Connector().Level1(), level);
    EXPECT_EQ(level->Orientation(), loVertical);
    EXPECT_TRUE(level->Visible());
    EXPECT_EQ(level->SegmentWidth(), 6);
    EXPECT_EQ(level->PeakSegments(), 0);
    EXPECT_FALSE(level->Logarithmic());
    EXPECT_EQ(level->LevelColor(TMMCustomLevel::lcColor1), clGreen);
    EXPECT_EQ(level->LevelColor(TMMCustomLevel::lcInactiveColor3), clBtnFace);
}

} // namespace
