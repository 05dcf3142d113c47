#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MPlayer.h"
#include "platform/ui/StdCtrls.h"

#include <functional>

// The time in seconds on a clock that only moves forward; the splash measures its delays with it.
using TSplashClock = std::function<double()>;

// The window shown while the program starts: the picture with the version over it, and the
// start-up sound chosen in the settings. It refuses to be closed; its timer hides it once the
// main window's first activation has run and 4 seconds have passed, and frees it once the sound
// may no longer be playing.
class TFSplash : public TForm
{
public:
    // The clock defaults to the real one; tests give their own. Makes FSplash point to the new
    // splash.
    explicit TFSplash(TComponent* AOwner, TSplashClock Clock = {});
    ~TFSplash() override;

    TImage* Image1;
    TLabel* Lab_Version;
    TMediaPlayer* MediaPlayer1;
    TTimer* Timer1;

    double SplashStartTime = 0;
    // Set by the main window's first activation: the splash may hide from then on.
    bool SplashReady = false;
    // The start-up sound has ended, failed or was not found.
    bool SoundDone = false;

    // Hides the splash at once, as its timer does when its time is up; the timer still frees it
    // when the start-up sound allows.
    void HideNow();
    void Timer1Timer(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void MediaPlayer1Notify(TObject* Sender);

private:
    void FormCreate();
    // Opens and plays the file, or sets SoundDone when that cannot be done.
    void PlaySound(const std::string& fileName);

    TSplashClock now;
};

// Set when the splash hides itself.
extern bool SplashHidden;
// The splash while it exists; none once it is freed.
extern TFSplash* FSplash;

// The splash stays on top of every window, so a question or a message of the start-up would open
// behind it: such a window puts the splash away first, when it shows.
void HideSplashForQuestion();
