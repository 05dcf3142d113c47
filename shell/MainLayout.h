#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzPanel.h"

class TSpeedButton;

// Pieces shared by the panels of the main window.

// A panel of the window: borderless, or with a one-pixel sunken border (fsStatus), filling the
// side of its parent the alignment gives.
TRzPanel* MakeBorderedPanel(TComponent* owner, const char* name, TWinControl* parent, TAlign align,
                            TFrameStyle border);

// A scroll bar along one side of its parent: the right for a vertical one, else as aligned.
TScrollBar* MakeScrollBar(TComponent* owner, TWinControl* parent, const char* name, TScrollBarKind kind,
                          TAlign align);

// The bottom edge of a view: its horizontal scroll bar, with the toggle at its right end that keeps the
// current bar in view while playing (down at first).
struct TBottomEdge
{
    TScrollBar* ScrollBar;
    TSpeedButton* KeepInView;
};
TBottomEdge MakeBottomEdge(TComponent* owner, TWinControl* view, const char* scrollBarName,
                           const char* buttonName);
