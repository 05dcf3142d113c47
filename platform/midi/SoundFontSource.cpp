#include "platform/midi/SoundFontSource.h"

#include "platform/midi/FluidSynthLibrary.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace {

void QuietLog(int, const char*, void*) {}

std::vector<std::string> GMSoundFontFiles()
{
    return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}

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
    if (!read->settings)
        return nullptr;
    // The reader never plays: one voice and no effects keep it small.
    fluid->fluid_settings_setint(read->settings, "synth.polyphony", 1);
    fluid->fluid_settings_setint(read->settings, "synth.reverb.active", 0);
    fluid->fluid_settings_setint(read->settings, "synth.chorus.active", 0);
    read->reader = NewFluidSynth(read->settings);
    if (!read->reader)
        return nullptr;
    // The library reads the samples on a team of threads where it may, and ends the process when
    // one cannot be started: one thread reads them here, barely slower.
    fluid->ReadOnOneThread();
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
    TRoomNeeded RoomNeeded;
    std::mutex Mutex;
    std::condition_variable Ended;
    bool started = false;
    bool ended = false;
    std::shared_ptr<TSoundFont> font;
    std::map<int, TReceiver> receivers;
    int nextSubscription = 1;
    std::optional<TRoomPromise> promise;

    // Under the lock. The thread holds the state, so that the reading may outlive every source.
    // False when this call found no memory for the reading: the source has ended without a font.
    bool Start(const std::shared_ptr<TState>& self)
    {
        if (started)
            return true;
        started = true;
        if (RoomNeeded && !RoomFor(RoomNeeded())) {
            End(nullptr);
            return false;
        }
        try {
            std::thread([self] {
                std::shared_ptr<TSoundFont> read = self->Read();
                const std::lock_guard lock(self->Mutex);
                self->End(std::move(read));
            }).detach();
        } catch (const std::system_error&) {
            End(nullptr);
            return false;
        } catch (const std::bad_alloc&) {
            End(nullptr);
            return false;
        }
        return true;
    }

    // Under the lock: the reading is over, with the font or without one.
    void End(std::shared_ptr<TSoundFont> read)
    {
        font = std::move(read);
        ended = true;
        // What the reading took is taken now, or was never to be had.
        promise.reset();
        if (font)
            for (const auto& [subscription, receiver] : receivers)
                receiver(font);
        receivers.clear();
        Ended.notify_all();
    }
};

TSoundFontSource::TSoundFontSource(TRead Read, TRoomNeeded RoomNeeded) : state(std::make_shared<TState>())
{
    state->Read = std::move(Read);
    state->RoomNeeded = std::move(RoomNeeded);
}

void TSoundFontSource::PromiseRoom() const
{
    const std::lock_guard lock(state->Mutex);
    if (!state->ended && !state->promise && state->RoomNeeded)
        state->promise.emplace(state->RoomNeeded());
}

void TSoundFontSource::WithdrawPromise() const
{
    const std::lock_guard lock(state->Mutex);
    state->promise.reset();
}

void TSoundFontSource::Prepare() const
{
    const std::lock_guard lock(state->Mutex);
    if (!state->Start(state))
        throw std::bad_alloc();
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
    return TSoundFont::Read(GMSoundFontFiles());
}

std::size_t GMSoundFontRoom()
{
    // The structures the library builds around the samples, and the synthesizers that play them.
    constexpr std::size_t Beyond = std::size_t(64) << 20;
    for (const std::string& file : GMSoundFontFiles()) {
        struct stat info
        {
        };
        if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return std::size_t(info.st_size) + Beyond;
    }
    return 0;
}

const TSoundFontSource& BuiltInSoundFonts()
{
    static const TSoundFontSource source(ReadGMSoundFont, GMSoundFontRoom);
    return source;
}
