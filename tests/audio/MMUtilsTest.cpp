/*
 * Pins down the edge behaviour of small helper functions that the audio code builds on: integer
 * and floating arithmetic, ranges, raw memory, waiting, file sizes and disk space, texts, bitmaps
 * and control coordinates. The cases share no fixture, so they can run in any order. Where one
 * rule has several inputs, a local table is looped over, and the streamed message names the row
 * that failed. Within a case order can matter, since later checks often reuse buffers or pictures
 * that earlier calls changed.
 */
#include "audio/MMUtils.h"

#include "../support/FilledBitmap.h"
#include "../support/PlaceControl.h"
#include "../support/TempFolder.h"
#include "audio/MMMath.h"
#include "audio/MMMulDiv.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(KitMulDiv, KeepsTheWholeProductAndRoundsHalvesAwayFromZero)
{
    // 65536 x 65536 does not fit in 32 bits.
    EXPECT_EQ(MulDiv32(65536, 65536, 65536), 65536);
    // The plain division drops the fraction: -3.5 becomes -3, where MulDivRound below gives -4 for
    // the same input.
    EXPECT_EQ(MulDiv32(-7, 1, 2), -3);
    struct Case
    {
        int a, b, c, rounded;
    };
    // The last row needs both the wide product and the rounding: 4294967296 / 131073 is about
    // 32767.75, so 32768. The row with divisor -2 shows that the sign of the quotient, not of the
    // first factor, sets the direction.
    for (const Case& c : {Case{5, 1, 2, 3}, Case{-5, 1, 2, -3}, Case{4, 1, 3, 1}, Case{7, 1, 2, 4},
                          Case{-7, 1, 2, -4}, Case{5, 1, -2, -3}, Case{65536, 65536, 131073, 32768}})
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.rounded) << c.a << " x " << c.b << " / " << c.c;
    // The count is taken modulo 32, so 33 shifts by 1, and the sign is kept: -8 becomes -4. In
    // plain C++ a shift of a 32-bit int by 33 is undefined.
    EXPECT_EQ(ShiftRight(-8, 33), -4);
    EXPECT_EQ(MulDiv64(std::int64_t{1} << 40, 3, 2), std::int64_t{3} << 39);
    EXPECT_EQ(MulDiv64(-7, 1, 2), -3);
}

TEST(KitMath, FloorGoesDownForNegativeFractions)
{
    struct Case
    {
        long double x;
        int floor;
    };
    // Truncation would pass the positive rows but turn -0.5 into 0 and -2.25 into -2. Whole
    // numbers must stay as they are, negative ones too.
    for (const Case& c : {Case{-0.5L, -1}, Case{2.0L, 2}, Case{-2.0L, -2}, Case{1.75L, 1}, Case{-2.25L, -3}})
        EXPECT_EQ(Floor(c.x), c.floor) << static_cast<double>(c.x);
    EXPECT_EQ(MaxExt(1, 3), 3);
    EXPECT_EQ(MaxExt(3, 1), 3);
    EXPECT_NEAR(static_cast<double>(Log10(1000)), 3.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Power(9, 0.5L)), 3.0, 1e-12);
}

TEST(KitRanges, TheUnorderedFormsAcceptTheBoundsEitherWayRound)
{
    struct Case
    {
        int v, lo, hi;
        int clamp, clampU;
        bool inRange, inRangeU;
    };
    const Case cases[] = {
        // Lo is tested first: in a reversed range a value below lo becomes lo, any other hi.
        {5, 10, 1, 10, 5, false, true}, {12, 10, 1, 1, 10, false, false}, {0, 10, 1, 10, 1, false, false},
        {5, 1, 10, 5, 5, true, true},   {1, 1, 10, 1, 1, true, true},     {11, 1, 10, 10, 10, false, false},
    };
    for (const Case& c : cases) {
        // For 5 in 10..1, Clamp sees 5 below lo and gives 10, while ClampU puts the bounds in
        // order first and keeps 5. Both bounds belong to the range.
        EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.clamp) << c.v << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(ClampU(c.v, c.lo, c.hi), c.clampU) << c.v << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(InRange(c.v, c.lo, c.hi), c.inRange) << c.v << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(InRangeU(c.v, c.lo, c.hi), c.inRangeU) << c.v << " in " << c.lo << ".." << c.hi;
    }
    EXPECT_EQ(Min(3, -2), -2);
    EXPECT_EQ(Max(3, -2), 3);
}

