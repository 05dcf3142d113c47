/*
 * Keeps the program's clocks, output ports, input ports and open MIDI files in one Library object,
 * each reached by an integer handle. The free functions look a handle up under the library's mutex
 * and act on what they find. A dispatcher thread, running while output ports are open, plays due
 * events under the same mutex and sleeps until the next deadline; functions that may move a
 * deadline wake it. Received input goes another way: the device's thread fills a queue in its
 * port, and the program drains it after a posted message.
 */
#include "platform/midi/MidiLibrary.h"

#include "platform/midi/MidiClock.h"
#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiOutPort.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/os/FileBytes.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr uint16_t Version = 0x0100;

// An open input port. Its device delivers from a thread of its own, so the received events have a
// lock of their own, never held while the library's is taken.
struct InPort
{
    // The window and the handle are set before the device is opened and then left alone, so
    // Receive reads them without the lock.
    HWND Window = 0;
    int32_t Handle = 0;
    std::mutex Mutex;
    std::deque<MidiRecord> Received;
    // Declared last so that it stops delivering before the rest goes.
    std::unique_ptr<MidiInput> Input;

    // Called by the device for each message it delivers. It takes only the port's own lock, so a
    // delivery does not wait for the library.
    void Receive(uint8_t status, uint8_t data1, uint8_t data2)
    {
        bool first = false;
        {
            const std::lock_guard lock(Mutex);
            // When the queue is full the new event is dropped and those already waiting are kept.
            if (Received.size() >= MidiInBacklog)
                return;
            first = Received.empty();
            Received.push_back({0, status, data1, data2, 0});
        }
        // Only the step from empty to not empty posts a message. A reader must therefore drain the
        // port until NextMidiInEvent returns false: events added to a queue that still holds
        // something are not announced.
        if (first)
            PostMessage(Window, MidiInputArrived, WPARAM(Handle), 0);
    }
};

// A file held between opening and closing; the path is where CloseMidiFile writes it if it was
// made for writing.
struct OpenFile
{
    std::string Path;
    bool Writing = false;
    MidiFile File;
};

class Library
{
public:
    // Output ports go before the clocks they refer to. They must also be gone before
    // StopDispatcher, which leaves the thread running while any port is open; the lock is released
    // first because StopDispatcher takes it itself.
    ~Library()
    {
        {
            const std::lock_guard lock(mutex_);
            outs_.clear();
            ins_.clear();
            clocks_.clear();
        }
        StopDispatcher();
    }

    static Library& Get()
    {
        static Library library;
        return library;
    }

    // Called under the lock. The sequencer is probed on first use only, and not at all if
    // SetMidiDevices has put a list there before.
    MidiDeviceList& Devices()
    {
        if (!devices_)
            devices_ = DefaultMidiDevices(ProbeSequencer());
        return *devices_;
    }

    // Guards the members below. The free functions and the dispatcher hold it while they use them.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<MidiDeviceList> devices_;
    std::map<int32_t, std::unique_ptr<MidiClock>> clocks_;
    // Each port refers to a clock in the map above, so a clock must not be erased while a port
    // here uses it.
    std::map<int32_t, std::unique_ptr<MidiOutPort>> outs_;
    std::map<int32_t, std::unique_ptr<InPort>> ins_;
    std::map<int32_t, std::unique_ptr<OpenFile>> files_;
    const MidiTimeSource* time_ = &SteadyTimeSource();

    // Handles count up from 16, so no handle is ever 0 or 2.
    int32_t NewHandle() { return nextHandle_++; }

    MidiClock* Clock(int32_t handle)
    {
        const auto it = clocks_.find(handle);
        return it == clocks_.end() ? nullptr : it->second.get();
    }
    MidiOutPort* Out(int32_t handle)
    {
        const auto it = outs_.find(handle);
        return it == outs_.end() ? nullptr : it->second.get();
    }
    InPort* In(int32_t handle)
    {
        const auto it = ins_.find(handle);
        return it == ins_.end() ? nullptr : it->second.get();
    }

