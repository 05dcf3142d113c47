/*
 * Checks how ALSA sequencer events become MIDI messages, first by decoding hand-built events and
 * then by sending one note through the real sequencer. The decoding tests need no device: they
 * fill an event and compare the status and data bytes that come back. The last test plays the part
 * of a keyboard with its own sequencer client, installs a device list made from a probe, opens the
 * matching input port and pumps messages until its window is told that input arrived. Only then
 * does it read the record from the port.
 */
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/ui/Forms.h"
#include "tests/platform/PumpMessages.h"

#include <alsa/asoundlib.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

snd_seq_event_t Event(snd_seq_event_type_t type)
{
    snd_seq_event_t ev;
    // The ALSA setters used below write just the fields of their own event kind, and a local event
    // starts with indeterminate bytes, so everything is zeroed before the type is set.
    snd_seq_ev_clear(&ev);
    ev.type = type;
    return ev;
}

TEST(SequencerInputTest, ChannelEventsBecomeTheirMessages)
{
    struct Case
    {
        const char* Name;
        snd_seq_event_t Event;
        uint8_t Status, Data1, Data2;
    };
    snd_seq_event_t noteOn = Event(SND_SEQ_EVENT_NOTEON);
    // Channels count from 0 and fill the low four bits of the status byte: 0x90 with channel 3
    // gives 0x93, and channel 15 below gives 0x9F.
    snd_seq_ev_set_noteon(&noteOn, 3, 64, 100);
    snd_seq_event_t silentNoteOn = Event(SND_SEQ_EVENT_NOTEON);
    // Many MIDI receivers read a note-on of velocity 0 as a note-off. The decoder must leave that
    // reading to its caller and keep the 0x9F status.
    snd_seq_ev_set_noteon(&silentNoteOn, 15, 40, 0);
    snd_seq_event_t noteOff = Event(SND_SEQ_EVENT_NOTEOFF);
    snd_seq_ev_set_noteoff(&noteOff, 0, 59, 64);
    snd_seq_event_t controller = Event(SND_SEQ_EVENT_CONTROLLER);
    snd_seq_ev_set_controller(&controller, 9, 7, 127);
    snd_seq_event_t program = Event(SND_SEQ_EVENT_PGMCHANGE);
    // A program change has a single data byte, so 25 goes into Data1 and Data2 must come back as
    // 0.
    snd_seq_ev_set_pgmchange(&program, 1, 25);
    snd_seq_event_t bendDown = Event(SND_SEQ_EVENT_PITCHBEND);
    // ALSA counts the wheel from -8192 to 8191, the MIDI message from 0 to 16383 in two 7-bit
    // halves, low half first. Here -8192 + 8192 = 0, so both halves are 0.
    snd_seq_ev_set_pitchbend(&bendDown, 2, -8192);
    snd_seq_event_t bendUp = Event(SND_SEQ_EVENT_PITCHBEND);
    // 8191 above the centre is the wheel's top: 16383, both halves 0x7F.
    snd_seq_ev_set_pitchbend(&bendUp, 2, 8191);
    snd_seq_event_t centre = Event(SND_SEQ_EVENT_PITCHBEND);
    // The centre, 8192, is 0x00 then 0x40.
    snd_seq_ev_set_pitchbend(&centre, 2, 0);
    const Case cases[] = {
        {"note-on", noteOn, 0x93, 64, 100},
        {"note-on without velocity stays a note-on", silentNoteOn, 0x9F, 40, 0},
        {"note-off", noteOff, 0x80, 59, 64},
        {"controller", controller, 0xB9, 7, 127},
        {"program change", program, 0xC1, 25, 0},
        {"wheel at the bottom", bendDown, 0xE2, 0x00, 0x00},
        {"wheel at the top", bendUp, 0xE2, 0x7F, 0x7F},
        {"wheel at the centre", centre, 0xE2, 0x00, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<MidiMessage> m = DecodeSequencerEvent(c.Event);
        // The assertion ends the test on an empty result, before the lines below would dereference
        // it.
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->Status, c.Status);
        EXPECT_EQ(m->Data1, c.Data1);
        EXPECT_EQ(m->Data2, c.Data2);
    }
}

TEST(SequencerInputTest, OtherEventsBringNothing)
{
    for (const snd_seq_event_type_t type :
         {SND_SEQ_EVENT_CLOCK, SND_SEQ_EVENT_SYSEX, SND_SEQ_EVENT_PORT_SUBSCRIBED}) {
        SCOPED_TRACE(int(type));
        EXPECT_FALSE(DecodeSequencerEvent(Event(type)).has_value());
    }
}

// A second sequencer client plays a note into the port the library listens to.
TEST(SequencerInputTest, ANoteFromAnotherClientArrives)
{
    if (!std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq is missing)";
    QuietAlsaErrors();
    snd_seq_t* keyboard = nullptr;
    ASSERT_GE(snd_seq_open(&keyboard, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    snd_seq_set_client_name(keyboard, "Test keyboard");
    // READ and SUBS_READ let another client subscribe to what this port sends, which is how the
    // note reaches the library.
    const int out =
        snd_seq_create_simple_port(keyboard, "Test keys", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(out, 0);

    // The keyboard's port has to exist by now, so that the probe can find it.
    ASSERT_TRUE(SetMidiDevices(DefaultMidiDevices(ProbeSequencer())));
    int device = -1;
    for (int i = 0; i < MidiInDeviceCount(); ++i)
        if (MidiInDeviceName(i) == "Test keys")
            device = i;
    ASSERT_GE(device, 0);

    TForm window(nullptr);
    bool arrived = false;
    // The handler is in place before the port is opened and started, so no notice can come too
    // early. It only sets a flag; the note itself is fetched from the port afterwards.
    window.SetMessageHandler(MidiInputArrived, [&](TMessage&) { arrived = true; });
    const int32_t port = OpenMidiInPort(window.Handle(), device);
    ASSERT_NE(port, 0);
    StartMidiInPort(port);

    snd_seq_event_t ev = Event(SND_SEQ_EVENT_NOTEON);
    snd_seq_ev_set_noteon(&ev, 4, 60, 90);
    snd_seq_ev_set_source(&ev, out);
    // The event goes to whoever subscribed to the port rather than to a named address, and the
    // direct setting below bypasses the sequencer's timing queues.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    // Direct output skips the client's output buffer, so no drain call is needed.
    snd_seq_event_output_direct(keyboard, &ev);

    EXPECT_TRUE(PumpMessagesUntil([&] { return arrived; }));
    MidiRecord record;
    ASSERT_TRUE(NextMidiInEvent(port, record));
    EXPECT_EQ(record.Status, 0x94);
    EXPECT_EQ(record.Data1, 60);
    EXPECT_EQ(record.Data2, 90);

    // The port is closed while the window it notifies still exists. The device list outlives the
    // test, so it is replaced last for the tests that follow.
    CloseMidiInPort(port);
    snd_seq_close(keyboard);
    SetMidiDevices(DefaultMidiDevices({}));
}

} // namespace
