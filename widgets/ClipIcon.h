#pragma once

// Icons travel on the clipboard under a format of the program's own, entered with the icon kind
// of picture when the program starts.

#include "platform/ui/Clipbrd.h"

extern const TClipboardFormat CF_ICON;

void RegisterClipIcon();
