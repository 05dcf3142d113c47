#include "audio/MMWRec.h"

#include <memory>

TMMWaveFormatDialog::TMMWaveFormatDialog(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption("Recording Format");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 320, 160);
    for (TButton* button : {BT_OK, BT_Annuler}) {
        button->SetParent(this);
    }
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(75, 90, 75, 25);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(160, 90, 75, 25);
}

TMMWaveRecorder::TMMWaveRecorder(TComponent* AOwner) : TComponent(AOwner) {}

bool TMMWaveRecorder::SelectFormat()
{
    const auto chooser = std::make_unique<TMMWaveFormatDialog>(Application);
    return chooser->ShowModal() == mrOk;
}

void TMMWaveRecorder::SetFileName(const std::string& fileName)
{
    this->fileName = fileName;
}
