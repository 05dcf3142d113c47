#include "tools/DlgTuner.h"

#include "dialogs/uDialogueValide.h"
#include "platform/ui/Concat.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uMesurePiste.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "widgets/RzCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HelpContextId = 36;
constexpr int TunerHelpTopic = 1051;

// The tuner hears 10 buffers of 2048 one-byte samples at 8000 Hz; each buffer padded to one frame
// of 16384 points gives bins of about 0.488 Hz, fine enough for a tenth of a semitone at low E.
constexpr int SampleRate = 8000;
constexpr int FFTLength = 16384;
constexpr int TickMilliseconds = 100;
// A string below this sounds too weak through most sound cards: it is measured an octave up.
constexpr double LowestMeasured = 60.0;

// The needle's lamps around the centre of the display, a step a tenth of a semitone.
constexpr std::array<int, 2 * TFTuner::NeedleSteps + 1> LampX{-105, -85, -66, -48, -31, -15, 0,
                                                              15,   31,  48,  66,  85,  105};
constexpr std::array<int, 2 * TFTuner::NeedleSteps + 1> LampY{47, 30, 18, 10, 5, 2, 0, 2, 5, 10, 18, 30, 47};
constexpr int CentreX = 125;
constexpr int CentreY = 10;
// The needle turns round a pivot below the display, so only its upper part shows.
constexpr int PivotY = 210;
constexpr int NeedleLength = 200;
constexpr double NeedleShrink = 1.07;
// A bar per note, 5 pixels apart; a magnitude of 100 rises 30 pixels.
constexpr int BarStep = 5;

constexpr TColor Grey = 0x808080;
constexpr TColor TargetBar = 0x008000;
constexpr TColor ChosenBar = 0x00FFFF;
constexpr TColor OctaveBar = 0xFF0000;
constexpr TColor OtherBar = 0x0000FF;

// The skin: a rounded dark body on a ground that the window leaves out, the display sunk into it
// and the string buttons in a tray below.
constexpr int SkinWidth = 297;
constexpr int SkinHeight = 160;
constexpr TColor SkinGround = clFuchsia;
constexpr TColor SkinBody = 0x463A34;
constexpr TColor SkinEdge = 0x8A7C70;
constexpr TColor SkinWell = 0x241E1A;
constexpr int DisplayLeft = 23;
constexpr int DisplayTop = 22;
constexpr int ButtonWidth = 27;
constexpr int ButtonHeight = 26;
constexpr int ButtonPitch = 32;
constexpr int ButtonsLeft = 39;
constexpr int ButtonsTop = 121;
constexpr int CornerButtonTop = 126;

// The picture at the size, all of the colour; its canvas to draw on.
TCanvas& Filled(TBitmap& picture, int width, int height, TColor color)
{
    picture.SetSize(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Pen().SetColor(color);
    canvas.Brush().SetColor(color);
    canvas.FillRect(Rect(0, 0, width, height));
    return canvas;
}

void DrawSkin(TBitmap& skin)
{
    TCanvas& canvas = Filled(skin, SkinWidth, SkinHeight, SkinGround);
    canvas.Pen().SetColor(SkinEdge);
    canvas.Brush().SetColor(SkinBody);
    canvas.RoundRect(0, 0, SkinWidth, SkinHeight, 40, 40);
    canvas.Pen().SetColor(SkinEdge);
    canvas.Brush().SetColor(SkinWell);
    canvas.RoundRect(DisplayLeft - 6, DisplayTop - 6, DisplayLeft + TFTuner::DisplayWidth + 6,
                     DisplayTop + TFTuner::DisplayHeight + 6, 12, 12);
    canvas.RoundRect(ButtonsLeft - 5, ButtonsTop - 4, ButtonsLeft + 6 * ButtonPitch + ButtonWidth + 5,
                     ButtonsTop + ButtonHeight + 4, 10, 10);
}

// A button face: a rounded key of the colour on olive, which the button leaves out.
void DrawKey(TBitmap& face, TColor color)
{
    TCanvas& canvas = Filled(face, ButtonWidth, ButtonHeight, clOlive);
    canvas.Pen().SetColor(SkinEdge);
    canvas.Brush().SetColor(color);
    canvas.RoundRect(1, 1, ButtonWidth - 1, ButtonHeight - 1, 8, 8);
}

// A 16 x 16 disc with a dark rim on the ground colour, and a small gleam when lit.
void DrawLamp(TImage& lamp, TColor ground, TColor fill, bool lit)
{
    TCanvas& canvas = Filled(lamp.Picture(), TFTuner::LampSize, TFTuner::LampSize, ground);
    canvas.Pen().SetColor(0x202020);
    canvas.Brush().SetColor(fill);
    canvas.Ellipse(1, 1, 15, 15);
    if (lit) {
        canvas.Pen().SetColor(clWhite);
        canvas.Brush().SetColor(clWhite);
        canvas.Ellipse(4, 4, 7, 7);
    }
    lamp.SetVisible(false);
}

// A red disc with a white cross; its corners, of the bottom-left pixel's colour, are left out.
void DrawExit(TImage& exit)
{
    TCanvas& canvas = Filled(exit.Picture(), 16, 16, SkinGround);
    canvas.Pen().SetColor(0x000080);
    canvas.Brush().SetColor(0x2020C0);
    canvas.Ellipse(0, 0, 16, 16);
    canvas.Pen().SetColor(clWhite);
    canvas.Pen().SetWidth(2);
    canvas.MoveTo(5, 5);
    canvas.LineTo(11, 11);
    canvas.MoveTo(11, 5);
    canvas.LineTo(5, 11);
    exit.SetTransparent(true);
    exit.PictureChanged();
}

constexpr std::size_t Fine(int k)
{
    return std::size_t(k + TFTuner::FineSteps);
}

constexpr std::size_t Note(int note)
{
    return std::size_t(note - TFTuner::LowestNote);
}

} // namespace

