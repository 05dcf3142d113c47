/*
 * Turns true-colour pixels into palette pixels and writes either kind out as the bytes of an
 * uncompressed bitmap file. ConvertToPaletteDepth is the gate: it checks the depth and the pixel
 * count, passes through a picture already at that depth unless greys are asked for, and sends the
 * rest to a nearest-colour match for 1 or 4 bits or to ReduceColors for 8. ReduceColors picks one
 * reduction by method, and each call builds its own working tables. ConvertToPaletteDib and
 * TrueColorDib put headers, palette and padded rows around the result. Pixels in memory run from
 * the top row down, while the files store the bottom row first.
 */
#include "widgets/RxGraph.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace {

// Fills palette entries that no pixel refers to, so that they hold a known colour.
constexpr TRGBEntry paddingGrey{128, 128, 128};

// The level of a fixed palette nearest to each 8-bit value, the lower one on a tie.
template <std::size_t N> std::array<std::uint8_t, 256> Truncation(const std::array<int, N>& levels)
{
    // A tie keeps the lower level because only a strictly smaller distance replaces the best one.
    // With levels7, the value 64 lies 21 from both 43 and 85 and gets index 1, the level 43.
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < N; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v))
                best = i;
        table[v] = static_cast<std::uint8_t>(best);
    }
    return table;
}

// Each set divides 0 to 255 into nearly even steps and includes both ends, so pure black and pure
// white survive a fixed palette unchanged.
constexpr std::array<int, 4> levels4{0, 85, 170, 255};
constexpr std::array<int, 6> levels6{0, 51, 102, 153, 204, 255};
constexpr std::array<int, 7> levels7{0, 43, 85, 128, 170, 213, 255};
constexpr std::array<int, 8> levels8{0, 36, 73, 109, 146, 182, 219, 255};
// These tables are filled while the program starts, so a reduction must not be run from a static
// initialiser in another source file, which may come first.
const std::array<std::uint8_t, 256> truncate4 = Truncation(levels4);
const std::array<std::uint8_t, 256> truncate6 = Truncation(levels6);
const std::array<std::uint8_t, 256> truncate7 = Truncation(levels7);
const std::array<std::uint8_t, 256> truncate8 = Truncation(levels8);

// The indices start at zero, one for each pixel. The source must hold three bytes for each pixel;
// ConvertToPaletteDepth checks that before it reduces, and the reductions themselves read on
// without checking.
TPalettePixels EmptyResult(const TTrueColorPixels& source)
{
    TPalettePixels result;
    result.width = source.width;
    result.height = source.height;
    result.indices.resize(static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height));
    return result;
}

// Gives each pixel the index map(r, g, b, column, stored row) returns; stored rows count from the
// bottom, as the methods that pattern by position see them.
template <typename Map> void MapPixels(const TTrueColorPixels& source, TPalettePixels& result, Map map)
{
    const std::size_t width = static_cast<std::size_t>(source.width);
    for (int row = 0; row < source.height; ++row) {
        const std::uint8_t* in = source.rgb.data() + row * width * 3;
        std::uint8_t* out = result.indices.data() + row * width;
        // Only the row number handed to map is flipped; input and output are both walked from the
        // top. In a picture 10 rows high, the top row is reported as stored row 9.
        const int stored = source.height - 1 - row;
        for (std::size_t x = 0; x < width; ++x, in += 3)
            out[x] = map(in[0], in[1], in[2], static_cast<int>(x), stored);
    }
}

// Counts distinct colours in a hash of 5191 slots holding at most 2049 colours; when a picture
// has more, the channels lose low bits in turn (blue, red, green) and counting starts again, so
// the table always ends up describing every pixel.
class PopularityTable
{
public:
    explicit PopularityTable(const TTrueColorPixels& source)
    {
        // The loop must end: after twelve coarsenings each channel keeps 4 bits, and the
        // thirteenth leaves blue 3, so at most 16 * 16 * 8 = 2048 colours remain, which fits the
        // limit of 2049.
        while (!Count(source))
            Coarsen();
    }

