/*
 * Checks the cache of pictures behind the standard button kinds. A glyph from ButtonKindGlyph is
 * compared pixel by pixel with the picture decoded from WidgetPictureBytes, while the count of
 * kept glyphs shows when one is read and when it is released. That cache outlives a single test,
 * so the fixture requires it to be empty at the start and empties it at the end.
 */
#include "widgets/RzButton.h"

#include "platform/ui/Graphics.h"
#include "widgets/WidgetPictures.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

constexpr int GlyphSize = 16;

// Every test starts as the program does, with no glyph kept, and leaves none behind.
class ButtonKindGlyphs : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(0, CachedButtonKindGlyphs()); }
    void TearDown() override { FreeButtonKindGlyphs(); }
};

struct TGlyphCase
{
    TRzButtonKind kind;
    std::string_view picture;
};

bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    // Comparing sizes first keeps the loops below from reading outside the smaller picture.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y))
                return false;
    return true;
}

TEST_F(ButtonKindGlyphs, EachStandardKindShowsThePictureOfItsName)
{
    const TGlyphCase cases[] = {
        {bkOK, "RZBTNBMP_OK"},       {bkCancel, "RZBTNBMP_CANCEL"}, {bkHelp, "RZBTNBMP_HELP"},
        {bkYes, "RZBTNBMP_YES"},     {bkNo, "RZBTNBMP_NO"},         {bkClose, "RZBTNBMP_CLOSE"},
        {bkAbort, "RZBTNBMP_ABORT"}, {bkRetry, "RZBTNBMP_RETRY"},   {bkIgnore, "RZBTNBMP_IGNORE"},
        {bkAll, "RZBTNBMP_ALL"},
    };
    for (const TGlyphCase& c : cases) {
        SCOPED_TRACE(c.picture);
        TBitmap expected;
        ASSERT_TRUE(expected.LoadFromImageBytes(WidgetPictureBytes(c.picture)));
        EXPECT_EQ(GlyphSize, expected.Width());
        EXPECT_EQ(GlyphSize, expected.Height());
        const TBitmap* glyph = ButtonKindGlyph(c.kind);
        ASSERT_NE(nullptr, glyph);
        EXPECT_TRUE(SamePixels(expected, *glyph));
    }
    EXPECT_EQ(10, CachedButtonKindGlyphs());
    // The kinds' pictures all differ, so none stands in for another.
    for (const TGlyphCase& a : cases) {
        for (const TGlyphCase& b : cases) {
            // Takes a pair of kinds once and skips a kind against itself: ten kinds give 45
            // comparisons.
            if (a.kind < b.kind) {
                EXPECT_FALSE(SamePixels(*ButtonKindGlyph(a.kind), *ButtonKindGlyph(b.kind)))
                    << a.picture << " " << b.picture;
            }
        }
    }
}

TEST_F(ButtonKindGlyphs, AreReadOnceOnFirstNeedAndFreedAtTheEnd)
{
    // The custom kind has no picture, and asking for it leaves no entry in the cache.
    EXPECT_EQ(nullptr, ButtonKindGlyph(bkCustom));
    EXPECT_EQ(0, CachedButtonKindGlyphs());

    const TBitmap* first = ButtonKindGlyph(bkRetry);
    EXPECT_EQ(1, CachedButtonKindGlyphs());
    // Compares addresses, not pixels: a second request must return the very same bitmap.
    EXPECT_EQ(first, ButtonKindGlyph(bkRetry));
    EXPECT_EQ(1, CachedButtonKindGlyphs());

    // TearDown frees again after this, so freeing an empty cache has to work.
    FreeButtonKindGlyphs();
    EXPECT_EQ(0, CachedButtonKindGlyphs());
}

TEST(WidgetPictures, NoPictureOfAnUnknownName)
{
    EXPECT_TRUE(WidgetPictureBytes("RZBTNBMP_CUSTOM").empty());
    EXPECT_TRUE(WidgetPictureBytes("").empty());
}

} // namespace
