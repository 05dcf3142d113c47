/*
 * Connects the library's MIDI devices to the ALSA sequencer. ProbeSequencer lists the ports of
 * other clients, and DefaultMidiDevices wraps each in a function that opens it only when called.
 * Every opened device has a sequencer client of its own, with one port subscribed to or from the
 * target. Output turns message bytes into sequencer events and sends them at once; input runs the
 * other way, on a reader thread that passes decoded events to the sink.
 */
#include "platform/midi/SequencerDevices.h"

#include "platform/midi/BuiltInSynth.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <poll.h>
#include <thread>

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_seq_t* OpenClient(int mode)
{
    // Set before the open, which is where a machine without a sequencer would draw ALSA's
    // complaints.
    QuietAlsaErrors();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", mode, 0) < 0)
        return nullptr;
    snd_seq_set_client_name(seq, "Fretscript");
    return seq;
}

// Owns the client handle it is given; closing that handle also takes down the port and its
// subscription.
class SequencerOutput final : public MidiOutput
{
public:
    SequencerOutput(snd_seq_t* seq, int port) : seq_(seq), port_(port) {}
    ~SequencerOutput() override { snd_seq_close(seq_); }

    void Send(const MidiMessage& m) override
    {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        // Addressed to whoever subscribes to the port, which is the target that OpenOutput
        // connected.
        snd_seq_ev_set_subs(&ev);
        // Bypasses the sequencer's queues, so the message's tick and due time play no part here:
        // it sounds when Send is called.
        snd_seq_ev_set_direct(&ev);
        const int channel = m.Status & 0x0F;
        switch (m.Status & 0xF0) {
        case 0x80:
            snd_seq_ev_set_noteoff(&ev, channel, m.Data1, m.Data2);
            break;
        case 0x90:
            snd_seq_ev_set_noteon(&ev, channel, m.Data1, m.Data2);
            break;
        case 0xA0:
            snd_seq_ev_set_keypress(&ev, channel, m.Data1, m.Data2);
            break;
        case 0xB0:
            snd_seq_ev_set_controller(&ev, channel, m.Data1, m.Data2);
            break;
        case 0xC0:
            snd_seq_ev_set_pgmchange(&ev, channel, m.Data1);
            break;
        case 0xD0:
            snd_seq_ev_set_chanpress(&ev, channel, m.Data1);
            break;
        case 0xE0:
            // Joins the two 7-bit halves and counts from the centre: bytes 0 and 64 give 8192 -
            // 8192 = 0, the wheel at rest.
            snd_seq_ev_set_pitchbend(&ev, channel, (m.Data1 | (m.Data2 << 7)) - 8192);
            break;
        default:
            // System messages (0xF0 and up) and stray data bytes are dropped.
            return;
        }
        snd_seq_event_output_direct(seq_, &ev);
    }

private:
    snd_seq_t* seq_;
    int port_;
};

// Reads the sequencer on a thread of its own while started, and hands each channel message on.
class SequencerInput final : public MidiInput
{
public:
    SequencerInput(snd_seq_t* seq, MidiInputSink sink) : seq_(seq), sink_(std::move(sink)) {}
    ~SequencerInput() override
    {
        // The reader thread uses the handle, so it must have ended before the handle is closed.
        Stop();
        snd_seq_close(seq_);
    }

    void Start() override
    {
        // Assigning to a std::thread that is still joinable would end the process, so a second
        // Start does nothing.
        if (reader_.joinable())
            return;
        stop_ = false;
        reader_ = std::thread([this] { Read(); });
    }
    void Stop() override
    {
        // The flag is set before the join, or the reader would never leave its loop. The sink must
        // not call Stop, since the reader thread would then be joining itself.
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
    }

private:
    void Read()
    {
        const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
        // A negative count is an error code; cast unchecked it would ask for an enormous vector.
        std::vector<pollfd> fds(std::size_t(count > 0 ? count : 0));
        snd_seq_poll_descriptors(seq_, fds.data(), unsigned(fds.size()), POLLIN);
        while (!stop_) {
            // The 50 ms limit lets the loop look at the stop flag even when no event comes, so an
            // idle reader ends soon after Stop.
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            snd_seq_event_t* ev = nullptr;
            // Drains all that has arrived; with the client in non-blocking mode the call fails
            // once nothing is left, which ends the loop.
            while (snd_seq_event_input(seq_, &ev) >= 0 && ev)
                Deliver(*ev);
        }
    }
    void Deliver(const snd_seq_event_t& ev)
    {
        // The sink runs on the reader thread, so what it touches must be guarded against other
        // threads.
        if (const std::optional<MidiMessage> m = DecodeSequencerEvent(ev))
            sink_(m->Status, m->Data1, m->Data2);
    }

