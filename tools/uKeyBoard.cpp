#include "tools/uKeyBoard.h"

// Stand-in until the view is built: it shows nothing.
TFKeyBoard::TFKeyBoard(TComponent* AOwner) : TForm(AOwner) {}
bool TFKeyBoard::IsShown() const
{
    return false;
}
void TFKeyBoard::PrepareView() {}
void TFKeyBoard::CollectBeatNotes() {}
void TFKeyBoard::Redraw() {}
void TFKeyBoard::ShowScaleMode() {}
