/*
 * Reads the steady clock in whole microseconds through one shared object, made on the first call;
 * only differences between two readings mean anything.
 */
#include "platform/midi/MidiTimeSource.h"

#include <chrono>

namespace {

class SteadySource final : public MidiTimeSource
{
public:
    int64_t NowMicroseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

const MidiTimeSource& SteadyTimeSource()
{
    static const SteadySource source;
    return source;
}
