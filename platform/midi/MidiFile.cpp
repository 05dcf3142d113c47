/*
 * Turns the bytes of a Standard MIDI File into tracks of events at absolute ticks, and turns such
 * tracks back into bytes. Parse checks the header and hands each track chunk to ParseTrack, which
 * reads through a Cursor. Serialize goes the other way, making deltas from the ticks and choosing
 * when a status byte may be left out. Payloads of meta and system-exclusive events share one pool,
 * and events refer to it by offset and length. ReadEvent and ReadMeta keep separate positions on a
 * track until Rewind, while WriteEvent and WriteMeta add at its end.
 */
#include "platform/midi/MidiFile.h"

#include "platform/midi/MidiDevice.h"

#include <cstring>
#include <limits>

namespace {

// Ticks stay within the positive int32_t range, so the difference of two of them still fits the
// signed delta that ReadEvent returns.
constexpr uint32_t MaxTick = uint32_t(std::numeric_limits<int32_t>::max());

// A reader over one chunk that never passes its end.
class Cursor
{
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // Cannot wrap below zero: the position moves only after a check against the end.
    std::size_t Left() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    bool Byte(uint8_t& value)
    {
        if (AtEnd())
            return false;
        value = uint8_t(bytes_[pos_++]);
        return true;
    }
    // Lets ParseTrack see whether a status byte comes next without consuming it, since under
    // running status that byte is already data.
    bool Peek(uint8_t& value) const
    {
        if (AtEnd())
            return false;
        value = uint8_t(bytes_[pos_]);
        return true;
    }
    // Most significant byte first: the bytes 01 E0 give 1 * 256 + 224 = 480. When the bytes run
    // out it returns false and the value holds only what was read so far.
    bool Big(int count, uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            value = value << 8 | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool Variable(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            // Each byte adds seven bits below the earlier ones: 83 60 gives 3, then 3 * 128 + 96 =
            // 480.
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        // The fourth byte still announced another one. Four bytes reach at most 0x0FFFFFFF.
        return false;
    }
    // The count is compared with what is left, not added to the position first, so a huge length
    // from the file cannot overflow the check. The result is a view into the same bytes, not a
    // copy.
    bool Take(std::size_t count, std::string_view& out)
    {
        if (count > Left())
            return false;
        out = bytes_.substr(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void PutBig(std::string& out, uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The groups of seven bits come off lowest first but must be written highest first, so they are
// gathered and then emitted backwards. 480 gathers 60 and 83 and writes 83 60; a value of 0 still
// writes one byte.
void PutVariable(std::string& out, uint32_t value)
{
    // Five groups of seven bits cover all 32 bits.
    char bytes[5];
    int n = 0;
    bytes[n++] = char(value & 0x7F);
    while ((value >>= 7) != 0)
        bytes[n++] = char(0x80 | (value & 0x7F));
    while (n > 0)
        out.push_back(bytes[--n]);
}

// The data length of a meta event that the writer knows; -1 for text (zero-terminated), -2 unknown.
int MetaLength(uint8_t type)
{
    switch (type) {
    case 0x00:
        return 2; // sequence number
    case 0x20:
    case 0x21:
        return 1; // channel prefix, port
    case 0x2F:
        return 0; // end of track
    case 0x51:
        return 3; // tempo
    case 0x54:
        return 5; // SMPTE offset
    case 0x58:
        return 4; // time signature
    case 0x59:
        return 2; // key signature
    default:
        return type >= 0x01 && type <= 0x0F ? -1 : -2;
    }
}

} // namespace

// Tracks are built aside and moved in only when all of them have parsed, so a refused file leaves
// the track list empty.
bool MidiFile::Parse(std::string_view bytes)
{
    tracks_.clear();
    pool_.clear();
    Cursor file(bytes);
    std::string_view id, header;
    uint32_t length = 0;
    // A header longer than six bytes is accepted. It is taken whole, so the next chunk is found
    // after its stated length.
    if (!file.Take(4, id) || id != "MThd" || !file.Big(4, length) || length < 6 || !file.Take(length, header))
        return false;
    Cursor head(header);
    uint32_t format = 0, count = 0, division = 0;
    // These reads need no check: the header holds at least six bytes.
    head.Big(2, format);
    head.Big(2, count);
    head.Big(2, division);
    // Frames-per-second timing (top bit set) has no ticks per quarter to convert from.
    if (format > 1 || count == 0 || division == 0 || (division & 0x8000))
        return false;

    std::vector<Track> tracks;
    // Only track chunks count towards the total. A file with fewer than its header states runs out
    // of bytes and is refused; whatever follows the last counted track is not looked at.
    while (tracks.size() < count) {
        std::string_view chunk;
        if (!file.Take(4, id) || !file.Big(4, length) || !file.Take(length, chunk))
            return false;
        if (id != "MTrk")
            continue; // chunks of other kinds are skipped whole
        Track track;
        if (!ParseTrack(chunk, track)) {
            pool_.clear();
            return false;
        }
        tracks.push_back(std::move(track));
    }
    format_ = int(format);
    resolution_ = int(division);
    tracks_ = std::move(tracks);
    return true;
}

// Reads the format straight from the file instead of taking the header whole, so a header cut off
// after its format field still gives an answer.
int MidiFile::HeaderFormat(std::string_view bytes)
{
    Cursor file(bytes);
    std::string_view id;
    uint32_t length = 0, format = 0;
    if (!file.Take(4, id) || id != "MThd" || !file.Big(4, length) || length < 6 || !file.Big(2, format))
        return -1;
    return int(format);
}

bool MidiFile::ParseTrack(std::string_view chunk, Track& track)
{
    Cursor in(chunk);
    // Wider than a stored tick, so the sum cannot wrap before it is compared with MaxTick.
    uint64_t tick = 0;
    uint8_t running = 0;
    // A note message under running status takes three bytes with its delta: room for that many
    // events spares a long track most of the copies of a growing list.
    track.Events.reserve(chunk.size() / 3);
    while (!in.AtEnd()) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!in.Variable(delta) || !in.Peek(status))
            return false;
        tick += delta;
        if (tick > MaxTick)
            return false;
        if (status & 0x80)
            in.Byte(status);
        else if (running)
            status = running; // running status: the data byte stays for the message
        else
            return false;

        Event event;
        event.Tick = uint32_t(tick);
        event.Status = status;
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            uint32_t size = 0;
            std::string_view data;
            if ((status == 0xFF && !in.Byte(event.MetaType)) || !in.Variable(size) || !in.Take(size, data))
                return false;
            if (status == 0xFF && event.MetaType == 0x2F)
                return true; // end of track: what follows in the chunk is not part of it
            if (status == 0xFF && event.MetaType == 0x51 &&
                (size != 3 || (uint8_t(data[0]) | uint8_t(data[1]) | uint8_t(data[2])) == 0))
                return false; // a tempo must have its three bytes and cannot be 0
            // An offset rather than a pointer, because the pool may move as it grows.
            event.DataOffset = uint32_t(pool_.size());
            event.DataLength = size;
            pool_.append(data);
            if (status != 0xFF)
                running = 0; // system-exclusive ends running status; meta events leave it
        } else if (status >= 0xF0) {
            return false; // real-time and system-common messages have no place in a file
        } else {
            running = status;
            const int dataBytes = ChannelMessageDataBytes(status);
            // A message with one data byte leaves the second at 0.
            uint8_t d[2] = {0, 0};
            for (int i = 0; i < dataBytes; ++i)
                if (!in.Byte(d[i]) || (d[i] & 0x80))
                    return false;
            event.Data1 = d[0];
            event.Data2 = d[1];
        }
        track.Events.push_back(event);
    }
    // A chunk that ends cleanly between two events is accepted without an end-of-track event.
    return true;
}

// Relies on ticks never falling within a track, as the unsigned delta would wrap otherwise.
// Parsing adds up unsigned deltas and Append never goes below the last tick, so both ways of
// filling a track keep this.
std::string MidiFile::Serialize() const
{
    std::string out = "MThd";
    PutBig(out, 6, 4);
    PutBig(out, uint32_t(format_), 2);
    PutBig(out, uint32_t(tracks_.size()), 2);
    PutBig(out, uint32_t(resolution_), 2);
    for (const Track& track : tracks_) {
        std::string body;
        uint32_t last = 0;
        uint8_t running = 0;
        for (const Event& e : track.Events) {
            PutVariable(body, e.Tick - last);
            last = e.Tick;
            if (e.Status == 0xFF || e.Status == 0xF0 || e.Status == 0xF7) {
                body.push_back(char(e.Status));
                if (e.Status == 0xFF)
                    body.push_back(char(e.MetaType));
                PutVariable(body, e.DataLength);
                body.append(Data(e));
                // Mirrors ParseTrack: the next channel message must spell out its status again,
                // even if it equals the one before.
                if (e.Status != 0xFF)
                    running = 0;
                continue;
            }
            if (e.Status != running)
                body.push_back(char(e.Status));
            running = e.Status;
            body.push_back(char(e.Data1));
            if (ChannelMessageDataBytes(e.Status) == 2)
                body.push_back(char(e.Data2));
        }
        // The length is given because the bytes start with a zero, which would end a C string at
        // once. They are a delta of 0, then FF 2F 00.
        body.append("\x00\xFF\x2F\x00", 4);
        out += "MTrk";
        // The body is built first because its length comes before it in the file.
        PutBig(out, uint32_t(body.size()), 4);
        out += body;
    }
    return out;
}

// A refused call changes nothing; an accepted one drops all earlier tracks and payloads.
bool MidiFile::Create(int format, int trackCount)
{
    if (format < 0 || format > 1 || trackCount < 1 || trackCount > 0xFFFF)
        return false;
    format_ = format;
    resolution_ = MidiTicksPerQuarter;
    tracks_.assign(std::size_t(trackCount), Track{});
    pool_.clear();
    return true;
}

// The value must stay below 0x8000, as the top bit of that header field marks frame-based timing,
// which Parse refuses. Anything out of range leaves the old resolution.
void MidiFile::SetResolution(int ticksPerQuarter)
{
    if (ticksPerQuarter > 0 && ticksPerQuarter < 0x8000)
        resolution_ = ticksPerQuarter;
}

bool MidiFile::ReadEvent(int track, MidiRecord& record)
{
    if (!ValidTrack(track))
        return false;
    Track& t = tracks_[std::size_t(track)];
    while (t.Next < t.Events.size()) {
        const Event& e = t.Events[t.Next++];
        // LastTick stays as it was, so the time up to a skipped event goes into the next delta:
        // notes at ticks 0 and 480 with a meta event at 100 between them give 480, not 380.
        if (e.Status >= 0xF0)
            continue;
        record = {int32_t(e.Tick - t.LastTick), e.Status, e.Data1, e.Data2, 0};
        t.LastTick = e.Tick;
        return true;
    }
    return false;
}

// Each type has its own position, so searching for tempos does not disturb a search for texts, nor
// the position of ReadEvent. The returned pointer leads into the pool and holds only until the
// pool changes.
int64_t MidiFile::ReadMeta(int track, uint8_t type, const uint8_t*& data, int& length)
{
    data = nullptr;
    length = -1;
    if (!ValidTrack(track))
        return -1;
    Track& t = tracks_[std::size_t(track)];
    std::size_t* next = nullptr;
    for (auto& [metaType, index] : t.MetaNext)
        if (metaType == type)
            next = &index;
    if (!next)
        next = &t.MetaNext.emplace_back(type, 0).second;
    for (; *next < t.Events.size(); ++*next) {
        const Event& e = t.Events[*next];
        if (e.Status == 0xFF && e.MetaType == type) {
            // Moved past the event before returning, or the next call would find the same one
            // again.
            ++*next;
            data = reinterpret_cast<const uint8_t*>(pool_.data()) + e.DataOffset;
            length = int(e.DataLength);
            return e.Tick;
        }
    }
    return -1;
}

void MidiFile::Rewind()
{
    for (Track& t : tracks_) {
        t.Next = 0;
        t.LastTick = 0;
        t.MetaNext.clear();
    }
}

// Works out the tick for a new event and leaves adding it to the caller. A sum beyond MaxTick is
// held at MaxTick instead of wrapping back to an early tick.
uint32_t MidiFile::Append(Track& track, uint32_t delta)
{
    const uint64_t last = track.Events.empty() ? 0 : track.Events.back().Tick;
    return uint32_t(std::min<uint64_t>(last + delta, MaxTick));
}

bool MidiFile::WriteEvent(int track, const MidiRecord& record)
{
    if (!ValidTrack(track) || ChannelMessageDataBytes(record.Status) == 0)
        return false;
    Track& t = tracks_[std::size_t(track)];
    Event e;
    // A negative delta counts as 0, so the ticks never go backwards.
    e.Tick = Append(t, uint32_t(std::max<int32_t>(record.Delta, 0)));
    e.Status = record.Status;
    // A data byte with its top bit set would be read back as a status.
    e.Data1 = record.Data1 & 0x7F;
    e.Data2 = record.Data2 & 0x7F;
    t.Events.push_back(e);
    return true;
}

// Text is cut at 65535 bytes if no zero comes earlier. An end-of-track event succeeds but stores
// nothing.
bool MidiFile::WriteMeta(int track, uint8_t type, const uint8_t* data, uint32_t delta)
{
    const int known = MetaLength(type);
    if (!ValidTrack(track) || known == -2 || (known != 0 && !data))
        return false;
    const std::size_t size =
        known == -1 ? strnlen(reinterpret_cast<const char*>(data), 0xFFFF) : std::size_t(known);
    Track& t = tracks_[std::size_t(track)];
    Event e;
    e.Tick = Append(t, delta);
    e.Status = 0xFF;
    e.MetaType = type;
    e.DataOffset = uint32_t(pool_.size());
    e.DataLength = uint32_t(size);
    pool_.append(reinterpret_cast<const char*>(data), size);
    if (type != 0x2F) // the writer ends every track itself
        t.Events.push_back(e);
    return true;
}

// The view is valid only while the pool stays unchanged.
std::string_view MidiFile::Data(const Event& event) const
{
    return std::string_view(pool_).substr(event.DataOffset, event.DataLength);
}
