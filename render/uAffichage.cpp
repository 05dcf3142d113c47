#include "render/uAffichage.h"

void cAffichage::Reset()
{
    RedrawAll = 0;
    LastCursorCell = nullptr;
}
