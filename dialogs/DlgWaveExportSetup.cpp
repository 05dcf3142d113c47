#include "dialogs/DlgWaveExportSetup.h"

#include "audio/MMMixBlk.h"
#include "audio/MMMixCtl.h"
#include "audio/MMMixer.h"
#include "audio/MMWPlay.h"
#include "audio/MMWRec.h"
#include "dialogs/DlgExportWAVE.h"
#include "platform/ui/Concat.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr int WaveExportHelpTopic = 1039;
// How long the trial recording lasts.
constexpr int SampleMilliseconds = 2000;

// The recording source selected when the recording started, counted among the recording
// destination's sources; NoSource when none was selected, so that none is put back.
constexpr std::int32_t NoSource = -1;
std::int32_t SavedRecordingSource = 0;

// Whether the recorder was started for the armed export. Playback started another way records
// nothing, and its end neither disarms the export nor reports a file that was never written.
bool Recording = false;

} // namespace

TFWaveExportSetup::TFWaveExportSetup(TComponent* AOwner)
    : TOkCancelForm(AOwner, "WAVE Export", 400, 190), GroupBox_WAVEInput(new TGroupBox(this)),
      Label_Device(new TLabel(this)), cbLignes(new TComboBox(this)), Label_Tip(new TLabel(this)),
      BT_Aide(MakeHelpButton(this, 376, 134, 0, WaveExportHelpTopic)), Carte(new TMMMixerDevice(this)),
      LigneSortie(new TMMAudioLine(this)), MMMixerDevice1(new TMMMixerDevice(this)),
      MMAudioLine1(new TMMAudioLine(this)), MMAudioLine2(new TMMAudioLine(this)),
      MMMixerControl1(new TMMMixerControl(this)), MMMixerBlock1(new TMMMixerBlock(this)),
      MMMixerBlockCheck1(new TMMMixerBlockCheck(this)), MMAudioLine3(new TMMAudioLine(this)),
      MMMixerControl2(new TMMMixerControl(this)), cbMute(new TMMMixerCheckBox(this)),
      Recorder(new TMMWaveRecorder(this)), Player(new TMMWavePlayer(this)), SampleTimer(new TTimer(this)),
      BT_Test(new TButton(this))
{
    GroupBox_WAVEInput->SetParent(this);
    GroupBox_WAVEInput->SetCaption(" WAVE Input ");
    GroupBox_WAVEInput->SetBounds(8, 8, 384, 112);
    Label_Device->SetParent(GroupBox_WAVEInput);
    Label_Device->SetCaption("Device to use to record the MIDI output");
    Label_Device->SetBounds(12, 20, 360, 13);
    cbLignes->SetParent(GroupBox_WAVEInput);
    cbLignes->SetStyle(csDropDownList);
    cbLignes->SetBounds(12, 40, 360, 21);
    Label_Tip->SetParent(GroupBox_WAVEInput);
    Label_Tip->SetCaption("Tip: if the exported WAVE file has no sound, try another device.");
    Label_Tip->SetBounds(12, 76, 360, 26);
    Label_Tip->SetWordWrap(true);

    LigneSortie->SetMixer(Carte);
    LigneSortie->SetComponentType(ctDstWaveIn);
    MMAudioLine1->SetMixer(MMMixerDevice1);
    MMAudioLine1->SetComponentType(ctDstWaveIn);
    MMAudioLine2->SetMixer(MMMixerDevice1);
    MMMixerControl1->SetAudioLine(MMAudioLine1);
    MMMixerControl1->SetControlType(ctMux);
    MMMixerBlock1->SetParent(this);
    MMMixerBlock1->SetVisible(false);
    MMMixerBlockCheck1->SetParent(MMMixerBlock1);
    MMMixerBlock1->SetLine(MMAudioLine2);
    MMMixerBlock1->SetMixer(MMMixerControl1);

    MMAudioLine3->SetMixer(MMMixerDevice1);
    MMAudioLine3->SetComponentType(ctDstSpeakers);
    MMMixerControl2->SetAudioLine(MMAudioLine3);
    MMMixerControl2->SetControlType(ctMute);
    cbMute->SetParent(this);
    cbMute->SetVisible(false);
    cbMute->SetItemLine(MMAudioLine3);
    cbMute->SetControl(MMMixerControl2);
    SetUpExportRecorder(*Recorder);
    Recorder->GetWave().SetTimeFormat(tfByte);
    Player->Wave().SetTimeFormat(tfByte);
    Player->SetBufferSize(2048);
    Player->SetNumBuffers(10);
    Player->SetDeviceID(0);
    Player->SetTimeFormat(tfByte);
    Player->SetCallBackMode(cmWindow);
    Player->SetLooping(false);
    Player->SetLoopCount(0);
    SampleTimer->SetEnabled(false);
    SampleTimer->SetInterval(SampleMilliseconds);
    SampleTimer->OnTimer = [this](TObject*) { SampleRecorded(); };
    BT_Test->SetParent(this);
    BT_Test->SetVisible(false);
    BT_Test->SetCaption("Test");
    BT_Test->SetBounds(8, 134, 85, 25);
    BT_Test->OnClick = [this](TObject*) { BT_TestClick(); };

    OnShow = [this](TObject*) { ListSources(); };
    OnClose = [this](TObject*, TCloseAction&) { FreeSources(); };
    ApplyLanguage();
}

TFWaveExportSetup::~TFWaveExportSetup()
{
    FreeSources();
}

