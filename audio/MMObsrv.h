#pragma once

#include "platform/ui/Classes.h"

#include <functional>
#include <vector>

class TMMObservable;

// Hears of the changes of the one observable it is attached to.
class TMMObserver : public TObject
{
public:
    ~TMMObserver() override;

    // Fires OnNotify unless the observer is locked.
    virtual void ObserverUpdate(void* Data);

    void Lock() { ++lockCount; }
    void Unlock() { --lockCount; }
    bool IsLocked() const { return lockCount != 0; }

    TMMObservable* Observable() const { return observable; }

    std::function<void(TObject* Sender, void* Data)> OnNotify;

private:
    friend class TMMObservable;

    TMMObservable* observable = nullptr;
    int lockCount = 0;
};

// Tells the observers attached to it of its changes. It owns none of them.
class TMMObservable : public TObject
{
public:
    ~TMMObservable() override;

    // Attaches the observer here, detaching it from the observable it was attached to.
    void AddObserver(TMMObserver* Observer);
    // Detaches the observer when it is attached here; otherwise nothing.
    void RemoveObserver(TMMObserver* Observer);
    // Tells every attached observer, the last attached first, so that an observer may detach
    // itself from inside its update without making the others miss theirs.
    void NotifyObservers(void* Data);

private:
    std::vector<TMMObserver*> observers;
};
