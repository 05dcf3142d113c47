/*
 * Checks the GIF reader and writer against exact bytes, mostly files of one or two pixels put
 * together from a screen, extensions, a descriptor and code data. Reading cases load such a string
 * and look at the frames or at the refusal message; writing cases compare slices of SaveToBytes at
 * computed offsets or load the result again. Damaged code data is tolerated by default through the
 * global TolerateDamagedData, which StrictReading switches off for the rest of a scope. The later
 * cases record progress notices through OnProgress, and the last one works on the shared registry
 * of picture kinds, which it has to leave as it found it.
 */
#include "widgets/RxGIF.h"

#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/PictureKinds.h"
#include "tests/widgets/GifBytes.h"
#include "tests/widgets/RedBluePixels.h"
#include "widgets/ClipIcon.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// An empty result means the bytes were read. An exception of an unrelated type passes through and
// fails the calling case.
std::string ErrorOf(const std::string& bytes)
{
    TGIFImage image;
    try {
        image.LoadFromBytes(bytes);
    } catch (const EInvalidGraphicOperation& e) {
        return e.what();
    }
    return "";
}

// Widened to int so that the cases can compare with plain lists and a failure prints numbers
// instead of characters.
std::vector<int> Indices(TGIFFrame& frame)
{
    const TPalettePixels& pixels = frame.Pixels();
    return {pixels.indices.begin(), pixels.indices.end()};
}

// Restores the damage setting a case changes.
struct StrictReading
{
    // While the setting is on, damaged code data leaves a frame marked FrameDamaged; while it is
    // off, the load throws. The destructor sets it back to true even when a fatal assertion leaves
    // the case early.
    StrictReading() { TolerateDamagedData = false; }
    ~StrictReading() { TolerateDamagedData = true; }
};

TEST(GifReading, SignatureAndVersionIgnoreCaseAndOthersAreRefused)
{
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("gIf89A", 2, 1) + Descriptor(2, 1) + pixels01 + ";");
    EXPECT_EQ(TGIFImage::gv89a, image.GifVersion);
    EXPECT_EQ((std::vector<int>{0, 1}), Indices(image.Frame(0)));
    EXPECT_EQ("Unknown GIF version", ErrorOf(LogicalScreen("GIF90a", 2, 1) + ";"));
    // A signature cut short gets the same message as an unknown version, not the one for a failed
    // read.
    EXPECT_EQ("Unknown GIF version", ErrorOf("GIF8"));
}

TEST(GifReading, HeaderAndScreenAloneGiveAnEmptyImage)
{
    TGIFImage image;
    // The screen is 5 x 3 with no colour table. Its size does not show in Width and Height, which
    // stay 0 as long as there is no frame.
    image.LoadFromBytes("GIF87a\x05\x00\x03\x00\x00\x00\x00;"s);
    EXPECT_EQ(0, image.FrameCount());
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(0, image.Width());
    EXPECT_EQ(0, image.Height());
    EXPECT_EQ(TGIFImage::gv87a, image.GifVersion);
}

TEST(GifReading, FrameOfSizeZeroTakesTheScreenSize)
{
    TGIFImage image;
    // The descriptor gives 0 x 0, so the frame takes 2 x 1 from the screen, just enough for the
    // two coded pixels.
    image.LoadFromBytes(LogicalScreen("GIF87a", 2, 1) + Descriptor(0, 0) + pixels01 + ";");
    EXPECT_EQ(2, image.Width());
    EXPECT_EQ(1, image.Height());
    EXPECT_EQ((std::vector<int>{0, 1}), Indices(image.Frame(0)));
}

TEST(GifReading, FrameWithoutAreaDecodesToNothing)
{
    // Width 0 on a screen 0 wide; found by fuzzing, when decoding wrote into the empty picture.
    TGIFImage image;
    image.LoadFromBytes("GIF89a\x00\x00\x00\x17\x00\x14\x00\x00\x00\x2C\x00\x00\x00\x09\x00\x00\x00\x00\x00"
                        "\x03\x03\x84\x95\x00\xC4\xCD\xFE\x7F\x00\x00\x05\x00\x03\x00\x80;"s);
    // The frame's width of 0 is replaced by the screen's, which is 0 as well, so the fallback
    // cannot be relied on to give an area.
    EXPECT_EQ(0, image.Frame(0).Width());
    EXPECT_TRUE(image.Frame(0).Pixels().indices.empty());
}

