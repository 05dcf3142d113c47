#include "widgets/RxGraph.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/Forms.h"
#include "tests/widgets/RedBluePixels.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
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

TEST(PaletteReduction, MedianCutSplitsAtThePixelMedianLeavingTwoCellsBehind)
{
    // Four reds (4-bit values 3, 6, 9 and 12) on black. The first split, along red, is what sets the
    // order of the boxes; every later one is along green, where the cells keep their order, until
    // each cell has a box of its own. Boxes {A, B} and {C, D} become A, C, B, D; {A} and {B, C, D}
    // become A, B, C, D; {A, B, C} and {D} become A, D, B, C.
    const TRGBEntry a{48, 0, 0}, b{96, 0, 0}, c{144, 0, 0}, d{192, 0, 0};
    const TRGBEntry entryA{63, 15, 15}, entryB{111, 15, 15}, entryC{159, 15, 15}, entryD{207, 15, 15};
    struct Case
    {
        const char* name;
        std::vector<TRGBEntry> pixels;
        std::vector<TRGBEntry> palette;
        std::vector<std::uint8_t> indices;
    };
    const Case cases[] = {
        // Half of 8 is 4: after A's 1 pixel, B's 3 reach it exactly and still join the first part.
        {"the median reached exactly",
         {a, b, b, b, c, d, d, d},
         {entryA, entryC, entryB, entryD},
         {0, 2, 2, 2, 1, 3, 3, 3}},
        // Half of 8 would also take C, but two cells must stay for the rest.
        {"two cells stay",
         {a, b, c, d, d, d, d, d},
         {entryA, entryC, entryB, entryD},
         {0, 2, 1, 3, 3, 3, 3, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TPalettePixels result = ReduceColors(Row(k.pixels), rdMedianCut);
        EXPECT_EQ(4, result.usedColors);
        EXPECT_EQ(k.palette, std::vector<TRGBEntry>(result.palette.begin(), result.palette.begin() + 4));
        EXPECT_EQ(k.indices, result.indices);
    }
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
    const TPalettePixels same = ConvertToPaletteDepth(source, 8, rdMedianCut);
    EXPECT_EQ(source.indices, same.indices);
    EXPECT_EQ(source.palette, same.palette);
    EXPECT_EQ((std::vector<std::uint8_t>{28, 76}), ConvertToPaletteDepth(source, 8, rdGrayscale).indices);
}

std::string Hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<std::uint8_t>(c) >> 4];
        hex += digits[static_cast<std::uint8_t>(c) & 15];
    }
    return hex;
}

TTrueColorPixels Picture(int width, int height, const std::vector<TRGBEntry>& colours)
{
    TTrueColorPixels pixels = Row(colours);
    pixels.width = width;
    pixels.height = height;
    return pixels;
}

TEST(PaletteDib, OneBitTakesBlackOrWhiteAndPacksRowsBottomFirst)
{
    const TTrueColorPixels source = Picture(
        3, 2, {{255, 255, 255}, {0, 0, 0}, {200, 200, 200}, {10, 10, 10}, {255, 255, 255}, {0, 0, 0}});
    EXPECT_EQ("424D"
              "46000000"
              "00000000"
              "3E000000"
              "28000000"
              "03000000"
              "02000000"
              "0100"
              "0100"
              "00000000"
              "08000000"
              "00000000"
              "00000000"
              "00000000"
              "00000000"
              "00000000"
              "FFFFFF00"
              "40000000"
              "A0000000",
              Hex(ConvertToPaletteDib(source, 1, rdPopularity)));
}

TEST(PaletteDib, FourBitsTakeTheNearestStandardColour)
{
    // Nearly red: red, 9; dark blue: navy, 4.
    const TTrueColorPixels source = Picture(2, 1, {{250, 0, 0}, {0, 0, 100}});
    EXPECT_EQ("424D7A00000000000000760000002800000002000000010000000100040000000000040000000000000000000000"
              "0000000000000000"
              "00000000000080000080000000808000800000008000800080800000C0C0C000808080000000FF0000FF00000"
              "0FFFF00FF000000FF00FF00FFFF0000FFFFFF00"
              "94000000",
              Hex(ConvertToPaletteDib(source, 4, rdMedianCut)));
}

