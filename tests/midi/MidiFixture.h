#pragma once

#include "midi/DlgEvtRecipient.h"
#include "midi/uMidi.h"
#include "platform/midi/CaptureDevice.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <vector>

// A score, the settings and the engine over a capture device as its one output device, with the
// notification window and a program folder of the test's own (for the patch files).
class MidiFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the engine now (settings and patch files prepared first).
    void CreateEngine();
    // Opens the ports the score needs and starts the clock at a quarter per millisecond, the engine
    // playing, so that the end of what the ports were given does not stop the clock.
    void StartFast();
    // The channel messages the capture device received, once every open output port has played all
    // it was given.
    std::vector<MidiMessage> SentMessages();

    TempProgramFolder folder;
    CaptureDevice capture;
};
