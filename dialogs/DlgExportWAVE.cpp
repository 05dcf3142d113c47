#include "dialogs/DlgExportWAVE.h"

TFExportWAVE::TFExportWAVE(TComponent* AOwner) : TForm(AOwner), SaveDialog1(new TSaveDialog(this))
{
    SaveDialog1->Filter = "Wave File (*.wav)|*.wav|All Files (*.*)|*.*";
}
