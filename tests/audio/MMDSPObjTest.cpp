/*
 * Checks how sound elements link into a chain, pass formats and buffers along it, and open, start
 * and stop together. Elements that append their state changes to a shared log stand in for real
 * components, so a test can compare the exact order in which a chain reacts. Links and formats are
 * tested first, then buffer sizes, then chains driven by a device, and last the handover of a step
 * between threads. State calls such as Opened and Started are made directly, with no sound
 * hardware involved. Linking can itself stop an element, so tests that compare the log clear it
 * after linking.
 */
#include "audio/MMDSPObj.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Derives the frame size and byte rate from the other values: 44100 Hz, 2 channels, 16 bits give 2
// * 16 / 8 = 4 bytes a frame and 176400 bytes a second.
TWaveFormatEx Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits)
{
    const auto align = std::uint16_t(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// An element of either kind that publishes both links and notes the state changes it hears.
template <class Base> class TNoted : public Base
{
public:
    // The log is held by reference, so it must outlive the element.
    TNoted(std::string name, std::vector<std::string>& log) : Base(nullptr), name(name), log(log)
    {
        this->PublishLinks(true, true);
    }
    void Opened() override
    {
        // Noted before the base class acts, so an element's own entry precedes those of the
        // elements it then drives.
        log.push_back(name + " opened");
        Base::Opened();
    }
    void Stopped() override
    {
        log.push_back(name + " stopped");
        Base::Stopped();
    }
    using Base::PublishLinks;

private:
    std::string name;
    std::vector<std::string>& log;
};
using TElement = TNoted<TMMDSPComponent>;
using TDevice = TNoted<TMMCustomSoundComponent>;

class DSPChain : public ::testing::Test
{
protected:
    // Declared before the elements because members are destroyed in reverse order: the log is
    // still there while they go.
    std::vector<std::string> log;
    TElement a{"A", log}, b{"B", log}, c{"C", log};
};

TEST_F(DSPChain, LinksAreMutualAndALinkElsewhereDropsTheOldPartner)
{
    TWaveFormatEx fromA = Pcm(8000, 1, 8), fromC = Pcm(22050, 2, 16);
    a.SetPWaveFormat(&fromA);
    c.SetPWaveFormat(&fromC);

    a.SetOutput(&b);
    EXPECT_EQ(b.GetInput(), &a);
    EXPECT_EQ(a.OutputPeerProp(), "Input");
    EXPECT_EQ(b.InputPeerProp(), "Output");
    ASSERT_NE(b.GetPWaveFormat(), nullptr);
    EXPECT_EQ(b.GetPWaveFormat()->nSamplesPerSec, 8000u);
    EXPECT_NE(b.GetPWaveFormat(), a.GetPWaveFormat()); // a copy of its own

    // B has one input, so C's link displaces A's: A's output is cleared and B takes over C's
    // format, with 2 * 16 / 8 = 4 bytes a frame.
    c.SetOutput(&b);
    EXPECT_EQ(a.GetOutput(), nullptr);
    EXPECT_EQ(a.OutputPeerProp(), "");
    EXPECT_EQ(b.GetInput(), &c);
    EXPECT_EQ(c.GetOutput(), &b);
    EXPECT_EQ(b.GetPWaveFormat()->nSamplesPerSec, 22050u);
    EXPECT_EQ(b.GetPWaveFormat()->nBlockAlign, 4);

    TWaveFormatEx later = Pcm(11025, 1, 8);
    a.SetPWaveFormat(&later); // A no longer reaches B
    EXPECT_EQ(b.GetPWaveFormat()->nSamplesPerSec, 22050u);
}

TEST_F(DSPChain, SelfLinksAndCyclesAreRefused)
{
    a.SetOutput(&a);
    a.SetInput(&a);
    EXPECT_EQ(a.GetOutput(), nullptr);
    EXPECT_EQ(a.GetInput(), nullptr);

    a.SetOutput(&b);
    b.SetOutput(&c);
    c.SetOutput(&a); // would close A -> B -> C -> A
    // The same closing link, tried from its other end; the check must hold for both setters.
    a.SetInput(&c);
    // A refused link must also leave the existing one alone: B still feeds C afterwards.
    b.SetOutput(&a);
    // Not a loop but the link that already stands, named from C's side.
    c.SetInput(&b);
    EXPECT_EQ(a.GetInput(), nullptr);
    EXPECT_EQ(a.GetOutput(), &b);
    EXPECT_EQ(b.GetInput(), &a);
    EXPECT_EQ(b.GetOutput(), &c);
    EXPECT_EQ(c.GetInput(), &b);
    EXPECT_EQ(c.GetOutput(), nullptr);
}

TEST_F(DSPChain, OnlyAnElementThatPublishesTheReturnLinkOrAcceptsItIsLinked)
{
    c.PublishLinks(false, false);
    a.SetOutput(&c);
    a.SetInput(&c);
    EXPECT_EQ(a.GetOutput(), nullptr);
    EXPECT_EQ(a.GetInput(), nullptr);

    // The flag is named after the other element's link: it lets A's output point at C although C
    // publishes nothing. AcceptInputLink does the same for B's input below.
    c.AcceptOutputLink = true;
    a.SetOutput(&c);
    EXPECT_EQ(c.GetInput(), &a);
    c.AcceptInputLink = true;
    b.SetInput(&c);
    EXPECT_EQ(c.GetOutput(), &b);
}

TEST_F(DSPChain, TheCurrentInputAgainDoesNothingNotEvenStop)
{
    b.SetInput(&a);
    log.clear();
    b.SetInput(&a);
    EXPECT_TRUE(log.empty());
    // A real change of input stops B once, and neither the old nor the new partner.
    b.SetInput(&c);
    EXPECT_EQ(log, std::vector<std::string>{"B stopped"});
}

TEST_F(DSPChain, ClearingTheInputClearsTheFormatsDownstream)
{
    TWaveFormatEx format = Pcm(44100, 2, 16);
    a.SetPWaveFormat(&format);
    a.SetOutput(&b);
    b.SetOutput(&c);
    ASSERT_NE(c.GetPWaveFormat(), nullptr);

    // The loss of the format travels down through B to C, while A, upstream of the cut, keeps its
    // own.
    b.SetInput(nullptr);
    EXPECT_EQ(a.GetOutput(), nullptr);
    EXPECT_EQ(b.GetPWaveFormat(), nullptr);
    EXPECT_EQ(c.GetPWaveFormat(), nullptr);
    EXPECT_NE(a.GetPWaveFormat(), nullptr);
}

TEST_F(DSPChain, AFreedElementLeavesNoLinkBehind)
{
    {
        TElement middle("M", log);
        a.SetOutput(&middle);
        middle.SetOutput(&c);
    }
    EXPECT_EQ(a.GetOutput(), nullptr);
    EXPECT_EQ(c.GetInput(), nullptr);

    // A composite publishes no Input: only its inner element's link points to it.
    {
        TElement composite("M", log);
        composite.PublishLinks(false, false);
        composite.AcceptOutputLink = true;
        a.SetOutput(&composite);
        // Withdrawn before the element is freed, so clearing A's link cannot depend on the
        // composite still accepting it.
        composite.AcceptOutputLink = false;
    }
    EXPECT_EQ(a.GetOutput(), nullptr);
}

// The size is rounded down to whole frames: 2048 / 6 = 341 frames, or 2046 bytes. A size of 3 with
// 4-byte frames holds none and is raised to one frame, 4 bytes.
TEST(DSPElement, TheBufferSizeInEffectIsWholeFramesAndAtLeastOne)
{
    const struct
    {
        int bufferSize;
        std::uint16_t blockAlign; // 0: no format
        bool hasFormat;
        int real;
    } cases[] = {
        {2048, 4, true, 2048},  {2048, 6, true, 2046}, {3, 4, true, 4},
        {2048, 0, true, 2048}, // a format from a file without a frame size sizes nothing
        {1000, 0, false, 1000},
    };
    std::vector<std::string> log;
    for (const auto& c : cases) {
        TElement e("E", log);
        TWaveFormatEx format = Pcm(44100, 2, 16);
        // Overrides the frame size Pcm worked out, so it need not agree with the channels and
        // bits.
        format.nBlockAlign = c.blockAlign;
        if (c.hasFormat)
            e.SetPWaveFormat(&format);
        e.SetBufferSize(c.bufferSize);
        EXPECT_EQ(e.GetBufferSize(), c.bufferSize);
        e.Opened();
        EXPECT_EQ(e.RealBufferSize(), c.real) << c.bufferSize << " / " << c.blockAlign;
        // While the element is open the size in effect is reported; after Closed the requested one
        // returns unchanged.
        EXPECT_EQ(e.GetBufferSize(), c.real);
        e.Closed();
        EXPECT_EQ(e.GetBufferSize(), c.bufferSize);
    }
}

TEST(DSPElement, ASecondOpenedWithoutClosedChangesNothing)
{
    std::vector<std::string> log;
    TElement e("E", log);
    TWaveFormatEx format = Pcm(44100, 2, 16);
    e.SetPWaveFormat(&format);
    e.Opened();
    e.Started();
    // 1000 is a whole number of 4-byte frames, so a second opening that recomputed the size would
    // show 1000 instead of 2048.
    e.SetBufferSize(1000); // stops the element; in effect only at the next opening
    EXPECT_FALSE(e.IsStarted());
    e.Opened();
    EXPECT_EQ(e.RealBufferSize(), 2048);
    EXPECT_TRUE(e.IsOpened());
}

TEST(DSPElement, ANewFormatStopsARunningElementFirst)
{
    std::vector<std::string> log;
    TElement e("E", log);
    e.Opened();
    e.Started();
    // Pausing comes on top of started, so the new format has two states to clear, with a single
    // stop in the log.
    e.Paused();
    EXPECT_TRUE(e.IsPaused());
    log.clear();
    TWaveFormatEx format = Pcm(8000, 1, 8);
    e.SetPWaveFormat(&format);
    EXPECT_EQ(log, std::vector<std::string>{"E stopped"});
    EXPECT_FALSE(e.IsStarted());
    EXPECT_FALSE(e.IsPaused());
}

// Wave input -> converter -> wave output: the input drives the converter and the output.
class DeviceChain : public ::testing::Test
{
protected:
    DeviceChain()
    {
        TWaveFormatEx format = Pcm(44100, 2, 16);
        input.SetPWaveFormat(&format);
        input.SetOutput(&converter);
        converter.SetOutput(&output);
        // Set on the input alone; 4096 is a multiple of the 4-byte frame, so rounding leaves it as
        // it is.
        input.SetBufferSize(4096);
        log.clear(); // linking stops each element
    }
    std::vector<std::string> log;
    TDevice input{"input", log};
    TElement converter{"converter", log};
    TDevice output{"output", log};
};

TEST_F(DeviceChain, OpeningTheInputOpensTheRestWithItsBufferSize)
{
    input.Opened();
    EXPECT_EQ(log, (std::vector<std::string>{"input opened", "converter opened", "output opened"}));
    for (TMMDSPComponent* e : std::initializer_list<TMMDSPComponent*>{&input, &converter, &output}) {
        EXPECT_TRUE(e->IsOpened());
        EXPECT_EQ(e->GetBufferSize(), 4096);
    }
    EXPECT_FALSE(input.FedByDevice());
    // The output is a device too, but with another one upstream it follows instead of driving the
    // chain.
    EXPECT_TRUE(output.FedByDevice());
}

TEST_F(DeviceChain, StoppingTheInputStopsTheOutputFirst)
{
    input.Opened();
    input.Started();
    EXPECT_TRUE(converter.IsStarted());
    EXPECT_TRUE(output.IsStarted());
    log.clear();
    input.Stopped();
    // The input's entry comes first only because it is noted before the base class runs; of the
    // driven elements, the far end stops before the converter that feeds it.
    EXPECT_EQ(log, (std::vector<std::string>{"input stopped", "output stopped", "converter stopped"}));
    EXPECT_FALSE(converter.IsStarted());
    EXPECT_FALSE(output.IsStarted());
    EXPECT_FALSE(input.IsStarted());
}

TEST(DeviceSegment, FreeingARunningDeviceStopsWhatItDrivesTheFarEndFirst)
{
    std::vector<std::string> log;
    // Held by pointer so that the device can be freed while the rest of the chain lives on.
    auto input = std::make_unique<TDevice>("input", log);
    TElement converter("converter", log);
    TDevice output("output", log);
    TWaveFormatEx format = Pcm(44100, 2, 16);
    input->SetPWaveFormat(&format);
    input->SetOutput(&converter);
    converter.SetOutput(&output);
    input->Opened();
    input->Started();
    log.clear();
    input.reset();
    // No "input stopped" appears: by the time the base destructor runs, the noting subclass is
    // already gone and its override is no longer called.
    EXPECT_EQ(log, (std::vector<std::string>{"output stopped", "converter stopped"}));
    EXPECT_EQ(converter.GetInput(), nullptr);
    EXPECT_EQ(output.GetPWaveFormat(), nullptr);
}

TEST(DeviceSegment, AnOutputFedByAFileDrivesTheChainFromItsHead)
{
    std::vector<std::string> log;
    TElement file("file", log), filter("filter", log);
    TDevice output("output", log);
    file.SetOutput(&filter);
    filter.SetOutput(&output);
    output.SetBufferSize(512);
    log.clear();
    output.Opened();
    // With no device upstream, the output drives the chain: it opens itself, then the others from
    // the head down, handing them its buffer size.
    EXPECT_EQ(log, (std::vector<std::string>{"output opened", "file opened", "filter opened"}));
    EXPECT_EQ(file.GetBufferSize(), 512);
    EXPECT_FALSE(output.FedByDevice());
}

TEST_F(DSPChain, BuffersArePushedDownAndPulledUp)
{
    a.SetOutput(&b);
    b.SetOutput(&c);
    char data[4] = {1, 2, 3, 4};
    TWaveHdr header{};
    header.lpData = data;
    header.dwBytesRecorded = 4;
    std::vector<std::string> seen;
    a.OnBufferReady = [&](TObject* sender, PWaveHdr h) {
        EXPECT_EQ(sender, &a);
        EXPECT_EQ(h, &header);
        seen.push_back("A");
    };
    c.OnBufferReady = [&](TObject*, PWaveHdr h) {
        EXPECT_EQ(h, &header);
        seen.push_back("C");
    };
    // B has no handler, yet the same header must pass through it to reach C.
    a.BufferReady(&header);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "C"}));

    seen.clear();
    a.OnBufferLoad = [&](TObject*, PWaveHdr h, bool& more) {
        h->lpData[0] = 9;
        more = false;
        seen.push_back("A");
    };
    c.OnBufferLoad = [&](TObject*, PWaveHdr, bool&) { seen.push_back("C"); };
    bool more = true;
    // Loading runs the other way, from C up to A. C's handler leaves the flag alone, and A's write
    // to it reaches the caller through the shared reference.
    c.BufferLoad(&header, more);
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "A"}));
    EXPECT_FALSE(more);
    EXPECT_EQ(data[0], 9);
}

