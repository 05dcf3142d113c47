#include "platform/midi/BuiltInSynth.h"

#include "platform/midi/SequencerDevices.h"
#include "platform/os/Paths.h"

#include <fluidsynth.h>
#include <mutex>
#include <thread>

namespace {

constexpr const char* SynthName = "Built-in GM synthesizer";
constexpr const char* SoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                      "/usr/share/sounds/sf2/default-GM.sf2"};

// FluidSynth reports a missing sound device and notes played before the sound font is in on
// standard error; both are expected here and say nothing to the user.
void QuietLog(int, const char*, void*) {}

class Synth
{
public:
    Synth()
    {
        QuietAlsaErrors();
        for (int level = FLUID_ERR; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, QuietLog, nullptr);
        settings_ = new_fluid_settings();
        synth_ = new_fluid_synth(settings_);
        if (!synth_)
            return;
        driver_ = new_fluid_audio_driver(settings_, synth_); // none without a sound device
        loader_ = std::thread([this] {
            for (const char* font : SoundFonts) {
                // Presets are reassigned from each channel's program once the font is in.
                if (FileExists(font) && fluid_synth_sfload(synth_, font, 1) != FLUID_FAILED)
                    break;
            }
        });
    }
    ~Synth()
    {
        if (loader_.joinable())
            loader_.join();
        if (driver_)
            delete_fluid_audio_driver(driver_);
        if (synth_)
            delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool Valid() const { return synth_ != nullptr; }

    void Send(const MidiMessage& m) { SendToFluidSynth(synth_, m); }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::thread loader_;
};

// The one synthesizer, shared by the ports open on it.
std::shared_ptr<Synth> SharedSynth()
{
    static std::mutex mutex;
    static std::weak_ptr<Synth> shared;
    const std::lock_guard lock(mutex);
    std::shared_ptr<Synth> synth = shared.lock();
    if (!synth) {
        synth = std::make_shared<Synth>();
        shared = synth;
    }
    return synth;
}

class SynthOutput final : public MidiOutput
{
public:
    explicit SynthOutput(std::shared_ptr<Synth> synth) : synth_(std::move(synth)) {}
    void Send(const MidiMessage& message) override { synth_->Send(message); }

private:
    std::shared_ptr<Synth> synth_;
};

} // namespace

void SendToFluidSynth(fluid_synth_t* synth, const MidiMessage& m)
{
    const int channel = m.Status & 0x0F;
    switch (m.Status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, m.Data1);
        break;
    case 0x90:
        if (m.Data2 == 0)
            fluid_synth_noteoff(synth, channel, m.Data1);
        else
            fluid_synth_noteon(synth, channel, m.Data1, m.Data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, m.Data1, m.Data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, m.Data1, m.Data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, m.Data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, m.Data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, m.Data1 | (m.Data2 << 7));
        break;
    default:
        break;
    }
}

MidiOutDevice BuiltInSynthDevice()
{
    return {SynthName, []() -> std::unique_ptr<MidiOutput> {
                std::shared_ptr<Synth> synth = SharedSynth();
                if (!synth->Valid())
                    return nullptr;
                return std::make_unique<SynthOutput>(std::move(synth));
            }};
}
