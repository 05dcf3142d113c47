/*
 * Keeps the ownership tree of components and the mutual links between components. A constructor
 * enters the component in its owner's list; the destructor tells linked components first, then
 * frees the owned ones, and last leaves the owner's list. Because of that last step,
 * DestroyComponents sees its list shrink with each delete.
 */
#include "platform/ui/Classes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    BeginDestroy();
    // The list is taken out whole, so the loop doesn't walk a vector that a Notification could
    // change. Each partner drops its link back before it is told, or it would later notify a freed
    // object.
    for (TComponent* linked : std::exchange(freeNotifies, {})) {
        std::erase(linked->freeNotifies, this);
        linked->Notification(this);
    }
    DestroyComponents();
    if (owner)
        owner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* component : components)
        if (SameName(component->Name(), AName))
            return component;
    return nullptr;
}

void TComponent::DestroyComponents()
{
    // Each freed component removes itself from the list, so always take the last one.
    while (!components.empty())
        delete components.back();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this ||
        std::find(freeNotifies.begin(), freeNotifies.end(), AComponent) != freeNotifies.end())
        return;
    freeNotifies.push_back(AComponent);
    AComponent->freeNotifies.push_back(this);
}

void TComponent::InsertComponent(TComponent* component)
{
    components.push_back(component);
    component->owner = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    components.erase(std::remove(components.begin(), components.end(), component), components.end());
    component->owner = nullptr;
}
