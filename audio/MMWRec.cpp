#include "audio/MMWRec.h"

#include "audio/MMACMDlg.h"

namespace {

// The recording format until one is chosen: 8-bit mono at 11025 Hz.
constexpr int DefaultBits = 8;
constexpr int DefaultChannels = 1;
constexpr int DefaultRate = 11025;

} // namespace

TMMWaveRecorder::TMMWaveRecorder(TComponent* AOwner) : TComponent(AOwner)
{
    TWaveFormatEx initial{};
    SetPWaveFormat(&pcmBuildFormat(initial, DefaultBits, DefaultChannels, DefaultRate));
}

bool TMMWaveRecorder::SelectFormat()
{
    TMMACM chooser(nullptr);
    chooser.SetEnumFormats(efInput);
    if (!chooser.ChooseFormat(PWaveFormat(), "Select Format"))
        return false;
    SetPWaveFormat(chooser.Format());
    return true;
}

void TMMWaveRecorder::SetPWaveFormat(const TWaveFormatEx* Format)
{
    format = CopyWaveFormat(Format);
}

void TMMWaveRecorder::SetFileName(const std::string& fileName)
{
    this->fileName = fileName;
}
