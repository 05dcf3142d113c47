#pragma once

#include "platform/audio/SynthLoopback.h"

#include <chrono>
#include <memory>

// Paces the synthesizer loopback on the test's thread, only as far as the test moves it.
class TManualPace
{
public:
    // For the recording line: every pace it makes follows this one.
    TLoopbackPaceMaker Maker()
    {
        return [this] { return std::make_unique<THandle>(*this); };
    }

    // Moves the time on and lets the running loopback render what fell due meanwhile.
    void Advance(std::chrono::microseconds Step)
    {
        now += Step;
        if (tick)
            tick(now - started);
    }

    bool Running() const { return bool(tick); }

private:
    class THandle final : public TLoopbackPace
    {
    public:
        explicit THandle(TManualPace& Owner) : owner(Owner) {}
        ~THandle() override { Stop(); }
        void Start(TTick Tick) override
        {
            owner.started = owner.now;
            owner.tick = std::move(Tick);
        }
        void Stop() override { owner.tick = nullptr; }

    private:
        TManualPace& owner;
    };

    std::chrono::microseconds now{0};
    std::chrono::microseconds started{0};
    TLoopbackPace::TTick tick;
};