TEST(GifReading, LoopCountIsCappedAndZeroLoopsForever)
{
    struct Case
    {
        int value;
        int expected;
    };
    for (const Case c : {Case{40000, 30000}, Case{0, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.value);
        TGIFImage image;
        // The count is stored low byte first: 40000 is 0x9C40, so 0x40 then 0x9C, and it is read
        // as unsigned before the cap of 30000 applies. The closing 0 ends the sub-blocks.
        image.LoadFromBytes(
            LogicalScreen("GIF89a", 2, 1) + "\x21\xFF\x0BNETSCAPE2.0\x03\x01"s +
            std::string{static_cast<char>(c.value & 0xFF), static_cast<char>(c.value >> 8), 0} +
            Descriptor(2, 1) + pixels01 + ";");
        EXPECT_TRUE(image.LoopEnabled);
        EXPECT_EQ(c.expected, image.LoopCount);
    }
}

TEST(GifReading, ApplicationBlockSizeBeyondItsFixedPartIsComparedOverElevenBytes)
{
    // A block size of 200 may not make the identifier comparison read past the 11 bytes there are.
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + "\x21\xFF\xC8NETSCAPE2.0\x03\x01\x05\x00\x00"s +
                        Descriptor(2, 1) + pixels01 + ";");
    // Getting 5 also shows that the sub-blocks are read right after the 11 bytes and not 200 bytes
    // on.
    EXPECT_EQ(5, image.LoopCount);
}

TEST(GifReading, GraphicControlOnTheGlobalTableGivesTheKeyColour)
{
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x01, 0, 1) + Descriptor(2, 1) +
                        pixels01 + ";");
    // The extension names index 1, and the frame keeps the colour found there, blue, rather than
    // the index.
    EXPECT_EQ(blue, image.Frame(0).KeyColor);
    EXPECT_TRUE(image.Transparent());
}

TEST(GifReading, TwoGraphicControlsTakeTheLastTransparencyAndDisposalAndTheLargerDelay)
{
    TGIFImage image;
    // The first control has transparency, disposal 3 and delay 50, the second has no transparency,
    // disposal 2 and delay 20. The second wins except for the delay, where the larger 50
    // hundredths become 500 milliseconds.
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x01 | 3 << 2, 50, 1) +
                        GraphicControl(2 << 2, 20, 0) + Descriptor(2, 1) + pixels01 + ";");
    TGIFFrame& frame = image.Frame(0);
    EXPECT_EQ(clNone, frame.KeyColor);
    EXPECT_EQ(2, frame.FrameDisposal);
    EXPECT_EQ(500, frame.FrameDelay);
    // Both extensions stay with the frame, although their values have been merged.
    EXPECT_EQ(2u, frame.FrameExtensions.size());
}

TEST(GifReading, TruncatedSubBlockMarksTheFrameAndDecodesWhatItHas)
{
    // The sub-block claims two bytes and has one: clear and pixel 0 are there, the rest is not.
    const std::string bytes = LogicalScreen("GIF87a", 2, 1) + Descriptor(2, 1) + "\x02\x02\x44"s;
    TGIFImage image;
    image.LoadFromBytes(bytes);
    EXPECT_TRUE(image.Frame(0).FrameDamaged);
    EXPECT_EQ((std::vector<int>{0, 0}), Indices(image.Frame(0)));

    // Declared after the tolerant load, because it changes the setting from here to the end of the
    // case. A missing byte is reported as a failed read, not as corrupt data.
    StrictReading strict;
    EXPECT_EQ("Erreur de lecture du flux", ErrorOf(bytes));
}

TEST(GifReading, InterlacedSingleRowDecodesInTheFirstPass)
{
    TGIFImage image;
    // The flag 0x40 marks interlacing. With a height of 1 the later passes, which begin at rows 4,
    // 2 and 1, have no row to fill and must not write one.
    image.LoadFromBytes(LogicalScreen("GIF87a", 2, 1) + Descriptor(2, 1, 0x40) + pixels01 + ";");
    EXPECT_TRUE(image.Frame(0).FrameInterlaced);
    EXPECT_EQ((std::vector<int>{0, 1}), Indices(image.Frame(0)));
}

