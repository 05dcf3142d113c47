/*
 * Checks how TGIFImage and its frames trade content with other frames, bitmaps, animated cursors,
 * the clipboard and stored data. The sources are mostly small hand-written files whose pixels are
 * index 0, red, then index 1, blue, so one row of colours tells which picture arrived. Assign
 * brings content in and AssignTo hands it to a bitmap. On the clipboard and in ReadData and
 * WriteData, the GIF travels behind a 4-byte length, which must not reach past the bytes that
 * follow it.
 */
#include "tests/support/FilledBitmap.h"
#include "tests/widgets/GifBytes.h"
#include "tests/widgets/RedBluePixels.h"
#include "tests/widgets/RiffBytes.h"
#include "widgets/AniFile.h"
#include "widgets/RxGIF.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Red, blue on a 2 x 1 screen.
const std::string redBlue = LogicalScreen("GIF87a", 2, 1) + Descriptor(2, 1) + pixels01 + ";";

// Reads the top row alone, so taller bitmaps are compared by their first line.
std::vector<TColor> Row(const TBitmap& bitmap)
{
    std::vector<TColor> row;
    for (int x = 0; x < bitmap.Width(); ++x)
        row.push_back(bitmap.Canvas().Pixels(x, 0));
    return row;
}

TEST(GifAssignment, ImageFromOneOfItsOwnFramesKeepsThatFrameAndTheColours)
{
    TGIFImage image;
    // The frames differ in what the test looks for: delays of 7 and 9 hundredths of a second, read
    // as 70 and 90 ms, and a transparent index, 1 (blue), on the second frame only.
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0, 7, 0) + Descriptor(2, 1) +
                        pixels01 + GraphicControl(0x01, 9, 1) + Descriptor(2, 1) + pixels01 + ";");
    ASSERT_EQ(2, image.FrameCount());
    // The source frame is dropped by the reset it causes, and must still be read afterwards.
    image.Assign(image.Frame(1));
    ASSERT_EQ(1, image.FrameCount());
    EXPECT_EQ(0, image.ActiveFrame);
    EXPECT_EQ(90, image.Frame(0).FrameDelay);
    EXPECT_EQ(blue, image.Frame(0).KeyColor);
    EXPECT_EQ(2, image.Data().table.count);
    EXPECT_EQ((TRGBEntry{0, 0, 255}), image.Data().table.entries[1]);
    EXPECT_EQ(2, image.CanvasWidth);
}

TEST(GifAssignment, FrameOfAnotherImageBringsItsImagesColoursAndATableOfItsOwn)
{
    TGIFImage source;
    source.LoadFromBytes(redBlue);
    TGIFImage image;
    image.Assign(source.Frame(0));
    EXPECT_EQ(TGIFImage::gv87a, image.GifVersion);
    EXPECT_EQ(2, image.Data().table.count);
    // The source frame has no table of its own (descriptor flags 0) and draws on its image's
    // global one; the copy must carry those colours itself.
    EXPECT_TRUE(image.Frame(0).OwnColorTable);
    EXPECT_EQ((std::vector<TColor>{red, blue}), Row(image.Frame(0).FrameBitmap()));
}

TEST(GifAssignment, FrameFromAnImageTakesItsActiveFrameOrFrameZero)
{
    TGIFImage source;
    source.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0, 1, 0) + Descriptor(2, 1) +
                         pixels01 + GraphicControl(0, 2, 0) + Descriptor(2, 1) + pixels01 + ";");
    TGIFImage target;
    target.AppendFrame(RedBluePixels({0}, 8));
    // Frame 1 has a delay of 20 ms and frame 0 one of 10. The indices -1 and 5 name no frame, so
    // both fall back to frame 0.
    for (const int active : {1, -1, 5}) {
        SCOPED_TRACE(active);
        source.ActiveFrame = active;
        target.Frame(0).Assign(source);
        EXPECT_EQ(active == 1 ? 20 : 10, target.Frame(0).FrameDelay);
    }
    TGIFImage empty;
    // An image without frames has nothing to give, so the target keeps the 10 ms of the last pass.
    target.Frame(0).Assign(empty);
    EXPECT_EQ(10, target.Frame(0).FrameDelay);
}

