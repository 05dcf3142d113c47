/*
 * Reads, decodes, encodes and writes GIF pictures of one or more frames. Read cuts the bytes into
 * frames whose LZW data stays packed in an item; Pixels decodes it on first use, and FrameBitmap
 * builds and keeps a bitmap from that. In the other direction, assigned pixels are stored as a
 * picture and packed by Encode when SaveToBytes needs them. Items and the image-wide data are held
 * by shared pointers and may be shared after an Assign, so a frame gets a new item instead of
 * having its old one edited. Assigning to a frame recomputes the canvas size of its owner.
 */
#include "widgets/RxGIF.h"

#include "widgets/AniFile.h"
#include "widgets/VCLUtils.h"

#include <algorithm>
#include <cstdio>

// With true, a damaged frame is kept with the pixels that could be decoded and is marked
// FrameDamaged; with false, Fail and ReadFrame throw instead.
bool TolerateDamagedData = true;
// Used for true-colour frames whose FrameGray is not set; the others are reduced with rdGrayscale.
TReductionMethod DefaultReduction = rdPopularity;
const TClipboardFormat CF_GIF = RegisterClipboardFormat("GIF Image");

void RegisterGifImage()
{
    RegisterPictureKind({"TGIFImage", "gif", "CompuServe GIF Image", CF_GIF});
}

void UnregisterGifImage()
{
    UnregisterPictureKind("TGIFImage");
}

namespace {

constexpr char readError[] = "Erreur de lecture du flux";
constexpr char corruptData[] = "GIF encoded data is corrupt";
constexpr char noData[] = "No GIF Data to write";
constexpr char wrongColorCount[] = "Wrong number of colors; must be a power of 2";

// A frame may not ask for more than this, whatever its header says: a file of a few bytes could
// otherwise make the decoder allocate gigabytes.
constexpr int maxFrameSide = 16384;
// A frame of 16384 by 16384 at one byte a pixel comes to 268435456 bytes, exactly this limit, and
// still passes.
constexpr std::uint64_t maxFrameBytes = 256u << 20;
// What LZW data can yield at most: every code is at least 3 bits wide (a code size of 2 plus one),
// and no string in a table of 4096 entries is longer than 4096 pixels.
constexpr std::uint64_t minCodeBits = 3;
constexpr std::uint64_t maxPixelsPerCode = 4096;

// The position of a label is the extension's kind: Read casts it to TGifExtensionKind and picks
// the fixed size by it, and SaveToBytes goes back from kind to label. Reordering these entries
// breaks both.
constexpr std::array<std::uint8_t, 4> extensionLabels{0xF9, 0x01, 0xFF, 0xFE};

// Red sits in the lowest byte, so the entry 255, 128, 0 becomes 0x0080FF.
TColor EntryColor(const TRGBEntry& e)
{
    return static_cast<TColor>(e.r | e.g << 8 | e.b << 16);
}

// Reads the GIF bytes front to back; every read checks first that the bytes are there.
class ByteReader
{
public:
    // Keeps only a view: the caller's bytes must outlive the reader and the views that Take
    // returns.
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

    bool AtEnd() const { return pos >= bytes.size(); }
    std::size_t Remaining() const { return bytes.size() - pos; }

    std::string_view Take(std::size_t count)
    {
        // pos does not pass the end, so this subtraction cannot wrap, whereas pos + count could
        // for a huge count.
        if (bytes.size() - pos < count)
            throw EInvalidGraphicOperation(readError);
        const std::string_view taken = bytes.substr(pos, count);
        pos += count;
        return taken;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)[0]); }
    int Word()
    {
        // The low byte comes first: 0x2C, 0x01 gives 300. The casts to unsigned stop a byte of
        // 0x80 or more from spreading its sign into the upper bits.
        const std::string_view w = Take(2);
        return static_cast<std::uint8_t>(w[0]) | static_cast<std::uint8_t>(w[1]) << 8;
    }
    // The byte after any run of zero bytes, or 0 at the end.
    std::uint8_t Introducer()
    {
        while (!AtEnd()) {
            const auto b = static_cast<std::uint8_t>(bytes[pos++]);
            if (b != 0)
                return b;
        }
        return 0;
    }
    // Data sub-blocks up to their terminator, one line each; data that ends after a complete
    // sub-block counts as terminated.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        while (!AtEnd()) {
            const std::uint8_t length = Byte();
            if (length == 0)
                break;
            // Take throws when a sub-block is cut short, so only whole lines are returned.
            lines.emplace_back(Take(length));
        }
        return lines;
    }
    // bits runs from 1 to 8, giving 2 to 256 colours of three bytes; 3 bits mean 8 entries and 24
    // bytes. A short table throws before an entry is filled.
    TGifColorTable Table(int bits)
    {
        TGifColorTable table;
        table.count = 1 << bits;
        const std::string_view raw = Take(static_cast<std::size_t>(table.count) * 3);
        for (int i = 0; i < table.count; ++i)
            table.entries[i] = {static_cast<std::uint8_t>(raw[i * 3]),
                                static_cast<std::uint8_t>(raw[i * 3 + 1]),
                                static_cast<std::uint8_t>(raw[i * 3 + 2])};
        return table;
    }

private:
    std::string_view bytes;
    std::size_t pos = 0;
};

// Folds ASCII letters only, so the result does not depend on the locale.
bool IEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// fixed must hold the 12 bytes of an application block. The first sub-block has to begin with 1
// and be at least three bytes long, because Read takes the loop count from the two bytes behind
// the 1.
bool IsLoopBlock(const std::string& fixed, const std::vector<std::string>& lines)
{
    // The identifier is compared over the bytes its block size claims, but never past the 11 the
    // fixed part holds.
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(fixed[0]), 11);
    const std::string_view id(fixed.data() + 1, length);
    const bool known = id == std::string_view("NETSCAPE2.0").substr(0, length) ||
                       id == std::string_view("ANIMEXTS1.0").substr(0, length);
    return known && !lines.empty() && lines[0].size() >= 3 && lines[0][0] == 1;
}

