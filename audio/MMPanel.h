#pragma once

// The kit's panel with a configurable bevel, as a form places it.

#include "audio/MMObj.h"

class TMMPanel : public TMMCustomPanel
{
public:
    using TMMCustomPanel::TMMCustomPanel;
};
