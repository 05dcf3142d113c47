#pragma once

#include "audio/MMDesign.h"
#include "audio/MMPeak.h"
#include "audio/MMWavIn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "widgets/RzBmpBtn.h"
#include "widgets/dxfShapedForm.h"

#include <array>
#include <string>

// The guitar tuner: listens to the sound card's input and shows how far the note played lies from
// the note of a chosen string of the cursor's track, with a needle over a row of 13 lamps (a tenth
// of a semitone a step) and a spectrum of one bar per note from LowestNote to HighestNote.
class TFTuner : public TForm
{
public:
    static constexpr int StringButtons = 7;
    static constexpr int NeedleSteps = 6;
    // The fine table: tenths of a semitone out to 10, then fifths out to 20, three semitones a side.
    static constexpr int FineSteps = 20;
    static constexpr int LowestNote = 24;
    static constexpr int HighestNote = 83;
    static constexpr int DisplayWidth = 251;
    static constexpr int DisplayHeight = 87;
    static constexpr int LampSize = 16;
    // RGB 141, 193, 82.
    static constexpr TColor Background = 0x52C18D;

    TMMWaveIn* MMWaveIn1;
    TMMPeakDetect* MMPeakDetect1;
    TTimer* Timer1;
    // C[1] .. C[7], the string buttons, C7 leftmost; C[0] is unused.
    std::array<TRzBmpButton*, StringButtons + 1> C{};
    TPaintBox* ZoneAff;
    // Hidden: the side lamp off and on, the centre lamp off and on.
    TImage* PR1;
    TImage* PR2;
    TImage* PV1;
    TImage* PV2;
    TImage* Image_Exit;
    TImage* BT_Aide;
    TdxfShapedForm* dxfShapedForm1;
    // Shows the audio components' links while the form is designed; at run time it takes its
    // defaults and leaves the window alone.
    TMMDesigner* MMDesigner1;

    explicit TFTuner(TComponent* AOwner);

    static double NoteFrequency(int note);
    // Always in sharps.
    static std::string NoteName(int note);

    // Labels the string buttons with the cursor track's strings, chooses its lowest and paints the
    // display, before the window first shows.
    void ShowStrings();
    // Starts listening, once the window shows all that.
    void FormActivate();
    // Chooses the string of the button.
    void C7Click(TRzBmpButton* button);
    void Timer1Timer();
    void UpdateNeedle();
    void Stop();
    void ApplyLanguage();

    double StringFrequency() const { return stringFrequency; }
    double CentreFrequency() const { return centreFrequency; }
    int TargetNote() const { return targetNote; }
    int ChosenNote() const { return chosenNote; }
    int NeedleTarget() const { return needleTarget; }
    int NeedlePosition() const { return needlePosition; }
    const TBitmap& Display() const { return display; }

private:
    // White on the buttons of the chosen string's own note (a raised bass string included), grey
    // on the others.
    void HighlightString();
    void ClearHistory();
    void RebuildFineTable();
    // The held magnitude of a note's bin; 0 for a note outside the spectrum.
    int NoteMagnitude(int note) const;
    void Draw();

    // The window becomes active again after any box shown over it, the kit's error among them: the
    // input starts once.
    bool activated = false;
    double stringFrequency = 0;
    double centreFrequency = 0;
    int targetNote = 0;
    // -1 forces the fine table to be rebuilt at the next tick.
    int chosenNote = -1;
    // The Tag of the chosen button, before any raise by an octave.
    int stringNote = 0;
    int needleTarget = 0;
    int needlePosition = 0;
    int runningMaximum = -100;
    // Indexed by fine step + FineSteps, and by note - LowestNote.
    std::array<double, 2 * FineSteps + 1> fineFrequencies{};
    std::array<double, HighestNote - LowestNote + 1> noteFrequencies{};
    std::array<int, 2 * FineSteps + 1> fineBins{};
    std::array<int, HighestNote - LowestNote + 1> noteBins{};
    // The fine bins' magnitudes of the last three ticks, the newest last.
    std::array<std::array<int, 2 * FineSteps + 1>, 3> frames{};
    std::array<int, HighestNote - LowestNote + 1> noteMagnitudes{};
    std::array<int, 2 * FineSteps + 1> fineSums{};
    TBitmap display;
};
