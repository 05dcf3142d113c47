#pragma once

#include "platform/ui/Forms.h"

// Shows the busy cursor while a long task runs and puts back the one it replaced, however the task
// ends.
class THourglass
{
public:
    THourglass() : Previous(Screen ? Screen->Cursor() : crDefault)
    {
        if (Screen) {
            Screen->SetCursor(crHourGlass);
        }
    }
    ~THourglass()
    {
        if (Screen) {
            Screen->SetCursor(Previous);
        }
    }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    TCursor Previous;
};