TEST(GifReading, InterlacedRowsArriveInFourPasses)
{
    // Five rows of one pixel, sent in the order 0, 4, 2, 1, 3 with the values 0, 0, 1, 1, 0: code
    // size 2, codes clear, 0, 0, 1 in 3 bits, then (the next free code having reached 8) 1, 0, end
    // in 4 bits -> bytes 0x04 0x12 0x50.
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF87a", 1, 5) + Descriptor(1, 5, 0x40) +
                        "\x02\x03\x04\x12\x50\x00;"s);
    EXPECT_FALSE(image.Frame(0).FrameDamaged);
    // Rows are held in display order: the values 0, 0, 1, 1, 0 went to rows 0, 4, 2, 1, 3. Left in
    // order of arrival they would read 0, 0, 1, 1, 0.
    EXPECT_EQ((std::vector<int>{0, 1, 1, 0, 0}), Indices(image.Frame(0)));
}

TEST(GifReading, BadCodesAndCodeSizesEndTheFrameDamagedOrAreRefused)
{
    struct Case
    {
        const char* name;
        std::string data;
        // Shared by the cases about bad codes; the one about the code size gives its own message.
        std::string error = "GIF encoded data is corrupt";
    };
    const Case cases[] = {
        // Clear, then 6: a table code before any pixel.
        {"first code not a pixel", "\x02\x01\x34\x00"s},
        // Clear, 0, then 7 while 6 is the next free code.
        {"code above the next free one", "\x02\x02\xC4\x01\x00"s},
        // Clear and 0, and no end code.
        {"data running out", "\x02\x01\x04\x00"s},
        {"code size out of range", "\x0C\x01\x00\x00"s, "GIF code size not in range 2 to 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = LogicalScreen("GIF87a", 2, 1) + Descriptor(2, 1) + c.data + ";";
        TGIFImage image;
        // The tolerant load has to come first, since StrictReading then holds until the end of the
        // iteration. The same bytes are thus marked as damaged once and refused once.
        image.LoadFromBytes(bytes);
        EXPECT_TRUE(image.Frame(0).FrameDamaged);
        StrictReading strict;
        EXPECT_EQ(c.error, ErrorOf(bytes));
    }
}

TEST(GifReading, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string error;
    };
    const std::string screen = LogicalScreen("GIF89a", 2, 1);
    // These are refused with tolerance still on, as it covers a frame's code data and not the
    // structure around it. In the cut table, flags 0x81 announce 2^(1+1) = 4 entries, 12 bytes,
    // and two follow. The width bytes 0x01 0x40 are 0x4001 = 16385.
    const Case cases[] = {
        {"unknown label", screen + "\x21\x3C\x00"s + Descriptor(2, 1) + pixels01 + ";",
         "Unrecognized extension block: 3c"},
        // Once endless: an unknown byte after extensions without comments.
        {"unknown block after extensions", screen + GraphicControl(0, 0, 0) + "\x99\x00\x00"s,
         "Erreur de lecture du flux"},
        {"unknown block after a comment", screen + "\x21\xFE\x01x\x00\x99\x00\x00"s,
         "Erreur de lecture du flux"},
        {"screen cut short", "GIF89a\x02\x00"s, "Erreur de lecture du flux"},
        {"global table cut short", "GIF89a\x02\x00\x01\x00\x81\x00\x00\x01\x02"s,
         "Erreur de lecture du flux"},
        {"graphic control cut short", screen + "\x21\xF9\x04\x01"s, "Erreur de lecture du flux"},
        {"descriptor cut short", screen + "\x2C\x00\x00"s, "Erreur de lecture du flux"},
        // 16385 pixels wide: above what any frame may ask for.
        {"frame too wide", screen + "\x2C\x00\x00\x00\x00\x01\x40\x01\x00\x00"s + pixels01,
         "Erreur de lecture du flux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error, ErrorOf(c.bytes));
    }
}

TEST(GifReading, FrameLargerThanItsCodesCouldFillIsRefused)
{
    // Every code is 3 bits or more and gives 4096 pixels at most, so n code bytes fill at most
    // (8n / 3) x 4096 pixels: 3 bytes give 8 codes, 32768 pixels.
    const std::string threeCodeBytes = "\x02\x03\x44\x0A\x00\x00"s;
    struct Case
    {
        const char* name;
        std::string descriptor;
        std::string data;
        bool read;
    };
    const Case cases[] = {
        {"two pixels from two code bytes", "\x02\x00\x01\x00"s, pixels01, true},
        // 128 x 256 = 32768: all that 8 codes could fill.
        {"exactly what the codes could fill", "\x80\x00\x00\x01"s, threeCodeBytes, true},
        // 99 x 331 = 32769: one pixel more.
        {"one pixel more", "\x63\x00\x4B\x01"s, threeCodeBytes, false},
        // The same frame of size 0 on a screen of 128 x 256 and of 99 x 331.
        {"screen-sized frame the codes fill", "\x00\x00\x00\x00"s, threeCodeBytes, true},
        {"screen-sized frame too large", "\x00\x00\x00\x00"s, threeCodeBytes, false},
        {"no code bytes", "\x01\x00\x01\x00"s, "\x02\x00"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A descriptor of 0 x 0 must be held to the same limit after it has taken the screen size.
        // The screen is then 128 x 256 in the case to be read and 99 x 331 in the one to be
        // refused; the other cases use 2 x 1.
        const bool screenSized = c.descriptor == "\x00\x00\x00\x00"s;
        const std::string screen = !screenSized ? "GIF89a\x02\x00\x01\x00\x00\x00\x00"s
                                   : c.read     ? "GIF89a\x80\x00\x00\x01\x00\x00\x00"s
                                                : "GIF89a\x63\x00\x4B\x01\x00\x00\x00"s;
        const std::string bytes = screen + "\x2C\x00\x00\x00\x00"s + c.descriptor + "\x00"s + c.data + ";";
        if (!c.read) {
            EXPECT_EQ("Erreur de lecture du flux", ErrorOf(bytes));
            continue;
        }
        TGIFImage image;
        ASSERT_NO_THROW(image.LoadFromBytes(bytes));
        const std::vector<int> indices = Indices(image.Frame(0));
        ASSERT_EQ(static_cast<std::size_t>(image.Width() * image.Height()), indices.size());
        // Both indices exist, since the smallest frame that is read here has two pixels.
        EXPECT_EQ(0, indices[0]);
        EXPECT_EQ(1, indices[1]);
    }
}

TEST(GifReading, FewBytesDeclaringAHugeFrameAreRefusedBeforeDecoding)
{
    // 52 bytes whose first frame is 12613 x 12334 pixels on one code byte: found by fuzzing, when
    // it took seconds and hundreds of megabytes to decode.
    const std::string bytes = "GIF89a\x05\x00\x03\x41\x50\x9C\x00\x2C\x00\x00\x00\x00\x45\x31\x2E\x30"
                              "\x03\x01\x01\x00\x00\x2C\x00\x00\x00\x01\x00\x00\x28\x00\x00\x00\x00"
                              "\xFD\x00\xF0\x00\x00\xFF\x2E\x30\x03\x01\x5A\x5A\x3B"s;
    // A hex escape takes in any hex digits that follow it, so the length is checked to make sure
    // no byte of the literal was swallowed.
    ASSERT_EQ(52u, bytes.size());
    TGIFImage image;
    // One code byte holds two whole 3-bit codes, at most 2 x 4096 = 8192 pixels, against more than
    // 155 million declared.
    EXPECT_THROW(image.LoadFromBytes(bytes), EInvalidGraphicOperation);
    EXPECT_EQ(0, image.FrameCount());
}

TEST(GifReading, CommentsAfterTheLastImageBelongToTheImage)
{
    TGIFImage image;
    // The comment literals are split because "\x02ab" would be read as a single escape.
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + Descriptor(2, 1) + pixels01 +
                        "\x21\xFE\x02"
                        "ab\x01"
                        "c\x00"s +
                        "\x21\xFE\x01"
                        "d\x00;"s);
    // Each sub-block becomes a line of its own, and the entry of two line breaks marks where one
    // comment extension ends and the next begins.
    EXPECT_EQ((std::vector<std::string>{"ab", "c", "\r\n\r\n", "d"}), image.Comment());
}

TEST(GifDrawing, KeyColourLeavesTheGroundShowing)
{
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x01, 0, 1) + Descriptor(2, 1) +
                        pixels01 + ";");
    TBitmap target;
    target.SetSize(2, 1);
    // The ground is painted in a colour the GIF does not contain, so a pixel left alone can be
    // told from one drawn in red or blue.
    target.Canvas().Brush().SetColor(clLime);
    target.Canvas().FillRect({0, 0, 2, 1});
    image.Draw(target.Canvas(), {0, 0, 2, 1});
    EXPECT_EQ(red, target.Canvas().Pixels(0, 0));
    EXPECT_EQ(clLime, target.Canvas().Pixels(1, 0));
}

