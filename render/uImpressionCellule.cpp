#include "render/uImpressionCellule.h"

// The cell's contents come with their painters; until then a printed bar shows its frame alone.
void DrawPrintCell(cMesurePiste&, int) {}
