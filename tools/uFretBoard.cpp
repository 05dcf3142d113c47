#include "tools/uFretBoard.h"

// Stand-in until the view is built: it shows nothing.
TFFretBoard::TFFretBoard(TComponent* AOwner) : TForm(AOwner) {}
bool TFFretBoard::IsShown() const
{
    return false;
}
void TFFretBoard::PrepareView() {}
void TFFretBoard::CollectBeatNotes() {}
void TFFretBoard::Redraw() {}
void TFFretBoard::RefreshForTrack() {}
void TFFretBoard::ShowScaleMode() {}