// The bytes of the one image descriptor after a header, a screen and a 256-entry table.
constexpr std::size_t afterTable = 6 + 7 + 256 * 3;

// Top row red and green, bottom row blue and red: red occurs twice, the others once, which fixes
// the order of the reduced palette.
TTrueColorPixels ThreeColours()
{
    return {2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0}};
}

TEST(GifWriting, TrueColourFrameWritesAs87aOnAGlobalTable)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    const std::string bytes = image.SaveToBytes();
    // Flags 0xF7 announce a global table of 2^(7+1) = 256 entries, so the table has its full size
    // although three colours are in use.
    EXPECT_EQ("GIF87a"s + "\x02\x00\x02\x00\xF7\x00\x00"s, bytes.substr(0, 13));
    // Popularity puts the most frequent colour first, then the others in the order the bottom-up
    // rows meet them, and pads with grey.
    EXPECT_EQ("\xFF\x00\x00\x00\x00\xFF\x00\xFF\x00\x80\x80\x80"s, bytes.substr(13, 12));
    // The descriptor's flags are 0, as the frame relies on the global table, and the byte after it
    // is the code size, 8.
    EXPECT_EQ("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x08"s, bytes.substr(afterTable, 11));
    EXPECT_EQ(';', bytes.back());
}

TEST(GifWriting, DelayAddsAGraphicControlAndMakes89a)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    image.Frame(0).FrameDelay = 250;
    const std::string bytes = image.SaveToBytes();
    EXPECT_EQ("GIF89a", bytes.substr(0, 6));
    // 250 milliseconds become 25 hundredths, 0x19 with the low byte first. The closing 0x2C shows
    // that the descriptor follows directly.
    EXPECT_EQ("\x21\xF9\x04\x00\x19\x00\x00\x00\x2C"s, bytes.substr(afterTable, 9));
}

