#pragma once

#include "platform/midi/MidiRecord.h"
#include "platform/os/LargeBlocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A Standard MIDI File in memory: read whole and checked when opened for reading, built in memory
// and written whole when a file opened for writing is closed.
class MidiFile
{
public:
    // Larger files are refused unread. A song is a few hundred kilobytes, but the program's own export
    // of a long score of many dense tracks reaches ten megabytes and more, and must read back.
    static constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

    // One event of a track at its absolute tick. Status 0xFF is a meta event of MetaType, 0xF0 and
    // 0xF7 a system-exclusive message; their bytes lie in the file's data pool.
    struct Event
    {
        uint32_t Tick = 0;
        uint8_t Status = 0;
        uint8_t Data1 = 0;
        uint8_t Data2 = 0;
        uint8_t MetaType = 0;
        uint32_t DataOffset = 0;
        uint32_t DataLength = 0;
    };

    // Parses the bytes of a file. False, with nothing kept, for anything but a well-formed format 0
    // or 1 file counting ticks per quarter: a resolution or a tempo of 0, a length or a count that
    // reaches past its chunk or the file, a data byte where a status belongs.
    bool Parse(std::string_view bytes);
    // The format a file's header states, whether or not Parse takes the file, so that a file of a
    // format this reader refuses can be named by it; -1 when the bytes do not start with a header.
    static int HeaderFormat(std::string_view bytes);
    // The file's bytes, each track ending with one end-of-track event, channel messages with
    // running status.
    std::string Serialize() const;

    // An empty file of the given format and track count, for writing; false for a format other
    // than 0 or 1 or a track count outside 1..65535.
    bool Create(int format, int trackCount);

    int Format() const { return format_; }
    int TrackCount() const { return int(tracks_.size()); }
    int Resolution() const { return resolution_; }
    // Ticks per quarter; 0 or less is refused.
    void SetResolution(int ticksPerQuarter);

    // Reading: the next channel message of the track, its delta counted from the previous one
    // returned (the meta and system-exclusive events between them included). False at the end.
    bool ReadEvent(int track, MidiRecord& record);
    // The next meta event of the type on the track, after the last one found: its absolute tick,
    // or -1 with length -1 when there is none.
    int64_t ReadMeta(int track, uint8_t type, const uint8_t*& data, int& length);
    // Every track is read again from its start.
    void Rewind();

    // Writing: appends a channel message at the delta after the track's previous event; false for
    // a track outside the file or a status that is not a channel message.
    bool WriteEvent(int track, const MidiRecord& record);
    // Appends a meta event whose length follows from its type (a text type's is that of the
    // zero-terminated text); false for a type whose length is not known.
    bool WriteMeta(int track, uint8_t type, const uint8_t* data, uint32_t delta);

    // A long track holds hundreds of thousands of events: its list takes large blocks.
    using EventList = std::vector<Event, TLargeBlockAllocator<Event>>;
    const EventList& Events(int track) const { return tracks_[std::size_t(track)].Events; }
    std::string_view Data(const Event& event) const;

private:
    struct Track
    {
        EventList Events;
        // Reading positions: the next event and the tick of the last channel message returned;
        // the meta search goes on from after the last meta event found, per type.
        std::size_t Next = 0;
        uint32_t LastTick = 0;
        std::vector<std::pair<uint8_t, std::size_t>> MetaNext;
    };

    bool ParseTrack(std::string_view chunk, Track& track);
    bool ValidTrack(int track) const { return track >= 0 && track < int(tracks_.size()); }
    uint32_t Append(Track& track, uint32_t delta);

    int format_ = 1;
    int resolution_ = MidiTicksPerQuarter;
    std::vector<Track> tracks_;
    std::string pool_;
};
