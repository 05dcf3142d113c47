/*
 * Links observers to observables from both ends, so that either side can be destroyed first
 * without leaving the other a dangling pointer. Attaching and detaching go through AddObserver and
 * RemoveObserver, which keep the list and the back pointer in step.
 */
#include "audio/MMObsrv.h"

#include <algorithm>

TMMObserver::~TMMObserver()
{
    if (observable)
        observable->RemoveObserver(this);
}

void TMMObserver::ObserverUpdate(void* Data)
{
    if (lockCount == 0 && OnNotify)
        OnNotify(this, Data);
}

TMMObservable::~TMMObservable()
{
    while (!observers.empty())
        RemoveObserver(observers.back());
}

void TMMObservable::AddObserver(TMMObserver* Observer)
{
    if (!Observer)
        return;
    if (Observer->observable)
        Observer->observable->RemoveObserver(Observer);
    observers.push_back(Observer);
    Observer->observable = this;
}

void TMMObservable::RemoveObserver(TMMObserver* Observer)
{
    if (!Observer || Observer->observable != this)
        return;
    // The back pointer tested above guarantees that the search finds an entry, so erase never
    // receives the end iterator.
    observers.erase(std::find(observers.begin(), observers.end(), Observer));
    Observer->observable = nullptr;
}

void TMMObservable::NotifyObservers(void* Data)
{
    // An update may also detach others: an index past the shortened list is passed over.
    for (size_t index = observers.size(); index-- > 0;)
        if (index < observers.size())
            observers[index]->ObserverUpdate(Data);
}
