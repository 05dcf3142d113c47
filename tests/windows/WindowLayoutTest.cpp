// Every window the program builds, at the size it shows at and at the smallest the user can make it:
// each control it shows lies inside the client area of the control it sits on, so nothing is cut at
// an edge.

#include "tests/windows/WindowLayout.h"

#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgChgtParam.h"
#include "dialogs/DlgEffetBend.h"
#include "dialogs/DlgEffetBrush.h"
#include "dialogs/DlgEffetGraceNote.h"
#include "dialogs/DlgEffetTremoloBar.h"
#include "dialogs/DlgEffetTrill.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgExportWAVE.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/DlgImprimer.h"
#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgMesureAllerA.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCopier.h"
#include "dialogs/DlgMesureCouper.h"
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureMarker.h"
#include "dialogs/DlgMesureRenvoiFin.h"
#include "dialogs/DlgMesureRepet.h"
#include "dialogs/DlgMesureSignature.h"
#include "dialogs/DlgNewTuning.h"
#include "dialogs/DlgPartitionProprietes.h"
#include "dialogs/DlgPisteInserer.h"
#include "dialogs/DlgPisteProprietes.h"
#include "dialogs/DlgPisteProprietesBat.h"
#include "dialogs/DlgPref.h"
#include "dialogs/DlgTempo.h"
#include "dialogs/DlgText.h"
#include "dialogs/DlgTransposition.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/DlgEvtRecipient.h"
#include "midi/DlgMIDIImport.h"
#include "midi/DlgMidiSetup.h"
#include "midi/DlgSpeedTrainer.h"
#include "platform/ui/Forms.h"
#include "shell/DlgApropos.h"
#include "shell/DlgWelcome.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/DlgAssistantLetRing.h"
#include "tools/DlgAssistantPalmMute.h"
#include "tools/DlgBatterie.h"
#include "tools/DlgDiagramme.h"
#include "tools/DlgInstruments.h"
#include "tools/DlgScales.h"
#include "tools/DlgSearchOnWeb.h"
#include "tools/DlgTuner.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The shown controls, at any depth, that the client area of the control they sit on cuts, each with
// its place. What a scroll box holds scrolls, so it may be larger than the box.
void CollectCutControls(const TWinControl& parent, const std::string& path, std::vector<std::string>& cut)
{
    const TRect client = parent.ClientRect();
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* control = parent.Controls(i);
        if (!control->Visible())
            continue;
        const std::string name = path + "/" +
                                 (control->Name().empty() ? typeid(*control).name() : control->Name()) + "#" +
                                 std::to_string(i);
        const bool scrolls = dynamic_cast<const TScrollBox*>(&parent) != nullptr;
        // A control of no area shows nothing; one put out of sight on purpose lies left of or
        // above the client area, where no size of the window brings it into view.
        const bool unseen = control->Width() == 0 || control->Height() == 0 ||
                            control->Left() + control->Width() <= 0 ||
                            control->Top() + control->Height() <= 0;
        if (!scrolls && !unseen &&
            (control->Left() < 0 || control->Top() < 0 ||
             control->Left() + control->Width() > client.Width() ||
             control->Top() + control->Height() > client.Height())) {
            std::ostringstream place;
            place << name << " at " << control->Left() << "," << control->Top() << " size "
                  << control->Width() << "x" << control->Height() << " in " << client.Width() << "x"
                  << client.Height();
            cut.push_back(place.str());
        }
        if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
            CollectCutControls(*windowed, name, cut);
    }
}

std::vector<std::string> CutControls(const TForm& form)
{
    std::vector<std::string> cut;
    CollectCutControls(form, "", cut);
    return cut;
}

TEST_P(WindowLayoutTest, EveryControlLiesInsideTheWindowAtItsSizes)
{
    std::unique_ptr<TForm> form(GetParam().Create());
    // The size it shows at: a dialog fits what it holds as it shows.
    if (form->FitsControls())
        form->FitControls();
    EXPECT_EQ(CutControls(*form), std::vector<std::string>{})
        << "at " << form->Width() << "x" << form->Height();
    if (form->MinimumWidth() > 0 || form->MinimumHeight() > 0) {
        form->SetBounds(form->Left(), form->Top(), form->MinimumWidth(), form->MinimumHeight());
        EXPECT_EQ(CutControls(*form), std::vector<std::string>{})
            << "at the smallest, " << form->Width() << "x" << form->Height();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayoutTest,
    testing::Values(
        Window<TFApercuAvImp>("PrintPreview"), Window<TFChgtParam>("MixTableChange"),
        Window<TFEffetBend>("Bend"), Window<TFEffetBrush>("Brush"), Window<TFEffetGraceNote>("GraceNote"),
        Window<TFEffetTremoloBar>("TremoloBar"), Window<TFEffetTrill>("Trill"),
        Window<TFExportASCII>("AsciiExport"), Window<TFExportWAVE>("WaveExport"),
        Window<TFImportASCII>("AsciiImport"), Window<TFImprimer>("Print"),
        Window<TFListMarkers>("MarkerList"), Window<TFMesureAllerA>("GoToBar"),
        Window<TFMesureColler>("Paste"), Window<TFMesureCopier>("Copy"), Window<TFMesureCouper>("Cut"),
        Window<TFMesureKeySignature>("KeySignature"), Window<TFMesureMarker>("Marker"),
        Window<TFMesureRenvoiFin>("RepeatClose"), Window<TFMesureRepet>("AlternateEndings"),
        Window<TFMesureSignature>("TimeSignature"), Window<TFNewTuning>("NewTuning"),
        Window<TFPartitionProprietes>("ScoreInformation"), Window<TFPisteInserer>("AddTrack"),
        Window<TFPisteProprietes>("TrackProperties"), Window<TFPisteProprietesBat>("DrumTrackProperties"),
        Window<TFPref>("Preferences"), Window<TFTempo>("Tempo"), Window<TFText>("Text"),
        Window<TFTransposition>("Transpose"), Window<TFWaveExportSetup>("WaveExportSetup"),
        Window<TFEvtRecipient>("EventRecipient"), Window<TFMIDIImport>("MidiImport"),
        Window<TFMIDISetup>("MidiSetup"), Window<TFSpeedTrainer>("SpeedTrainer"), Window<TFApropos>("About"),
        Window<TFWelcome>("Welcome"), Window<TFAssistantDoigte>("FingeringAssistant"),
        Window<TFAssistantDynamic>("DynamicAssistant"), Window<TFAssistantLetRing>("LetRingAssistant"),
        Window<TFAssistantPalmMute>("PalmMuteAssistant"), Window<TFBatterie>("DrumKit"),
        Window<TFDiagramme>("ChordEditor"), Window<TFInstruments>("Instruments"), Window<TFScales>("Scales"),
        Window<TFSearchOnWeb>("SearchOnWeb"), Window<TFTuner>("Tuner")),
    WindowCaseName);

} // namespace
