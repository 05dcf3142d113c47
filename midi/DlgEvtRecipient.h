#pragma once

#include "platform/ui/Forms.h"

// The hidden window that receives the MIDI library's messages: a port can take more events, a port
// has played everything, input has arrived. Created by the application shell after the main window.
class TFEvtRecipient : public TForm
{
public:
    explicit TFEvtRecipient(TComponent* AOwner);
    ~TFEvtRecipient() override;

    void WndProc(TMessage& Message);
};

extern TFEvtRecipient* FEvtRecipient;
