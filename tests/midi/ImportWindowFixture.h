#pragma once

#include "midi/DlgMIDIImport.h"
#include "platform/ui/Forms.h"
#include "tests/midi/MidiFixture.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

// The MIDI import window over the engine and an unmodified score, with an undo ring for the quick
// import to restart. The messages the window shows are kept, and the save question is answered as a
// case asks: No at first, which lets a new score come.
class ImportWindowFixture : public MidiFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    TempFolder files;
    std::unique_ptr<TFMIDIImport> window;
    std::vector<std::string> Messages;
    TModalResult Answer = mrNo;
};
