#pragma once

#include "toolbars/TB2Hook.h"

// The registry of the flat glyph buttons: its own clients, hooks and counts, beside those of
// TB2HookClients. Its message hook passes on mouse moves only, unpacked: the window under the
// pointer, the buttons held and the pointer in the window's client coordinates.
THookRegistry& TB97HookClients();

// True while a window of the application is the active one.
bool ApplicationIsActive();