TFTuner::TFTuner(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Guitar Tuner");
    SetPosition(poScreenCenter);
    SetBounds(0, 0, SkinWidth, SkinHeight);
    dxfShapedForm1 = new TdxfShapedForm(this);
    dxfShapedForm1->SetParent(this);
    dxfShapedForm1->SetBounds(0, 0, SkinWidth, SkinHeight);
    DrawSkin(dxfShapedForm1->Picture());
    dxfShapedForm1->PictureChanged();
    dxfShapedForm1->SetCaptionColor(clYellow);
    dxfShapedForm1->SetAlwaysMove(true);
    dxfShapedForm1->SetActive(true);

    ZoneAff = AddControl<TPaintBox>(this, "", DisplayLeft, DisplayTop, DisplayWidth, DisplayHeight);
    ZoneAff->OnPaint = [this](TObject*) { ZoneAff->Canvas().Draw(0, 0, display); };
    display.SetSize(DisplayWidth, DisplayHeight);
    Filled(display, DisplayWidth, DisplayHeight, Background);

    PR1 = AddControl<TImage>(this, "", 0, 0, LampSize, LampSize);
    PR2 = AddControl<TImage>(this, "", 0, 0, LampSize, LampSize);
    PV1 = AddControl<TImage>(this, "", 0, 0, LampSize, LampSize);
    PV2 = AddControl<TImage>(this, "", 0, 0, LampSize, LampSize);
    DrawLamp(*PR1, Background, 0x000060, false);
    DrawLamp(*PR2, Background, clRed, true);
    DrawLamp(*PV1, Background, 0x004000, false);
    DrawLamp(*PV2, Background, clLime, true);

    TBitmap up;
    TBitmap chosen;
    DrawKey(up, 0x505050);
    DrawKey(chosen, 0x2E7D2E);
    for (int i = 1; i <= StringButtons; ++i) {
        auto* button = AddControl<TRzBmpButton>(this, "", ButtonsLeft + (StringButtons - i) * ButtonPitch,
                                                ButtonsTop, ButtonWidth, ButtonHeight);
        button->SetName(Concat("C", std::to_string(i)));
        button->SetButtonSize(bszStretchToButton);
        button->SetGroupIndex(1);
        button->Bitmaps().SetUp(up);
        button->Bitmaps().SetDisabled(up);
        button->Bitmaps().SetDown(chosen);
        button->Bitmaps().SetStayDown(chosen);
        button->Font().SetStyle(fsBold);
        button->Font().SetColor(Grey);
        button->OnClick = [this, button](TObject*) { C7Click(button); };
        C[std::size_t(i)] = button;
    }

    Image_Exit = AddControl<TImage>(this, "", SkinWidth - 30, CornerButtonTop, 16, 16);
    Image_Exit->SetCursor(crHandPoint);
    DrawExit(*Image_Exit);
    Image_Exit->OnClick = [this](TObject*) { Close(); };
    BT_Aide = MakeHelpButton(this, 14, CornerButtonTop, HelpContextId, TunerHelpTopic);
    CloseOnEscape(this);

    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(TickMilliseconds);
    Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };

    MMWaveIn1 = new TMMWaveIn(this);
    MMWaveIn1->SetDeviceID(MapperId);
    MMWaveIn1->SetSampleRate(SampleRate);
    MMPeakDetect1 = new TMMPeakDetect(this);
    MMPeakDetect1->SetFFTLength(FFTLength);
    // Linked and loaded as a form's components are, so that the detector knows the recording's
    // format before the bins are worked out: without it every frequency would fall in bin 0.
    MMWaveIn1->SetOutput(MMPeakDetect1);
    MMWaveIn1->Loaded();
    MMPeakDetect1->Loaded();
    MMDesigner1 = new TMMDesigner(this);
    MMDesigner1->SetUpdate(false);
    MMDesigner1->SetRuntimeHeight(-1);
    MMDesigner1->Loaded();

    OnShow = [this](TObject*) { ShowStrings(); };
    OnActivate = [this](TObject*) { FormActivate(); };
    OnCloseQuery = [this](TObject*, bool&) { Stop(); };
    ApplyLanguage();
}