void TFWaveExportSetup::ApplyLanguage()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection own("DLG400_WAVEEXPSETUP_000");
    if (own.Found()) {
        SetCaption(own.Item(1));
        GroupBox_WAVEInput->SetCaption(Concat(" ", own.Item(2), " "));
        Label_Device->SetCaption(own.Item(3));
        Label_Tip->SetCaption(own.Item(4));
        errorText = own.Item(5);
    }
    AddAccelerators({BT_OK, BT_Annuler});
}

void TFWaveExportSetup::ListSources()
{
    FreeSources();
    cbLignes->ClearItems();
    if (LigneSortie->LineId() != badLineId)
        for (int i = 0; i < LigneSortie->GetConnections(); ++i) {
            auto* line = new TMMAudioLine(this);
            lines.push_back(line);
            line->SetMixer(Carte);
            line->SetLineId(LigneSortie->GetSourceLineId(i));
            cbLignes->AddItem(line->LineInfo().Name());
        }
    cbLignes->SetItemIndex(Config->WAVEExportDevice);
    // Without a choice that this mixer has, the synthesizer's own output is the one that carries
    // what the export plays.
    if (cbLignes->ItemIndex() >= 0)
        return;
    const auto synthesizer = std::find_if(lines.begin(), lines.end(), [](const TMMAudioLine* line) {
        return line->ComponentType() == ctSrcSynthesizer;
    });
    if (synthesizer != lines.end())
        cbLignes->SetItemIndex(int(synthesizer - lines.begin()));
}

void TFWaveExportSetup::FreeSources()
{
    for (TMMAudioLine* line : lines)
        delete line;
    lines.clear();
}

bool TFWaveExportSetup::ValidateSelection()
{
    if (cbLignes->ItemIndex() >= 0)
        return true;
    ShowMessageBox(Translate("Dlg-Erreur"), errorText, MsgIconError, false, MsgDefaultOk, MsgButtonOk);
    return false;
}

bool TFWaveExportSetup::ValidateInput()
{
    const bool chosen = ValidateSelection();
    Config->WAVEExportDevice = cbLignes->ItemIndex();
    return chosen;
}

void TFWaveExportSetup::BT_TestClick()
{
    Player->Stop();
    Recorder->SetFileName(TempFilesFolder() + "sample.wav");
    Recorder->Record();
    SampleTimer->SetEnabled(true);
}

void TFWaveExportSetup::SampleRecorded()
{
    SampleTimer->SetEnabled(false);
    Recorder->Stop();
    Player->Wave().SetFileName(Recorder->GetFileName());
    Player->Play();
    // Muted speakers would play the trial unheard.
    cbMute->SetChecked(false);
}

void SetUpExportRecorder(TMMWaveRecorder& Recorder)
{
    Recorder.GetWave().SetFileMustExist(false);
    Recorder.SetBufferSize(2048);
    Recorder.SetNumBuffers(10);
    Recorder.SetDeviceID(0);
    Recorder.SetTimeFormat(tfByte);
    Recorder.SetCallBackMode(cmWindow);
    Recorder.SetMaxRecordTime(-1);
    Recorder.SetMode(TMMMode(FirstExportChannels - 1));
    Recorder.SetBitLength(TMMBits(FirstExportBits / 8 - 1));
    Recorder.SetSampleRate(FirstExportRate);
    Recorder.SetOverwriteExisting(true);
}

namespace {

// Makes source Index of the recording destination the recording source. An index beyond the
// current sources (a choice made with another card) changes nothing: the source selected now
// records.
void SelectRecordingSource(TFWaveExportSetup& Setup, int Index)
{
    TMMAudioLine& destination = *Setup.MMAudioLine1;
    if (Index < 0 || Index >= destination.GetConnections())
        return;
    Setup.MMAudioLine2->SetLineId(destination.GetSourceLineId(Index));
    Setup.MMMixerBlockCheck1->SetChecked(true);
}

// Selects again the recording source that was selected before the recording started.
void PutBackRecordingSource()
{
    if (SavedRecordingSource != NoSource)
        SelectRecordingSource(*std::make_unique<TFWaveExportSetup>(Application), SavedRecordingSource);
}

} // namespace

void StartWaveRecording()
{
    {
        const auto setup = std::make_unique<TFWaveExportSetup>(Application);
        TMMAudioLine& destination = *setup->MMAudioLine1;
        SavedRecordingSource = NoSource;
        for (int i = 0; i < destination.GetConnections(); ++i) {
            setup->MMAudioLine2->SetLineId(destination.GetSourceLineId(i));
            if (setup->MMMixerBlockCheck1->Checked())
                SavedRecordingSource = i;
        }
        SelectRecordingSource(*setup, Config->WAVEExportDevice);
    }
    try {
        MainFormLink.WaveRecorder->Record();
    } catch (const std::runtime_error& error) {
        // A file that cannot be made (its folder gone) or a device that cannot record: the export
        // is called off once the user has read why, so that this play and the next ones play
        // without recording, rather than fail on every play or record one much later unasked.
        *MainFormLink.WaveExportArmed = 0;
        PutBackRecordingSource();
        ShowMessageBox(Translate("Dlg-Erreur"), error.what(), MsgIconError, false, MsgDefaultOk, MsgButtonOk);
        return;
    }
    Recording = true;
}

void FinishWaveRecording()
{
    if (!Recording || !MainFormLink.WaveExportArmed || !*MainFormLink.WaveExportArmed)
        return;
    Recording = false;
    TMMWaveRecorder& recorder = *MainFormLink.WaveRecorder;
    recorder.Stop();
    *MainFormLink.WaveExportArmed = 0;
    PutBackRecordingSource();
    ShowMessageBox(Translate("Dlg-Information"),
                   ReplaceFirst(Translate("Gene-WAVEExportOK"), "%s", recorder.GetFileName()),
                   MsgIconInformation, false, MsgDefaultOk, MsgButtonOk);
}