    // Under the lock: the dispatcher runs while any output port is open.
    void StartDispatcher()
    {
        if (dispatcher_.joinable())
            return;
        // A previous stop left this true, and the new thread would end at once.
        quit_ = false;
        dispatcher_ = std::thread([this] { Dispatch(); });
    }
    // Without the lock.
    void StopDispatcher()
    {
        {
            const std::lock_guard lock(mutex_);
            // The dispatcher serves all ports, so closing one of several must not end it.
            if (!outs_.empty())
                return;
            quit_ = true;
        }
        wake_.notify_all();
        // The join happens without the lock, because Dispatch needs the mutex to come out of its
        // wait and see quit_. A thread cannot join itself, hence the comparison of ids.
        if (dispatcher_.joinable() && dispatcher_.get_id() != std::this_thread::get_id())
            dispatcher_.join();
    }

private:
    Library() = default;

    // Plays what is due on every port, then sleeps until the next event falls due or something
    // changes (an event put, a clock started, stopped or given a new tempo, a port closed).
    void Dispatch()
    {
        // Held while ports are played and given up only inside the waits, so no port can be closed
        // in the middle of a pass.
        std::unique_lock lock(mutex_);
        while (!quit_) {
            // The largest value stands for no deadline at all. Real deadlines are microseconds on
            // the steady clock, and the earliest over all ports decides how long to sleep.
            int64_t next = std::numeric_limits<int64_t>::max();
            for (auto& [handle, port] : outs_) {
                port->PlayDue();
                int64_t due = 0;
                if (port->NextDue(due) && due < next)
                    next = due;
            }
            // A source other than the steady clock is moved by hand: its deadlines mean nothing to
            // the steady clock, so the dispatcher waits to be woken and whoever moved the time plays
            // what fell due (PlayDueMidiEvents).
            if (next == std::numeric_limits<int64_t>::max() || time_ != &SteadyTimeSource())
                wake_.wait(lock);
            else
                wake_.wait_until(lock,
                                 std::chrono::steady_clock::time_point(std::chrono::microseconds(next)));
        }
    }

    int32_t nextHandle_ = 16;
    bool quit_ = false;
    std::thread dispatcher_;
};

// Runs a function under the library's lock and returns its result. The mutex is not recursive, so
// the function passed in must not call anything that locks again, such as StopDispatcher or
// another function built on Locked.
template <class F> auto Locked(F&& f)
{
    Library& library = Library::Get();
    const std::lock_guard lock(library.mutex_);
    return f(library);
}

} // namespace

int MidiOutDeviceCount()
{
    return Locked([](Library& l) { return int(l.Devices().Outputs.size()); });
}

int MidiInDeviceCount()
{
    return Locked([](Library& l) { return int(l.Devices().Inputs.size()); });
}

std::string MidiOutDeviceName(int index)
{
    return Locked([index](Library& l) {
        const auto& list = l.Devices().Outputs;
        return index >= 0 && index < int(list.size()) ? ShortDeviceName(list[std::size_t(index)].Name) : "";
    });
}

std::string MidiInDeviceName(int index)
{
    return Locked([index](Library& l) {
        const auto& list = l.Devices().Inputs;
        return index >= 0 && index < int(list.size()) ? ShortDeviceName(list[std::size_t(index)].Name) : "";
    });
}

uint16_t MidiLibraryVersion()
{
    return Version;
}

// Refused while a port is open on either side. An accepted list also replaces one that was already
// probed.
bool SetMidiDevices(MidiDeviceList devices)
{
    return Locked([&devices](Library& l) {
        if (!l.outs_.empty() || !l.ins_.empty())
            return false;
        l.devices_ = std::move(devices);
        return true;
    });
}

// The clock takes the time source in force at this moment; the window is not used.
int32_t OpenMidiClock(HWND)
{
    return Locked([](Library& l) {
        const int32_t handle = l.NewHandle();
        l.clocks_[handle] = std::make_unique<MidiClock>(*l.time_);
        return handle;
    });
}

// Refused while any clock exists, so all open clocks read the same source, which is also the one
// the dispatcher checks.
bool SetMidiTimeSource(const MidiTimeSource& time)
{
    return Locked([&time](Library& l) {
        if (!l.clocks_.empty())
            return false;
        l.time_ = &time;
        return true;
    });
}

void PlayDueMidiEvents()
{
    Locked([](Library& l) {
        for (auto& [handle, port] : l.outs_)
            port->PlayDue();
        return 0;
    });
}

void SetMidiClockTempo(int32_t clock, uint32_t microsecondsPerQuarter)
{
    Locked([&](Library& l) {
        if (MidiClock* c = l.Clock(clock))
            c->SetTempo(microsecondsPerQuarter);
        return 0;
    });
    // A new tempo moves the deadlines of waiting events, so the dispatcher must work out its sleep
    // again. Without this it would wake at the time computed from the old tempo.
    Library::Get().wake_.notify_all();
}

