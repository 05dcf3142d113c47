#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

// The recording-format chooser of the wave recorder.
class TMMWaveFormatDialog : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TMMWaveFormatDialog(TComponent* AOwner);
};

// The main window's wave recorder. It keeps the format and file chosen for the next recording; the
// recording itself is started and stopped by the playback.
class TMMWaveRecorder : public TComponent
{
public:
    explicit TMMWaveRecorder(TComponent* AOwner);

    // Lets the user choose the recording format; false when the chooser is cancelled.
    bool SelectFormat();
    void SetFileName(const std::string& fileName);
    const std::string& FileName() const { return fileName; }

private:
    std::string fileName;
};
