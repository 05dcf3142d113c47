/*
 * Drives any number of callbacks from one 25 ms system timer, which runs only while there are
 * clients. The free functions at the end pass their calls on to a single shared object that owns
 * the client list. On the timer's thread, Tick walks that list, advances the clients that are not
 * paused and calls those whose time is up, while the other routines change clients under the same
 * mutex.
 */
#include "audio/MMTimer.h"

#include "platform/audio/MultimediaTimer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

constexpr int SharedTimerPeriod = 25;

struct TSharedTimerClient
{
    int Interval;
    void* Data;
    TSharedTimerCallback Callback;
    int PauseCount;
    int Elapsed;
};

namespace {

class TSharedTimer
{
public:
    ~TSharedTimer()
    {
        // A timer still running as the program ends must not tick into freed clients.
        if (timerId)
            TimerService().KillEvent(timerId);
    }

    TSharedTimerClient* Add(int interval, bool paused, TSharedTimerCallback callback, void* data)
    {
        if (clients.empty()) {
            timerId = TimerService().SetEvent(SharedTimerPeriod, 0, [this](TTimerId) { Tick(); });
            if (!timerId)
                return nullptr;
        }
        // Each client has a heap block of its own, so its address, which the caller keeps as a
        // handle, stays valid when the vector grows.
        auto client = std::make_unique<TSharedTimerClient>(
            TSharedTimerClient{std::max(interval, SharedTimerPeriod), data, callback, paused ? 1 : 0, 0});
        std::lock_guard lock(mutex);
        clients.push_back(std::move(client));
        return clients.back().get();
    }

    // Runs the change on the client under the lock, when the client is still there.
    template <class Change> void Update(TSharedTimerClient* client, Change change)
    {
        std::lock_guard lock(mutex);
        if (Find(client) != clients.end())
            change(*client);
    }

    void Remove(TSharedTimerClient* client)
    {
        {
            // Callbacks run under this lock, so once it is taken none is in progress, and after
            // the erase none can start for this client.
            std::lock_guard lock(mutex);
            const auto found = Find(client);
            if (found == clients.end())
                return;
            clients.erase(found);
            if (!clients.empty())
                return;
        }
        // The lock is released by now, so a tick waiting for it can finish while the timer is
        // being stopped.
        TimerService().KillEvent(std::exchange(timerId, 0));
    }

private:
    std::vector<std::unique_ptr<TSharedTimerClient>>::iterator Find(TSharedTimerClient* client)
    {
        return std::find_if(clients.begin(), clients.end(),
                            [client](const auto& c) { return c.get() == client; });
    }

    // On the timer's thread. A tick that comes while the one before still runs is skipped.
    void Tick()
    {
        if (++running == 1) {
            std::lock_guard lock(mutex);
            for (const auto& client : clients) {
                if (client->PauseCount != 0)
                    continue;
                client->Elapsed += SharedTimerPeriod;
                // Time beyond the interval is dropped: with 60 the count goes 25, 50, 75, the
                // callback runs and counting restarts at 0, so calls come every 75 ms.
                if (client->Elapsed >= client->Interval) {
                    // The mutex is held here and is not recursive, so a callback must not call any
                    // of the client routines, those for pausing and the interval included.
                    client->Callback(client.get(), client->Data);
                    client->Elapsed = 0;
                }
            }
        }
        --running;
    }

    std::mutex mutex;
    // Made and changed on the user-interface thread only; the tick reads the clients under the lock.
    TTimerId timerId = 0;
    std::vector<std::unique_ptr<TSharedTimerClient>> clients;
    std::atomic<int> running = 0;
};

TSharedTimer& SharedTimer()
{
    static TSharedTimer timer;
    return timer;
}

} // namespace

TSharedTimerClient* AddSharedTimerClient(int Interval, bool Paused, TSharedTimerCallback Callback, void* Data)
{
    return SharedTimer().Add(Interval, Paused, Callback, Data);
}

void SetSharedTimerClientInterval(TSharedTimerClient* Client, int Interval)
{
    SharedTimer().Update(Client, [Interval](TSharedTimerClient& client) {
        client.Interval = std::max(Interval, SharedTimerPeriod);
        client.Elapsed = 0;
    });
}

void PauseSharedTimerClient(TSharedTimerClient* Client)
{
    SharedTimer().Update(Client, [](TSharedTimerClient& client) {
        ++client.PauseCount;
        client.Elapsed = 0;
    });
}

void ResumeSharedTimerClient(TSharedTimerClient* Client)
{
    SharedTimer().Update(Client, [](TSharedTimerClient& client) {
        // A surplus resume is dropped, so the next pause still stops the client.
        if (client.PauseCount > 0)
            --client.PauseCount;
    });
}

void RemoveSharedTimerClient(TSharedTimerClient* Client)
{
    SharedTimer().Remove(Client);
}