void StartMidiClock(int32_t clock)
{
    Locked([&](Library& l) {
        if (MidiClock* c = l.Clock(clock))
            c->Start();
        return 0;
    });
    // The dispatcher may be sleeping without a deadline and has to look at the ports again now
    // that the clock runs.
    Library::Get().wake_.notify_all();
}

void StopMidiClock(int32_t clock)
{
    Locked([&](Library& l) {
        MidiClock* c = l.Clock(clock);
        if (!c)
            return 0;
        c->Stop();
        // Several ports may share the clock, so each one bound to it is stopped; ports on other
        // clocks play on.
        for (auto& [handle, port] : l.outs_)
            if (&port->Clock() == c)
                port->Stop();
        return 0;
    });
    Library::Get().wake_.notify_all();
}

uint32_t MidiClockPosition(int32_t clock)
{
    return Locked([&](Library& l) -> uint32_t {
        const MidiClock* c = l.Clock(clock);
        // Rounds down to whole ticks and never goes below 0: a position of 479.9 gives 479. An
        // unknown clock also gives 0.
        return c ? uint32_t(std::max(0.0, std::floor(c->Position()))) : 0;
    });
}

// Does nothing while an output port is still bound to the clock. For an unknown handle the pointer
// is null, which matches no port, and the erase finds nothing.
void CloseMidiClock(int32_t clock)
{
    Locked([&](Library& l) {
        const MidiClock* c = l.Clock(clock);
        for (const auto& [handle, port] : l.outs_)
            if (&port->Clock() == c)
                return 0; // its ports still count on it
        l.clocks_.erase(clock);
        return 0;
    });
}

// Returns 0 for an unknown clock, a device index outside the list or a device that does not open;
// no handle is used up in these cases.
int32_t OpenMidiOutPort(HWND window, int device, int32_t clock)
{
    return Locked([&](Library& l) -> int32_t {
        MidiClock* c = l.Clock(clock);
        const auto& list = l.Devices().Outputs;
        if (!c || device < 0 || device >= int(list.size()))
            return 0;
        std::unique_ptr<MidiOutput> output = list[std::size_t(device)].Open();
        if (!output)
            return 0;
        const int32_t handle = l.NewHandle();
        l.outs_[handle] = std::make_unique<MidiOutPort>(handle, window, std::move(output), *c);
        // Called after the port is in the map and still under the lock, so a new thread's first
        // pass already finds it.
        l.StartDispatcher();
        return handle;
    });
}

void PutMidiOutEvent(int32_t port, const MidiRecord& record, MidiEventTag tag)
{
    // Events come in time order, well before they are due: only the first of a waiting queue moves
    // the port's next deadline. Waking the dispatcher for every other one would only make it contend
    // for the lock while a burst of due events waits to be played.
    const bool first = Locked([&](Library& l) {
        MidiOutPort* p = l.Out(port);
        return p && p->Put(record, tag);
    });
    if (first)
        Library::Get().wake_.notify_all();
}

void PlayMidiOutNow(int32_t port, const MidiRecord& record)
{
    // Under the lock, so it never interleaves with the dispatcher's sends; the deadlines of what
    // waits do not change, so the dispatcher sleeps on.
    Locked([&](Library& l) {
        if (MidiOutPort* p = l.Out(port))
            p->PlayNow(record);
        return 0;
    });
}

void SetMidiOutSilencedTags(int32_t port, const std::vector<MidiEventTag>& tags)
{
    Locked([&](Library& l) {
        if (MidiOutPort* p = l.Out(port))
            p->SetSilenced(tags);
        return 0;
    });
}

std::size_t MidiOutPending(int32_t port)
{
    return Locked([&](Library& l) -> std::size_t {
        const MidiOutPort* p = l.Out(port);
        return p ? p->Pending() : 0;
    });
}

void CloseMidiOutPort(int32_t port)
{
    // The port is destroyed under the lock, so the dispatcher cannot be playing it at that moment.
    Locked([&](Library& l) { return l.outs_.erase(port); });
    Library::Get().wake_.notify_all();
    // Must come after the lock is released, as it takes the lock itself. It ends the thread only
    // if this was the last output port.
    Library::Get().StopDispatcher();
}