TEST(GifWriting, KeyColourSetsTheTransparentIndexOnlyWhenInTheTable)
{
    struct Case
    {
        TColor key;
        std::string control;
    };
    // Green is index 2 in the table, so the first control has its transparency flag set and names
    // 2. A key colour missing from the table still gets a control, with the flag clear and index
    // 0.
    for (const Case& c : {Case{0x00FF00, "\x21\xF9\x04\x01\x00\x00\x02\x00"s},
                          Case{0x123456, "\x21\xF9\x04\x00\x00\x00\x00\x00"s}}) {
        TGIFImage image;
        image.AppendFrame(ThreeColours());
        image.Frame(0).KeyColor = c.key;
        EXPECT_EQ(c.control, image.SaveToBytes().substr(afterTable, 8));
    }
}

TEST(GifWriting, SecondFrameGetsALocalTableAndTwoFramesLoop)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    image.LoopEnabled = true;
    image.LoopCount = 3;
    const std::string single = image.SaveToBytes();
    // A single frame has nothing to repeat, so the loop settings are left out of the file.
    EXPECT_EQ(std::string::npos, single.find("NETSCAPE2.0"));

    image.AppendFrame(ThreeColours());
    const std::string bytes = image.SaveToBytes();
    EXPECT_EQ("GIF89a", bytes.substr(0, 6));
    // The loop block takes 3 + 11 + 5 = 19 bytes and the twentieth opens the first descriptor. The
    // count of 3 is stored as 0x03 0x00.
    EXPECT_EQ("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x03\x00\x00\x2C"s, bytes.substr(afterTable, 20));
    // The first frame's colours went into the global table, so the frame that follows has to carry
    // its own.
    EXPECT_FALSE(image.Frame(0).OwnColorTable);
    EXPECT_TRUE(image.Frame(1).OwnColorTable);
    // The first descriptor has no table; the second announces 256 entries of its own.
    const std::size_t second = bytes.find("\x2C\x00\x00\x00\x00\x02\x00\x02\x00"s, afterTable);
    const std::size_t third = bytes.find("\x2C\x00\x00\x00\x00\x02\x00\x02\x00"s, second + 1);
    ASSERT_NE(std::string::npos, third);
    EXPECT_EQ('\0', bytes[second + 9]);
    EXPECT_EQ('\x87', bytes[third + 9]);
}