// The smallest number of bits, at least 1, whose power of two reaches count: 2 gives 1, 16 gives
// 4, 17 gives 5.
int BitsForCount(int count)
{
    int bits = 1;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// Returns after marking the frame when damage is tolerated, so the caller must itself correct the
// value or stop decoding.
void Fail(TGIFFrame& frame, const char* message)
{
    if (!TolerateDamagedData)
        throw EInvalidGraphicOperation(message);
    frame.FrameDamaged = true;
}

// The order rows arrive in: top to bottom, or the four interlace passes.
class RowOrder
{
public:
    RowOrder(int height, bool interlaced) : height(height), interlaced(interlaced) {}
    int Row() const { return row; }
    bool Done() const { return row >= height; }
    void Next()
    {
        if (!interlaced) {
            ++row;
            return;
        }
        static constexpr int starts[4] = {0, 4, 2, 1};
        static constexpr int steps[4] = {8, 8, 4, 2};
        // Five interlaced rows arrive as 0, 4, 2, 1, 3: a step of 8 from row 0 leaves the picture,
        // so the next pass starts at 4, the one after at 2, and the last takes 1 and 3.
        row += steps[pass];
        // A loop, not a single test, because a low picture can have no rows in a whole pass: with
        // 2 rows, the passes starting at 4 and 2 are both skipped. After the last pass row stays
        // at or beyond height, which is what Done tests.
        while (row >= height && pass < 3) {
            ++pass;
            row = starts[pass];
        }
    }

private:
    int height;
    bool interlaced;
    int row = 0;
    int pass = 0;
};

// The data sub-blocks of a frame joined into one run of code bytes; a sub-block cut short gives
// what it has.
std::vector<std::uint8_t> CodeBytes(const std::string& data)
{
    std::vector<std::uint8_t> codes;
    codes.reserve(data.size());
    // Byte 0 is the code size, which DecodeLzw reads for itself.
    std::size_t pos = 1;
    while (pos < data.size()) {
        const std::size_t length = static_cast<std::uint8_t>(data[pos++]);
        if (length == 0)
            break;
        const std::size_t available = std::min(length, data.size() - pos);
        codes.insert(codes.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                     data.begin() + static_cast<std::ptrdiff_t>(pos + available));
        pos += available;
    }
    return codes;
}

// Owns the code bytes and a small bit buffer. DecodeLzw asks for at most 12 bits, so count is at
// most 11 before a byte is added and the 32-bit buffer holds no more than 19 bits.
class CodeReader
{
public:
    explicit CodeReader(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}
    // How much of the codes has been read, in whole percent.
    int PercentRead() const { return bytes.empty() ? 100 : static_cast<int>(pos * 100 / bytes.size()); }
    // The next code of width bits, least significant bit first; -1 when the data has run out.
    int Read(int width)
    {
        while (count < width) {
            // Leftover bits too few for a whole code are given up, and DecodeLzw treats the -1 as
            // damage.
            if (pos >= bytes.size())
                return -1;
            buffer |= static_cast<std::uint32_t>(bytes[pos++]) << count;
            count += 8;
        }
        // With 0x8C in the buffer and a width of 3, the code is 4, 0x11 remains, and the next code
        // is 1.
        const int code = static_cast<int>(buffer & ((1u << width) - 1));
        buffer >>= width;
        count -= width;
        return code;
    }

private:
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    std::uint32_t buffer = 0;
    int count = 0;
};

// Decodes a frame's LZW data into its pixels. Data that runs out, a first code that is no pixel
// and a code beyond the next free one all end the frame as damaged. Progress hears how much of the
// data has been read after each code that moves it on by a whole percent.
void DecodeLzw(TGIFFrame& frame, const TGIFItem& item, TPalettePixels& out,
               const std::function<void(int PercentDone)>& Progress)
{
    int codeSize = static_cast<std::uint8_t>(item.data[0]);
    if (codeSize < 2 || codeSize > 9) {
        Fail(frame, "GIF code size not in range 2 to 9");
        // When damage is tolerated, decoding goes on with the nearest valid size; an unclamped
        // byte could shift 1 beyond the width of an int.
        codeSize = std::clamp(codeSize, 2, 9);
    }
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    // Codes can name more colours than the item has: one-bit pixels still use a code size of 2.
    // The mask keeps each index within the item's bits.
    const std::uint8_t mask = static_cast<std::uint8_t>((1 << item.bits) - 1);
    // An entry holds only its last pixel and the code of the string before it, so strings come out
    // backwards and stack turns them round.
    std::vector<std::uint16_t> prefix(4096);
    std::vector<std::uint8_t> suffix(4096);
    std::vector<std::uint8_t> stack(4097);
    for (int i = 0; i < clear; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);

    CodeReader reader(CodeBytes(item.data));
    RowOrder rows(out.height, (item.flags & 0x40) != 0);
    const auto width = static_cast<std::size_t>(out.width);
    std::uint8_t* line = out.indices.data();
    std::size_t x = 0;
    // The clear and end codes take up two numbers, so the first free one is clear + 2. previous
    // stays -1 until the first code after a clear, when there is no string to extend yet.
    int next = clear + 2, codeWidth = codeSize + 1, previous = -1;
    std::uint8_t first = 0;
    int reported = 0;
    while (!rows.Done()) {
        int code = reader.Read(codeWidth);
        if (const int percent = reader.PercentRead(); percent != reported) {
            reported = percent;
            Progress(percent);
        }
        if (code == clear) {
            next = clear + 2;
            codeWidth = codeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return;
        if (code < 0 || code > next || (previous < 0 && code >= clear)) {
            Fail(frame, corruptData);
            return;
        }
        int depth = 0;
        int walk = code;
        // The code about to be defined stands for the previous string plus that string's own first
        // pixel. With clear at 4, the codes 1, 6 give three pixels of 1: 6 equals next, so first
        // (1) is stacked and the walk goes on from previous (1).
        if (code == next) {
            stack[depth++] = first;
            walk = previous;
        }
        // A prefix is always lower than the entry that holds it, so the walk must end at a plain
        // pixel below clear.
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        first = static_cast<std::uint8_t>(walk);
        stack[depth++] = first;
        // Nothing is added for the first code after a clear, nor once the table is full; a full
        // table stays in use at 12 bits until a clear code comes.
        if (previous >= 0 && next < 4096) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            // The width grows as soon as the next free number no longer fits: with 3-bit codes,
            // when next reaches 8. LzwEncoder widens after the same code, and the two must stay in
            // step or the codes that follow are misread.
            if (next == 1 << codeWidth && codeWidth < 12)
                ++codeWidth;
        }
        previous = code;
        line = out.indices.data() + static_cast<std::size_t>(rows.Row()) * width;
        while (depth > 0) {
            line[x++] = stack[--depth] & mask;
            // One string may run over several rows. Once the last row is full, the rest of the
            // string is dropped and no end code is needed.
            if (x == width) {
                x = 0;
                rows.Next();
                if (rows.Done())
                    return;
                line = out.indices.data() + static_cast<std::size_t>(rows.Row()) * width;
            }
        }
    }
}

// LZW compression of palette pixels into GIF sub-blocks, strings found through a hash of 17777
// slots; the table restarts with a clear code before its codes would outgrow 12 bits.
class LzwEncoder
{
public:
    // One-bit pixels go out with a code size of 2, so their codes start at 3 bits with clear at 4
    // and end at 5; depth 8 gives 9 bits, 256 and 257.
    explicit LzwEncoder(int depth)
        : initialWidth(depth == 1 ? 3 : depth + 1), clear(1 << (initialWidth - 1)), end(clear + 1)
    {
        Restart();
    }

    // Progress hears the share of the rows written after each row.
    std::string Encode(const TPalettePixels& pixels, const std::function<void(int PercentDone)>& Progress)
    {
        // The code size leads the data, as DecodeLzw expects. An encoder serves for one picture
        // only, since out is moved away at the end and codes is not emptied.
        out.push_back(static_cast<char>(initialWidth - 1));
        Write(clear);
        const std::uint8_t mask = static_cast<std::uint8_t>((1 << pixels.bitsPerPixel) - 1);
        const auto width = static_cast<std::size_t>(pixels.width);
        for (int row = 0; row < pixels.height; ++row) {
            const auto start =
                pixels.indices.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
            for (auto raw = start; raw != start + static_cast<std::ptrdiff_t>(width); ++raw)
                Add(*raw & mask);
            Progress((row + 1) * 100 / pixels.height);
        }
        if (open)
            Write(current);
        Write(end);
        // The last bits go out as one byte filled up with zeros; without it the tail of the end
        // code could be lost.
        if (count > 0)
            codes.push_back(static_cast<std::uint8_t>(accumulator));
        for (std::size_t pos = 0; pos < codes.size(); pos += 255) {
            const std::size_t length = std::min<std::size_t>(255, codes.size() - pos);
            out.push_back(static_cast<char>(length));
            out.append(reinterpret_cast<const char*>(codes.data() + pos), length);
        }
        out.push_back(0);
        return std::move(out);
    }

private:
    // Fewer than 4096 entries are made before a restart, so free slots remain and the probing in
    // Add comes to an end.
    static constexpr int slotCount = 17777;
    // A string is the code of its prefix plus one more pixel. This pair identifies it, whatever
    // other strings fall on the same slot.
    struct Entry
    {
        int prefix;
        int code;
        int suffix;
    };

    void Restart()
    {
        // counter is the last number in use, so the first new string gets end + 1, the same number
        // the decoder gives it.
        counter = end;
        width = initialWidth;
        capacity = 1 << initialWidth;
        slots.assign(slotCount, -1);
        entries.clear();
    }

    void Begin(int pixel)
    {
        current = pixel;
        // The hash depends only on the string's pixels and length, so equal strings start probing
        // at the same slot. This first value may exceed 17777, as Add takes the remainder before
        // using it as an index.
        hash = pixel * 301 + 903;
        length = 1;
        open = true;
    }

    void Add(int pixel)
    {
        if (!open) {
            Begin(pixel);
            return;
        }
        ++length;
        hash = static_cast<int>(static_cast<std::int64_t>(pixel + length + 4) * hash % slotCount);
        int slot = hash;
        // Probes slot by slot, wrapping from the last to 0. A match lengthens the current string
        // and writes nothing; only a free slot, which proves the longer string new, makes the
        // current code go out.
        while (slots[slot] >= 0) {
            const Entry& e = entries[slots[slot]];
            if (e.prefix == current && e.suffix == pixel) {
                current = e.code;
                return;
            }
            slot = slot == slotCount - 1 ? 0 : slot + 1;
        }
        Write(current);
        ++counter;
        slots[slot] = static_cast<int>(entries.size());
        // Must be stored before Begin replaces current with the pixel that starts the next string.
        entries.push_back({current, counter, pixel});
        Begin(pixel);
        // When the number just given out reaches the capacity, 8 for 3-bit codes, the codes after
        // it need one more bit. At 4094 the pending pixel and a clear code are written while the
        // width is still 12, and only then does the table start afresh; open goes false so that
        // this pixel is not written twice.
        if (counter == capacity) {
            capacity *= 2;
            ++width;
        } else if (counter > 4093) {
            Write(current);
            Write(clear);
            Restart();
            open = false;
        }
    }

    void Write(int code)
    {
        // Packs from the lowest bit up, the order in which CodeReader takes codes apart: 4 and
        // then 1 at 3 bits make 0x0C.
        accumulator |= static_cast<std::uint64_t>(code) << count;
        count += width;
        while (count >= 8) {
            codes.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator >>= 8;
            count -= 8;
        }
    }

    // Members are initialised in the order of declaration: clear needs initialWidth and end needs
    // clear, so this order must stay.
    const int initialWidth, clear, end;
    int counter = 0, width = 0, capacity = 0;
    int current = 0, hash = 0, length = 0;
    bool open = false;
    std::vector<int> slots;
    std::vector<Entry> entries;
    std::uint64_t accumulator = 0;
    int count = 0;
    std::vector<std::uint8_t> codes;
    std::string out;
};

void AppendWord(std::string& out, int value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void AppendTable(std::string& out, const TGifColorTable& table)
{
    // Writes exactly count entries, so count has to be the power of two that the size bits written
    // before it state.
    for (int i = 0; i < table.count; ++i)
        out.append({static_cast<char>(table.entries[i].r), static_cast<char>(table.entries[i].g),
                    static_cast<char>(table.entries[i].b)});
}

// Each line as one sub-block, cut to 255 bytes; empty lines have no sub-block of their own.
void AppendLines(std::string& out, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const std::size_t length = std::min<std::size_t>(line.size(), 255);
        // A length byte of 0 would read as the terminator and cut off the lines after it.
        if (length == 0)
            continue;
        out.push_back(static_cast<char>(length));
        out.append(line, 0, length);
    }
    out.push_back(0);
}

int IndexOf(const TGifColorTable& table, TColor color)
{
    // Where a colour occurs twice the lowest index wins; -1 means that it is not in the table.
    for (int i = 0; i < table.count; ++i)
        if (EntryColor(table.entries[i]) == color)
            return i;
    return -1;
}

// The bytes after a 32-bit length, as many as it gives; a length past the end is refused.
std::string_view LengthPrefixed(std::string_view data)
{
    ByteReader in(data);
    // The low word is read in a statement of its own, because the order of two reads within one
    // expression would not be fixed.
    const std::uint32_t low = static_cast<std::uint32_t>(in.Word());
    const std::uint32_t length = low | static_cast<std::uint32_t>(in.Word()) << 16;
    return in.Take(length);
}

// Reads an image descriptor, its colours and its data sub-blocks into the frame, and takes the
// transparency, delay and disposal of the graphic-control extensions collected before it.
void ReadFrame(TGIFFrame& frame, ByteReader& in, const TGIFData& shared, int canvasWidth, int canvasHeight)
{
    TGIFItem& it = *frame.item;
    const int left = in.Word();
    const int top = in.Word();
    it.width = in.Word();
    it.height = in.Word();
    it.flags = in.Byte();
    frame.FrameInterlaced = (it.flags & 0x40) != 0;
    if (it.flags & 0x80) {
        // A frame without its own table keeps the bits that Read set from the image.
        it.bits = (it.flags & 7) + 1;
        it.table = in.Table(it.bits);
        frame.OwnColorTable = true;
    } else {
        // The global colours come in before the key colour is looked up in them.
        it.table = shared.table;
    }

    // data keeps the layout of the file, the code size and then the sub-blocks with their length
    // bytes, so that SaveToBytes can write it back as it is and CodeBytes can take it apart.
    it.data.push_back(static_cast<char>(in.Byte()));
    std::uint64_t codeBytes = 0;
    while (!in.AtEnd()) {
        const std::uint8_t length = in.Byte();
        it.data.push_back(static_cast<char>(length));
        if (length == 0)
            break;
        const std::size_t available = std::min<std::size_t>(length, in.Remaining());
        it.data.append(in.Take(available));
        codeBytes += available;
        // Only a sub-block cut short counts as damage here. Data that stops between two sub-blocks
        // shows up in DecodeLzw, if rows are still missing when the codes run out.
        if (available < length) {
            frame.FrameDamaged = true;
            break;
        }
    }
    if (frame.FrameDamaged && !TolerateDamagedData) {
        it.data.clear();
        throw EInvalidGraphicOperation(readError);
    }

    // Filled in before the limits below, which have to test the size that will really be decoded.
    if (it.width == 0)
        it.width = canvasWidth;
    if (it.height == 0)
        it.height = canvasHeight;
    // A frame larger than its codes could ever fill is a decompression bomb: a few bytes
    // declaring a screen-sized frame would cost the memory and the time of decoding it all.
    const std::uint64_t area = static_cast<std::uint64_t>(it.width) * static_cast<std::uint64_t>(it.height);
    // Three code bytes are 24 bits, so at most 8 codes and 8 * 4096 = 32768 pixels.
    const std::uint64_t fillable = codeBytes * 8 / minCodeBits * maxPixelsPerCode;
    // Rows are counted as padded to 4 bytes: a width of 5 gives 8.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(it.width) * 8 + 31) / 32 * 4;
    if (it.width > maxFrameSide || it.height > maxFrameSide ||
        rowBytes * static_cast<std::uint64_t>(it.height) > maxFrameBytes || area > fillable) {
        it.data.clear();
        throw EInvalidGraphicOperation(readError);
    }
    frame.FrameOrigin = {left, top};

    // With several control blocks the last one decides key colour and disposal, but the longest
    // delay is kept. Delays are stored in hundredths of a second, so 10 becomes 100 milliseconds,
    // and anything above 65535 is cut to that.
    for (const TExtension& e : frame.FrameExtensions) {
        if (e.kind != ekGraphicControl)
            continue;
        const auto flags = static_cast<std::uint8_t>(e.fixed[1]);
        const auto index = static_cast<std::uint8_t>(e.fixed[4]);
        frame.KeyColor = (flags & 1) && index < it.table.count ? EntryColor(it.table.entries[index]) : clNone;
        const int delay =
            (static_cast<std::uint8_t>(e.fixed[2]) | static_cast<std::uint8_t>(e.fixed[3]) << 8) * 10;
        frame.FrameDelay =
            static_cast<std::uint16_t>(std::max<int>(frame.FrameDelay, std::min(delay, 0xFFFF)));
        frame.FrameDisposal = flags >> 2 & 7;
    }
}

} // namespace