int32_t OpenMidiInPort(HWND window, int device)
{
    return Locked([&](Library& l) -> int32_t {
        const auto& list = l.Devices().Inputs;
        if (device < 0 || device >= int(list.size()))
            return 0;
        auto port = std::make_unique<InPort>();
        port->Window = window;
        port->Handle = l.NewHandle();
        // The callback keeps this plain pointer. It stays valid because moving the unique_ptr into
        // the map does not move the port, and the port owns the input that calls back.
        InPort* target = port.get();
        port->Input = list[std::size_t(device)].Open([target](uint8_t status, uint8_t data1, uint8_t data2) {
            target->Receive(status, data1, data2);
        });
        // The port goes away here; its handle number is spent and not given out again.
        if (!port->Input)
            return 0;
        const int32_t handle = port->Handle;
        l.ins_[handle] = std::move(port);
        return handle;
    });
}

void StartMidiInPort(int32_t port)
{
    Locked([&](Library& l) {
        if (InPort* p = l.In(port))
            p->Input->Start();
        return 0;
    });
}

void StopMidiInPort(int32_t port)
{
    Locked([&](Library& l) {
        if (InPort* p = l.In(port))
            p->Input->Stop();
        return 0;
    });
}

bool NextMidiInEvent(int32_t port, MidiRecord& record)
{
    return Locked([&](Library& l) {
        InPort* p = l.In(port);
        if (!p)
            return false;
        // Taken after the library's lock. The order is always this one, since Receive takes the
        // port's lock alone, so the two cannot deadlock.
        const std::lock_guard lock(p->Mutex);
        if (p->Received.empty())
            return false;
        record = p->Received.front();
        p->Received.pop_front();
        return true;
    });
}

void CloseMidiInPort(int32_t port)
{
    // The input is destroyed while the library's lock is held. A delivery still under way can
    // finish, because Receive does not need that lock.
    Locked([&](Library& l) { return l.ins_.erase(port); });
}

// Reading and parsing happen before the lock is taken, so a large file does not hold up the
// dispatcher. The track count is set only on success.
int32_t OpenMidiFileForReading(const std::string& path, int& format, int& trackCount)
{
    auto file = std::make_unique<OpenFile>();
    std::string bytes;
    format = -1;
    if (ReadFileBytes(path, bytes, MidiFile::MaxFileBytes) != ReadOutcome::Read)
        return 0;
    if (!file->File.Parse(bytes)) {
        // Overwrites the -1 set above if the bytes at least start with a header, so the caller can
        // name a format that was refused.
        format = MidiFile::HeaderFormat(bytes);
        return 0;
    }
    format = file->File.Format();
    trackCount = file->File.TrackCount();
    file->Path = path;
    return Locked([&](Library& l) {
        const int32_t handle = l.NewHandle();
        l.files_[handle] = std::move(file);
        return handle;
    });
}

// Only memory is touched here; the path is first written to when the file is closed.
int32_t CreateMidiFile(const std::string& path, int format, int trackCount)
{
    auto file = std::make_unique<OpenFile>();
    if (!file->File.Create(format, trackCount))
        return 0;
    file->Path = path;
    file->Writing = true;
    return Locked([&](Library& l) {
        const int32_t handle = l.NewHandle();
        l.files_[handle] = std::move(file);
        return handle;
    });
}

// The pointer is used after the lock is released and stays valid until CloseMidiFile is called for
// this handle.
MidiFile* FindMidiFile(int32_t file)
{
    return Locked([&](Library& l) -> MidiFile* {
        const auto it = l.files_.find(file);
        return it == l.files_.end() ? nullptr : &it->second->File;
    });
}

bool CloseMidiFile(int32_t file)
{
    // Only taking the entry out of the map needs the lock. Serializing and writing come after it,
    // so slow storage does not delay events that are due.
    std::unique_ptr<OpenFile> closed = Locked([&](Library& l) {
        std::unique_ptr<OpenFile> found;
        if (const auto it = l.files_.find(file); it != l.files_.end()) {
            found = std::move(it->second);
            l.files_.erase(it);
        }
        return found;
    });
    if (!closed)
        return false;
    // A file opened for reading has nothing to write and succeeds. The handle is already gone by
    // now, so a failed write cannot be repeated by closing again.
    return !closed->Writing || WriteFileBytes(closed->Path, closed->File.Serialize());
}
