#pragma once

#include "audio/MMSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <vector>

class TMMWaveRecorder;

// The WAV export form; the export command uses only its file chooser, whose file type follows the
// language patch.
class TFExportWAVE : public TForm
{
public:
    TLabel* Label_Quality;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;
    TSaveDialog* SaveDialog1;

    explicit TFExportWAVE(TComponent* AOwner);

    void ApplyLanguage();
};

// The format the export's recorder starts with: 11025 Hz, 8 bits, mono.
constexpr int FirstExportRate = 11025;
constexpr int FirstExportBits = 8;
constexpr int FirstExportChannels = 1;

// The export's formats, whose index the settings keep as the export's quality: first the format the
// recorder starts with, so that quality 0 (the settings' default) stays it, then every other format
// the format chooser may offer, in the chooser's order.
std::vector<TWaveFormatEx> WaveExportQualities();
// The quality of the recorder's format; -1 when the list lacks it.
int WaveExportQuality(const TMMWaveRecorder& Recorder);
// Gives the recorder the format of a quality; a quality outside the list leaves it as it is.
void SetWaveExportQuality(TMMWaveRecorder& Recorder, int Quality);