const TPalettePixels& TGIFFrame::Pixels()
{
    // The reference returned points into picture and is valid only until that is replaced or
    // dropped.
    if (!picture)
        Decode();
    if (auto* pixels = std::get_if<TPalettePixels>(&*picture))
        return *pixels;
    // A true-colour frame is seen through the palette it is written with.
    Encode();
    // With the true-colour picture gone, the second call decodes the data just encoded and returns
    // the reduced pixels.
    picture.reset();
    return Pixels();
}

TBitmap& TGIFFrame::FrameBitmap()
{
    // A bitmap given to the frame, by Assign or from the clipboard, is returned as it is and
    // nothing is decoded.
    if (!bitmap) {
        bitmap = std::make_unique<TBitmap>();
        const TPalettePixels& pixels = Pixels();
        std::vector<std::uint8_t> rgb;
        rgb.reserve(pixels.indices.size() * 3);
        for (std::uint8_t index : pixels.indices) {
            const TRGBEntry& c = pixels.palette[index];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
        bitmap->SetPixelsRGB(pixels.width, pixels.height, rgb.data());
    }
    return *bitmap;
}

TSize TGIFFrame::Size()
{
    // Neither encoded data nor a true-colour picture needs decoding or reducing for its size.
    if (!picture)
        return {item->width, item->height};
    return std::visit([](const auto& p) { return TSize{p.width, p.height}; }, *picture);
}

int TGIFFrame::Width()
{
    return Size().cx;
}

int TGIFFrame::Height()
{
    return Size().cy;
}

std::vector<std::string>* TGIFFrame::FrameComment(bool create)
{
    // Searched from the back, so with several comments the last one is returned. The pointer leads
    // into FrameExtensions and is valid only until that list changes.
    for (auto it = FrameExtensions.rbegin(); it != FrameExtensions.rend(); ++it)
        if (it->kind == ekComment)
            return &it->lines;
    if (!create)
        return nullptr;
    FrameExtensions.push_back({ekComment, {}, {}});
    return &FrameExtensions.back().lines;
}

void TGIFFrame::Reset()
{
    // A new item, not a cleared one, since another frame may share the old one through Assign. Key
    // colour, delay, disposal and extensions are left as they are.
    item = std::make_shared<TGIFItem>();
    picture.reset();
    bitmap.reset();
}

void TGIFFrame::Assign(std::nullptr_t)
{
    Reset();
    owner->RecomputeCanvas();
}

void TGIFFrame::Assign(const TGIFFrame& source)
{
    if (&source == this)
        return;
    item = source.item;
    // Another image has another global table, so there the copy must carry its own colours. The
    // item's table holds them even if the source used global ones, because ReadFrame copies those
    // in.
    OwnColorTable = source.owner == owner ? source.OwnColorTable : true;
    FrameOrigin = source.FrameOrigin;
    FrameInterlaced = source.FrameInterlaced;
    picture = source.picture;
    bitmap.reset();
    // A bitmap given to the frame (a pasted one) is not what its data decodes to: it goes along.
    if (source.bitmap) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(*source.bitmap);
    }
    KeyColor = source.KeyColor;
    FrameDelay = source.FrameDelay;
    FrameDisposal = source.FrameDisposal;
    FrameGray = source.FrameGray;
    FrameDamaged = source.FrameDamaged;
    // Of the extensions only the last comment is copied; a control block is made from the fields
    // above when the image is saved.
    const auto comment = std::find_if(source.FrameExtensions.rbegin(), source.FrameExtensions.rend(),
                                      [](const TExtension& e) { return e.kind == ekComment; });
    if (comment != source.FrameExtensions.rend())
        *FrameComment(true) = comment->lines;
    owner->RecomputeCanvas();
}

