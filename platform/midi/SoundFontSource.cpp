#include "platform/midi/SoundFontSource.h"

#include "platform/midi/FluidSynthLibrary.h"
#include "platform/os/Paths.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

void QuietLog(int, const char*, void*) {}

} // namespace

void QuietFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (const TFluidSynth* fluid = FluidSynth())
            for (int level = FLUID_ERR; level < LAST_LOG_LEVEL; ++level)
                fluid->fluid_set_log_function(level, QuietLog, nullptr);
    });
}

fluid_synth_t* NewFluidSynth(fluid_settings_t* settings)
{
    static std::mutex one;
    const std::lock_guard lock(one);
    return FluidSynth()->new_fluid_synth(settings);
}

std::shared_ptr<TSoundFont> TSoundFont::Read(const std::vector<std::string>& Files)
{
    const TFluidSynth* fluid = FluidSynth();
    if (!fluid)
        return nullptr;
    QuietFluidSynth();
    std::shared_ptr<TSoundFont> read(new TSoundFont);
    read->settings = fluid->new_fluid_settings();
    // The reader never plays: one voice and no effects keep it small.
    fluid->fluid_settings_setint(read->settings, "synth.polyphony", 1);
    fluid->fluid_settings_setint(read->settings, "synth.reverb.active", 0);
    fluid->fluid_settings_setint(read->settings, "synth.chorus.active", 0);
    read->reader = NewFluidSynth(read->settings);
    if (!read->reader)
        return nullptr;
    for (const std::string& file : Files) {
        if (!FileExists(file))
            continue;
        const int id = fluid->fluid_synth_sfload(read->reader, file.c_str(), 0);
        if (id != FLUID_FAILED) {
            read->font = fluid->fluid_synth_get_sfont_by_id(read->reader, id);
            return read;
        }
    }
    return nullptr;
}

TSoundFont::~TSoundFont()
{
    // Made only by Read, once the library was open. The reader frees the font with itself.
    const TFluidSynth& fluid = *FluidSynth();
    if (reader)
        fluid.delete_fluid_synth(reader);
    if (settings)
        fluid.delete_fluid_settings(settings);
}

struct TSoundFontSource::TState
{
    TRead Read;
    std::mutex Mutex;
    std::condition_variable Ended;
    bool started = false;
    bool ended = false;
    std::shared_ptr<TSoundFont> font;
    std::map<int, TReceiver> receivers;
    int nextSubscription = 1;

    // Under the lock. The thread holds the state, so that the reading may outlive every source.
    void Start(const std::shared_ptr<TState>& self)
    {
        if (started)
            return;
        started = true;
        std::thread([self] {
            std::shared_ptr<TSoundFont> read = self->Read();
            const std::lock_guard lock(self->Mutex);
            self->font = std::move(read);
            self->ended = true;
            if (self->font)
                for (const auto& [subscription, receiver] : self->receivers)
                    receiver(self->font);
            self->receivers.clear();
            self->Ended.notify_all();
        }).detach();
    }
};

TSoundFontSource::TSoundFontSource(TRead Read) : state(std::make_shared<TState>())
{
    state->Read = std::move(Read);
}

void TSoundFontSource::Prepare() const
{
    const std::lock_guard lock(state->Mutex);
    state->Start(state);
}

int TSoundFontSource::Subscribe(TReceiver Receiver) const
{
    const std::lock_guard lock(state->Mutex);
    state->Start(state);
    const int subscription = state->nextSubscription++;
    if (!state->ended)
        state->receivers.emplace(subscription, std::move(Receiver));
    else if (state->font)
        Receiver(state->font);
    return subscription;
}

void TSoundFontSource::Withdraw(int Subscription) const
{
    const std::lock_guard lock(state->Mutex);
    state->receivers.erase(Subscription);
}

std::shared_ptr<TSoundFont> TSoundFontSource::WaitForFont() const
{
    std::unique_lock lock(state->Mutex);
    state->Start(state);
    state->Ended.wait(lock, [this] { return state->ended; });
    return state->font;
}

std::shared_ptr<TSoundFont> ReadGMSoundFont()
{
    return TSoundFont::Read({"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"});
}

const TSoundFontSource& BuiltInSoundFonts()
{
    static const TSoundFontSource source(ReadGMSoundFont);
    return source;
}
