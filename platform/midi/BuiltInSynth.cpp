#include "platform/midi/BuiltInSynth.h"

#include "platform/midi/FluidSynthLibrary.h"
#include "platform/midi/SequencerDevices.h"

#include <fluidsynth.h>
#include <mutex>
#include <vector>

namespace {

constexpr const char* SynthName = "Built-in GM synthesizer";

class Synth
{
public:
    explicit Synth(const TSoundFontSource& fonts) : fonts_(fonts)
    {
        if (!fluid_)
            return;
        QuietAlsaErrors();
        QuietFluidSynth();
        settings_ = fluid_->new_fluid_settings();
        synth_ = NewFluidSynth(settings_);
        if (!synth_)
            return;
        // None without a sound device. The device's thread renders through Process, where a
        // listener hears what it played.
        driver_ = fluid_->new_fluid_audio_driver2(settings_, Process, this);
        // Here at once when the font is in already, else from the thread that reads it. Adding it
        // chooses each channel's preset from the program the channel was given meanwhile.
        subscription_ = fonts_.Subscribe([this](const std::shared_ptr<TSoundFont>& font) {
            font_ = font;
            fluid_->fluid_synth_add_sfont(synth_, font->Font());
        });
    }
    // Never waits for the font: a reading under way goes on and hands it to nobody.
    ~Synth()
    {
        if (synth_)
            fonts_.Withdraw(subscription_);
        if (driver_)
            fluid_->delete_fluid_audio_driver(driver_);
        // The font is its reader's and may serve other synthesizers: it leaves before the synthesizer
        // goes, or the synthesizer would free it.
        if (font_)
            fluid_->fluid_synth_remove_sfont(synth_, font_->Font());
        if (synth_)
            fluid_->delete_fluid_synth(synth_);
        if (settings_)
            fluid_->delete_fluid_settings(settings_);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool Valid() const { return synth_ != nullptr; }

    void Send(const MidiMessage& m) { SendToFluidSynth(synth_, m); }

    bool Driven() const { return driver_ != nullptr; }
    int SampleRate() const
    {
        double rate = 44100;
        fluid_->fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
        return int(rate);
    }

    // Every channel's voices end without their release.
    void Silence() { fluid_->fluid_synth_all_sounds_off(synth_, -1); }

    void SetSink(TSynthListening::TSink sink)
    {
        const std::lock_guard lock(sinkMutex_);
        sink_ = std::move(sink);
    }

    // Without a sound device the listener's thread renders; the synthesizer's own lock keeps it
    // apart from the events sent meanwhile.
    void Render(int frames)
    {
        if (driver_ || frames <= 0)
            return;
        left_.assign(std::size_t(frames), 0.0f);
        right_.assign(std::size_t(frames), 0.0f);
        fluid_->fluid_synth_write_float(synth_, frames, left_.data(), 0, 1, right_.data(), 0, 1);
        Hand(left_.data(), right_.data(), frames);
    }

private:
    static int Process(void* data, int len, int nfx, float* fx[], int nout, float* out[])
    {
        Synth& self = *static_cast<Synth*>(data);
        int result;
        // The devices here have no effects buffers of their own: the effects mix into the dry ones.
        if (nfx == 0 && nout >= 2) {
            float* mixed[] = {out[0], out[1], out[0], out[1]};
            result = self.fluid_->fluid_synth_process(self.synth_, len, 4, mixed, nout, out);
        } else
            result = self.fluid_->fluid_synth_process(self.synth_, len, nfx, fx, nout, out);
        if (nout >= 2)
            self.Hand(out[0], out[1], len);
        return result;
    }

    void Hand(const float* left, const float* right, int frames)
    {
        const std::lock_guard lock(sinkMutex_);
        if (sink_)
            sink_(left, right, frames);
    }

    // Nothing when the library cannot be opened: then there is no synthesizer either.
    const TFluidSynth* fluid_ = FluidSynth();
    TSoundFontSource fonts_;
    int subscription_ = 0;
    // Set by the font's arrival, under the source's lock.
    std::shared_ptr<TSoundFont> font_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::mutex sinkMutex_;
    TSynthListening::TSink sink_;
    // The rendering buffers of the listener's thread.
    std::vector<float> left_, right_;
};

class SynthOutput final : public MidiOutput
{
public:
    explicit SynthOutput(std::shared_ptr<Synth> synth) : synth_(std::move(synth)) {}
    void Send(const MidiMessage& message) override { synth_->Send(message); }

private:
    std::shared_ptr<Synth> synth_;
};

class SynthListening final : public TSynthListening
{
public:
    SynthListening(std::shared_ptr<Synth> synth, TSink sink) : synth_(std::move(synth))
    {
        synth_->SetSink(std::move(sink));
    }
    ~SynthListening() override { synth_->SetSink(nullptr); }

