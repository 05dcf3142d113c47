#include "platform/audio/MultimediaTimer.h"

#include "platform/audio/PeriodicTimer.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Timers are made and killed on the user-interface thread, but the shared timer may still be
// killed while the program ends, so the table keeps a lock of its own.
class TSystemTimerService : public TTimerService
{
public:
    TTimerId SetEvent(int PeriodMs, int Level, TTimerProc Proc) override
    {
        if (PeriodMs <= 0)
            return 0;
        std::lock_guard lock(mutex);
        const TTimerId id = ++lastId;
        auto timer = std::make_unique<TPeriodicTimer>([Proc = std::move(Proc), id] { Proc(id); });
        timer->SetPriority(Level);
        timer->Start(std::chrono::milliseconds(PeriodMs));
        timers.emplace(id, std::move(timer));
        return id;
    }

    void KillEvent(TTimerId Id) override
    {
        std::unique_ptr<TPeriodicTimer> timer;
        {
            std::lock_guard lock(mutex);
            auto found = timers.find(Id);
            if (found == timers.end())
                return;
            timer = std::move(found->second);
            timers.erase(found);
        }
        // Stopped outside the lock: its last tick may still be making or killing a timer.
        timer->Stop();
    }

    void SetEventPriority(TTimerId Id, int Level) override
    {
        std::lock_guard lock(mutex);
        if (auto found = timers.find(Id); found != timers.end())
            found->second->SetPriority(Level);
    }

private:
    std::mutex mutex;
    TTimerId lastId = 0;
    std::map<TTimerId, std::unique_ptr<TPeriodicTimer>> timers;
};

TTimerService* timerReplacement = nullptr;

} // namespace

TTimerService& TimerService()
{
    // Never freed: a timer still running at the end of the program is killed by the statics
    // that own it, which may go after this function's own statics would.
    static auto* system = new TSystemTimerService;
    return timerReplacement ? *timerReplacement : *system;
}

void SetTimerService(TTimerService* Service)
{
    timerReplacement = Service;
}
