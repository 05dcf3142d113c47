#include "tools/DlgInstruments.h"

// Stand-in until the chooser is built: it offers nothing.
TFInstruments::TFInstruments(TComponent* AOwner) : TForm(AOwner) {}

int TFInstruments::SelectedInstrument() const
{
    return -1;
}