    // Takes the most frequent colours as the palette and sends the others to their nearest entry.
    // It must be given the same pixels as the constructor, since a colour that was never counted
    // has no index in the table.
    TPalettePixels Reduce(const TTrueColorPixels& source)
    {
        TPalettePixels result = EmptyResult(source);
        result.palette.fill(paddingGrey);
        // Maps a position in colors to a palette index, with -1 for a colour that has not been
        // chosen.
        std::vector<int> entryOf(colors.size(), -1);
        std::vector<std::uint32_t> remaining(colors.size());
        std::transform(colors.begin(), colors.end(), remaining.begin(),
                       [](const Color& c) { return c.count; });
        int chosen = 0;
        for (; chosen < 256 && chosen < static_cast<int>(colors.size()); ++chosen) {
            // On equal counts the first colour found wins, and Count starts from the bottom row,
            // so the scan order decides ties. Every counted colour has at least one pixel, so
            // clearing a chosen count to 0 keeps it from being picked again.
            const auto most = std::max_element(remaining.begin(), remaining.end()) - remaining.begin();
            result.palette[chosen] = colors[most].rgb;
            entryOf[most] = chosen;
            remaining[most] = 0;
        }
        result.usedColors = chosen;
        // A colour is left over only when there are more than 256, and then all 256 entries are
        // filled, so Nearest never matches the padding grey.
        for (std::size_t i = 0; i < colors.size(); ++i)
            if (entryOf[i] < 0)
                entryOf[i] = Nearest(result.palette, colors[i].rgb);
        // Pixels are masked with the final masks, the ones the table was counted with; unmasked
        // values would not be found.
        MapPixels(source, result, [&](int r, int g, int b, int, int) {
            return static_cast<std::uint8_t>(entryOf[Find(Masked(r, g, b))]);
        });
        return result;
    }

private:
    static constexpr int slotCount = 5191;
    static constexpr std::size_t maxColors = 2049;
    struct Color
    {
        TRGBEntry rgb;
        std::uint32_t count = 0;
    };

    // Drops the low bits that Coarsen has given up. The palette keeps these cut values, so with a
    // mask of 0xF0 a channel of 255 becomes 240.
    TRGBEntry Masked(int r, int g, int b) const
    {
        return {static_cast<std::uint8_t>(r & maskR), static_cast<std::uint8_t>(g & maskG),
                static_cast<std::uint8_t>(b & maskB)};
    }

    // The slot of the colour, or of the empty slot where it belongs.
    int Slot(TRGBEntry c) const
    {
        // The product is at most 510 * 510 * 510 = 132651000 and fits an int. It is the same for
        // any reordering of the three channels, so (1, 2, 3) and (3, 2, 1) both start at slot 60
        // and the probing below separates them. The probing ends because at most 2049 of the 5191
        // slots are ever taken.
        int slot = ((c.r + c.g) * (c.b + c.g) * (c.r + c.b)) % slotCount;
        while (slots[slot] >= 0 && !(colors[slots[slot]].rgb == c))
            slot = slot == slotCount - 1 ? 0 : slot + 1;
        return slot;
    }
    int Find(TRGBEntry c) const { return slots[Slot(c)]; }

    // Returns false on meeting one distinct colour too many, leaving a partial count behind. The
    // next attempt clears both tables first, so nothing counted under the old masks carries over.
    bool Count(const TTrueColorPixels& source)
    {
        colors.clear();
        slots.assign(slotCount, -1);
        for (int row = source.height - 1; row >= 0; --row) {
            const std::uint8_t* in = source.rgb.data() + static_cast<std::size_t>(row) * source.width * 3;
            for (int x = 0; x < source.width; ++x, in += 3) {
                const TRGBEntry c = Masked(in[0], in[1], in[2]);
                const int slot = Slot(c);
                if (slots[slot] < 0) {
                    if (colors.size() == maxColors)
                        return false;
                    slots[slot] = static_cast<int>(colors.size());
                    colors.push_back({c, 0});
                }
                ++colors[slots[slot]].count;
            }
        }
        return true;
    }

