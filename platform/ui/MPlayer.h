#pragma once

#include "platform/ui/Controls.h"

#include <memory>
#include <string>

// How the last playback ended, as OnNotify finds it: played to its end, or stopped by a failure
// of the sound device.
enum TMPNotifyValues
{
    nvSuccessful,
    nvFailure
};

class TSoundOutput;

// Plays a RIFF WAVE file (8- or 16-bit PCM, mono or stereo) through the default sound device.
// The sound plays on a thread of its own; its end arrives as a message on the user-interface
// thread, which fires OnNotify there when Notify is set.
class TMediaPlayer : public TWinControl
{
public:
    explicit TMediaPlayer(TComponent* AOwner);
    ~TMediaPlayer() override;

    const std::string& FileName() const { return fileName; }
    void SetFileName(const std::string& value) { fileName = value; }

    // Reads FileName and takes the sound device. False, with the player closed, when the file is
    // missing or no sound the player takes, or when there is no sound device.
    bool Open();
    // Plays the open sound from its start, stopping a playback still running first. False when
    // nothing is open.
    bool Play();
    // Stops the sound at once and gives the device back; no notification follows.
    void Close();

    bool Notify() const { return notify; }
    void SetNotify(bool value) { notify = value; }
    TMPNotifyValues NotifyValue() const { return notifyValue; }

    TNotifyEvent OnNotify;

private:
    void PlaybackEnded(TMessage& Message);

    std::string fileName;
    std::unique_ptr<TSoundOutput> output;
    // Counts the playbacks started, so that only the end of the latest one is told.
    LPARAM run = 0;
    bool notify = false;
    TMPNotifyValues notifyValue = nvSuccessful;
};

// The ALSA device the players open from now on; "default" unless changed. Tests play through
// "null", which takes every sample at once, on machines without sound hardware.
void SetSoundDeviceName(const std::string& name);
