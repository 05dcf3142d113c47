#pragma once

// Inside the layer only: the key code of a toolkit key event.

#include "platform/ui/VirtualKeys.h"

// qtKey is the event's key; keypad is true for keys of the numeric keypad. Returns 0 for keys
// that have no code.
WORD VirtualKeyFromQt(int qtKey, bool keypad);

// The toolkit key of a key code; 0 for codes it has no key for. The keys of the numeric keypad
// share the toolkit's keys with the main keyboard's: IsKeypadKey tells them apart.
int QtKeyFromVirtualKey(WORD key);
bool IsKeypadKey(WORD key);