TEST(GifWriting, OneBitFrameStartsWithCodeSizeTwo)
{
    TGIFImage image;
    // One bit a pixel gives a table of two entries, red and blue, but GIF codes start from a size
    // of at least 2, so the code data equals that of the hand-made frames.
    image.AppendFrame(RedBluePixels({0, 1}, 1));
    EXPECT_EQ("GIF87a\x02\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF"s + Descriptor(2, 1) + pixels01 +
                  ";",
              image.SaveToBytes());
}

TEST(GifWriting, SixteenColourFrameTakesSixteenEntriesAndMasksItsPixels)
{
    // Index 17 cannot be a 4-bit pixel: it is written as 17 and 15, that is 1.
    TGIFImage image;
    image.AppendFrame(RedBluePixels({0, 17}, 4));
    const std::string bytes = image.SaveToBytes();
    // Byte 10 holds the screen flags: the low three bits of 0xB3 are 3, for 2^(3+1) = 16 entries
    // of 3 bytes, so the descriptor starts at 13 + 48 = 61.
    EXPECT_EQ("\xB3"s, bytes.substr(10, 1));
    const std::size_t descriptor = 13 + 16 * 3;
    EXPECT_EQ(Descriptor(2, 1) + "\x04"s, bytes.substr(descriptor, 11));
    TGIFImage again;
    again.LoadFromBytes(bytes);
    EXPECT_EQ((std::vector<int>{0, 1}), Indices(again.Frame(0)));
}

TEST(GifWriting, PixelsNotFillingTheFrameAreRefused)
{
    TPalettePixels pixels = RedBluePixels({0, 1}, 8);
    // The frame now claims 2 x 2 pixels and has two indices.
    pixels.height = 2;
    TGIFImage image;
    image.AppendFrame(pixels);
    EXPECT_THROW(image.SaveToBytes(), EInvalidGraphicOperation);

    // True colour short of its size is refused before it is reduced, not read past its end.
    TGIFImage truecolour;
    // Three bytes are given where 2 x 2 x 3 = 12 are needed. The reduction refuses this with
    // EInvalidGraphic, the writer above with EInvalidGraphicOperation.
    truecolour.AppendFrame(TTrueColorPixels{2, 2, {255, 0, 0}});
    EXPECT_THROW(truecolour.SaveToBytes(), EInvalidGraphic);
}

TEST(GifWriting, ReadThenWrittenKeepsEachFramesData)
{
    // Code size 2, two bytes, then the 3-bit codes 4 (clear), 0, 1 and 5 (end).
    const std::string frameData = "\x02\x02\x44\x0A\x00"s;
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x05, 7, 1) + Descriptor(2, 1) +
                        frameData + Descriptor(2, 1, 0x40) + frameData + ";");
    // The file must come back byte for byte, with the interlace flag on the second frame and the
    // graphic control before the first one alone.
    EXPECT_EQ(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x05, 7, 1) + Descriptor(2, 1) + frameData +
                  Descriptor(2, 1, 0x40) + frameData + ";",
              image.SaveToBytes());
}

TEST(GifWriting, CommentLinesAreCutAndEmptyOnesDropped)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    // A sub-block states its length in one byte, so a line is cut at 255. An empty line would be a
    // block of length 0, which ends the comment.
    image.Comment() = {std::string(300, 'a'), "", "b"};
    const std::string bytes = image.SaveToBytes();
    EXPECT_EQ("GIF89a", bytes.substr(0, 6));
    // The tail is 3 + 255 + 2 + 2 = 262 bytes: the extension's start with its first length, the
    // long line, the short line with its length, and the end marks.
    EXPECT_EQ("\x21\xFE\xFF"s + std::string(255, 'a') + "\x01" + "b" + "\x00;"s,
              bytes.substr(bytes.size() - 262));
    TGIFImage again;
    again.LoadFromBytes(bytes);
    EXPECT_EQ((std::vector<std::string>{std::string(255, 'a'), "b"}), again.Comment());
}

