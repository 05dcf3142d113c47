#pragma once

// A component that sees every message of its owner form before the form does.

#include "audio/MMObj.h"

// The owner must be a form. Hooking puts the component's WndProc in front of the form's window
// procedure; unhooking takes it out again without breaking the hooks put in front of it later: a
// later hook of the same window takes over the procedure this one passed on to.
class TMMWndProcComponent : public TMMNonVisualComponent
{
public:
    // Raises std::runtime_error "Owner must be a Form" for any other owner.
    explicit TMMWndProcComponent(TComponent* AOwner);
    ~TMMWndProcComponent() override;

    virtual void Hook();
    virtual void Unhook();
    bool Hooked() const { return hooked; }

protected:
    // Gets every message of the form; this one passes each on. A descendant handles what it
    // wants and calls DefaultProc for the rest.
    virtual void WndProc(TMessage& Message);
    // The form's answer through the procedure this hook replaced; 0 while not hooked.
    virtual LRESULT DefaultProc(UINT Msg, WPARAM WParam, LPARAM LParam);

private:
    // The procedure the component puts in front of the form's. It names its component, so that
    // unhooking can find the hook that passes on to it.
    struct TInstance
    {
        TMMWndProcComponent* Component;
        void operator()(TMessage& Message) const { Component->WndProc(Message); }
    };

    TMessageHandler previousProc;
    HWND handle = 0;
    TForm* ownerForm;
    bool hooked = false;
};