TEST(GifAssignment, BitmapBecomesOneTrueColourFrameWithItsKeyColour)
{
    TBitmap bitmap;
    FillBitmap(bitmap, 3, 2, clLime);
    bitmap.Canvas().SetPixels(0, 0, clRed);
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clLime);
    TGIFImage image;
    // Starts from a 2 x 1 picture, so that the assignment has to replace both the old frame and
    // the canvas size, which becomes 3 x 2.
    image.LoadFromBytes(redBlue);
    image.Assign(bitmap);
    ASSERT_EQ(1, image.FrameCount());
    EXPECT_EQ(clLime, image.Frame(0).KeyColor);
    EXPECT_EQ(3, image.CanvasWidth);
    EXPECT_EQ(2, image.CanvasHeight);
    EXPECT_EQ((std::vector<TColor>{clRed, clLime, clLime}), Row(image.Frame(0).FrameBitmap()));

    // An empty bitmap leaves a frame as it was.
    TBitmap none;
    image.Frame(0).Assign(none);
    EXPECT_EQ(3, image.Frame(0).Width());
    // Null clears where an empty bitmap does not: the frame drops to width 0, and the image below
    // loses its frames.
    image.Frame(0).Assign(nullptr);
    EXPECT_EQ(0, image.Frame(0).Width());
    image.Assign(nullptr);
    EXPECT_EQ(0, image.FrameCount());
}

TEST(GifAssignment, ImageIntoABitmapCarriesTheActiveFramesKeyColour)
{
    TGIFImage image;
    image.LoadFromBytes(LogicalScreen("GIF89a", 2, 1) + GraphicControl(0x01, 0, 1) + Descriptor(2, 1) +
                        pixels01 + ";");
    TBitmap bitmap;
    image.AssignTo(bitmap);
    EXPECT_EQ((std::vector<TColor>{red, blue}), Row(bitmap));
    EXPECT_TRUE(bitmap.Transparent());
    EXPECT_EQ(blue, bitmap.TransparentColor());

    // Without an active frame, frame 0's picture alone.
    TBitmap plain;
    image.ActiveFrame = -1;
    image.AssignTo(plain);
    EXPECT_EQ((std::vector<TColor>{red, blue}), Row(plain));
    EXPECT_FALSE(plain.Transparent());

    TGIFImage empty;
    // Assigning from an image without frames leaves the bitmap alone, still 2 pixels wide.
    empty.AssignTo(plain);
    EXPECT_EQ(2, plain.Width());
}

// An icon file of one 32-bit picture, one row: each pixel opaque in its colour, or see-through
// (alpha 0 and its mask bit set) where it is clNone.
std::string Icon(std::initializer_list<TColor> row)
{
    const auto width = static_cast<std::uint32_t>(row.size());
    // The mask row takes 4 bytes because bitmap rows are padded to 32 bits. Only its first byte is
    // filled, so a row may have at most eight pixels; pixel 1, for example, sets 0x80 >> 1 = 0x40.
    std::string pixels, mask(4, '\0');
    int x = 0;
    for (const TColor c : row) {
        const bool clear = c == clNone;
        // TColor keeps red in its low byte, while the picture stores blue, green, red, alpha.
        pixels += {static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                   static_cast<char>(c & 0xFF), static_cast<char>(clear ? 0 : 0xFF)};
        if (clear)
            mask[0] = static_cast<char>(mask[0] | 0x80 >> x);
        ++x;
    }
    // An icon's bitmap header states twice the height, here 2, to cover the colour row and the
    // mask row.
    const std::string image =
        Dwords({40, width, 2}) + "\x01\x00\x20\x00"s +
        Dwords({0, static_cast<std::uint32_t>(pixels.size() + mask.size()), 0, 0, 0, 0}) + pixels + mask;
    // The picture starts at byte 22, after the 6-byte directory and its single 16-byte entry. For
    // two pixels it has 40 + 8 + 4 = 52 bytes.
    return "\0\0\1\0\1\0"s + static_cast<char>(width) + "\x01\0\0\x01\0\x20\0"s +
           Dwords({static_cast<std::uint32_t>(image.size()), 22}) + image;
}