    int SampleRate() const override { return synth_->SampleRate(); }
    bool Driven() const override { return synth_->Driven(); }
    void Render(int frames) override { synth_->Render(frames); }
    void Silence() override { synth_->Silence(); }

private:
    std::shared_ptr<Synth> synth_;
};

const TBuiltInSynth& ProcessSynth()
{
    static const TBuiltInSynth synth(BuiltInSoundFonts());
    return synth;
}

} // namespace

// The one synthesizer of a source, shared by the ports open on it and its listener.
struct TBuiltInSynth::THub
{
    explicit THub(TSoundFontSource fonts) : Fonts(std::move(fonts)) {}

    TSoundFontSource Fonts;
    std::mutex Mutex;
    std::weak_ptr<Synth> Shared;

    // Nothing when no synthesizer can be made.
    std::shared_ptr<Synth> Get()
    {
        const std::lock_guard lock(Mutex);
        std::shared_ptr<Synth> synth = Shared.lock();
        if (!synth) {
            synth = std::make_shared<Synth>(Fonts);
            Shared = synth;
        }
        return synth->Valid() ? synth : nullptr;
    }
};

TBuiltInSynth::TBuiltInSynth(TSoundFontSource Fonts) : hub(std::make_shared<THub>(std::move(Fonts))) {}

MidiOutDevice TBuiltInSynth::Device() const
{
    return {SynthName, [hub = hub]() -> std::unique_ptr<MidiOutput> {
                std::shared_ptr<Synth> synth = hub->Get();
                if (!synth)
                    return nullptr;
                return std::make_unique<SynthOutput>(std::move(synth));
            }};
}

std::unique_ptr<TSynthListening> TBuiltInSynth::Listen(TSynthListening::TSink Sink) const
{
    std::shared_ptr<Synth> synth = hub->Get();
    if (!synth)
        return nullptr;
    return std::make_unique<SynthListening>(std::move(synth), std::move(Sink));
}

MidiOutDevice BuiltInSynthDevice()
{
    return ProcessSynth().Device();
}

std::unique_ptr<TSynthListening> ListenToBuiltInSynth(TSynthListening::TSink Sink)
{
    return ProcessSynth().Listen(std::move(Sink));
}

void PrepareBuiltInSynth()
{
    BuiltInSoundFonts().Prepare();
}

void PromiseBuiltInSynthRoom()
{
    BuiltInSoundFonts().PromiseRoom();
}

void WithdrawBuiltInSynthPromise()
{
    BuiltInSoundFonts().WithdrawPromise();
}

void SendToFluidSynth(fluid_synth_t* synth, const MidiMessage& m)
{
    // The synthesizer was made by the library, which is open then.
    const TFluidSynth& fluid = *FluidSynth();
    const int channel = m.Status & 0x0F;
    switch (m.Status & 0xF0) {
    case 0x80:
        fluid.fluid_synth_noteoff(synth, channel, m.Data1);
        break;
    case 0x90:
        if (m.Data2 == 0)
            fluid.fluid_synth_noteoff(synth, channel, m.Data1);
        else
            fluid.fluid_synth_noteon(synth, channel, m.Data1, m.Data2);
        break;
    case 0xA0:
        fluid.fluid_synth_key_pressure(synth, channel, m.Data1, m.Data2);
        break;
    case 0xB0:
        fluid.fluid_synth_cc(synth, channel, m.Data1, m.Data2);
        break;
    case 0xC0:
        fluid.fluid_synth_program_change(synth, channel, m.Data1);
        break;
    case 0xD0:
        fluid.fluid_synth_channel_pressure(synth, channel, m.Data1);
        break;
    case 0xE0:
        fluid.fluid_synth_pitch_bend(synth, channel, m.Data1 | (m.Data2 << 7));
        break;
    default:
        break;
    }
}
