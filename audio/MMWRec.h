#pragma once

#include "audio/MMPCMSup.h"
#include "audio/MMWaveIO.h"
#include "platform/vcl/Classes.h"

#include <string>

// The main window's wave recorder. It keeps the format and file chosen for the next recording; the
// recording itself is started and stopped by the playback.
class TMMWaveRecorder : public TComponent
{
public:
    explicit TMMWaveRecorder(TComponent* AOwner);

    // Lets the user choose the recording format among those a recording device can record, the
    // current one chosen first; false when the chooser is cancelled.
    bool SelectFormat();
    // The recording format.
    const TWaveFormatEx* PWaveFormat() const { return format.get(); }
    void SetPWaveFormat(const TWaveFormatEx* Format);
    void SetFileName(const std::string& fileName);
    const std::string& FileName() const { return fileName; }

private:
    TWaveFormatCopy format;
    std::string fileName;
};