void TGIFFrame::Assign(TGIFImage& source)
{
    if (source.frames.empty())
        return;
    // An active index outside the source's list falls back to frame 0.
    const bool active = source.ActiveFrame >= 0 && source.ActiveFrame < source.FrameCount();
    Assign(source.Frame(active ? source.ActiveFrame : 0));
}

void TGIFFrame::Assign(const TBitmap& source)
{
    if (source.Width() <= 0 || source.Height() <= 0)
        return;
    TTrueColorPixels pixels{source.Width(), source.Height(), {}};
    pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const TColor c = source.Canvas().Pixels(x, y);
            pixels.rgb.insert(pixels.rgb.end(),
                              {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8 & 0xFF),
                               static_cast<std::uint8_t>(c >> 16 & 0xFF)});
        }
    // Must come before the bitmap is stored, as AssignPixels resets the frame and with it the
    // bitmap.
    AssignPixels(std::move(pixels));
    // The frame shows the bitmap's own colours until it is written and reduced.
    bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(source);
    if (source.Transparent())
        KeyColor = ColorToRGB(source.TransparentColor());
}

void TGIFFrame::AssignPixels(std::variant<TPalettePixels, TTrueColorPixels> source)
{
    Reset();
    picture = std::move(source);
    owner->RecomputeCanvas();
}

