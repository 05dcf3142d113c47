#pragma once

// The hint a control shows by the pointer. Before it shows, the control is sent CM_HINTSHOW with
// LParam pointing at a THintInfo that holds what would show: the control may change the text and
// the part of it the hint belongs to, or answer other than 0 to show none.

#include "platform/vcl/Controls.h"
#include "platform/vcl/Messages.h"

#include <string>

constexpr UINT CM_HINTSHOW = CM_BASE + 48;

struct THintInfo
{
    // The pointer, in the control's client coordinates.
    TPoint CursorPos;
    // The hint stays while the pointer stays inside; leaving it asks the control again.
    TRect CursorRect;
    std::string HintStr;
};

// The part of a hint before '|', the one shown by the pointer; the part after it is for a status
// line.
std::string GetShortHint(const std::string& Hint);

// Asks Control what hint shows with the pointer at At (client coordinates): the short part of its
// Hint, over its client area, unless CM_HINTSHOW changes that. True when a hint shows, in Info.
bool RequestHint(TControl& Control, TPoint At, THintInfo& Info);
