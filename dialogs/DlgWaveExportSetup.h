#pragma once

#include "dialogs/uDialogueValide.h"

#include <memory>
#include <string>
#include <vector>

class TMMMixerDevice;
class TMMAudioLine;
class TMMMixerControl;
class TMMMixerBlock;
class TMMMixerBlockCheck;
class TMMMixerCheckBox;
class TMMWaveRecorder;
class TMMWavePlayer;
class TTimer;

// The WAV export set-up: which recording source of the system mixer carries the synthesizer's
// output. It shows the source kept in the settings, or the synthesizer's output when none of this
// mixer's is kept. Only OK with a source chosen closes it with OK; the choice is kept in the settings.
class TFWaveExportSetup : public TOkCancelForm
{
public:
    TGroupBox* GroupBox_WAVEInput;
    TLabel* Label_Device;
    TComboBox* cbLignes;
    TLabel* Label_Tip;
    TImage* BT_Aide;

    // Listing: the recording destination of the mixer device.
    TMMMixerDevice* Carte;
    TMMAudioLine* LigneSortie;
    // Switching: the recording destination, one of its sources at a time, the destination's
    // recording selector, and a hidden block whose check box selects that source in it.
    TMMMixerDevice* MMMixerDevice1;
    TMMAudioLine* MMAudioLine1;
    TMMAudioLine* MMAudioLine2;
    TMMMixerControl* MMMixerControl1;
    TMMMixerBlock* MMMixerBlock1;
    TMMMixerBlockCheck* MMMixerBlockCheck1;

    // A trial of the recording, which no button the user sees starts: BT_Test records two seconds
    // into tmp/sample.wav with Recorder (set as the main window's), plays them back with Player and
    // unticks cbMute, the speakers' mute box, so that the trial is heard. All of them are hidden.
    TMMAudioLine* MMAudioLine3;
    TMMMixerControl* MMMixerControl2;
    TMMMixerCheckBox* cbMute;
    TMMWaveRecorder* Recorder;
    TMMWavePlayer* Player;
    TTimer* SampleTimer;
    TButton* BT_Test;

    explicit TFWaveExportSetup(TComponent* AOwner);
    ~TFWaveExportSetup() override;

    void ApplyLanguage();
    // False, after telling the user, when no source is chosen.
    bool ValidateSelection();
    // OK also keeps the choice, chosen or not.
    bool ValidateInput() override;
    // Starts the trial recording; SampleRecorded ends it once its two seconds are over.
    void BT_TestClick();
    void SampleRecorded();

private:
    void ListSources();
    void FreeSources();

    // The source lines listed, in the order of cbLignes's items.
    std::vector<TMMAudioLine*> lines;
    std::string errorText = "Choose the device to record from.";
};

// Sets a recorder up as the main window's for the WAV export: 8-bit mono at 11025 Hz from recording
// device 0, ten buffers of 2048 bytes as window messages, times in bytes, no time limit, an
// existing file replaced.
void SetUpExportRecorder(TMMWaveRecorder& Recorder);
// Records the synthesizer's output into the main window's wave recorder: switches the mixer's
// recording source to the one chosen in the set-up, remembering the one selected before, and starts
// the recorder. Only playing from the current position calls it, when the WAV export is armed. A
// recorder that cannot start (its file cannot be made) is reported, and the export called off.
void StartWaveRecording();
// Ends the armed recording, if any: stops the recorder (which completes the file), disarms the
// export, puts the recording source back and names the file. A second call does nothing.
void FinishWaveRecording();