    // Starting from equal masks, blue loses a bit, then red, then green, and the masks are equal
    // again. The comparisons alone find whose turn it is: 255, 255, 255 becomes blue 254, then red
    // 254, then green 254.
    void Coarsen()
    {
        if (maskR < maskG)
            maskG = (maskG << 1) & 0xFF;
        else if (maskB < maskR)
            maskR = (maskR << 1) & 0xFF;
        else
            maskB = (maskB << 1) & 0xFF;
    }

    // Squared distance over the channels; on a tie the entry with the lower index wins, which is
    // the more frequent colour.
    static int Nearest(const std::array<TRGBEntry, 256>& palette, TRGBEntry c)
    {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < 256; ++i) {
            const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    int maskR = 255, maskG = 255, maskB = 255;
    std::vector<Color> colors;
    std::vector<int> slots;
};

// Median cut over a histogram of colours cut to 4 bits a channel: boxes of histogram cells are
// split on their widest axis at the pixel-count median until 256 boxes exist.
class MedianCut
{
public:
    // Builds the histogram, splits the boxes, then gives each box one palette entry. It appends to
    // cells and boxes without clearing them, so an object serves for one picture, and that picture
    // needs at least one pixel for the first box to hold a cell.
    TPalettePixels Reduce(const TTrueColorPixels& source)
    {
        TPalettePixels result = EmptyResult(source);
        std::vector<std::uint32_t> histogram(4096, 0);
        std::vector<std::uint16_t> cellOfPixel(result.indices.size());
        for (std::size_t i = 0; i < cellOfPixel.size(); ++i) {
            const std::uint8_t* p = source.rgb.data() + i * 3;
            // Packs the top 4 bits of red, green and blue into 12 bits: (200, 100, 50) gives 12, 6
            // and 3, the cell 0xC63.
            cellOfPixel[i] = static_cast<std::uint16_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            ++histogram[cellOfPixel[i]];
        }
        for (int cell = 0; cell < 4096; ++cell)
            if (histogram[cell] != 0)
                cells.push_back(static_cast<std::uint16_t>(cell));
        // The first box covers all cells and the full range of each axis, whatever colours are
        // really present.
        boxes.push_back({0, cells.size(), cellOfPixel.size(), {0, 0, 0}, {255, 255, 255}});
        // Split does all the work in its return value. It stops early once every box holds a
        // single cell, so a picture with 256 cells or fewer keeps each cell as its own colour.
        while (boxes.size() < 256 && Split(histogram)) {
        }

        std::vector<std::uint8_t> boxOfCell(4096, 0);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const Box& box = boxes[k];
            std::array<std::uint32_t, 3> sums{};
            for (std::size_t i = box.first; i < box.first + box.count; ++i) {
                // There are never more than 256 boxes, so the box number fits a byte.
                boxOfCell[cells[i]] = static_cast<std::uint8_t>(k);
                for (int axis = 0; axis < 3; ++axis)
                    sums[axis] += Channel(cells[i], axis);
            }
            // The average counts each cell once, however many pixels it has. A channel level of 12
            // gives 12 * 16 + 15 = 207 in a box of one cell, and (24 * 16 + 15) / 2 = 199 in a box
            // of two such cells. The result cannot exceed 255.
            std::array<std::uint8_t, 3> rgb{};
            for (int axis = 0; axis < 3; ++axis)
                rgb[axis] = static_cast<std::uint8_t>((sums[axis] * 16 + 15) / box.count);
            // Boxes near black come out as true black, which a coarse cell average never reaches.
            if (rgb[0] <= 16 && rgb[1] <= 16 && rgb[2] <= 16)
                rgb = {0, 0, 0};
            result.palette[k] = {rgb[0], rgb[1], rgb[2]};
        }
        result.usedColors = static_cast<int>(boxes.size());
        for (std::size_t i = 0; i < cellOfPixel.size(); ++i)
            result.indices[i] = boxOfCell[cellOfPixel[i]];
        return result;
    }

private:
    // A box is the run of count cells starting at first in cells, and pixels is the number of
    // pixels in them. The runs never overlap and together cover cells. low and extent are on the 0
    // to 255 scale, so a cell's level counts 16 times there.
    struct Box
    {
        std::size_t first, count;
        std::uint64_t pixels;
        std::array<int, 3> low, extent;
    };