TEST(GifAssignment, AnimatedCursorStepsBecomeFramesWithTheirDelays)
{
    // Two steps, 3 and 7 sixtieths of a second: 50 and 116 ms.
    const std::string header = Dwords({36, 2, 2, 2, 1, 0, 0, 3, 1});
    const std::string list =
        "fram" + Chunk("icon", Icon({clRed, clNone})) + Chunk("icon", Icon({clBlue, clLime}));
    TAnimatedCursor cursor;
    // The rate chunk sets the delays, not the header's default of 3, which would give both steps
    // 50 ms. The second is 7000 / 60 = 116.67, cut to 116.
    cursor.LoadFromBytes(Form(Chunk("anih", header) + Chunk("rate", Dwords({3, 7})) + Chunk("LIST", list)));

    TGIFImage image;
    image.Assign(cursor);
    ASSERT_EQ(2, image.FrameCount());
    EXPECT_EQ(clWindow, image.BackdropColor);
    EXPECT_EQ(50, image.Frame(0).FrameDelay);
    EXPECT_EQ(116, image.Frame(1).FrameDelay);
    // The see-through pixel comes out as clFuchsia, which is also the frame's key colour.
    EXPECT_EQ((std::vector<TColor>{clRed, clFuchsia}), Row(image.Frame(0).FrameBitmap()));
    EXPECT_EQ((std::vector<TColor>{clBlue, clLime}), Row(image.Frame(1).FrameBitmap()));
    EXPECT_EQ(clFuchsia, image.Frame(0).KeyColor);
}

TEST(GifAssignment, AnimatedCursorWhoseIconIsNoPictureIsRefused)
{
    const std::string header = Dwords({36, 1, 1, 1, 1, 0, 0, 3, 1});
    TAnimatedCursor cursor;
    // This load has to succeed, because the cursor reader does not decode icons; the bad picture
    // comes to light only in Assign.
    cursor.LoadFromBytes(Form(Chunk("anih", header) + Chunk("LIST", "fram" + Chunk("icon", "none"))));
    TGIFImage image;
    EXPECT_THROW(image.Assign(cursor), EInvalidGraphic);
}

// Leaves the clipboard empty after each case.
class GifClipboard : public ::testing::Test
{
protected:
    // The destructor runs even when an ASSERT leaves the test body early, so no content carries
    // over to the next case.
    ~GifClipboard() override { Clipboard().Clear(); }
    TClipboard& clipboard = Clipboard();
};

TEST_F(GifClipboard, CopyPutsFrameZeroAsABitmapAndTheGifAfterItsLength)
{
    TGIFImage image;
    image.LoadFromBytes(redBlue);
    image.SaveToClipboardFormat(clipboard);
    TBitmap pasted;
    ASSERT_TRUE(clipboard.GetBitmap(pasted));
    EXPECT_EQ((std::vector<TColor>{red, blue}), Row(pasted));
    const std::string block = clipboard.GetAsBytes(CF_GIF);
    // A block shorter than 4 bytes would make the unsigned size - 4 wrap and substr(4) throw.
    ASSERT_GT(block.size(), 10u);
    EXPECT_EQ(Dwords({static_cast<std::uint32_t>(block.size() - 4)}), block.substr(0, 4));
    // The read frame's data goes back unchanged.
    EXPECT_EQ(redBlue, block.substr(4));
}