double TFTuner::NoteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::string TFTuner::NoteName(int note)
{
    return PitchClassName(note, true);
}

void TFTuner::ApplyLanguage()
{
    const PatchSection dialog("DLG_000");
    if (dialog.Found()) {
        BT_Aide->SetHint(dialog.Item(5));
        Image_Exit->SetHint(dialog.Item(7));
    }
}

void TFTuner::ShowStrings()
{
    const cPiste& track = *CurrentScore->CursorCell->Track;
    const int strings = std::clamp(track.StringCount, 1, StringButtons);
    for (int i = 1; i <= StringButtons; ++i) {
        TRzBmpButton& button = *C[std::size_t(i)];
        const bool present = i <= strings;
        if (present) {
            button.SetCaption(NoteName(track.Tuning[std::size_t(i)]));
            button.SetTag(track.Tuning[std::size_t(i)]);
        }
        // A button beyond the strings keeps its place, so that the row does not move.
        button.SetEnabled(present);
        button.SetVisible(present);
    }
    for (int note = LowestNote; note <= HighestNote; ++note) {
        noteFrequencies[Note(note)] = NoteFrequency(note);
        noteBins[Note(note)] = MMPeakDetect1->FrequencyToBin(float(noteFrequencies[Note(note)]));
    }
    // The lowest-pitched string of a usual tuning; C4 on a bass.
    C[std::size_t(strings)]->Click();
    Draw();
}

void TFTuner::FormActivate()
{
    if (activated)
        return;
    activated = true;
    // Opening the input may wait for the device (the built-in synthesizer's sound font, when it
    // records that): the window is on screen with its strings and display before then.
    Repaint();
    try {
        MMWaveIn1->Start();
    } catch (const EMMWaveInError& error) {
        ShowErrorMessage(error.what());
        return;
    }
    Timer1->SetEnabled(true);
}

void TFTuner::C7Click(TRzBmpButton* button)
{
    button->SetDown(true);
    stringNote = button->Tag();
    targetNote = stringNote;
    stringFrequency = NoteFrequency(targetNote);
    if (stringFrequency < LowestMeasured) {
        stringFrequency *= 2;
        targetNote += 12;
    }
    needleTarget = 0;
    runningMaximum = -100;
    needlePosition = 0;
    chosenNote = -1;
    HighlightString();
    ClearHistory();
}

void TFTuner::HighlightString()
{
    for (int i = 1; i <= StringButtons; ++i) {
        TRzBmpButton& button = *C[std::size_t(i)];
        button.Font().SetColor(button.Tag() == stringNote ? clWhite : Grey);
        button.Invalidate();
    }
}

void TFTuner::ClearHistory()
{
    for (auto& frame : frames)
        frame.fill(0);
}

int TFTuner::NoteMagnitude(int note) const
{
    return note < LowestNote || note > HighestNote ? 0 : noteMagnitudes[Note(note)];
}

