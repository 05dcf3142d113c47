#pragma once

#include "platform/vcl/Classes.h"

// How a device or timer of the kit hands its notifications to the program: as a message to the
// user-interface thread, on the system's own thread, or on a worker thread of the component.
enum TMMCBMode
{
    cmWindow,
    cmCallback,
    cmThread
};

enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The thread priority level of a priority, relative to normal.
int ThreadPriorityLevel(TThreadPriority Priority);

class TMMComponent : public TComponent
{
public:
    using TComponent::TComponent;
};

// The root of every audio component that shows nothing.
class TMMNonVisualComponent : public TMMComponent
{
public:
    using TMMComponent::TMMComponent;
};