void TGIFFrame::AssignTo(TBitmap& dest)
{
    dest.Assign(FrameBitmap());
    if (KeyColor == clNone)
        return;
    dest.SetTransparentColor(KeyColor);
    dest.SetTransparent(true);
}

void TGIFFrame::Decode()
{
    owner->WithProgress([this] { DecodeProgressing(); });
}

void TGIFFrame::DecodeProgressing()
{
    const TGIFItem& it = *item;
    TPalettePixels pixels;
    pixels.width = it.width;
    pixels.height = it.height;
    if (it.bits < 1 || it.bits > 8)
        throw EInvalidGraphicOperation(wrongColorCount);
    // Depths are rounded up to 1, 4 or 8: 3 bits become 4, and 5 become 8.
    pixels.bitsPerPixel = it.bits == 1 ? 1 : it.bits <= 4 ? 4 : 8;
    // Indices beyond the item's table show as mid grey.
    pixels.palette.fill({128, 128, 128});
    std::copy_n(it.table.entries.begin(), it.table.count, pixels.palette.begin());
    pixels.usedColors = it.table.count;
    // Starting from 0 gives the pixels that a damaged frame does not deliver the first colour of
    // the palette.
    pixels.indices.assign(static_cast<std::size_t>(it.width) * static_cast<std::size_t>(it.height), 0);
    // A frame with no area (its own size and the screen's both 0) has nothing to decode into.
    if (!it.data.empty() && !pixels.indices.empty())
        DecodeLzw(*this, it, pixels, [this](int percent) { owner->Progress(percent); });
    // Stored only when decoding is through, so an exception on the way does not leave a
    // half-filled picture.
    picture = std::move(pixels);
}

void TGIFFrame::Encode()
{
    owner->WithProgress([this] {
        try {
            EncodeProgressing();
        } catch (...) {
            // An encoding given up half-way leaves no half-made data behind.
            item = std::make_shared<TGIFItem>();
            throw;
        }
    });
}