void TFTuner::Timer1Timer()
{
    for (int note = LowestNote; note <= HighestNote; ++note)
        noteMagnitudes[Note(note)] = MMPeakDetect1->GetPeak(noteBins[Note(note)]);

    // The strongest of the string's note and its two octaves above: a string's second or fourth
    // harmonic often sounds louder than its fundamental.
    const int previous = chosenNote;
    chosenNote = targetNote;
    int best = NoteMagnitude(targetNote);
    for (const int octave : {12, 24}) {
        const int note = targetNote + octave;
        if (note <= HighestNote && NoteMagnitude(note) > best) {
            chosenNote = note;
            best = NoteMagnitude(note);
        }
    }
    centreFrequency = NoteFrequency(chosenNote);
    if (chosenNote != previous)
        RebuildFineTable();

    frames[0] = frames[1];
    frames[1] = frames[2];
    for (int k = -FineSteps; k <= FineSteps; ++k) {
        frames[2][Fine(k)] = MMPeakDetect1->GetPeak(fineBins[Fine(k)]);
        fineSums[Fine(k)] = frames[0][Fine(k)] + frames[1][Fine(k)] + frames[2][Fine(k)];
    }
    UpdateNeedle();
}

void TFTuner::RebuildFineTable()
{
    constexpr int TenthSteps = 10;
    for (int k = -TenthSteps; k <= TenthSteps; ++k)
        fineFrequencies[Fine(k)] = centreFrequency * std::pow(2.0, k / 120.0);
    for (int m = 1; m <= FineSteps - TenthSteps; ++m) {
        fineFrequencies[Fine(-TenthSteps - m)] =
            fineFrequencies[Fine(-TenthSteps)] * std::pow(2.0, -m / 60.0);
        fineFrequencies[Fine(TenthSteps + m)] = fineFrequencies[Fine(TenthSteps)] * std::pow(2.0, m / 60.0);
    }
    for (int k = -FineSteps; k <= FineSteps; ++k)
        fineBins[Fine(k)] = MMPeakDetect1->FrequencyToBin(float(fineFrequencies[Fine(k)]));
}

void TFTuner::UpdateNeedle()
{
    int peak = -FineSteps;
    int largest = -1;
    for (int k = -FineSteps; k <= FineSteps; ++k) {
        if (fineSums[Fine(k)] > largest) {
            largest = fineSums[Fine(k)];
            peak = k;
        }
    }
    // A weak sound after a strong one is the string dying away: the needle stays where it was.
    if (largest >= runningMaximum / 5.0)
        needleTarget = std::clamp(peak, -NeedleSteps, NeedleSteps);
    runningMaximum = std::max(runningMaximum, largest);
    needlePosition = std::clamp(needleTarget, needlePosition - 1, needlePosition + 1);
    Draw();
}

void TFTuner::Draw()
{
    TCanvas& canvas = Filled(display, DisplayWidth, DisplayHeight, Background);
    const int lampHalfWidth = RoundHalfEven(PR1->Picture().Width() / 2.0);
    const int lampHalfHeight = RoundHalfEven(PR1->Picture().Height() / 2.0);
    for (int k = -NeedleSteps; k <= NeedleSteps; ++k) {
        const bool lit = k == needlePosition;
        const TImage* lamp = k == 0 ? (lit ? PV2 : PV1) : (lit ? PR2 : PR1);
        const std::size_t at = std::size_t(k + NeedleSteps);
        canvas.Draw(LampX[at] - lampHalfWidth + CentreX, LampY[at] - lampHalfHeight + CentreY,
                    lamp->Picture());
    }
    for (int note = LowestNote; note <= HighestNote; ++note) {
        const TColor color = note == targetNote              ? TargetBar
                             : note == chosenNote            ? ChosenBar
                             : (note - targetNote) % 12 == 0 ? OctaveBar
                                                             : OtherBar;
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        const int left = BarStep * int(Note(note));
        canvas.Rectangle(left, DisplayHeight - RoundHalfEven(noteMagnitudes[Note(note)] / 100.0 * 30),
                         left + 4, DisplayHeight);
    }
    const std::size_t at = std::size_t(needlePosition + NeedleSteps);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(3);
    canvas.MoveTo(CentreX + RoundHalfEven(LampX[at] / NeedleShrink),
                  PivotY - RoundHalfEven((NeedleLength - LampY[at]) / NeedleShrink));
    canvas.LineTo(CentreX, PivotY);
    canvas.Pen().SetWidth(1);
    ZoneAff->Invalidate();
}

void TFTuner::Stop()
{
    Timer1->SetEnabled(false);
    MMWaveIn1->Stop();
}
