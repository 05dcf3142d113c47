#pragma once

#include <functional>
#include <string>
#include <vector>

// The root of every class of the layer and of the program's model: a virtual destructor, so that
// an owner can free what it holds through a base pointer.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Stores value in field when they differ; whether it did, so that a property writer notifies or
// redraws only on a real change.
template <class T> bool StoreChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// A component belongs to its owner: freeing the owner frees the components it owns, the newest
// first, so a component can still rely on those created before it while it goes. A component
// freed on its own leaves its owner's list first.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner; }

    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }

    int Tag() const { return tag; }
    void SetTag(int value) { tag = value; }

    int ComponentCount() const { return static_cast<int>(components.size()); }
    TComponent* Components(int index) const { return components.at(static_cast<size_t>(index)); }

    // The owned component of that name (case-insensitive, as component names are), or none.
    TComponent* FindComponent(const std::string& AName) const;

    // Frees every owned component, the newest first.
    void DestroyComponents();

    // A link between two components that neither owns: each hears of the other's freeing through
    // its Notification, so that it can forget it.
    void FreeNotification(TComponent* AComponent);

    // True from the start of the destructor: handlers that would reach into a half-freed
    // object check it.
    bool Destroying() const { return destroying; }

protected:
    // Called first thing by the destructors of classes that must stop reacting before their
    // own members go (a control stops firing events before its children are freed).
    void BeginDestroy() { destroying = true; }
    // AComponent, linked by FreeNotification, is being freed: only its address is left to compare.
    virtual void Notification(TComponent* AComponent) { (void)AComponent; }

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner = nullptr;
    std::string name;
    int tag = 0;
    bool destroying = false;
    std::vector<TComponent*> components;
    std::vector<TComponent*> freeNotifies;
};
