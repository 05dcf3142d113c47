#pragma once

// The hint a control shows by the pointer. Before it shows, the control is sent CM_HINTSHOW with
// LParam pointing at a THintInfo that holds what would show: the control may change the text and
// the part of it the hint belongs to, or answer other than 0 to show none.

#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"

#include <functional>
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

// Shows Control's hint for the pointer at the screen point, as RequestHint gives it, or hides the
// hint shown when it gives none.
void ShowHintAt(TControl& Control, TPoint ScreenPos);

// A modal loop takes the mouse before any control sees it. It passes the pointer's moves over
// Control on here so that Control's hint still shows: after the usual pause, or at once while
// another hint shows; moving within the part of the control the hint shown belongs to keeps it.
void HintMouseMove(TControl& Control, TPoint ScreenPos);
// Hides the hint shown and drops one waiting for its pause.
void CancelHint();

// For tests: the responder is told each hint that shows (the control and what CM_HINTSHOW left),
// in place of the screen, and with no pause; an empty one gives the hints back to the screen.
using THintResponder = std::function<void(TControl& Control, const THintInfo& Info)>;
void SetHintResponder(THintResponder Responder);