TEST(GifWriting, NothingToWriteIsRefused)
{
    TGIFImage image;
    EXPECT_THROW(image.SaveToBytes(), EInvalidGraphicOperation);
    // A frame without pixels counts as nothing to write, just like an image without frames.
    image.AppendFrame(TTrueColorPixels{});
    EXPECT_THROW(image.SaveToBytes(), EInvalidGraphicOperation);
}

TEST(GifWriting, LongRunsRestartTheTableAndReadBack)
{
    // Enough varied pixels to fill the 4096-code table several times over.
    TPalettePixels pixels;
    pixels.width = 301;
    pixels.height = 97;
    for (int i = 0; i < 256; ++i)
        pixels.palette[i] = {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)};
    // A fixed seed makes the same pixels on each run, and the unsigned arithmetic wraps around as
    // intended.
    std::uint32_t seed = 12345;
    for (int i = 0; i < pixels.width * pixels.height; ++i) {
        seed = seed * 1103515245 + 12345;
        // Runs of 13 equal indices, wrapping at 256, are broken at each seventh pixel by a noisy
        // one, so long matches and new strings both occur. The noise comes from the upper bits, as
        // the low bits of such a generator repeat quickly.
        pixels.indices.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? seed >> 16 : i / 13));
    }
    TGIFImage image;
    image.AppendFrame(pixels);
    TGIFImage again;
    again.LoadFromBytes(image.SaveToBytes());
    EXPECT_FALSE(again.Frame(0).FrameDamaged);
    // A clear code or a change of code width out of step between writer and reader would shift the
    // pixels from there on.
    EXPECT_EQ(pixels.indices, again.Frame(0).Pixels().indices);
}

// What a GIF picture's progress notices told, in order.
struct Notice
{
    TProgressStage stage;
    int percent;
    std::string message;
    // Lets a case compare the whole list of notices at once, order included.
    bool operator==(const Notice&) const = default;
};

struct ProgressLog
{
    // The handler keeps a pointer to this log, so the log must stay where it is for as long as the
    // image may report progress.
    explicit ProgressLog(TGIFImage& image)
    {
        image.OnProgress = [this](TProgressStage stage, int percent, const std::string& message) {
            notices.push_back({stage, percent, message});
            // The notice is stored before the work is given up, so the log shows the one that
            // caused it. An empty abortAt equals no stage.
            if (stage == abortAt)
                Abort();
        };
    }
    std::vector<Notice> notices;
    // A handler that gives the work up at the first notice of that stage.
    std::optional<TProgressStage> abortAt;
};

TEST(GifProgress, DecodingTellsItsStartTheShareOfTheCodesReadAndItsEnd)
{
    // The five interlaced rows: 3 bytes of codes. The clear code brings in the first byte, the
    // third code the second, the sixth (the last pixel, after which decoding ends) the third.
    TGIFImage image;
    ProgressLog log(image);
    image.LoadFromBytes(LogicalScreen("GIF87a", 1, 5) + Descriptor(1, 5, 0x40) +
                        "\x02\x03\x04\x12\x50\x00;"s);
    // Six codes give three running notices, one for each byte taken in; a third and two thirds are
    // rounded down to 33 and 66.
    EXPECT_EQ(log.notices, (std::vector<Notice>{{psStarting, 0, ""},
                                                {psRunning, 33, ""},
                                                {psRunning, 66, ""},
                                                {psRunning, 100, ""},
                                                {psEnding, 100, ""}}));

    // A refusal ends the notices with its message.
    StrictReading strict;
    // The image still reports to the same log, so the notices of the first load have to go.
    log.notices.clear();
    EXPECT_THROW(image.LoadFromBytes(LogicalScreen("GIF87a", 2, 1) + Descriptor(2, 1) + "\x0C\x01\x00\x00;"s),
                 EInvalidGraphicOperation);
    EXPECT_EQ(log.notices,
              (std::vector<Notice>{{psStarting, 0, ""}, {psEnding, 0, "GIF code size not in range 2 to 9"}}));
}