void TGIFFrame::EncodeProgressing()
{
    if (!picture || Size().cx <= 0 || Size().cy <= 0)
        throw EInvalidGraphicOperation(noData);
    TPalettePixels pixels;
    // Works on a copy: the frame's picture stays as it was, true colours included, and only the
    // item is made anew.
    if (const auto* palette = std::get_if<TPalettePixels>(&*picture))
        pixels = *palette;
    else {
        // The conversion checks that the pixels fill the picture before it reads them.
        const TReductionMethod method = FrameGray ? rdGrayscale : DefaultReduction;
        pixels = ConvertToPaletteDepth(*picture, 8, method);
        FrameGray = FrameGray || method == rdGrayscale;
    }
    const int depth = pixels.bitsPerPixel;
    if ((depth != 1 && depth != 4 && depth != 8) ||
        pixels.indices.size() !=
            static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
        throw EInvalidGraphicOperation("GIF image encoding error");
    TGIFItem& it = *(item = std::make_shared<TGIFItem>());
    // The table gets 2, 16 or 256 entries however many colours are in use, because the format
    // stores its size as a power of two.
    it.table.count = 1 << depth;
    std::copy_n(pixels.palette.begin(), it.table.count, it.table.entries.begin());
    it.bits = BitsForCount(it.table.count);
    it.width = pixels.width;
    it.height = pixels.height;
    // LzwEncoder takes the rows from top to bottom.
    FrameInterlaced = false;
    it.data = LzwEncoder(depth).Encode(pixels, [this](int percent) { owner->Progress(percent); });
    TGIFData& shared = *owner->data;
    // The first frame encoded in an image without a global table gives its colours to the image;
    // frames encoded after it carry a table of their own.
    OwnColorTable = shared.table.count != 0;
    if (!OwnColorTable) {
        shared.table = it.table;
        shared.bits = it.bits;
    }
    owner->RecomputeCanvas();
}

void TGIFFrame::UpdateGraphicControl()
{
    // Writes the frame's fields back into its last control block, or adds one if a field needs it.
    // The frame must be encoded by then, as the key colour is looked up in the item's table.
    auto control = std::find_if(FrameExtensions.rbegin(), FrameExtensions.rend(),
                                [](const TExtension& e) { return e.kind == ekGraphicControl; });
    if (control == FrameExtensions.rend()) {
        if (FrameDelay == 0 && KeyColor == clNone && FrameDisposal == 0)
            return;
        // The length is given because a plain literal would end at its first zero byte. The 4 is
        // the block's size and the last 0 its terminator.
        FrameExtensions.push_back({ekGraphicControl, std::string("\x04\0\0\0\0\0", 6), {}});
        // push_back may move the elements, so the iterator has to be taken again.
        control = FrameExtensions.rbegin();
    }
    std::string& fixed = control->fixed;
    auto flags = static_cast<std::uint8_t>(fixed[1]);
    // Rounds down to whole hundredths of a second: 125 milliseconds are stored as 12.
    const int delay = FrameDelay / 10;
    fixed[2] = static_cast<char>(delay & 0xFF);
    fixed[3] = static_cast<char>(delay >> 8);
    // A key colour that is not in the table turns the transparency bit off.
    const int index = KeyColor == clNone ? -1 : IndexOf(item->table, KeyColor);
    if (index >= 0) {
        fixed[4] = static_cast<char>(index);
        flags |= 1;
    } else
        flags &= 0xFE;
    // 0xE3 clears bits 2 to 4 to make room for the disposal: flags of 1 with disposal 2 become 9.
    fixed[1] = static_cast<char>((flags & 0xE3) | (FrameDisposal & 7) << 2);
    // Runs backwards: erase returns the element behind the gap, and the next decrement steps to
    // the one before it. It has to follow the last use of fixed, a reference that erasing could
    // invalidate.
    for (auto it = FrameExtensions.end(); it != FrameExtensions.begin();) {
        --it;
        if (it->kind == ekComment && it->lines.empty())
            it = FrameExtensions.erase(it);
    }
    if (!FrameExtensions.empty())
        owner->GifVersion = TGIFImage::gv89a;
}

std::vector<std::unique_ptr<TGIFFrame>> TGIFImage::Reset()
{
    // The old data may be shared with another image, hence a new object. The frames go back to the
    // caller, who can keep them alive while still reading from one of them.
    data = std::make_shared<TGIFData>();
    std::vector<std::unique_ptr<TGIFFrame>> dropped = std::move(frames);
    frames.clear();
    ActiveFrame = -1;
    GifVersion = gvNone;
    CanvasWidth = CanvasHeight = 0;
    BackdropColor = clNone;
    LoopEnabled = false;
    LoopCount = 1;
    return dropped;
}

void TGIFImage::RecomputeCanvas()
{
    // The canvas reaches from 0, 0 to the farthest right and bottom edges: a frame 20 wide at X 10
    // needs 30. Both sides are capped at 65535 to fit 16 bits.
    int width = 0, height = 0;
    for (const auto& frame : frames) {
        const TSize size = frame->Size();
        width = std::max(width, frame->FrameOrigin.X + size.cx);
        height = std::max(height, frame->FrameOrigin.Y + size.cy);
    }
    CanvasWidth = static_cast<std::uint16_t>(std::min(width, 0xFFFF));
    CanvasHeight = static_cast<std::uint16_t>(std::min(height, 0xFFFF));
}

void TGIFImage::LoadFromBytes(std::string_view bytes)
{
    Read(bytes, true);
}

void TGIFImage::Read(std::string_view bytes, bool decodeFirst)
{
    // Comes before the checks, so refused input also clears the old picture. Empty input is
    // accepted and gives an image without frames.
    Reset();
    if (bytes.empty())
        return;
    ByteReader in(bytes);
    if (bytes.size() < 6 || !IEquals(bytes.substr(0, 3), "GIF"))
        throw EInvalidGraphicOperation("Unknown GIF version");
    const std::string_view version = bytes.substr(3, 3);
    if (IEquals(version, "87a"))
        GifVersion = gv87a;
    else if (IEquals(version, "89a"))
        GifVersion = gv89a;
    else
        throw EInvalidGraphicOperation("Unknown GIF version");
    in.Take(6);

    CanvasWidth = static_cast<std::uint16_t>(in.Word());
    CanvasHeight = static_cast<std::uint16_t>(in.Word());
    const std::uint8_t flags = in.Byte();
    const std::uint8_t background = in.Byte();
    data->aspect = in.Byte();
    data->bits = (flags & 7) + 1;
    data->colorResolution = (flags >> 4 & 7) + 1;
    if (flags & 0x80) {
        data->table = in.Table(data->bits);
        if (background < data->table.count)
            BackdropColor = EntryColor(data->table.entries[background]);
    }

    // Extensions wait here for the image that follows them and then move into its frame.
    std::vector<TExtension> collected;
    std::uint8_t introducer = in.Introducer();
    while (introducer != 0 && introducer != ';' && !in.AtEnd()) {
        while (introducer == '!') {
            const std::uint8_t label = in.Byte();
            const auto kind = std::find(extensionLabels.begin(), extensionLabels.end(), label);
            if (kind == extensionLabels.end()) {
                char message[64];
                std::snprintf(message, sizeof message, "Unrecognized extension block: %.2x", label);
                throw EInvalidGraphicOperation(message);
            }
            static constexpr std::size_t fixedSizes[4] = {6, 13, 12, 0};
            TExtension extension;
            extension.kind = static_cast<TGifExtensionKind>(kind - extensionLabels.begin());
            extension.fixed = std::string(in.Take(fixedSizes[extension.kind]));
            if (extension.kind != ekGraphicControl)
                extension.lines = in.Lines();
            // A control block in front of a plain text applies to that text, so it must not pass
            // to the next image.
            if (extension.kind == ekPlainText)
                collected.clear();
            else if (extension.kind == ekApplication) {
                if (IsLoopBlock(extension.fixed, extension.lines)) {
                    const std::string& sub = extension.lines[0];
                    // The block itself is not kept; SaveToBytes writes a new one from these two
                    // fields. The bytes 0x2C, 0x01 give 44 + 256 = 300, and larger counts are cut
                    // to 30000.
                    LoopEnabled = true;
                    LoopCount = static_cast<std::uint16_t>(std::min(
                        static_cast<std::uint8_t>(sub[1]) + 256 * static_cast<std::uint8_t>(sub[2]), 30000));
                }
            } else
                collected.push_back(std::move(extension));
            // Data that ends without a trailer is taken as if it had one.
            introducer = in.AtEnd() ? ';' : in.Introducer();
        }
        if (introducer == ',') {
            if (data->table.count != 0 && (data->table.count & (data->table.count - 1)) != 0)
                throw EInvalidGraphicOperation(wrongColorCount);
            auto frame = std::make_unique<TGIFFrame>(*this);
            frame->item->bits = data->bits;
            frame->FrameExtensions = std::move(collected);
            collected.clear();
            ReadFrame(*frame, in, *data, CanvasWidth, CanvasHeight);
            frames.push_back(std::move(frame));
            introducer = in.AtEnd() ? ';' : in.Introducer();
            // After a frame, an unknown byte ends the reading without an error, so the frames read
            // so far are kept.
            if (introducer != '!' && introducer != ',' && introducer != ';')
                introducer = 0;
        } else if (data->comment.empty() && !collected.empty()) {
            // Comments that no image follows belong to the whole picture. They are taken once:
            // an unknown block after them is refused on the next round.
            for (const TExtension& e : collected) {
                if (e.kind != ekComment)
                    continue;
                if (!data->comment.empty())
                    data->comment.push_back("\r\n\r\n");
                data->comment.insert(data->comment.end(), e.lines.begin(), e.lines.end());
            }
            collected.clear();
        } else if (introducer != 0 && introducer != ';')
            throw EInvalidGraphicOperation(readError);
    }

    if (!frames.empty()) {
        ActiveFrame = 0;
        if (!decodeFirst)
            return;
        try {
            frames[0]->Pixels();
        } catch (...) {
            // A first frame that cannot be decoded is removed before the error goes on to the
            // caller; the frames behind it stay.
            frames.erase(frames.begin());
            throw;
        }
    }
}

std::string TGIFImage::SaveToBytes()
{
    if (frames.empty())
        throw EInvalidGraphicOperation(noData);
    // The order matters: encoding may fill the global table and sets the frames' tables,
    // UpdateGraphicControl looks key colours up in them and may raise the version, and only then
    // can the header be written. Frames that already have data are written from it without being
    // encoded again.
    for (auto& frame : frames)
        if (!frame->HasData())
            frame->Encode();
    for (auto& frame : frames)
        frame->UpdateGraphicControl();
    if (!data->comment.empty())
        GifVersion = gv89a;

    std::string out = "GIF";
    out += GifVersion == gv87a   ? std::string("87a")
           : GifVersion == gv89a ? std::string("89a")
                                 : std::string(3, '\0');
    RecomputeCanvas();
    AppendWord(out, CanvasWidth);
    AppendWord(out, CanvasHeight);
    const TGifColorTable& global = data->table;
    std::uint8_t flags = 0;
    if (global.count != 0) {
        if (global.count < 2 || global.count > 256 || (global.count & (global.count - 1)) != 0)
            throw EInvalidGraphicOperation(wrongColorCount);
        const int n = BitsForCount(global.count);
        // For 256 global colours and data->bits of 8 the byte is 0x80 + 0x70 + 7 = 0xF7.
        flags = static_cast<std::uint8_t>(0x80 | (n - 1) << 4 | (data->bits - 1));
    }
    out.push_back(static_cast<char>(flags));
    // A backdrop that is clNone or missing from the table is written as index 0.
    out.push_back(
        static_cast<char>(std::max(0, BackdropColor == clNone ? 0 : IndexOf(global, BackdropColor))));
    out.push_back(static_cast<char>(data->aspect));
    AppendTable(out, global);

    if (LoopEnabled && frames.size() > 1) {
        // The literal holds no zero byte, so it is appended whole; the terminator has to be added
        // separately. 0x0B is the length of the identifier and 3 that of the sub-block.
        out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
        AppendWord(out, LoopCount);
        out.push_back(0);
    }
    for (const auto& frame : frames) {
        for (const TExtension& e : frame->FrameExtensions) {
            out.push_back(0x21);
            out.push_back(static_cast<char>(extensionLabels[e.kind]));
            // For a control block, fixed includes the terminator, so no sub-blocks may follow it.
            out += e.fixed;
            if (e.kind != ekGraphicControl)
                AppendLines(out, e.lines);
        }
        const TGIFItem& it = *frame->item;
        out.push_back(0x2C);
        AppendWord(out, frame->FrameOrigin.X);
        AppendWord(out, frame->FrameOrigin.Y);
        AppendWord(out, it.width);
        AppendWord(out, it.height);
        std::uint8_t imageFlags = 0;
        if (frame->OwnColorTable)
            imageFlags = static_cast<std::uint8_t>(0x80 | (BitsForCount(it.table.count) - 1));
        if (frame->FrameInterlaced)
            imageFlags |= 0x40;
        out.push_back(static_cast<char>(imageFlags));
        if (frame->OwnColorTable)
            AppendTable(out, it.table);
        out += it.data;
    }
    // Written behind the last image, where Read takes a comment as belonging to the whole picture.
    if (!data->comment.empty()) {
        out += "\x21\xFE";
        AppendLines(out, data->comment);
    }
    out.push_back(';');
    return out;
}

void TGIFImage::WithProgress(const std::function<void()>& Work)
{
    if (OnProgress)
        OnProgress(psStarting, 0, {});
    try {
        Work();
    } catch (const std::exception& failure) {
        // A failure is reported as an ending at 0 percent with its message and then thrown on, so
        // the caller still sees it.
        if (OnProgress)
            OnProgress(psEnding, 0, failure.what());
        throw;
    }
    if (OnProgress)
        OnProgress(psEnding, 100, {});
}

void TGIFImage::Progress(int percentDone)
{
    if (OnProgress)
        OnProgress(psRunning, percentDone, {});
}

TGIFFrame& TGIFImage::AddFrame()
{
    frames.push_back(std::make_unique<TGIFFrame>(*this));
    // AppendFrame relies on this, returning ActiveFrame as the index of the new frame.
    ActiveFrame = static_cast<int>(frames.size()) - 1;
    // A second frame calls for 89a; a single one raises gvNone to 87a and keeps a higher version.
    GifVersion = frames.size() > 1 ? gv89a : std::max(GifVersion, gv87a);
    return *frames.back();
}

void TGIFImage::ReadData(std::string_view data)
{
    Read(LengthPrefixed(data), true);
}

std::string TGIFImage::WriteData()
{
    const std::string gif = SaveToBytes();
    std::string out;
    // The low word goes first, as LengthPrefixed reads it: a length of 0x12345 is written as 45 23
    // 01 00.
    AppendWord(out, static_cast<int>(gif.size() & 0xFFFF));
    AppendWord(out, static_cast<int>(gif.size() >> 16 & 0xFFFF));
    return out + gif;
}

void TGIFImage::SaveToClipboardFormat(TClipboard& clipboard)
{
    if (frames.empty())
        return;
    // Whatever fails, what was put on the clipboard so far is published.
    struct Opened
    {
        TClipboard& clipboard;
        explicit Opened(TClipboard& c) : clipboard(c) { clipboard.Open(); }
        ~Opened() { clipboard.Close(); }
    } opened(clipboard);
    clipboard.SetBitmap(frames[0]->FrameBitmap());
    // Frames not yet encoded are not encoded for the clipboard: a reader still has the bitmap.
    if (std::all_of(frames.begin(), frames.end(), [](const auto& frame) { return frame->HasData(); }))
        clipboard.SetAsBytes(CF_GIF, WriteData());
}

void TGIFImage::LoadFromClipboardFormat(const TClipboard& clipboard)
{
    auto pasted = std::make_unique<TBitmap>();
    const bool hasBitmap = clipboard.GetBitmap(*pasted);
    if (clipboard.HasFormat(CF_GIF)) {
        // Needs a name, since LengthPrefixed returns a view into this string that Read goes on
        // using.
        const std::string block = clipboard.GetAsBytes(CF_GIF);
        Read(LengthPrefixed(block), false);
        if (!frames.empty() && hasBitmap)
            frames[0]->bitmap = std::move(pasted);
        return;
    }
    if (!hasBitmap)
        throw EInvalidGraphic("Unsupported clipboard format");
    Assign(*pasted);
}

int TGIFImage::AppendFrame(std::variant<TPalettePixels, TTrueColorPixels> picture)
{
    AddFrame().AssignPixels(std::move(picture));
    return ActiveFrame;
}

int TGIFImage::AppendFrame(const TBitmap& bitmap)
{
    AddFrame().Assign(bitmap);
    return ActiveFrame;
}

void TGIFImage::Assign(std::nullptr_t)
{
    Reset();
}

void TGIFImage::Assign(const TGIFImage& source)
{
    if (&source == this)
        return;
    data = source.data;
    GifVersion = source.GifVersion;
    BackdropColor = source.BackdropColor;
    LoopCount = source.LoopCount;
    LoopEnabled = source.LoopEnabled;
    frames.clear();
    for (const auto& frame : source.frames) {
        frames.push_back(std::make_unique<TGIFFrame>(*this));
        frames.back()->Assign(*frame);
        // The frame's Assign gives a frame from another image its own table. Here the global table
        // has come along too, so the source's setting is put back.
        frames.back()->OwnColorTable = frame->OwnColorTable;
    }
    // Set after the loop, because each frame's Assign recomputes the canvas from the frames
    // present so far.
    CanvasWidth = source.CanvasWidth;
    CanvasHeight = source.CanvasHeight;
    ActiveFrame = source.ActiveFrame;
}

void TGIFImage::Assign(const TGIFFrame& source)
{
    // Taken before Reset, which gives the image new data, as source may be one of its own frames.
    // dropped then keeps that frame alive until it has been copied.
    const std::shared_ptr<TGIFData> sourceData = source.owner->data;
    const auto dropped = Reset();
    data->aspect = sourceData->aspect;
    data->bits = sourceData->bits;
    data->colorResolution = sourceData->colorResolution;
    data->table = sourceData->table;
    AddFrame().Assign(source);
}

void TGIFImage::Assign(const TBitmap& source)
{
    // source may be the bitmap of one of this image's frames; dropped keeps it alive while it is
    // copied.
    const auto dropped = Reset();
    AppendFrame(source);
}

void TGIFImage::Assign(const TAnimatedCursor& source)
{
    const auto dropped = Reset();
    BackdropColor = clWindow;
    for (int i = 0; i < source.FrameCount(); ++i) {
        TBitmap icon;
        // An unreadable icon throws when the old frames are already gone, leaving the ones
        // converted so far.
        if (!icon.LoadFromImageBytes(source.FrameIcon(i)))
            throw EInvalidGraphic(SAniInvalid);
        // Where the cursor is see-through the frame shows magenta, which becomes its key colour.
        TBitmap frame;
        frame.Canvas().Brush().SetColor(clFuchsia);
        frame.SetSize(icon.Width(), icon.Height());
        frame.Canvas().Draw(0, 0, icon);
        frame.SetTransparentColor(clFuchsia);
        frame.SetTransparent(true);
        TGIFFrame& added = AddFrame();
        added.Assign(frame);
        // The rate counts sixtieths of a second: 6 gives 600 / 6 = 100 milliseconds. The product
        // is formed in 64 bits so that a large rate cannot overflow before the cut to 65535.
        added.FrameDelay = static_cast<std::uint16_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(source.Frame(i).rate) * 100 / 6, 0xFFFF));
    }
}