    // Axis 0 is red, 1 green and 2 blue, matching the order in which the cell was packed.
    static int Channel(std::uint16_t cell, int axis) { return (cell >> (8 - 4 * axis)) & 15; }

    // Cuts one box in two, keeping the lower part in place and appending the upper part to boxes.
    // Returns false when no box has more than one cell.
    bool Split(const std::vector<std::uint32_t>& histogram)
    {
        // Starting from -1 lets even a box of extent 0 be split while it has several cells. Ties
        // go to the earlier box, and within a box to red, then green, then blue.
        int chosen = -1, axis = 0, widest = -1;
        for (std::size_t k = 0; k < boxes.size(); ++k)
            for (int a = 0; a < 3 && boxes[k].count > 1; ++a)
                if (boxes[k].extent[a] > widest) {
                    chosen = static_cast<int>(k);
                    axis = a;
                    widest = boxes[k].extent[a];
                }
        if (chosen < 0)
            return false;
        Box& box = boxes[chosen];
        const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(box.first);
        // Sorts only this box's run, so the runs of the other boxes stay valid. Comparing the
        // whole cell when the levels are equal fixes the order completely, so the same picture
        // gives the same cut each time.
        std::sort(
            begin, begin + static_cast<std::ptrdiff_t>(box.count), [axis](std::uint16_t a, std::uint16_t b) {
                return Channel(a, axis) < Channel(b, axis) || (Channel(a, axis) == Channel(b, axis) && a < b);
            });
        // Signed, because the first cell alone may hold more than half the pixels and the
        // remainder below then goes negative.
        const std::int64_t half = static_cast<std::int64_t>(box.pixels / 2);
        std::int64_t taken = histogram[*begin];
        // The lower part takes one cell at once and grows while it stays within half the pixels,
        // always leaving cells for the upper part. With counts 2, 3, 4, 1 and 6, half is 8: the
        // cut comes after 2 + 3 = 5, because adding 4 would make 9.
        std::size_t firstPart = 1;
        while (firstPart + 2 < box.count && half - taken - histogram[begin[firstPart]] >= 0)
            taken += histogram[begin[firstPart++]];
        Box rest = box;
        rest.first = box.first + firstPart;
        rest.count = box.count - firstPart;
        rest.pixels = box.pixels - static_cast<std::uint64_t>(taken);
        // Both new ranges come from the cells on either side of the cut. The upper part must be
        // worked out first, as it needs the old count, pixel total and extent of the box.
        rest.low[axis] = Channel(cells[rest.first], axis) * 16;
        rest.extent[axis] = (box.low[axis] + box.extent[axis] - rest.low[axis]) & 0xFF;
        box.count = firstPart;
        box.pixels = static_cast<std::uint64_t>(taken);
        box.extent[axis] = (Channel(cells[box.first + firstPart - 1], axis) * 16 - box.low[axis]) & 0xFF;
        // This may move the vector's storage and leave the reference box dangling, so it has to
        // come after the last use of box.
        boxes.push_back(rest);
        return true;
    }

    std::vector<std::uint16_t> cells;
    std::vector<Box> boxes;
};