TEST(GifProgress, EncodingTellsItsStartTheShareOfTheRowsWrittenAndItsEnd)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    ProgressLog log(image);
    const std::string written = image.SaveToBytes();
    // The frame has two rows, so each one written adds 50 percent.
    EXPECT_EQ(log.notices,
              (std::vector<Notice>{
                  {psStarting, 0, ""}, {psRunning, 50, ""}, {psRunning, 100, ""}, {psEnding, 100, ""}}));

    // A frame with nothing in it is refused, and the notices end with the refusal.
    TGIFImage empty;
    empty.AppendFrame(TTrueColorPixels{});
    ProgressLog refused(empty);
    EXPECT_THROW(empty.SaveToBytes(), EInvalidGraphicOperation);
    EXPECT_EQ(refused.notices,
              (std::vector<Notice>{{psStarting, 0, ""}, {psEnding, 0, "No GIF Data to write"}}));
}

TEST(GifProgress, AnEncodingGivenUpFromTheHandlerLeavesNoDataBehind)
{
    TGIFImage image;
    image.AppendFrame(ThreeColours());
    ProgressLog log(image);
    log.abortAt = psRunning;
    // Abort() in the handler surfaces as EAbort from SaveToBytes, after a closing notice with
    // percent 0 and the message.
    EXPECT_THROW(image.SaveToBytes(), EAbort);
    EXPECT_EQ(
        log.notices,
        (std::vector<Notice>{{psStarting, 0, ""}, {psRunning, 50, ""}, {psEnding, 0, "Operation aborted"}}));
    // Neither half-written codes nor the table made for them may stay with the frame, or a later
    // save could find them there.
    EXPECT_TRUE(image.Frame(0).item->data.empty());
    EXPECT_EQ(image.Frame(0).item->table.count, 0);

    // Written again without the handler giving up, the image is whole.
    log.abortAt.reset();
    TGIFImage again;
    again.LoadFromBytes(image.SaveToBytes());
    EXPECT_EQ(again.Frame(0).Width(), 2);
    EXPECT_FALSE(again.Frame(0).FrameDamaged);
}

TEST(PictureKinds, TheGifAndIconKindsAreFoundOnceRegisteredAndTheBitmapAlways)
{
    // The registry outlives a single case, so this holds only if no earlier one left the GIF kind
    // registered.
    EXPECT_EQ(FindPictureKindByExtension("gif"), std::nullopt);
    RegisterGifImage();
    RegisterClipIcon();
    const TPictureKind gif{"TGIFImage", "gif", "CompuServe GIF Image", CF_GIF};
    // Lookup ignores case and one leading dot.
    for (const char* extension : {"gif", ".gif", "GIF", ".Gif"})
        EXPECT_EQ(FindPictureKindByExtension(extension), gif) << extension;
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_GIF), gif);
    EXPECT_EQ(FindPictureKindByExtension("bmp")->Name, "TBitmap");
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_BITMAP)->Name, "TBitmap");
    // If the two formats were equal, a lookup by format could not tell the kinds apart.
    ASSERT_NE(CF_ICON, CF_GIF);
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_ICON)->Name, "TIcon");
    EXPECT_EQ(FindPictureKindByExtension("png"), std::nullopt);
    EXPECT_EQ(FindPictureKindByExtension(""), std::nullopt);
    EXPECT_EQ(FindPictureKindByClipboardFormat(NoClipboardFormat), std::nullopt);

    // Registered again under its name, a kind takes the place of the one before.
    RegisterPictureKind({"TIcon", "icon", "Icons again", CF_ICON});
    // The name alone decides what is replaced: the new entry has the extension "icon", so "ico" is
    // gone although it was not removed by itself.
    EXPECT_EQ(FindPictureKindByExtension("ico"), std::nullopt);
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_ICON),
              (TPictureKind{"TIcon", "icon", "Icons again", CF_ICON}));

    UnregisterGifImage();
    EXPECT_EQ(FindPictureKindByExtension("gif"), std::nullopt);
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_GIF), std::nullopt);
    // Removing the GIF kind leaves the icon in place, so it is removed separately to give later
    // cases a clean registry.
    EXPECT_EQ(FindPictureKindByClipboardFormat(CF_ICON)->Name, "TIcon");
    UnregisterPictureKind("TIcon");
}

} // namespace
