#include "platform/os/MemoryRoom.h"

#include <atomic>
#include <malloc.h>
#include <sys/mman.h>
#include <utility>

namespace {

std::function<bool(std::size_t)>& Answer()
{
    static std::function<bool(std::size_t)> answer;
    return answer;
}

// Promised on the window's thread, kept until work on a thread of its own ends.
std::atomic<std::size_t> promised{0};

// Enough for a message box with its text, its pictures and the fonts it draws with.
constexpr std::size_t ReserveBytes = std::size_t(16) << 20;

// The reserve is address space only, never touched: it costs the machine nothing while it waits,
// and it is exactly what a process under a limit of its address space runs out of.
struct TReserve
{
    bool Wanted = false;
    void* Block = nullptr;
    int Breaks = 0;
};

void MapReserve(TReserve& reserve)
{
    void* block = ::mmap(nullptr, ReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    reserve.Block = block == MAP_FAILED ? nullptr : block;
}

TReserve& Reserve()
{
    static TReserve reserve;
    return reserve;
}

} // namespace

void ShareOneHeap()
{
    ::mallopt(M_ARENA_MAX, 1);
}

bool RoomFor(std::size_t bytes)
{
    if (Answer())
        return Answer()(bytes);
    if (bytes == 0)
        return true;
    void* room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

void SetRoomAnswer(std::function<bool(std::size_t bytes)> answer)
{
    Answer() = std::move(answer);
}

std::size_t PromisedRoom()
{
    return promised;
}

TRoomPromise::TRoomPromise(std::size_t bytes) : bytes(bytes)
{
    promised += bytes;
}

TRoomPromise::~TRoomPromise()
{
    promised -= bytes;
}

void FailAllocations(std::size_t after, std::size_t count)
{
    AllocationFailures = {after, count};
}

void TakeMemoryReserve()
{
    TReserve& reserve = Reserve();
    reserve.Wanted = true;
    if (!reserve.Block && reserve.Breaks == 0)
        MapReserve(reserve);
}

TMemoryReserveBreak::TMemoryReserveBreak()
{
    TReserve& reserve = Reserve();
    if (reserve.Breaks++ == 0 && reserve.Block) {
        ::munmap(reserve.Block, ReserveBytes);
        reserve.Block = nullptr;
    }
}

TMemoryReserveBreak::~TMemoryReserveBreak()
{
    TReserve& reserve = Reserve();
    if (--reserve.Breaks == 0 && reserve.Wanted)
        MapReserve(reserve);
}
