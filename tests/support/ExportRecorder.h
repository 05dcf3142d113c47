#pragma once

#include "audio/MMWRec.h"

// Sets a recorder up as the main window sets its own for the WAV export: buffers of 2048 bytes, ten
// of them, recording device 0 with its notices as window messages, 11025 Hz 8-bit mono.
inline void SetUpAsExportRecorder(TMMWaveRecorder& Recorder)
{
    Recorder.SetBufferSize(2048);
    Recorder.SetNumBuffers(10);
    Recorder.SetDeviceID(0);
    Recorder.SetCallBackMode(cmWindow);
    Recorder.SetMode(mMono);
    Recorder.SetBitLength(b8Bit);
    Recorder.SetSampleRate(11025);
}
