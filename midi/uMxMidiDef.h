#pragma once

// The program's view of the MIDI library: its event record, its messages and its functions in the
// shapes the engine calls them. The library itself lives in the platform layer.

#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

using TMidiEvent = MidiRecord;

constexpr UINT MM_MIM_DATA = MidiInputArrived;
constexpr UINT MM_MIDIOUT_MORE = MidiOutCanTakeMore;
constexpr UINT MM_MIDIOUT_DONE = MidiOutAllPlayed;

// Device names come in 33-byte buffers: at most 32 characters and a terminating zero.
constexpr int DeviceNameBuffer = 33;

inline int GetNumOutDevices()
{
    return MidiOutDeviceCount();
}
inline int GetNumInDevices()
{
    return MidiInDeviceCount();
}
inline void CopyDeviceName(const std::string& name, char* buffer)
{
    const std::size_t n = std::min<std::size_t>(name.size(), DeviceNameBuffer - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}
inline void GetMidiOutDescription(int index, char* buffer)
{
    CopyDeviceName(MidiOutDeviceName(index), buffer);
}
inline void GetMidiInDescription(int index, char* buffer)
{
    CopyDeviceName(MidiInDeviceName(index), buffer);
}
inline uint16_t GetMxMidiVersion()
{
    return MidiLibraryVersion();
}

// Clock. The first, third and fourth arguments are fixed values the library does not need.
inline int32_t OpenSync(int, HWND window, int, int)
{
    return OpenMidiClock(window);
}
inline void SetTempo(int32_t clock, uint32_t microsecondsPerQuarter)
{
    SetMidiClockTempo(clock, microsecondsPerQuarter);
}
inline void StartSync(int32_t clock)
{
    StartMidiClock(clock);
}
inline void StopSync(int32_t clock)
{
    StopMidiClock(clock);
}
inline uint32_t GetPosition(int32_t clock, int)
{
    return MidiClockPosition(clock);
}
inline void CloseSync(int32_t clock)
{
    CloseMidiClock(clock);
}

// Output ports: 0 and 2 mean failure.
inline int32_t OpenMidiOut(HWND window, WORD device, int32_t clock, int)
{
    return OpenMidiOutPort(window, device, clock);
}
// The tag names the track whose silencing drops the event when it falls due; none never silences.
inline void PutMidiOut(int32_t port, const TMidiEvent* record, const void* tag = nullptr)
{
    PutMidiOutEvent(port, *record, tag);
}
inline void PutMidiOutNow(int32_t port, const TMidiEvent* record)
{
    PlayMidiOutNow(port, *record);
}
inline void CloseMidiOut(int32_t port)
{
    CloseMidiOutPort(port);
}

// Input ports.
inline int32_t OpenMidiIn(HWND window, WORD device, int, int)
{
    return OpenMidiInPort(window, device);
}
inline void StartMidiIn(int32_t input)
{
    StartMidiInPort(input);
}
inline void StopMidiIn(int32_t input)
{
    StopMidiInPort(input);
}
inline void CloseMidiIn(int32_t input)
{
    CloseMidiInPort(input);
}
// The next received record, valid until the next call; nil when none waits.
inline TMidiEvent* GetMidiIn(int32_t input)
{
    static TMidiEvent received;
    return NextMidiInEvent(input, received) ? &received : nullptr;
}

// The meta events the program reads and writes in Standard MIDI Files.
constexpr uint8_t MetaText = 0x03;
constexpr uint8_t MetaTempo = 0x51;
constexpr uint8_t MetaTimeSignature = 0x58;

// Standard MIDI Files. Opening for writing ('w') takes the format and the track count; opening for
// reading fills them.
inline int32_t OpenSMF(const std::string& path, int* format, char mode, int* trackCount)
{
    if (mode == 'w')
        return CreateMidiFile(path, *format, *trackCount);
    return OpenMidiFileForReading(path, *format, *trackCount);
}
inline int GetSMFResolution(int32_t file)
{
    const MidiFile* f = FindMidiFile(file);
    return f ? f->Resolution() : 0;
}
inline void SetSMFResolution(int32_t file, int ticksPerQuarter)
{
    if (MidiFile* f = FindMidiFile(file))
        f->SetResolution(ticksPerQuarter);
}
inline void RewindSMF(int32_t file)
{
    if (MidiFile* f = FindMidiFile(file))
        f->Rewind();
}
// 1 with the next channel message of the track in the record, 0 at the end. The last argument is
// the previous result, which the library does not need.
inline int ReadSMF(int32_t file, int track, TMidiEvent* record, int)
{
    MidiFile* f = FindMidiFile(file);
    return f && f->ReadEvent(track, *record) ? 1 : 0;
}
inline void WriteSMF(int32_t file, int track, const TMidiEvent* record, int)
{
    if (MidiFile* f = FindMidiFile(file))
        f->WriteEvent(track, *record);
}
// The absolute tick of the next meta event of the type, with its data and length; -1 (and length
// -1) when there is none.
inline int32_t ReadMetaEvent(int32_t file, int track, uint8_t type, const uint8_t** data, int* length)
{
    *data = nullptr;
    *length = -1;
    MidiFile* f = FindMidiFile(file);
    return f ? int32_t(f->ReadMeta(track, type, *data, *length)) : -1;
}
inline void WriteMetaEvent(int32_t file, int track, uint8_t type, const uint8_t* data, uint32_t delta)
{
    if (MidiFile* f = FindMidiFile(file))
        f->WriteMeta(track, type, data, delta);
}
inline bool CloseSMF(int32_t file)
{
    return CloseMidiFile(file);
}
