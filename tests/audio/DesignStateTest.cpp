#include "audio/MMACMCvt.h"
#include "audio/MMCCon.h"
#include "audio/MMDIBCv.h"
#include "audio/MMLevel.h"
#include "audio/MMMeter.h"
#include "audio/MMMixBlk.h"
#include "audio/MMPeak.h"
#include "audio/MMSlider.h"
#include "tests/audio/FakeTimerService.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/FilledBitmap.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

namespace {

// A component of the kit with what its design state shows: Check tells, without changing what
// it looks at, whether the component behaves as designed or as run.
struct TDesigned
{
    virtual ~TDesigned() = default;
    virtual TMMDesignState& State() = 0;
    virtual void Check(bool Designing) = 0;
};

// PCM of 24 bits, which neither the peak detector nor the PCM converter handles.
TWaveFormatEx TwentyFourBits()
{
    return {WAVE_FORMAT_PCM, 1, 8000, 24000, 3, 24, 0};
}

struct TPeakDetector : TDesigned
{
    TMMDesignState& State() override { return peak; }
    void Check(bool Designing) override
    {
        TWaveFormatEx format = TwentyFourBits();
        if (Designing) {
            ASSERT_NO_THROW(peak.SetPWaveFormat(&format));
            EXPECT_EQ(peak.GetPWaveFormat()->wBitsPerSample, 24);
        } else {
            EXPECT_THROW(peak.SetPWaveFormat(&format), EMMPeakError);
        }
    }
    TMMPeakDetect peak{nullptr};
};

struct TConverter : TDesigned
{
    TMMDesignState& State() override { return converter; }
    void Check(bool Designing) override
    {
        TWaveFormatEx format = TwentyFourBits();
        if (Designing)
            EXPECT_NO_THROW(converter.SetPWaveFormat(&format));
        else
            EXPECT_THROW(converter.SetPWaveFormat(&format), EMMConverterError);
    }
    TMMPCMConverter converter{nullptr};
};

// A block on a window, showing no line: its level has no peak meter to follow.
struct TBlock : TDesigned
{
    TBlock()
    {
        block->SetParent(&form);
        level->SetKind(0);
        level->SetParent(block);
    }
    TMMDesignState& State() override { return *block; }
    void Check(bool Designing) override
    {
        EXPECT_EQ(level->Visible(), Designing);
        // A slider placed without a kind takes the first free slot only while designed.
        auto* slider = new TMMCustomBlockSlider(&form);
        slider->SetParent(block);
        EXPECT_EQ(slider->KindAssigned(), Designing);
        EXPECT_EQ(slider->Kind(), 0);
        EXPECT_EQ(block->PanSlider(), slider);
        if (Designing) {
            auto* second = new TMMCustomBlockSlider(&form);
            second->SetParent(block);
            EXPECT_EQ(second->Kind(), 1);
            EXPECT_EQ(block->VolumeSlider(0), second);
            delete second;
        }
        delete slider;
        EXPECT_EQ(block->PanSlider(), nullptr);
    }
    TFakeTimerService timers;
    TForm form{nullptr};
    TMMMixerBlock* block = new TMMMixerBlock(&form);
    TMMCustomBlockLevel* level = new TMMCustomBlockLevel(&form);
};

struct TPictureControl : TDesigned
{
    TMMDesignState& State() override { return control; }
    void Check(bool Designing) override
    {
        control.SetPaletteMapped(true);
        TBitmap picture;
        FillBitmap(picture, 4, 4, clRed);
        control.SetBackGround(picture);
        EXPECT_EQ(control.UseBackGround(), Designing);
        EXPECT_EQ(control.PaletteRealize(), Designing);
        control.SetBackGround(TBitmap());
        EXPECT_FALSE(control.UseBackGround());
        EXPECT_FALSE(control.PaletteRealize());
        EXPECT_EQ(control.PaletteMapped(), !Designing);
    }
    TMMDIBGraphicControl control{nullptr};
};

// The default bar, 198 pixels inside its bevel, has 99 segments and its zones end at 49 and 84: a
// designed bar lights 84 + (99 - 84) div 2 = 91 of them, an inactive one none.
struct TLevelBar : TDesigned
{
    TMMDesignState& State() override { return level; }
    void Check(bool Designing) override
    {
        ASSERT_EQ(level.SegmentCount(), 99);
        EXPECT_EQ(level.Level(), Designing ? 91 : 0);
        level.SetActive(false);
        EXPECT_EQ(level.Level(), 0);
        level.SetActive(true);
        EXPECT_EQ(level.Level(), Designing ? 91 : 0);
        // The run-time client of the peak timer stays through the state.
        EXPECT_EQ(timers.Events().size(), 1u);
    }
    TFakeTimerService timers;
    TMMCustomLevel level{nullptr};
};

// Made by a designed owner, a control or connector is designed from the start and joins the
// shared timer only once it is run. A level bar or meter then keeps its peak timer, which only
// counts down a held peak; a connector leaves the timer whenever it is designed.
template <class T> struct TMadeDesigned : TDesigned
{
    TMadeDesigned()
    {
        owner.SetDesigning(true);
        made = new T(&owner);
        EXPECT_TRUE(made->Designing());
    }
    TMMDesignState& State() override { return *made; }
    void Check(bool Designing) override
    {
        run = run || !Designing;
        const bool resting = std::is_same_v<T, TMMCustomLevelConnector> ? Designing : !run;
        EXPECT_EQ(timers.Events().size(), resting ? 0u : 1u);
    }
    bool run = false;
    TFakeTimerService timers;
    TMMNonVisualComponent owner{nullptr};
    T* made;
};

struct TSlider : TDesigned
{
    TSlider()
    {
        slider.OnChange = [this](TObject*) { ++changes; };
    }
    TMMDesignState& State() override { return slider; }
    void Check(bool Designing) override
    {
        const int before = changes;
        slider.SetPosition(slider.Position() == 5 ? 3 : 5);
        EXPECT_EQ(changes - before, Designing ? 0 : 1);
        // On its side and back: a designed slider turns its thumb, a run one keeps it.
        slider.SetBounds(0, 0, 40, 200);
        EXPECT_EQ(slider.ThumbWidth(), Designing ? 23 : 11);
        EXPECT_EQ(slider.ThumbHeight(), Designing ? 11 : 23);
        slider.SetBounds(0, 0, 200, 40);
        EXPECT_EQ(slider.ThumbWidth(), 11);
        EXPECT_EQ(slider.ThumbHeight(), 23);
    }
    TMMCustomSlider slider{nullptr};
    int changes = 0;
};

// A designed connector polls nothing; run again, it polls as its writers left it. Each check
// turns AutoTrigger over for the next.
struct TConnector : TDesigned
{
    TConnector()
    {
        connector.OnPoll = [this](TObject*) { ++polls; };
    }
    TMMDesignState& State() override { return connector; }
    void Check(bool Designing) override
    {
        EXPECT_EQ(timers.Events().size(), Designing ? 0u : 1u);
        if (!Designing) {
            const int before = polls;
            timers.Fire();
            ASSERT_TRUE(HandleQueuedMessages());
            EXPECT_EQ(polls - before, connector.AutoTrigger() ? 1 : 0);
        }
        connector.SetAutoTrigger(!connector.AutoTrigger());
    }
    TFakeTimerService timers;
    TMMCustomLevelConnector connector{nullptr};
    int polls = 0;
};

// Each component goes into the design state and out again; Check runs in every state.
TEST(DesignState, EachComponentShowsItsStateAndComesBack)
{
    const struct
    {
        const char* component;
        std::function<std::unique_ptr<TDesigned>()> make;
    } cases[] = {
        {"peak detector", [] { return std::make_unique<TPeakDetector>(); }},
        {"PCM converter", [] { return std::make_unique<TConverter>(); }},
        {"mixer block", [] { return std::make_unique<TBlock>(); }},
        {"DIB control", [] { return std::make_unique<TPictureControl>(); }},
        {"level bar", [] { return std::make_unique<TLevelBar>(); }},
        {"level bar made designed", [] { return std::make_unique<TMadeDesigned<TMMCustomLevel>>(); }},
        {"meter made designed", [] { return std::make_unique<TMadeDesigned<TMMCustomMeter>>(); }},
        {"connector made designed",
         [] { return std::make_unique<TMadeDesigned<TMMCustomLevelConnector>>(); }},
        {"slider", [] { return std::make_unique<TSlider>(); }},
        {"connector", [] { return std::make_unique<TConnector>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        const std::unique_ptr<TDesigned> designed = c.make();
        const bool made = designed->State().Designing();
        for (const bool designing : {made, !made, made}) {
            SCOPED_TRACE(designing ? "designed" : "run");
            designed->State().SetDesigning(designing);
            EXPECT_EQ(designed->State().Designing(), designing);
            designed->Check(designing);
        }
    }
}

// Made in the design state, a connector takes the Interval and AutoTrigger written meanwhile when
// it is run: 60 ms polls at every third tick of 25 ms.
TEST(DesignState, AConnectorRunAfterDesignPollsAsItsWritersLeftIt)
{
    TMadeDesigned<TMMCustomLevelConnector> designed;
    TMMCustomLevelConnector& connector = *designed.made;
    int polls = 0;
    connector.OnPoll = [&](TObject*) { ++polls; };
    connector.SetInterval(60);
    connector.SetAutoTrigger(false);
    connector.SetAutoTrigger(true);
    EXPECT_TRUE(designed.timers.Events().empty());
    connector.SetDesigning(false);
    for (const int expected : {0, 0, 1, 1, 1, 2}) {
        designed.timers.Fire();
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(polls, expected);
    }
}

} // namespace
