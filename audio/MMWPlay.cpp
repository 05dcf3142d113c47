/*
 * Keeps one play position across two sources: the output's count while it is started, the wave's
 * own position otherwise. Play notes where a run begins and a stop where it ends; closing the
 * output then puts the wave back there unless resetPosition is set. A seek pauses and restarts the
 * output itself, so those two events are held back meanwhile.
 */
#include "audio/MMWPlay.h"

#include "audio/MMUtils.h"

TMMWavePlayer::TMMWavePlayer(TComponent* AOwner) : TMMDSPComponent(AOwner)
{
    PublishLinks(false, true);
    waveFile.OnChange = [this](TObject*) {
        Stop();
        if (OnChange)
            OnChange(this);
    };
    waveFile.OnChanged = [this](TObject*) {
        adpcmConverter.SetEnabled(autoConvert && ADPCMCanDecode(Wave().PWaveFormat()));
    };
    adpcmConverter.SetInput(&waveFile);
    pcmConverter.SetInput(&adpcmConverter);
    waveOut.SetInput(&pcmConverter);
    waveOut.OnOpen = [this](TObject*) {
        if (OnStart)
            OnStart(this);
    };
    waveOut.OnStop = [this](TObject*) {
        // Play left -1 here, so a stop that did not come through Stop records its position now.
        if (stopPosition == -1)
            stopPosition = GetPosition();
        waveOut.Close();
    };
    waveOut.OnClose = [this](TObject*) {
        if (!resetPosition)
            SetPosition(stopPosition);
        if (OnStop)
            OnStop(this);
    };
    waveOut.OnPause = [this](TObject*) {
        if (!seeking && OnPause)
            OnPause(this);
    };
    waveOut.OnRestart = [this](TObject*) {
        if (!seeking && OnRestart)
            OnRestart(this);
    };
    waveOut.OnBufferReady = [this](TObject*, PWaveHdr Header) {
        if (OnData)
            OnData(this, Header);
    };
    // The player publishes no Input, yet it follows the wave output in the chain.
    AcceptOutputLink = true;
    waveOut.SetOutput(this);
    AcceptOutputLink = false;
}

TMMWavePlayer::~TMMWavePlayer()
{
    Stop();
}

void TMMWavePlayer::SetTimeFormat(TMMTimeFormats Value)
{
    waveOut.SetTimeFormat(Value);
    Wave().SetTimeFormat(Value);
}

void TMMWavePlayer::SetAutoConvert(bool Value)
{
    if (Value == autoConvert)
        return;
    if (OutputIs(wosOpen))
        throw std::runtime_error(LoadKitString(ktChangeWhileOpen));
    autoConvert = Value;
    adpcmConverter.SetEnabled(Value);
    pcmConverter.SetEnabled(Value);
}

int TMMWavePlayer::GetPosition()
{
    // After a seek to 5000, an output count of 200 gives 5200.
    return OutputIs(wosStarted) ? int(waveOut.GetPosition()) + startOffset : Wave().GetPosition();
}

void TMMWavePlayer::SetPosition(int Value)
{
    if (!OutputIs(wosOpen)) {
        Wave().SetPosition(Value);
        return;
    }
    seeking = true;
    // Read before the pause below, or a playing output would look paused and not be restarted.
    const bool wasPaused = OutputIs(wosPaused);
    waveOut.Pause();
    Wave().SetPosition(Value);
    startOffset = Value;
    waveOut.Reset();
    if (!wasPaused)
        waveOut.Restart();
    seeking = false;
}

void TMMWavePlayer::Play()
{
    if (OutputIs(wosStarted) || Wave().IsEmpty())
        return;
    if (GetPosition() >= Wave().DataSize())
        SetPosition(0);
    // Taken before the start: once started, GetPosition would add the previous run's offset.
    startOffset = GetPosition();
    stopPosition = -1;
    waveOut.Start();
}

void TMMWavePlayer::Stop()
{
    // Taken first, since GetPosition no longer asks the output once it has stopped.
    stopPosition = GetPosition();
    waveOut.Stop();
    waveOut.Close();
}
