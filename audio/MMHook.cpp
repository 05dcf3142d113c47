/*
 * Puts a component in front of its owner form's window procedure and takes it out again, even when
 * other hooks have been added since. Hook saves the current procedure and installs one that calls
 * WndProc; messages then pass from the newest hook down to the form through DefaultProc. The
 * process-wide list of hooked components lets Unhook repair that chain.
 */
#include "audio/MMHook.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Every hooked component of the process.
std::vector<TMMWndProcComponent*>& HookedComponents()
{
    static std::vector<TMMWndProcComponent*> hooked;
    return hooked;
}

} // namespace

TMMWndProcComponent::TMMWndProcComponent(TComponent* AOwner)
    : TMMNonVisualComponent(AOwner), ownerForm(dynamic_cast<TForm*>(AOwner))
{
    if (!ownerForm)
        throw std::runtime_error("Owner must be a Form");
}

TMMWndProcComponent::~TMMWndProcComponent()
{
    Unhook();
}

void TMMWndProcComponent::Hook()
{
    if (hooked)
        return;
    handle = ownerForm->Handle();
    TWinControl* window = FindControl(handle);
    if (!window)
        return;
    previousProc = window->WindowProc();
    window->SetWindowProc(TInstance{this});
    HookedComponents().push_back(this);
    hooked = true;
}

void TMMWndProcComponent::Unhook()
{
    if (!hooked)
        return;
    hooked = false;
    std::vector<TMMWndProcComponent*>& list = HookedComponents();
    list.erase(std::find(list.begin(), list.end(), this));
    // With a form procedure F, hook A and then hook B, B passes on to A. When A unhooks, B is
    // found here and takes over F, and the window keeps B in front. If no hook passes on to this
    // one, the window itself gets the saved procedure back.
    const auto later = std::find_if(list.begin(), list.end(), [this](TMMWndProcComponent* other) {
        const TInstance* passedTo = other->previousProc.target<TInstance>();
        return passedTo && passedTo->Component == this;
    });
    if (later != list.end())
        (*later)->previousProc = std::move(previousProc);
    else if (TWinControl* window = FindControl(handle))
        window->SetWindowProc(std::move(previousProc));
    previousProc = nullptr;
    handle = 0;
}

void TMMWndProcComponent::WndProc(TMessage& Message)
{
    Message.Result = DefaultProc(Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TMMWndProcComponent::DefaultProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!hooked)
        return 0;
    TMessage message{Msg, WParam, LParam, 0};
    // A copy: the procedure may unhook this component.
    const TMessageHandler previous = previousProc;
    previous(message);
    return message.Result;
}
