#include "tools/DlgScales.h"

// Stand-in until the tool is built.
TFScales::TFScales(TComponent* AOwner) : TForm(AOwner) {}
void TFScales::ApplyScale(bool) {}
void TFScales::SetRootNames() {}