void TGIFImage::AssignTo(TBitmap& dest)
{
    if (Empty())
        return;
    // With an active index outside the list, frame 0 is copied without its key colour being
    // applied.
    if (ActiveFrame >= 0 && ActiveFrame < FrameCount())
        Frame(ActiveFrame).AssignTo(dest);
    else
        dest.Assign(Frame(0).FrameBitmap());
}

bool TGIFImage::Empty()
{
    if (frames.empty())
        return true;
    // An active frame set past the list reads as frame 0, as it draws.
    const TGIFFrame& frame =
        ActiveFrame < FrameCount() ? *frames[static_cast<std::size_t>(std::max(ActiveFrame, 0))] : *frames[0];
    // A bitmap, a picture or encoded data is enough to count as filled; nothing is decoded for
    // this test.
    return !frame.bitmap && !frame.picture && !frame.HasData();
}

int TGIFImage::Width()
{
    // Unlike Empty, this does not fall back to frame 0: an active index outside the list gives 0.
    return Empty() || ActiveFrame < 0 || ActiveFrame >= FrameCount() ? 0 : Frame(ActiveFrame).Width();
}

int TGIFImage::Height()
{
    return Empty() || ActiveFrame < 0 || ActiveFrame >= FrameCount() ? 0 : Frame(ActiveFrame).Height();
}

bool TGIFImage::Transparent() const
{
    // Needs the image's own switch and a key colour in some frame, not necessarily the active one.
    return transparent && std::any_of(frames.begin(), frames.end(),
                                      [](const auto& frame) { return frame->KeyColor != clNone; });
}

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect)
{
    if (ActiveFrame < 0 || ActiveFrame >= FrameCount())
        return;
    TGIFFrame& frame = Frame(ActiveFrame);
    // The first drawing of a frame may have to decode it, and can therefore throw or report
    // progress.
    TBitmap& bitmap = frame.FrameBitmap();
    if (transparent && frame.KeyColor != clNone)
        DrawBitmapRectTransparent(canvas, rect.Left, rect.Top, rect.Width(), rect.Height(),
                                  TRect{0, 0, bitmap.Width(), bitmap.Height()}, bitmap, frame.KeyColor);
    else
        canvas.StretchDraw(rect, bitmap);
}