using EightBytes = std::array<std::uint8_t, 8>;

TEST(KitMemory, FillsWriteExactlyTheirCount)
{
    EightBytes bytes{};
    bytes.fill(0xEE);
    // A count of zero and a null destination must each write nothing, so the bytes keep their 0xEE
    // marks.
    FillByte(bytes.data(), 0, 0x11);
    FillByte(nullptr, 4, 0x11);
    EXPECT_EQ(bytes, EightBytes({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    FillByte(bytes.data() + 1, 3, 0x11);
    EXPECT_EQ(bytes, EightBytes({0xEE, 0x11, 0x11, 0x11, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Six bytes: the value once, low byte first, then its low byte twice.
    FillLong(bytes.data(), 6, 0x44332211);
    EXPECT_EQ(bytes, EightBytes({0x11, 0x22, 0x33, 0x44, 0x11, 0x11, 0xEE, 0xEE}));
}

TEST(KitMemory, MoveCopiesOverlappingRangesEitherWay)
{
    EightBytes up{1, 2, 3, 4, 5, 6, 7, 8};
    // The source comes first, then the destination. A plain ascending copy would read bytes it had
    // already overwritten and leave 1, 2, 1, 2, 1, 2, 1, 8.
    Move(up.data(), up.data() + 2, 5);
    EXPECT_EQ(up, EightBytes({1, 2, 1, 2, 3, 4, 5, 8}));
    EightBytes down{1, 2, 3, 4, 5, 6, 7, 8};
    // Here the destination lies below the source, so a descending copy is the one that would spoil
    // the data.
    Move(down.data() + 2, down.data(), 5);
    EXPECT_EQ(down, EightBytes({3, 4, 5, 6, 7, 6, 7, 8}));
    // The first bytes differ (1 and 6), yet a comparison of no bytes is true. The last check
    // matches 3, 4, 5 in both results.
    EXPECT_TRUE(Compare(up.data(), down.data() + 5, 0));
    EXPECT_FALSE(Compare(up.data() + 3, down.data(), 1));
    EXPECT_TRUE(Compare(up.data() + 4, down.data(), 3));
}

TEST(KitMemory, BlocksStartZeroedAndTheFreedPointerIsCleared)
{
    void* block = GlobalAllocPtrZero(16);
    const std::array<std::uint8_t, 16> zero{};
    EXPECT_TRUE(Compare(block, zero.data(), zero.size()));
    GlobalFreePtrNil(block);
    EXPECT_EQ(block, nullptr);
    // Freeing again is allowed because the first call set the variable itself to null.
    GlobalFreePtrNil(block);
    EXPECT_EQ(block, nullptr);
}

TEST(KitWait, NoTimeReturnsAtOnce)
{
    // The wait runs on a thread of its own, so that one that never ends fails this case rather than
    // holding up the run: the bound only keeps a broken case from hanging, it measures nothing.
    const auto returned = std::make_shared<std::promise<void>>();
    const std::future<void> done = returned->get_future();
    // The lambda holds its own share of the promise, because a detached thread may outlive this
    // case and a reference to a local would dangle.
    std::thread([returned] {
        Wait(0);
        returned->set_value();
    }).detach();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

TEST(KitFiles, SizesAndDiskSpace)
{
    TempFolder folder;
    WriteTestFile(folder.File("five.wav"), "12345");
    EXPECT_EQ(FileSizeOf(folder.File("five.wav")), 5);
    EXPECT_EQ(FileSizeOf(folder.File("none.wav")), -1);
    EXPECT_TRUE(EnoughDiskSpace(folder.File("new.wav"), 0));

    // A folder that does not exist has no disk to ask.
    const std::string lost = folder.File("missing/deeper/take.wav");
    // Both start at -5 so that the checks below prove the failing call wrote them. With a total of
    // 1, a free / total ratio still divides.
    std::int64_t free = -5;
    std::int64_t total = -5;
    EXPECT_FALSE(DiskFree(lost, free, total));
    EXPECT_EQ(free, 0);
    EXPECT_EQ(total, 1);
    // Even a request for 0 bytes fails here, unlike the one above for a new file in an existing
    // folder.
    EXPECT_FALSE(EnoughDiskSpace(lost, 0));
}

TEST(KitTexts, AreNumberedFromTheKitsBase)
{
    EXPECT_EQ(LoadKitString(61), "Invalid DeviceID");
    EXPECT_EQ(LoadKitString(70), "The actual device can''t play this format");
    EXPECT_EQ(LoadKitString(163), "Unable to close device");
    // Texts the kit never shows are not carried.
    EXPECT_EQ(LoadKitString(5), "");
    EXPECT_EQ(LoadKitString(28061), "");
}

TEST(KitBitmaps, TransparentDrawingLeavesTheKeyColourOut)
{
    // A 3 x 2 picture: red with a fuchsia key in its middle column.
    TBitmap picture;
    FillBitmap(picture, 3, 2, clRed);
    picture.Canvas().SetPixels(1, 0, clFuchsia);
    picture.Canvas().SetPixels(1, 1, clFuchsia);
    picture.Canvas().SetPixels(0, 1, clBlue);
    // The corner is the bottom left pixel, (0, 1), the one blue pixel. A point outside is moved to
    // the nearest edge, so (-4, 9) reads (0, 1) as well.
    EXPECT_EQ(BitmapCornerColor(picture), clBlue);
    EXPECT_EQ(BitmapPixel(picture, Point(-4, 9)), clBlue);

    TBitmap target;
    FillBitmap(target, 6, 4, clWhite);
    // The right two columns of the picture at (2, 1): the key column lets white through.
    DrawTransparent(target.Canvas(), picture, 2, 1, clFuchsia, Rect(1, 0, 3, 2));
    const TColor expected[4][6] = {
        {clWhite, clWhite, clWhite, clWhite, clWhite, clWhite},
        {clWhite, clWhite, clWhite, clRed, clWhite, clWhite},
        {clWhite, clWhite, clWhite, clRed, clWhite, clWhite},
        {clWhite, clWhite, clWhite, clWhite, clWhite, clWhite},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.Canvas().Pixels(x, y), expected[y][x]) << x << ", " << y;
    // The whole picture now goes over the same target at (0, 2), so its lower row falls on y = 3:
    // blue, key, red.
    DrawBitmapTransparent(target.Canvas(), picture, 0, 2, clFuchsia);
    EXPECT_EQ(target.Canvas().Pixels(0, 3), clBlue);
    EXPECT_EQ(target.Canvas().Pixels(1, 3), clWhite);
    EXPECT_EQ(target.Canvas().Pixels(2, 2), clRed);
}

TEST(KitControls, APointOfAControlInItsFormsTerms)
{
    TForm form(nullptr);
    auto* outer = PlaceControl<TPanel>(form, 10, 20, 100, 100);
    auto* inner = PlaceControl<TPanel>(*outer, 5, 7, 50, 50);
    // The offsets of both panels are added to the point: 10 + 5 + 1 = 16 and 20 + 7 + 2 = 29.
    EXPECT_EQ(ControlToFormPoint(form, *inner, Point(1, 2)), Point(16, 29));
}

} // namespace
