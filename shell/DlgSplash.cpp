/*
 * Shows the start-up picture, starts the chosen sound, and then lets a timer put the window away.
 * Hiding and freeing are separate steps, because the media player belongs to the window and must
 * outlive its disappearance while the sound plays. The timer waits for SplashReady, which is set
 * from outside, and for the time or notice that the kind of sound calls for. HideNow may come
 * earlier, for a question; the timer then only has the freeing left to do.
 */
#include "shell/DlgSplash.h"

#include "platform/os/Paths.h"
#include "platform/ui/Concat.h"
#include "score/Variables.h"
#include "shell/SplashPicture.h"
#include "shell/uConfig.h"
#include "shell/uJpeg.h"
#include "shell/uRoutines.h"

#include <chrono>

namespace {

constexpr int PictureWidth = 302;
constexpr int PictureHeight = 252;
// Seconds after its creation before the splash may hide, and before the jingle, which is
// shorter, has surely ended.
constexpr double ShownSeconds = 4;
constexpr double JingleSeconds = 11;

// The picture leaves its bottom-right corner plain dark for the version.
constexpr TColor VersionColor = 0xC4D2D8;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool SplashHidden = false;
TFSplash* FSplash = nullptr;

TFSplash::TFSplash(TComponent* AOwner, TSplashClock Clock)
    : TForm(AOwner), now(Clock ? std::move(Clock) : TSplashClock(SteadySeconds))
{
    FSplash = this;
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, PictureWidth, PictureHeight);

    Image1 = new TImage(this);
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, PictureWidth, PictureHeight);
    DecodeJpeg(SplashPictureBytes(), Image1->Picture());

    Lab_Version = new TLabel(this);
    Lab_Version->SetParent(this);
    Lab_Version->SetAutoSize(false);
    Lab_Version->SetAlignment(taRightJustify);
    Lab_Version->SetBounds(PictureWidth - 110, PictureHeight - 24, 100, 16);
    Lab_Version->Font().SetName("Arial");
    Lab_Version->Font().SetHeight(-11);
    Lab_Version->Font().SetColor(VersionColor);

    MediaPlayer1 = new TMediaPlayer(this);
    MediaPlayer1->SetParent(this);
    // Lies outside the visible area, so the player's control is never seen.
    MediaPlayer1->SetBounds(-1000, 0, 10, 10);
    MediaPlayer1->OnNotify = [this](TObject* Sender) { MediaPlayer1Notify(Sender); };

    Timer1 = new TTimer(this);
    Timer1->SetInterval(100);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    // Comes last, because it fills Lab_Version and may start the player, whose notice handler must
    // be in place by then.
    FormCreate();
}

TFSplash::~TFSplash()
{
    // A newer splash may have taken over the pointer; in that case it must stay.
    if (FSplash == this)
        FSplash = nullptr;
}

void TFSplash::FormCreate()
{
    SoundDone = false;
    SplashReady = false;
    SplashStartTime = now();
    Lab_Version->SetCaption(Concat("v", GetVersionText(0)));
    switch (Config->StartingMusic) {
    case 1:
        PlaySound(ProgramFolder() + "data/jingle.wav");
        break;
    case 2:
        PlaySound(Config->StartingFile);
        break;
    default:
        break;
    }
}

void TFSplash::PlaySound(const std::string& fileName)
{
    MediaPlayer1->SetFileName(fileName);
    MediaPlayer1->SetNotify(true);
    // The tests stop at the first failure. SoundDone is then set here, since no notice would come
    // from a sound that never started and the timer would wait for it without end.
    if (!FileExists(fileName) || !MediaPlayer1->Open() || !MediaPlayer1->Play())
        SoundDone = true;
}

void TFSplash::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = false;
}

void TFSplash::MediaPlayer1Notify(TObject*)
{
    SoundDone = true;
}

void TFSplash::HideNow()
{
    Hide();
    SplashHidden = true;
}

void TFSplash::Timer1Timer(TObject*)
{
    const double elapsed = now() - SplashStartTime;
    if (SplashReady && elapsed > ShownSeconds && Visible()) {
        HideNow();
    }
    // A question may have hidden the splash before the main window was ready, so being hidden is
    // not enough to free it.
    if (!SplashHidden || !SplashReady)
        return;
    const int music = Config->StartingMusic;
    // The jingle is timed by the clock, a file of the user's by its end notice, and without music
    // nothing is awaited. A jingle splash made ready after 2 seconds hides at the first tick past
    // 4 and is freed at the first past 11.
    const bool mayRelease = music == 1 ? elapsed > JingleSeconds : music == 2 ? SoundDone : true;
    if (!mayRelease)
        return;
    if (music == 2)
        MediaPlayer1->Close();
    // Stopped first, so that no further tick can ask for the release again.
    Timer1->SetEnabled(false);
    Release();
}

void HideSplashForQuestion()
{
    if (FSplash && FSplash->Visible())
        FSplash->HideNow();
}