TEST_F(GifClipboard, FramesNotYetEncodedGoAsABitmapAlone)
{
    TGIFImage image;
    // The appended frame has pixels but no GIF data yet, and copying does not encode it.
    image.AppendFrame(RedBluePixels({0, 1}, 8));
    image.SaveToClipboardFormat(clipboard);
    EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP));
    EXPECT_FALSE(clipboard.HasFormat(CF_GIF));

    TGIFImage empty;
    // Removes the first image's bitmap, which would otherwise still be found below.
    clipboard.Clear();
    empty.SaveToClipboardFormat(clipboard);
    EXPECT_FALSE(clipboard.HasFormat(CF_BITMAP));
}

TEST_F(GifClipboard, PasteReadsTheGifAndShowsTheClipboardsBitmapInFrameZero)
{
    TBitmap green;
    FillBitmap(green, 2, 1, clLime);
    // Both formats are set between one Open and Close, so that they lie on the clipboard together.
    clipboard.Open();
    // Bytes past the length belong to no one.
    clipboard.SetAsBytes(CF_GIF, Dwords({static_cast<std::uint32_t>(redBlue.size())}) + redBlue + "junk");
    clipboard.SetBitmap(green);
    clipboard.Close();

    TGIFImage image;
    image.LoadFromClipboardFormat(clipboard);
    ASSERT_EQ(1, image.FrameCount());
    EXPECT_EQ(0, image.ActiveFrame);
    EXPECT_EQ((std::vector<TColor>{clLime, clLime}), Row(image.Frame(0).FrameBitmap()));
    // The decoded pixels stay red and blue from the GIF, although the frame shows the green
    // bitmap; the two are held apart.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1}), image.Frame(0).Pixels().indices);

    // A copy of the frame shows the pasted bitmap too.
    TGIFImage copy;
    copy.Assign(image.Frame(0));
    EXPECT_EQ((std::vector<TColor>{clLime, clLime}), Row(copy.Frame(0).FrameBitmap()));
}

TEST_F(GifClipboard, PasteOfABitmapAloneMakesOneFrame)
{
    TBitmap green;
    FillBitmap(green, 2, 1, clLime);
    clipboard.SetBitmap(green);
    TGIFImage image;
    image.LoadFromClipboardFormat(clipboard);
    ASSERT_EQ(1, image.FrameCount());
    EXPECT_EQ((std::vector<TColor>{clLime, clLime}), Row(image.Frame(0).FrameBitmap()));

    clipboard.Clear();
    EXPECT_THROW(image.LoadFromClipboardFormat(clipboard), EInvalidGraphic);
}

TEST_F(GifClipboard, LengthPastTheBlockIsRefused)
{
    // The lengths are one byte too many, a value that wraps to 3 when the 4 bytes of the length
    // are added in 32 bits, and a block of 2 bytes, too short to hold a length.
    for (const std::string& block : {Dwords({static_cast<std::uint32_t>(redBlue.size() + 1)}) + redBlue,
                                     Dwords({0xFFFFFFFF}) + redBlue, "\x05\0"s}) {
        clipboard.SetAsBytes(CF_GIF, block);
        TGIFImage image;
        EXPECT_THROW(image.LoadFromClipboardFormat(clipboard), EInvalidGraphicOperation);
    }
}

TEST(GifData, WindowDescriptionDataIsALengthAndTheGif)
{
    TGIFImage image;
    image.ReadData(Dwords({static_cast<std::uint32_t>(redBlue.size())}) + redBlue);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1}), image.Frame(0).Pixels().indices);
    // A frame that was read and not changed is written back byte for byte, behind the same length.
    EXPECT_EQ(Dwords({static_cast<std::uint32_t>(redBlue.size())}) + redBlue, image.WriteData());
    EXPECT_THROW(image.ReadData(Dwords({static_cast<std::uint32_t>(redBlue.size()) + 1}) + redBlue),
                 EInvalidGraphicOperation);
}

} // namespace
