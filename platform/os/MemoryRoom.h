#pragma once

#include <cstddef>
#include <functional>
#include <new>

// What the program knows of the memory it may still take. Running out of memory in the middle of
// a piece of work leaves that work half done and, as often, no memory to tell the user with: the
// large pieces of work ask first, and a little memory is set aside for the message that says so.

// Every thread takes its memory from the one heap. The allocator otherwise gives a thread that allocates
// while another does an area of its own, 64 MB of address space each: with the painting threads that came
// to some 600 MB of the 950 a start mapped, which a limit of the address space (ulimit -v) counts as
// taken, so that a start under a limit of up to 700 MB failed or not by which thread allocated first.
// Called once as the process starts, before any thread is made.
void ShareOneHeap();

// Whether the process could take this many more bytes now: the room is asked of the system and
// given back at once. Ample memory of other processes may still be taken by them meanwhile, so a
// yes is no promise; a no is certain.
bool RoomFor(std::size_t bytes);

// For tests: the answer RoomFor gives instead of the system's; an empty function gives the
// system's back.
void SetRoomAnswer(std::function<bool(std::size_t bytes)> answer);

// Room promised to work that is still to come and will take it then (the built-in synthesizer's sound
// font, read once the window is up). The system does not know of it yet: work that must leave room for
// what comes after it counts it as taken, so that it gives the same answer before that work and after.
std::size_t PromisedRoom();

// A promise of room, kept while the object lives.
class TRoomPromise
{
public:
    explicit TRoomPromise(std::size_t bytes);
    ~TRoomPromise();
    TRoomPromise(const TRoomPromise&) = delete;
    TRoomPromise& operator=(const TRoomPromise&) = delete;

private:
    std::size_t bytes;
};

// For tests: of the allocations that ask ThrowWhereAllocationFails (each beat a cell's copy takes, as
// the undo ring's states do), the next `after` succeed and the `count` after them throw std::bad_alloc,
// as when memory runs out in the middle of a piece of work. A count of zero lets every allocation
// succeed again.
void FailAllocations(std::size_t after, std::size_t count);

struct TAllocationFailures
{
    std::size_t After = 0;
    std::size_t Count = 0;
};
inline TAllocationFailures AllocationFailures;

// Throws std::bad_alloc where FailAllocations says so. A copy of a large score takes millions of beats:
// while no failure is set it costs one comparison.
inline void ThrowWhereAllocationFails()
{
    TAllocationFailures& failures = AllocationFailures;
    if (failures.Count == 0) [[likely]] {
        return;
    }
    if (failures.After > 0) {
        --failures.After;
        return;
    }
    --failures.Count;
    throw std::bad_alloc();
}

// The memory set aside for telling the user that memory ran out. Taken once at start; while an
// object of this class lives it is given back, for a message box to be built in, and taken again
// when the last one goes (when the memory is there by then).
class TMemoryReserveBreak
{
public:
    TMemoryReserveBreak();
    ~TMemoryReserveBreak();
    TMemoryReserveBreak(const TMemoryReserveBreak&) = delete;
    TMemoryReserveBreak& operator=(const TMemoryReserveBreak&) = delete;
};

// Sets the reserve aside; nothing happens when it is already, or when there is no room for it.
void TakeMemoryReserve();
