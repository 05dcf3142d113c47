/*
 * Runs a modal format dialog that reports only whether it was confirmed, and stores a file name
 * for the recorder.
 */
#include "midi/MMWaveRecorder.h"

#include "dialogs/uDialogueValide.h"

#include <memory>

TMMWaveFormatDialog::TMMWaveFormatDialog(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Recording Format", 320, 160);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 90);
}

TMMWaveRecorder::TMMWaveRecorder(TComponent* AOwner) : TComponent(AOwner) {}

bool TMMWaveRecorder::SelectFormat()
{
    // The unique_ptr frees the dialog on return; any result but mrOk counts as cancelled.
    const auto chooser = std::make_unique<TMMWaveFormatDialog>(Application);
    return chooser->ShowModal() == mrOk;
}

void TMMWaveRecorder::SetFileName(const std::string& fileName)
{
    this->fileName = fileName;
}
