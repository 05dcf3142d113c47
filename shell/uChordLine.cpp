#include "shell/uChordLine.h"

#include "platform/os/Codec1252.h"

#include <algorithm>

namespace {

// Offsets of the number encodings: a field that may hold -1 is written from 'B'.
constexpr int FromA = 65;
constexpr int FromB = 66;

// Positions in the line.
constexpr std::size_t FlagsEnd = 9; // sharps, add, then the seven omission flags
constexpr std::size_t RootPos = 9;
constexpr std::size_t BarreCountPos = 17;
constexpr std::size_t BassPos = 18;
constexpr std::size_t FretsPos = 19;
constexpr std::size_t BarresPos = 26;
constexpr int BarreWidth = 3;

constexpr int NoRoot = 12;
constexpr int LastPitchClass = 11;

char Flag(bool set)
{
    return set ? 'O' : 'N';
}

char Number(int value, int offset)
{
    return char(value + offset);
}

// Reads the fields of a line of single-byte characters and remembers whether each number lay
// within its field's range.
class TLineReader
{
public:
    explicit TLineReader(std::string_view bytes) : bytes_(bytes) {}

    bool FlagAt(std::size_t pos) const { return bytes_[pos] == 'O'; }
    // The number at pos; a value outside minimum..maximum makes the line malformed.
    void Number(std::size_t pos, int offset, int minimum, int maximum, int& value)
    {
        value = static_cast<unsigned char>(bytes_[pos]) - offset;
        ok_ = ok_ && value >= minimum && value <= maximum;
    }
    bool Ok() const { return ok_; }

private:
    std::string_view bytes_;
    bool ok_ = true;
};

} // namespace

std::string EncodeChordLine(const ChordRecord& chord)
{
    const int barres = std::clamp(int(chord.BarreCount), 0, ChordRecord::MaxBarres);
    std::string bytes;
    bytes += Flag(chord.Sharps);
    bytes += Flag(chord.Add);
    for (uint8_t omitted : chord.Omitted)
        bytes += Flag(omitted);
    for (int value : {int(chord.Root), int(chord.ChordType), int(chord.Extension), chord.ExtensionAlteration,
                      int(chord.FifthAlteration), int(chord.NinthAlteration), int(chord.EleventhAlteration),
                      chord.BaseFret, barres})
        bytes += Number(value, FromA);
    bytes += Number(chord.Bass, FromB);
    for (int s = 1; s <= MaxStrings; ++s)
        bytes += Number(chord.Frets[s], FromB);
    for (int b = 1; b <= barres; ++b)
        for (int value : {chord.BarreFret[b], chord.BarreFirstString[b], chord.BarreLastString[b]})
            bytes += Number(value, FromA);
    bytes += Utf8ToAnsi(chord.Name).substr(0, ChordNameLength);
    return AnsiToUtf8(bytes);
}

std::optional<ChordRecord> DecodeChordLine(std::string_view line)
{
    const std::string bytes = Utf8ToAnsi(line);
    if (bytes.size() < BarresPos)
        return std::nullopt;
    TLineReader reader(bytes);
    ChordRecord chord;
    chord.Sharps = reader.FlagAt(0);
    chord.Add = reader.FlagAt(1);
    for (std::size_t i = 2; i < FlagsEnd; ++i)
        chord.Omitted[i - 2] = reader.FlagAt(i);

    // Each number is one byte in the line, so a field of one byte holds any value read from 'A' up.
    constexpr int ByteMax = 255 - FromA;
    int root, type, extension, extensionAlteration, fifth, ninth, eleventh, baseFret, barreCount, bass;
    reader.Number(RootPos, FromA, 0, NoRoot, root);
    reader.Number(RootPos + 1, FromA, 0, ByteMax, type);
    reader.Number(RootPos + 2, FromA, 0, ByteMax, extension);
    reader.Number(RootPos + 3, FromA, 0, ByteMax, extensionAlteration);
    reader.Number(RootPos + 4, FromA, 0, ByteMax, fifth);
    reader.Number(RootPos + 5, FromA, 0, ByteMax, ninth);
    reader.Number(RootPos + 6, FromA, 0, ByteMax, eleventh);
    reader.Number(RootPos + 7, FromA, 0, ByteMax, baseFret);
    reader.Number(BarreCountPos, FromA, 0, ByteMax, barreCount);
    reader.Number(BassPos, FromB, -1, LastPitchClass, bass);
    for (int s = 1; s <= MaxStrings; ++s)
        reader.Number(FretsPos + std::size_t(s - 1), FromB, -1, ByteMax, chord.Frets[s]);
    // The name follows every barre the line claims; only the first MaxBarres are kept.
    const std::size_t nameStart = BarresPos + std::size_t(BarreWidth * barreCount);
    if (!reader.Ok() || bytes.size() < nameStart)
        return std::nullopt;

    chord.Root = uint8_t(root);
    chord.ChordType = uint8_t(type);
    chord.Extension = uint8_t(extension);
    chord.ExtensionAlteration = extensionAlteration;
    chord.FifthAlteration = uint8_t(fifth);
    chord.NinthAlteration = uint8_t(ninth);
    chord.EleventhAlteration = uint8_t(eleventh);
    chord.BaseFret = baseFret;
    chord.Bass = bass;
    chord.BarreCount = uint8_t(std::min(barreCount, ChordRecord::MaxBarres));
    for (int b = 1; b <= chord.BarreCount; ++b) {
        const std::size_t pos = BarresPos + std::size_t(BarreWidth * (b - 1));
        int fret, first, last;
        reader.Number(pos, FromA, 0, ByteMax, fret);
        reader.Number(pos + 1, FromA, 1, MaxStrings, first);
        reader.Number(pos + 2, FromA, 1, MaxStrings, last);
        chord.BarreFret[b] = uint8_t(fret);
        chord.BarreFirstString[b] = uint8_t(first);
        chord.BarreLastString[b] = uint8_t(last);
    }
    if (!reader.Ok())
        return std::nullopt;
    chord.Name = AnsiToUtf8(bytes.substr(nameStart, ChordNameLength));
    return chord;
}
