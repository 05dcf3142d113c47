#include "widgets/ClipIcon.h"

#include "platform/ui/PictureKinds.h"

// Nothing outside the program reads this format, so its name is the program's own.
const TClipboardFormat CF_ICON = RegisterClipboardFormat("Fretscript Icon");

void RegisterClipIcon()
{
    RegisterPictureKind({"TIcon", "ico", "Icons", CF_ICON});
}