TEST(PaletteDib, EightBitsCarryTheReductionsPaletteAndColourCount)
{
    struct Case
    {
        TReductionMethod method;
        const char* usedColors;
        const char* entry0;
        const char* pixel;
    };
    // (200, 100, 0) on the 666 palette is entry 156 (0x9C); alone in a median cut it is box 0 of
    // one, averaged over its cell as (207, 111, 15); grey takes (77 x 200 + 150 x 100) >> 8 = 118.
    for (const Case c :
         {Case{rdFixed666, "D8000000", "00000000", "9C"}, Case{rdMedianCut, "01000000", "0F6FCF00", "00"},
          Case{rdGrayscale, "00000000", "00000000", "76"}}) {
        SCOPED_TRACE(c.method);
        const std::string hex = Hex(ConvertToPaletteDib(Picture(1, 1, {{200, 100, 0}}), 8, c.method));
        ASSERT_EQ(2 * (14 + 40 + 1024 + 4), hex.size());
        EXPECT_EQ(
            "424D3A04000000000000360400002800000001000000010000000100080000000000040000000000000000000000",
            hex.substr(0, 2 * 46));
        EXPECT_EQ(c.usedColors, hex.substr(2 * 46, 8));
        EXPECT_EQ(c.entry0, hex.substr(2 * 54, 8));
        EXPECT_EQ(std::string(c.pixel) + "000000", hex.substr(2 * 1078));
    }
    // The fixed palette's entry 156 is (204, 102, 0); its padding is grey marked with 128.
    const std::string fixed = Hex(ConvertToPaletteDib(Picture(1, 1, {{200, 100, 0}}), 8, rdFixed666));
    EXPECT_EQ("0066CC00", fixed.substr(2 * (54 + 4 * 156), 8));
    EXPECT_EQ("80808080", fixed.substr(2 * (54 + 4 * 216), 8));
}

TEST(PaletteDib, PalettePictureAtItsDepthIsWrittenAsItIs)
{
    const std::string hex = Hex(ConvertToPaletteDib(RedBluePixels({1, 0}, 8), 8, rdPopularity));
    EXPECT_EQ("00000000", hex.substr(2 * 46, 8));
    EXPECT_EQ("0000FF00FF000000", hex.substr(2 * 54, 16));
    EXPECT_EQ("01000000", hex.substr(2 * 1078));
}

TEST(PaletteDib, BrokenPicturesAreRefused)
{
    TPalettePixels short1 = RedBluePixels({0, 1}, 8);
    short1.width = 3;
    struct Case
    {
        const char* what;
        std::variant<TPalettePixels, TTrueColorPixels> source;
        int bits;
        const char* message;
    };
    const Case cases[] = {
        {"no pixels", TTrueColorPixels{0, 1, {}}, 8, "Bitmap image is not valid"},
        {"true colour short of its size", Picture(2, 1, {{1, 2, 3}}), 8, "Bitmap image is not valid"},
        {"palette pixels short of their size", short1, 8, "Bitmap image is not valid"},
        {"short palette pixels to convert", short1, 4, "Bitmap image is not valid"},
    };
    for (const Case& c : cases) {
        try {
            ConvertToPaletteDib(c.source, c.bits, rdPopularity);
            ADD_FAILURE() << c.what;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(c.message, e.what()) << c.what;
        }
    }
}

// Another depth tells the user, in an information box with the arrow cursor back, and ends the
// operation silently.
TEST(PaletteDib, OtherDepthsAreToldAsNotImplementedAndAbortSilently)
{
    std::vector<std::string> told;
    SetMessageDlgResponder([&](const std::string& text, TMsgDlgType type) {
        told.push_back((type == mtInformation ? "information: " : "error: ") + text +
                       (Screen->Cursor() == crDefault ? "" : " (busy cursor)"));
    });
    for (const int bits : {24, 2, 0}) {
        Screen->SetCursor(crHourGlass);
        EXPECT_THROW(ConvertToPaletteDib(Picture(1, 1, {{1, 2, 3}}), bits, rdPopularity), EAbort) << bits;
    }
    SetMessageDlgResponder(nullptr);
    EXPECT_EQ(told, std::vector<std::string>(3, "information: Function not yet implemented"));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST(TrueColorDib, WritesThreeBytesAPixelBottomRowFirstWithRowsPaddedToFourBytes)
{
    // Three pixels a row make 9 bytes, padded to 12; two rows make 24 bytes after the 54 of the
    // headers. 3780 pixels a metre (0x0EC4) is 96 to the inch.
    const TTrueColorPixels source =
        Picture(3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {1, 2, 3}});
    EXPECT_EQ("424D"
              "4E000000"
              "00000000"
              "36000000"
              "28000000"
              "03000000"
              "02000000"
              "0100"
              "1800"
              "00000000"
              "18000000"
              "C40E0000"
              "C40E0000"
              "00000000"
              "00000000"
              "FFFFFF"
              "000000"
              "030201"
              "000000"
              "0000FF"
              "00FF00"
              "FF0000"
              "000000",
              Hex(TrueColorDib(source, 3780)));
}

TEST(TrueColorDib, RefusesPixelsThatDoNotFillThePicture)
{
    for (const TTrueColorPixels& source : {Picture(2, 1, {{1, 2, 3}}), TTrueColorPixels{0, 1, {}}}) {
        try {
            TrueColorDib(source, 0);
            ADD_FAILURE() << source.width << " x " << source.height;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ("Bitmap image is not valid", e.what());
        }
    }
}

} // namespace
