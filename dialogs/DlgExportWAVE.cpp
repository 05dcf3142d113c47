/*
 * Holds the form whose save dialog chooses the WAV file, and turns the recorder's format into a
 * number and back. WaveExportQualities builds the ordered list; WaveExportQuality looks a format
 * up in it and SetWaveExportQuality goes the other way. Both rebuild the list at each call, so an
 * index keeps its meaning only while the list's order stays the same.
 */
#include "dialogs/DlgExportWAVE.h"

#include "audio/MMACM.h"
#include "audio/MMACMSup.h"
#include "audio/MMPCMSup.h"
#include "audio/MMWRec.h"
#include "dialogs/uDialogueValide.h"
#include "shell/uTraduction.h"

#include <algorithm>

TFExportWAVE::TFExportWAVE(TComponent* AOwner)
    : TForm(AOwner), Label_Quality(AddControl<TLabel>(this, "Quality", 16, 16, 200, 13)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this)), BT_Aide(new TImage(this)),
      SaveDialog1(new TSaveDialog(this))
{
    BT_Aide->SetParent(this);
    BT_Aide->SetBounds(236, 70, 16, 16);
    ShapeDialog(this, "WAVE Export", 260, 130);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 64);
    SaveDialog1->DefaultExt = "wav";
    SaveDialog1->Filter = "Wave File (*.wav)|*.wav|All Files (*.*)|*.*";
    ApplyLanguage();
}

void TFExportWAVE::ApplyLanguage()
{
    // The OK button is left out because its caption comes from this form's own section.
    if (!TranslateDialogButtons(nullptr, BT_Annuler, BT_Aide))
        return;
    const PatchSection own("DLG400_EXPWAV_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    BT_OK->SetCaption(own.Item(2));
    Label_Quality->SetCaption(own.Item(3));
    SaveDialog1->Filter = own.Item(4) + " (*.wav)|*.wav";
    AddAccelerators({BT_OK, BT_Annuler});
}

std::vector<TWaveFormatEx> WaveExportQualities()
{
    TWaveFormatEx first{};
    std::vector<TWaveFormatEx> qualities{
        pcmBuildFormat(first, FirstExportBits, FirstExportChannels, FirstExportRate)};
    // The starting format is skipped when the chooser offers it too, so it appears once, at index
    // 0.
    for (const TWaveFormatEx& format : ChooserPCMFormats())
        if (FormatsDiffer(&format, &first))
            qualities.push_back(format);
    return qualities;
}

int WaveExportQuality(const TMMWaveRecorder& Recorder)
{
    const TWaveFormatEx* format = Recorder.GetPWaveFormat();
    if (!format)
        return -1;
    const std::vector<TWaveFormatEx> qualities = WaveExportQualities();
    // Formats are matched by content, as the list is a fresh copy.
    const auto found =
        std::find_if(qualities.begin(), qualities.end(),
                     [format](const TWaveFormatEx& quality) { return !FormatsDiffer(&quality, format); });
    return found == qualities.end() ? -1 : int(found - qualities.begin());
}

void SetWaveExportQuality(TMMWaveRecorder& Recorder, int Quality)
{
    std::vector<TWaveFormatEx> qualities = WaveExportQualities();
    // The -1 that WaveExportQuality gives for an unlisted format can be passed here and changes
    // nothing.
    if (Quality >= 0 && Quality < int(qualities.size()))
        Recorder.SetPWaveFormat(&qualities[std::size_t(Quality)]);
}