    snd_seq_t* seq_;
    MidiInputSink sink_;
    std::atomic<bool> stop_ = false;
    std::thread reader_;
};

std::unique_ptr<MidiOutput> OpenOutput(const SequencerPort& target)
{
    snd_seq_t* seq = OpenClient(SND_SEQ_OPEN_OUTPUT);
    if (!seq)
        return nullptr;
    // Capabilities are seen from the other side: an output port is one that others read from and
    // subscribe to.
    const int port =
        snd_seq_create_simple_port(seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_to(seq, port, target.Client, target.Port) < 0) {
        // No SequencerOutput owns the handle yet, so a failure has to close it here.
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<SequencerOutput>(seq, port);
}

std::unique_ptr<MidiInput> OpenInput(const SequencerPort& source, MidiInputSink sink)
{
    snd_seq_t* seq = OpenClient(SND_SEQ_OPEN_INPUT);
    if (!seq)
        return nullptr;
    // Without this the reader would block inside the event call once the input was drained, and
    // Stop would wait for the next event.
    snd_seq_nonblock(seq, 1);
    const int port =
        snd_seq_create_simple_port(seq, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(seq, port, source.Client, source.Port) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<SequencerInput>(seq, std::move(sink));
}

} // namespace

std::optional<MidiMessage> DecodeSequencerEvent(const snd_seq_event& ev)
{
    const auto& note = ev.data.note;
    const auto& control = ev.data.control;
    const auto message = [](int kind, unsigned channel, unsigned data1, unsigned data2) {
        // Masks keep the bytes valid as MIDI whatever the event holds: the channel to 4 bits, each
        // data byte to 7.
        return MidiMessage{uint8_t(kind | (channel & 0x0F)), uint8_t(data1 & 0x7F), uint8_t(data2 & 0x7F)};
    };
    switch (ev.type) {
    case SND_SEQ_EVENT_NOTEON:
        return message(0x90, note.channel, note.note, note.velocity);
    case SND_SEQ_EVENT_NOTEOFF:
        return message(0x80, note.channel, note.note, note.velocity);
    case SND_SEQ_EVENT_CONTROLLER:
        return message(0xB0, control.channel, control.param, unsigned(control.value));
    case SND_SEQ_EVENT_PGMCHANGE:
        return message(0xC0, control.channel, unsigned(control.value), 0);
    case SND_SEQ_EVENT_PITCHBEND: {
        // The sequencer counts the wheel from its centre; the message from 0, in two 7-bit halves.
        const unsigned value = unsigned(control.value + 8192);
        // The masks in message do the split: a centred wheel gives 8192, so the low byte is 0 and
        // the high byte 64.
        return message(0xE0, control.channel, value, value >> 7);
    }
    default:
        return std::nullopt;
    }
}

void QuietAlsaErrors()
{
    // The handler holds for the whole process, not for one client.
    snd_lib_error_set_handler(QuietAlsa);
}

SequencerPorts ProbeSequencer()
{
    SequencerPorts ports;
    snd_seq_t* seq = OpenClient(SND_SEQ_OPEN_DUPLEX);
    if (!seq)
        return ports;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* info;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&info);
    // Queries give the next higher number, so -1 starts before client 0; the port query below
    // restarts the same way for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // The probe is itself a client by now and must not list itself.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(seq))
            continue;
        snd_seq_port_info_set_client(info, id);
        snd_seq_port_info_set_port(info, -1);
        while (snd_seq_query_next_port(seq, info) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(info);
            if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                continue;
            const SequencerPort port{snd_seq_port_info_get_name(info), id, snd_seq_port_info_get_port(info)};
            // A port is usable only if it also allows subscription, since that is how OpenOutput
            // and OpenInput connect. One that allows both directions lands in both lists.
            if ((caps & SND_SEQ_PORT_CAP_WRITE) && (caps & SND_SEQ_PORT_CAP_SUBS_WRITE))
                ports.Outputs.push_back(port);
            if ((caps & SND_SEQ_PORT_CAP_READ) && (caps & SND_SEQ_PORT_CAP_SUBS_READ))
                ports.Inputs.push_back(port);
        }
    }
    snd_seq_close(seq);
    return ports;
}

MidiDeviceList DefaultMidiDevices(const SequencerPorts& ports)
{
    MidiDeviceList list;
    list.Outputs.push_back(BuiltInSynthDevice());
    for (const SequencerPort& port : ports.Outputs)
        list.Outputs.push_back({ShortDeviceName(port.Name), [port] { return OpenOutput(port); }});
    for (const SequencerPort& port : ports.Inputs)
        list.Inputs.push_back({ShortDeviceName(port.Name),
                               [port](MidiInputSink sink) { return OpenInput(port, std::move(sink)); }});
    return list;
}