// A DSP thread that hands one step to SynchronizeFromDSPThread.
class TSyncingThread : public TMMDSPThread
{
public:
    TSyncingThread(TMMCustomSoundComponent* owner, std::function<void()> step)
        : TMMDSPThread(owner), step(std::move(step))
    {
    }

protected:
    // Runs on the new thread, so the step is handed over from a genuine DSP thread.
    void Execute() override { SynchronizeFromDSPThread(step); }

private:
    std::function<void()> step;
};

TEST(DSPThread, OnlyADSPThreadHandsItsStepsToTheUserInterfaceThread)
{
    std::vector<std::string> log;
    TDevice device("device", log);
    bool onUserInterface = false;
    TSyncingThread thread(&device, [&] { onUserInterface = IsUserInterfaceThread(); });
    EXPECT_EQ(thread.Owner(), &device);
    thread.Start();
    // The test runs on the user-interface thread and serves nothing in between, so the handed step
    // has to be run within these calls for the flag to be set on return.
    thread.WaitFor();
    EXPECT_TRUE(onUserInterface);

    // Another thread, while DSP threads exist, and the user-interface thread run the step at once.
    std::atomic<bool> elsewhere = false;
    std::thread other([&] { SynchronizeFromDSPThread([&] { elsewhere = !IsUserInterfaceThread(); }); });
    // A plain join runs no handed steps, so this step must run on the other thread itself.
    other.join();
    EXPECT_TRUE(elsewhere);
    // Reset so that the last check cannot pass on the value left by the DSP thread's step.
    onUserInterface = false;
    SynchronizeFromDSPThread([&] { onUserInterface = IsUserInterfaceThread(); });
    EXPECT_TRUE(onUserInterface);
}

} // namespace
