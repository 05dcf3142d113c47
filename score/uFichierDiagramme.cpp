/*
 * Converts chord records to and from the byte layouts of the different score versions.
 * WriteChordBlock and ReadChordBlock put a format byte in front and let the version pick the
 * current record, the version-3.00 record or a short form of name and frets; the legacy readers
 * handle older forms that are only read. The fields carry no tags, so the writer and reader of a
 * layout must keep the same order and widths. Records with a name structure end in CheckChord, so
 * their indices are in range before a caller sees them, and legacy chords get their barres worked
 * out from the frets.
 */
#include "score/uFichierDiagramme.h"

#include "score/uFluxBinaire.h"

#include <algorithm>

namespace {

constexpr int NameCapacity = 20;
constexpr int NameField = 21;
constexpr int LastRoot = 12; // 12: a chord without a chord name
constexpr int LastChordType = ctPower;
constexpr int LastExtension = 3;
// The room in the version-3.00 record. Legacy chords have six strings as well, and InferBarres
// stops at the same two barres.
constexpr int Barres300 = 2;
constexpr int Strings300 = 6;
constexpr int FormatNameAndFrets = 0;
constexpr int FormatFullRecord = 1;
constexpr int LegacyChordNameVersion = 104; // before it a beat's chord is a short name alone
constexpr int LegacyShortNameCapacity = 10;
constexpr int LegacyBarreReach = 5; // frets from the base fret on that a barre may lie on

// A record whose fields index the painters' and the chord namer's tables must stay inside them.
void CheckChord(const ChordRecord& chord)
{
    // The barre count is tested before the loop below uses it as an index limit. A -1 read from a
    // wide field arrives as 255 and is refused here.
    Require(chord.Root <= LastRoot && chord.ChordType <= LastChordType && chord.Extension <= LastExtension &&
            chord.BarreCount <= ChordRecord::MaxBarres);
    // Slots above the count are not checked, so barres must be read only up to BarreCount.
    for (int b = 1; b <= chord.BarreCount; ++b) {
        Require(chord.BarreFirstString[b] >= 1 && chord.BarreFirstString[b] <= MaxStrings &&
                chord.BarreLastString[b] >= 1 && chord.BarreLastString[b] <= MaxStrings);
    }
}

// The one-byte fields of the version-3.00 record were signed in that layout.
int32_t Widened(uint8_t value)
{
    return static_cast<int8_t>(value);
}

// Undoes Widened by keeping the low byte: 255 is written as -1 and comes back as 255, and 5 stays
// 5.
uint8_t Narrowed(int32_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace

// The order and widths here are those of ReadChordRecord; a change in one needs the same change in
// the other.
void WriteChordRecord(const ChordRecord& chord, TFileWriter& file)
{
    file.Byte(chord.Sharps);
    for (uint8_t b : chord.Reserved1) {
        file.Byte(b);
    }
    file.Byte(chord.Root);
    file.Byte(chord.ChordType);
    file.Byte(chord.Extension);
    file.Int32(chord.Bass);
    file.Int32(chord.ExtensionAlteration);
    file.Byte(chord.Add);
    file.ShortString(chord.Name, NameCapacity, NameField);
    for (uint8_t b : chord.Reserved2) {
        file.Byte(b);
    }
    file.Byte(chord.FifthAlteration);
    file.Byte(chord.NinthAlteration);
    file.Byte(chord.EleventhAlteration);
    file.Int32(chord.BaseFret);
    // Strings and barres count from 1, so slot 0 of their arrays is never stored.
    for (int s = 1; s <= MaxStrings; ++s) {
        file.Int32(chord.Frets[s]);
    }
    file.Byte(chord.BarreCount);
    // Grouped by field, not by barre: all the frets, then all the first strings, then all the last
    // strings. Unused slots are written too, which keeps the record at a fixed length.
    for (const auto* barres : {&chord.BarreFret, &chord.BarreFirstString, &chord.BarreLastString}) {
        for (int b = 1; b <= ChordRecord::MaxBarres; ++b) {
            file.Byte((*barres)[b]);
        }
    }
    for (uint8_t omitted : chord.Omitted) {
        file.Byte(omitted);
    }
    file.Byte(chord.Unused);
    for (int s = 1; s <= MaxStrings; ++s) {
        file.Byte(chord.Fingers[s]);
    }
    file.Byte(chord.ShowFingering);
}

ChordRecord ReadChordRecord(TFileReader& file)
{
    ChordRecord chord;
    chord.Sharps = file.Byte();
    for (uint8_t& b : chord.Reserved1) {
        b = file.Byte();
    }
    chord.Root = file.Byte();
    chord.ChordType = file.Byte();
    chord.Extension = file.Byte();
    chord.Bass = file.Int32();
    chord.ExtensionAlteration = file.Int32();
    chord.Add = file.Byte();
    chord.Name = file.ShortString(NameCapacity, NameField);
    for (uint8_t& b : chord.Reserved2) {
        b = file.Byte();
    }
    chord.FifthAlteration = file.Byte();
    chord.NinthAlteration = file.Byte();
    chord.EleventhAlteration = file.Byte();
    chord.BaseFret = file.Int32();
    for (int s = 1; s <= MaxStrings; ++s) {
        chord.Frets[s] = file.Int32();
    }
    chord.BarreCount = file.Byte();
    for (auto* barres : {&chord.BarreFret, &chord.BarreFirstString, &chord.BarreLastString}) {
        // Reads all the slots whatever the count says, since the writer stores them all; stopping
        // at BarreCount would shift the rest of the record.
        for (int b = 1; b <= ChordRecord::MaxBarres; ++b) {
            (*barres)[b] = file.Byte();
        }
    }
    for (uint8_t& omitted : chord.Omitted) {
        omitted = file.Byte();
    }
    chord.Unused = file.Byte();
    for (int s = 1; s <= MaxStrings; ++s) {
        chord.Fingers[s] = file.Byte();
    }
    chord.ShowFingering = file.Byte();
    // Waits for the whole record, because the barre strings come after the count that governs
    // them.
    CheckChord(chord);
    return chord;
}

// Follows the order of the current record, but the root, type, extension, alterations and barre
// values take four bytes each. Strings beyond the sixth, fingers and the fingering flag have no
// place here and are lost.
void WriteChordRecord300(const ChordRecord& chord, TFileWriter& file)
{
    file.Byte(chord.Sharps);
    for (uint8_t b : chord.Reserved1) {
        file.Byte(b);
    }
    file.Int32(Widened(chord.Root));
    file.Int32(Widened(chord.ChordType));
    file.Int32(Widened(chord.Extension));
    file.Int32(chord.Bass);
    file.Int32(chord.ExtensionAlteration);
    file.Byte(chord.Add);
    file.ShortString(chord.Name, NameCapacity, NameField);
    for (uint8_t b : chord.Reserved2) {
        file.Byte(b);
    }
    file.Int32(Widened(chord.FifthAlteration));
    file.Int32(Widened(chord.NinthAlteration));
    file.Int32(Widened(chord.EleventhAlteration));
    file.Int32(chord.BaseFret);
    for (int s = 1; s <= Strings300; ++s) {
        file.Int32(chord.Frets[s]);
    }
    // The count is cut before it is written, so it agrees with the two slots that follow: a chord
    // with three barres is stored with its first two.
    const int barres = std::min<int>(chord.BarreCount, Barres300);
    file.Int32(barres);
    for (const auto* values : {&chord.BarreFret, &chord.BarreFirstString, &chord.BarreLastString}) {
        for (int b = 1; b <= Barres300; ++b) {
            // An unused slot is written as 0, so leftovers in the record do not reach the file.
            file.Int32(b <= barres ? Widened((*values)[b]) : 0);
        }
    }
    for (uint8_t omitted : chord.Omitted) {
        file.Byte(omitted);
    }
    file.Byte(chord.Unused); // the omission flags' block carries it, as in the current record
}

ChordRecord ReadChordRecord300(TFileReader& file)
{
    ChordRecord chord;
    chord.Sharps = file.Byte();
    for (uint8_t& b : chord.Reserved1) {
        b = file.Byte();
    }
    // Only the low byte is kept, and CheckChord judges that byte at the end.
    chord.Root = Narrowed(file.Int32());
    chord.ChordType = Narrowed(file.Int32());
    chord.Extension = Narrowed(file.Int32());
    chord.Bass = file.Int32();
    chord.ExtensionAlteration = file.Int32();
    chord.Add = file.Byte();
    chord.Name = file.ShortString(NameCapacity, NameField);
    for (uint8_t& b : chord.Reserved2) {
        b = file.Byte();
    }
    chord.FifthAlteration = Narrowed(file.Int32());
    chord.NinthAlteration = Narrowed(file.Int32());
    chord.EleventhAlteration = Narrowed(file.Int32());
    chord.BaseFret = file.Int32();
    for (int s = 1; s <= Strings300; ++s) {
        chord.Frets[s] = file.Int32();
    }
    // This layout has no value for the last string, so it is marked as not played.
    chord.Frets[MaxStrings] = -1;
    const int32_t barres = file.Int32();
    Require(barres >= 0 && barres <= ChordRecord::MaxBarres);
    // A count above two is accepted up to the model's limit but cut to the slots that exist: 3
    // gives 2.
    chord.BarreCount = static_cast<uint8_t>(std::min(barres, Barres300));
    for (auto* values : {&chord.BarreFret, &chord.BarreFirstString, &chord.BarreLastString}) {
        for (int b = 1; b <= Barres300; ++b) {
            // Read before the count is looked at, because the four bytes are in the file even when
            // the slot is unused and its value becomes 0.
            const uint8_t value = Narrowed(file.Int32());
            (*values)[b] = b <= chord.BarreCount ? value : 0;
        }
    }
    for (uint8_t& omitted : chord.Omitted) {
        omitted = file.Byte();
    }
    chord.Unused = file.Byte();
    CheckChord(chord);
    return chord;
}

void WriteChordBlock(const ChordRecord& chord, int version, TFileWriter& file)
{
    // From 406 on the full record serves every chord. Before that, a chord with root 12 takes the
    // short form below.
    if (version >= 406 || chord.Root != LastRoot) {
        file.Byte(FormatFullRecord);
        if (version >= 400) {
            WriteChordRecord(chord, file);
        } else {
            WriteChordRecord300(chord, file);
        }
        return;
    }
    // The name-and-frets form of a chord without a name structure. A base fret below 1 ends the block
    // for the reader, so the frets of such a chord could not be read back: it is stored as a name only.
    // So is a chord that plays none of the six strings this form holds, as it would read back.
    file.Byte(FormatNameAndFrets);
    file.CountedString(chord.Name, NameCapacity);
    // The range starts at string 1, past the unused slot 0.
    const auto firstFret = chord.Frets.begin() + 1;
    const bool anyFret = std::any_of(firstFret, firstFret + Strings300, [](int f) { return f != -1; });
    if (!anyFret || chord.BaseFret < 1) {
        // A base fret of 0 tells ReadChordBlock that no frets follow.
        file.Int32(0);
        return;
    }
    file.Int32(chord.BaseFret);
    for (int s = 1; s <= Strings300; ++s) {
        file.Int32(chord.Frets[s]);
    }
}

ChordRecord ReadChordBlock(int version, TFileReader& file)
{
    const uint8_t format = file.Byte();
    // With an unknown format byte the length of the block would be unknown too, so the file is
    // refused.
    Require(format == FormatNameAndFrets || format == FormatFullRecord);
    if (format == FormatFullRecord) {
        return version >= 400 ? ReadChordRecord(file) : ReadChordRecord300(file);
    }
    ChordRecord chord;
    chord.Name = file.CountedString(NameCapacity);
    const int32_t baseFret = file.Int32();
    if (baseFret >= 1) {
        chord.BaseFret = baseFret;
        // WriteChordBlock makes this form only below 406, with six frets. The wider count applies
        // to blocks of later versions that did not come from it.
        const int strings = version >= 406 ? MaxStrings : Strings300;
        for (int s = 1; s <= strings; ++s) {
            chord.Frets[s] = file.Int32();
        }
    }
    return chord;
}

namespace {

// The legacy chord fields after the name, some of them an i32 (a beat's chord) or a byte (a table entry);
// the wide ones keep their low byte, as the version-3.00 record's do.
ChordRecord ReadLegacyChordFields(bool wideFields, TFileReader& file)
{
    // Each call takes the next value from the file, so the assignments below must stay in stored
    // order.
    const auto field = [&] { return wideFields ? Narrowed(file.Int32()) : file.Byte(); };
    ChordRecord chord;
    chord.Name = file.CharacterRun(NameCapacity);
    // Only 1 counts as sharp; other values give 0.
    chord.Sharps = file.Byte() == 1 ? 1 : 0;
    const int32_t root = wideFields ? file.Int32() : file.Byte();
    chord.Root = Narrowed(root);
    // From 12 on the chord has no name structure, and the next value in the file is already the
    // base fret.
    if (root < LastRoot) {
        chord.ChordType = field();
        chord.Extension = field();
        chord.Bass = file.Int32();
        chord.ExtensionAlteration = file.Int32();
        chord.FifthAlteration = field();
        chord.NinthAlteration = field();
        chord.EleventhAlteration = field();
        // Bit 0 the add flag, bits 1 to 7 the omissions of degrees 1, 3, 5 ... 13.
        const auto flags = static_cast<uint32_t>(file.Int32());
        // Flags of 5 (binary 101) set Add from bit 0 and Omitted[1], the omission of degree 3,
        // from bit 2.
        chord.Add = flags & 1u;
        for (std::size_t degree = 0; degree < chord.Omitted.size(); ++degree) {
            chord.Omitted[degree] = (flags >> (degree + 1)) & 1u;
        }
    }
    chord.BaseFret = file.Int32();
    // Below 1 no frets follow. These records store no barres, so they are worked out as soon as
    // the frets are known.
    if (chord.BaseFret >= 1) {
        for (int s = 1; s <= Strings300; ++s) {
            chord.Frets[s] = file.Int32();
        }
        InferBarres(chord);
    }
    CheckChord(chord);
    return chord;
}

} // namespace

// From version 104 on a beat's chord is a full record with wide fields; earlier ones are one byte
// and a short name, with no frets to read.
ChordRecord ReadLegacyChord(int version, TFileReader& file)
{
    if (version >= LegacyChordNameVersion) {
        return ReadLegacyChordFields(true, file);
    }
    file.Byte(); // its meaning is lost; nothing depends on it
    ChordRecord chord;
    chord.Name = file.ShortString(LegacyShortNameCapacity);
    return chord;
}

// A table entry differs from a beat's chord only in its one-byte fields; the bass, extension
// alteration, flags, base fret and frets take four bytes in both.
ChordRecord ReadLegacyTableChord(TFileReader& file)
{
    return ReadLegacyChordFields(false, file);
}

// Appends to the barres already in the record, so the chord should come in with a count of 0.
// Frets 1 1 2 3 3 1 at base fret 1 give one barre: fret 1 is held on strings 1 to 6, fret 2 occurs
// once, and at fret 3 the scan ends at string 1, which is lower.
void InferBarres(ChordRecord& chord)
{
    const auto first = chord.Frets.begin() + 1;
    const auto last = first + Strings300;
    // With fewer than four fretted strings no barre is assumed. Open strings (0) and unplayed ones
    // (-1) do not count.
    if (std::count_if(first, last, [](int32_t f) { return f > 0; }) < 4) {
        return;
    }
    // In 64 bits: the base fret comes from the file unchecked.
    const int64_t base = chord.BaseFret;
    // Goes from the base fret upwards, so the lower barres take the slots first. At base fret 5 it
    // tries frets 5 to 9.
    for (int j = 1; j <= LegacyBarreReach && chord.BarreCount < Barres300; ++j) {
        const int64_t fret = base + j - 1;
        // A quick way out: a barre needs at least two strings on the same fret.
        if (std::count(first, last, fret) < 2) {
            continue;
        }
        int counted = 0;
        int lastString = 0;
        for (int s = 1; s <= Strings300; ++s) {
            const int64_t f = chord.Frets[s];
            if (f == fret) {
                ++counted;
                lastString = s;
            } else if (f >= 0 && f - base + 1 < j) {
                break; // a lower fretted string: the finger cannot lie across it
            }
        }
        // What was counted before the scan ended still stands, so a lower fret further on shortens
        // the barre but does not cancel it.
        if (counted >= 2) {
            const int b = ++chord.BarreCount;
            chord.BarreFret[b] = static_cast<uint8_t>(fret & 0xFF);
            // The barre is taken to start at string 1 even when that string is unplayed or fretted
            // higher; only its far end comes from the scan.
            chord.BarreFirstString[b] = 1;
            chord.BarreLastString[b] = static_cast<uint8_t>(lastString);
        }
    }
}