// Shared by the two fixed palettes: entry gives the colour of an index, and index gives the index
// of a colour. They must use the same numbering, and index must stay below usedColors or pixels
// would land in the grey padding.
TPalettePixels FixedPalette(const TTrueColorPixels& source, int usedColors, TRGBEntry (*entry)(int),
                            std::uint8_t (*index)(int, int, int))
{
    TPalettePixels result = EmptyResult(source);
    result.palette.fill(paddingGrey);
    for (int i = 0; i < usedColors; ++i)
        result.palette[i] = entry(i);
    result.usedColors = usedColors;
    MapPixels(source, result, [index](int r, int g, int b, int, int) { return index(r, g, b); });
    return result;
}

// Takes the index apart as red * 32 + green * 4 + blue, with 7, 8 and 4 levels, hence 224 entries.
// Index 173 gives levels 5, 3 and 1, the colour (213, 109, 85).
TRGBEntry Entry784(int i)
{
    return {static_cast<std::uint8_t>(levels7[i / 32]), static_cast<std::uint8_t>(levels8[i / 4 % 8]),
            static_cast<std::uint8_t>(levels4[i % 4])};
}

// The reverse of Entry784: (200, 100, 50) is nearest to levels 5, 3 and 1, so it gets 5 * 32 + 3 *
// 4 + 1 = 173.
std::uint8_t Index784(int r, int g, int b)
{
    return static_cast<std::uint8_t>(truncate7[r] * 32 + truncate8[g] * 4 + truncate4[b]);
}

// Six levels for each channel, numbered as red * 36 + green * 6 + blue, which makes 216 entries.
TRGBEntry Entry666(int i)
{
    return {static_cast<std::uint8_t>(levels6[i / 36]), static_cast<std::uint8_t>(levels6[i / 6 % 6]),
            static_cast<std::uint8_t>(levels6[i % 6])};
}

// (200, 100, 50) gets levels 4, 2 and 1 and so index 4 * 36 + 2 * 6 + 1 = 157, which Entry666
// turns into (204, 102, 51). The highest index is 215.
std::uint8_t Index666(int r, int g, int b)
{
    return static_cast<std::uint8_t>(truncate6[r] * 36 + truncate6[g] * 6 + truncate6[b]);
}

// Each pixel keeps one channel, chosen by its position, from a palette of 64 reds, greens and
// blues; seen from afar the three mix back into the colour.
TPalettePixels ChannelTriplet(const TTrueColorPixels& source)
{
    TPalettePixels result = EmptyResult(source);
    for (int i = 0; i < 64; ++i) {
        const auto level = static_cast<std::uint8_t>(i * 4);
        result.palette[i] = {level, 0, 0};
        result.palette[64 + i] = {0, level, 0};
        result.palette[128 + i] = {0, 0, level};
    }
    result.usedColors = 256;
    // Using column plus row shifts the pattern by one on each row, so the channels form diagonals
    // instead of vertical stripes. Dropping two bits matches the palette's steps of 4: a red of
    // 200 becomes index 50, which holds 200 again. The highest index is 128 + 63 = 191.
    MapPixels(source, result, [](int r, int g, int b, int x, int y) {
        switch ((x + y) % 3) {
        case 0:
            return static_cast<std::uint8_t>(r >> 2);
        case 1:
            return static_cast<std::uint8_t>(64 + (g >> 2));
        default:
            return static_cast<std::uint8_t>(128 + (b >> 2));
        }
    });
    return result;
}

TPalettePixels Grayscale(const TTrueColorPixels& source)
{
    TPalettePixels result = EmptyResult(source);
    for (int i = 0; i < 256; ++i)
        result.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                             static_cast<std::uint8_t>(i)};
    result.usedColors = 256;
    MapPixels(source, result, [](int r, int g, int b, int, int) {
        // The weights add up to 256, so white stays 255 and the shift needs no clamp. (200, 100,
        // 50) gives 31850, and 31850 >> 8 is 124.
        return static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
    });
    return result;
}

} // namespace

