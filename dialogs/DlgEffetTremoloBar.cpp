#include "dialogs/DlgEffetTremoloBar.h"

TFEffetTremoloBar::TFEffetTremoloBar(TComponent* AOwner)
    : TFEffetCourbe(AOwner, "Tremolo Bar",
                    {"\u00b1 6", "\u00b1 5\u00bd", "\u00b1 5", "\u00b1 4\u00bd", "\u00b1 4", "\u00b1 3\u00bd",
                     "\u00b1 3", "\u00b1 2\u00bd", "\u00b1 2", "\u00b1 1\u00bd", "\u00b1 1", "\u00b1 \u00bd"},
                    -1000)
{
}
