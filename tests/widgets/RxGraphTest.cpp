#include "widgets/RxGraph.h"

#include "tests/widgets/RedBluePixels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TTrueColorPixels Row(const std::vector<TRGBEntry>& colours)
{
    TTrueColorPixels pixels{static_cast<int>(colours.size()), 1, {}};
    for (const TRGBEntry& c : colours)
        pixels.rgb.insert(pixels.rgb.end(), {c.r, c.g, c.b});
    return pixels;
}

constexpr TRGBEntry grey{128, 128, 128};

TEST(PaletteReduction, PopularityKeepsFewColoursInOrderOfFrequency)
{
    // Colour k appears k + 1 times: the most frequent takes entry 0.
    std::vector<TRGBEntry> colours;
    for (int k = 0; k < 10; ++k)
        for (int n = 0; n <= k; ++n)
            colours.push_back({static_cast<std::uint8_t>(k * 20), static_cast<std::uint8_t>(255 - k * 20),
                               static_cast<std::uint8_t>(k)});
    const TPalettePixels result = ReduceColors(Row(colours), rdPopularity);
    EXPECT_EQ(10, result.usedColors);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(colours[static_cast<std::size_t>(k * (k + 1) / 2)], result.palette[9 - k]) << k;
    for (int i = 10; i < 256; ++i)
        EXPECT_EQ(grey, result.palette[i]) << i;
    EXPECT_EQ(9, result.indices.front());
    EXPECT_EQ(0, result.indices.back());
}

TEST(PaletteReduction, PopularityDropsBlueBitsFirstWhenColoursOverflow)
{
    // 9 reds x 256 blues = 2304 colours, more than the 2049 counted: blue loses its low bit,
    // leaving 1152 colours of two pixels each, chosen in the order met.
    std::vector<TRGBEntry> colours;
    for (int r = 0; r < 9; ++r)
        for (int b = 0; b < 256; ++b)
            colours.push_back({static_cast<std::uint8_t>(r), 0, static_cast<std::uint8_t>(b)});
    const TPalettePixels result = ReduceColors(Row(colours), rdPopularity);
    EXPECT_EQ(256, result.usedColors);
    EXPECT_EQ((TRGBEntry{0, 0, 0}), result.palette[0]);
    EXPECT_EQ((TRGBEntry{0, 0, 2}), result.palette[1]);
    EXPECT_EQ((TRGBEntry{1, 0, 0}), result.palette[128]);
    EXPECT_EQ(1, result.indices[3]);
    // (8, 0, 254) was not chosen: the nearest chosen colour is (1, 0, 254).
    EXPECT_EQ(255, result.indices.back());
}

TEST(PaletteReduction, MedianCutMakesDarkBoxesBlack)
{
    const TPalettePixels result = ReduceColors(Row({{10, 10, 10}, {200, 200, 200}}), rdMedianCut);
    EXPECT_EQ(2, result.usedColors);
    EXPECT_EQ((TRGBEntry{0, 0, 0}), result.palette[0]);
    EXPECT_EQ((TRGBEntry{207, 207, 207}), result.palette[1]);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1}), result.indices);
}

TEST(PaletteReduction, MedianCutOfOneColourGivesOneEntry)
{
    const TPalettePixels result =
        ReduceColors(Row({{100, 50, 25}, {100, 50, 25}, {100, 50, 25}}), rdMedianCut);
    EXPECT_EQ(1, result.usedColors);
    EXPECT_EQ((TRGBEntry{111, 63, 31}), result.palette[0]);
    EXPECT_EQ((TRGBEntry{0, 0, 0}), result.palette[1]);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0}), result.indices);
}

TEST(PaletteReduction, FixedPalettesTakeTheNearestLevels)
{
    struct Case
    {
        TReductionMethod method;
        TRGBEntry colour;
        int index;
        TRGBEntry entry;
        int used;
    };
    const Case cases[] = {
        {rdFixed666, {200, 100, 0}, 156, {204, 102, 0}, 216},
        {rdFixed784, {255, 255, 255}, 223, {255, 255, 255}, 224},
        // 64 lies halfway between the red levels 43 and 85: the lower wins.
        {rdFixed784, {64, 0, 0}, 32, {43, 0, 0}, 224},
    };
    for (const Case& c : cases) {
        const TPalettePixels result = ReduceColors(Row({c.colour}), c.method);
        EXPECT_EQ(c.index, result.indices[0]);
        EXPECT_EQ(c.entry, result.palette[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(c.used, result.usedColors);
        EXPECT_EQ(grey, result.palette[static_cast<std::size_t>(c.used)]);
    }
}

TEST(PaletteReduction, GreyScaleWeighsTheChannels)
{
    const TPalettePixels result = ReduceColors(Row({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}), rdGrayscale);
    EXPECT_EQ((std::vector<std::uint8_t>{76, 149, 28}), result.indices);
    EXPECT_EQ((TRGBEntry{76, 76, 76}), result.palette[76]);
}

TEST(PaletteReduction, ChannelTripletKeepsOneChannelByPosition)
{
    // Rows count from the bottom: the bottom-left pixel keeps red.
    TTrueColorPixels pixels{2, 2, {}};
    for (int i = 0; i < 4; ++i)
        pixels.rgb.insert(pixels.rgb.end(), {255, 128, 64});
    const TPalettePixels result = ReduceColors(pixels, rdChannelTriplet);
    EXPECT_EQ((std::vector<std::uint8_t>{96, 144, 63, 96}), result.indices);
    EXPECT_EQ((TRGBEntry{0, 128, 0}), result.palette[96]);
    EXPECT_EQ((TRGBEntry{0, 0, 0}), result.palette[200]);
}

TEST(PaletteReduction, PalettePictureStaysUnlessGreyIsAsked)
{
    const TPalettePixels source = RedBluePixels({1, 0}, 8);
    const TPalettePixels same = ConvertToPaletteDib(source, rdMedianCut);
    EXPECT_EQ(source.indices, same.indices);
    EXPECT_EQ(source.palette, same.palette);
    EXPECT_EQ((std::vector<std::uint8_t>{28, 76}), ConvertToPaletteDib(source, rdGrayscale).indices);
}

} // namespace