TPalettePixels ReduceColors(const TTrueColorPixels& source, TReductionMethod method)
{
    switch (method) {
    case rdPopularity:
        return PopularityTable(source).Reduce(source);
    case rdMedianCut:
        return MedianCut().Reduce(source);
    case rdFixed784:
        return FixedPalette(source, 224, Entry784, Index784);
    case rdFixed666:
        return FixedPalette(source, 216, Entry666, Index666);
    case rdChannelTriplet:
        return ChannelTriplet(source);
    case rdGrayscale:
        // Grey is also the result for a method value outside the list, which is why the return
        // stands after the switch.
        break;
    }
    return Grayscale(source);
}

namespace {

constexpr char invalidBitmap[] = "Bitmap image is not valid";

// Refuses a width or height of zero or less before the conversion to an unsigned type could turn a
// negative one into a huge count.
std::size_t PixelCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic(invalidBitmap);
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Looks each index up in the full 256-entry palette, so an index above what the picture's depth
// allows still reads inside the array.
TTrueColorPixels TrueColor(const TPalettePixels& source)
{
    if (source.indices.size() != PixelCount(source.width, source.height))
        throw EInvalidGraphic(invalidBitmap);
    TTrueColorPixels rgb{source.width, source.height, {}};
    rgb.rgb.reserve(source.indices.size() * 3);
    for (std::uint8_t index : source.indices) {
        const TRGBEntry& c = source.palette[index];
        rgb.rgb.insert(rgb.rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
}

// The colours a picture of 1 or 4 bits takes when it has no palette of its own: black and
// white, or the sixteen standard colours in the platform's order.
constexpr std::array<TRGBEntry, 2> monochrome{{{0, 0, 0}, {255, 255, 255}}};
constexpr std::array<TRGBEntry, 16> standard16{{{0, 0, 0},
                                                {128, 0, 0},
                                                {0, 128, 0},
                                                {128, 128, 0},
                                                {0, 0, 128},
                                                {128, 0, 128},
                                                {0, 128, 128},
                                                {192, 192, 192},
                                                {128, 128, 128},
                                                {255, 0, 0},
                                                {0, 255, 0},
                                                {255, 255, 0},
                                                {0, 0, 255},
                                                {255, 0, 255},
                                                {0, 255, 255},
                                                {255, 255, 255}}};

// Matches each pixel to the closest of N colours, the earlier one on a tie. Against black and
// white, a grey of 127 becomes black and a grey of 128 white. N must be 2 or 16 for the depth set
// below to fit the indices.
template <std::size_t N>
TPalettePixels NearestOf(const TTrueColorPixels& source, const std::array<TRGBEntry, N>& colours)
{
    TPalettePixels result = EmptyResult(source);
    result.bitsPerPixel = N == 2 ? 1 : 4;
    std::copy(colours.begin(), colours.end(), result.palette.begin());
    result.usedColors = static_cast<int>(N);
    MapPixels(source, result, [&](int r, int g, int b, int, int) {
        std::size_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < N; ++i) {
            const int dr = colours[i].r - r, dg = colours[i].g - g, db = colours[i].b - b;
            if (dr * dr + dg * dg + db * db < bestDistance) {
                best = i;
                bestDistance = dr * dr + dg * dg + db * db;
            }
        }
        return static_cast<std::uint8_t>(best);
    });
    return result;
}

// Lowest byte first, as bitmap files store numbers: 0x12345678 is written as 78 56 34 12.
void AppendDword(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

void AppendWord(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// The 14-byte file header and the 40-byte information header of a picture whose pixels start
// after a palette of paletteEntries entries; headerColors goes into the used-colour field.
void AppendDibHeaders(std::string& out, int width, int height, int bits, std::size_t imageSize,
                      std::size_t paletteEntries, int headerColors, int pixelsPerMetre)
{
    // With 256 palette entries the pixels start at 14 + 40 + 1024 = 1078; a true-colour file has
    // no palette and starts at 54.
    const std::size_t offset = 14 + 40 + 4 * paletteEntries;
    out += "BM";
    AppendDword(out, static_cast<std::uint32_t>(offset + imageSize));
    AppendDword(out, 0);
    AppendDword(out, static_cast<std::uint32_t>(offset));
    AppendDword(out, 40);
    AppendDword(out, static_cast<std::uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, so the code that writes the
    // rows must go from the last row up.
    AppendDword(out, static_cast<std::uint32_t>(height));
    AppendWord(out, 1);
    AppendWord(out, static_cast<std::uint16_t>(bits));
    AppendDword(out, 0);
    AppendDword(out, static_cast<std::uint32_t>(imageSize));
    AppendDword(out, static_cast<std::uint32_t>(pixelsPerMetre));
    AppendDword(out, static_cast<std::uint32_t>(pixelsPerMetre));
    AppendDword(out, static_cast<std::uint32_t>(headerColors));
    AppendDword(out, 0);
}

// Rows of bits per pixel padded to whole 32-bit words, as every DIB stores them.
std::size_t DibRowBytes(int width, int bits)
{
    // Five pixels of 24 bits are 120 bits, which round up to four words, or 16 bytes: 15 of colour
    // and one of padding.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// headerColors goes into the used-colour field; palette entries from markedFrom on carry 128 in
// their fourth byte, as the fixed palettes mark their padding.
std::string DibBytes(const TPalettePixels& pixels, int headerColors, int markedFrom)
{
    const int bits = pixels.bitsPerPixel;
    const std::size_t width = static_cast<std::size_t>(pixels.width);
    const std::size_t rowBytes = DibRowBytes(pixels.width, bits);
    const std::size_t imageSize = rowBytes * static_cast<std::size_t>(pixels.height);
    // The palette is written in full for the depth, even when headerColors is smaller, so the
    // offset in the header holds.
    const std::size_t entries = std::size_t{1} << bits;
    std::string out;
    AppendDibHeaders(out, pixels.width, pixels.height, bits, imageSize, entries, headerColors, 0);
    for (std::size_t i = 0; i < entries; ++i) {
        // Bitmap palettes store blue first. A markedFrom of 256 marks nothing, since the highest
        // entry is 255.
        const TRGBEntry& c = pixels.palette[i];
        out.append({static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r),
                    static_cast<char>(static_cast<int>(i) >= markedFrom ? 128 : 0)});
    }
    const int perByte = 8 / bits;
    const auto mask = static_cast<std::uint8_t>((1 << bits) - 1);
    for (int row = pixels.height - 1; row >= 0; --row) {
        // The row starts as zeros because the pixels are merged in with OR, and so the padding
        // bytes stay zero.
        std::string line(rowBytes, '\0');
        const std::uint8_t* in = pixels.indices.data() + static_cast<std::size_t>(row) * width;
        for (std::size_t x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits. At 4 bits, column 0 is shifted by 4 and
            // column 1 by 0. The mask below keeps an index too large for the depth from spilling
            // into its neighbour.
            const int shift = bits * (perByte - 1 - static_cast<int>(x) % perByte);
            line[x / static_cast<std::size_t>(perByte)] =
                static_cast<char>(line[x / static_cast<std::size_t>(perByte)] | (in[x] & mask) << shift);
        }
        out += line;
    }
    return out;
}

} // namespace

// Gives the pointer back its normal shape before the message, then leaves through Abort.
// ConvertToPaletteDepth has no return after this call, so it counts on control not coming back.
void ShowNotImplemented()
{
    Screen->SetCursor(crDefault);
    MessageDlg("Function not yet implemented", mtInformation);
    Abort();
}

// The method matters only for 8 bits, except that asking for greys also stops a picture already at
// the wanted depth from being passed through. A picture without pixels, or with the wrong number
// of them, throws EInvalidGraphic on every path.
TPalettePixels ConvertToPaletteDepth(const std::variant<TPalettePixels, TTrueColorPixels>& source, int bits,
                                     TReductionMethod method)
{
    if (bits != 1 && bits != 4 && bits != 8)
        ShowNotImplemented();
    const auto* palette = std::get_if<TPalettePixels>(&source);
    if (palette && palette->bitsPerPixel == bits && method != rdGrayscale) {
        if (palette->indices.size() != PixelCount(palette->width, palette->height))
            throw EInvalidGraphic(invalidBitmap);
        return *palette;
    }
    // A palette picture is widened to true colour first, so that one set of reductions serves both
    // kinds of source.
    const TTrueColorPixels rgb = palette ? TrueColor(*palette) : std::get<TTrueColorPixels>(source);
    if (rgb.rgb.size() != PixelCount(rgb.width, rgb.height) * 3)
        throw EInvalidGraphic(invalidBitmap);
    if (bits == 1)
        return NearestOf(rgb, monochrome);
    if (bits == 4)
        return NearestOf(rgb, standard16);
    return ReduceColors(rgb, method);
}

std::string ConvertToPaletteDib(const std::variant<TPalettePixels, TTrueColorPixels>& source, int bits,
                                TReductionMethod method)
{
    // Converting first means that a bad depth or size is dealt with before any header is worked
    // out.
    const TPalettePixels pixels = ConvertToPaletteDepth(source, bits, method);
    // Only a reduction to 8 bits by median cut or a fixed palette says how many colours it used.
    const bool unchanged = std::holds_alternative<TPalettePixels>(source) &&
                           std::get<TPalettePixels>(source).bitsPerPixel == bits && method != rdGrayscale;
    // unchanged repeats the pass-through test of ConvertToPaletteDepth, and the two must be kept
    // in step, or the header would describe a reduction that did not happen.
    const bool reduced = !unchanged && bits == 8;
    const bool fixed = reduced && (method == rdFixed784 || method == rdFixed666);
    // The 784 palette gives 224 and the 666 palette 216, and the entries from there on are marked
    // as padding. A count of 0 is how a bitmap header says that the whole palette for the depth is
    // in use.
    const int headerColors = fixed || (reduced && method == rdMedianCut) ? pixels.usedColors : 0;
    return DibBytes(pixels, headerColors, fixed ? pixels.usedColors : 256);
}

// Writes 24-bit rows without a palette. The same resolution goes into the header for both
// directions.
std::string TrueColorDib(const TTrueColorPixels& source, int pixelsPerMetre)
{
    if (source.rgb.size() != PixelCount(source.width, source.height) * 3)
        throw EInvalidGraphic(invalidBitmap);
    const auto width = static_cast<std::size_t>(source.width);
    const std::size_t rowBytes = DibRowBytes(source.width, 24);
    const std::size_t imageSize = rowBytes * static_cast<std::size_t>(source.height);
    std::string out;
    out.reserve(14 + 40 + imageSize);
    AppendDibHeaders(out, source.width, source.height, 24, imageSize, 0, 0, pixelsPerMetre);
    for (int row = source.height - 1; row >= 0; --row) {
        const std::uint8_t* in = source.rgb.data() + static_cast<std::size_t>(row) * width * 3;
        for (std::size_t x = 0; x < width; ++x, in += 3)
            out.append({static_cast<char>(in[2]), static_cast<char>(in[1]), static_cast<char>(in[0])});
        // Fills the row up to a whole word: a width of 5 needs one byte, a width of 4 none.
        // DibRowBytes rounds up, so the subtraction cannot go below zero.
        out.append(rowBytes - width * 3, '\0');
    }
    return out;
}
