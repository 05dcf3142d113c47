#include "dialogs/DlgEffetBend.h"

TFEffetBend::TFEffetBend(TComponent* AOwner)
    : TFEffetCourbe(AOwner, "Bend",
                    {"3", "2\u00be", "2\u00bd", "2\u00bc", "2", "1\u00be", "1\u00bd", "1\u00bc", "Full",
                     "\u00be", "\u00bd", "\u00bc"},
                    -1)
{
}
