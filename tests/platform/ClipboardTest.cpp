/*
 * Checks that a registered format keeps its number, and that what is set between Open and Close
 * adds up to one content, while a format set outside that pair starts a new one.
 */
#include "platform/ui/Clipbrd.h"
#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

TEST(Clipboard, RegisteredFormatsKeepTheirNumber)
{
    const TClipboardFormat first = RegisterClipboardFormat("Clipboard test A");
    const TClipboardFormat second = RegisterClipboardFormat("Clipboard test B");
    // Windows gives registered formats numbers from 0xC000 up, apart from built-in ones such as
    // CF_BITMAP.
    EXPECT_GE(first, 0xC000u);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, RegisterClipboardFormat("Clipboard test A"));
}

TEST(Clipboard, FormatsSetTogetherMakeOneContent)
{
    const TClipboardFormat bytesFormat = RegisterClipboardFormat("Clipboard test bytes");
    const TClipboardFormat otherFormat = RegisterClipboardFormat("Clipboard test other");
    TBitmap picture;
    FillBitmap(picture, 2, 3, clRed);

    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    // The s suffix keeps all three bytes; a plain literal would end at the zero byte.
    clipboard.SetAsBytes(bytesFormat, "a\0b"s);
    clipboard.SetBitmap(picture);
    clipboard.Close();

    EXPECT_TRUE(clipboard.HasFormat(bytesFormat));
    EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP));
    EXPECT_FALSE(clipboard.HasFormat(otherFormat));
    EXPECT_EQ("a\0b"s, clipboard.GetAsBytes(bytesFormat));
    EXPECT_EQ("", clipboard.GetAsBytes(otherFormat));
    TBitmap pasted;
    ASSERT_TRUE(clipboard.GetBitmap(pasted));
    EXPECT_EQ(2, pasted.Width());
    EXPECT_EQ(3, pasted.Height());
    // The last pixel of the 2 by 3 picture.
    EXPECT_EQ(clRed, pasted.Canvas().Pixels(1, 2));

    // Set alone, a format replaces the whole content.
    clipboard.SetAsBytes(otherFormat, "c");
    EXPECT_FALSE(clipboard.HasFormat(bytesFormat));
    EXPECT_FALSE(clipboard.HasFormat(CF_BITMAP));
    EXPECT_FALSE(clipboard.GetBitmap(pasted));
    // A failed GetBitmap leaves its target alone, so the width is still that of the earlier paste.
    EXPECT_EQ(2, pasted.Width());
    EXPECT_EQ("c", clipboard.GetAsBytes(otherFormat));

    clipboard.Clear();
    EXPECT_FALSE(clipboard.HasFormat(otherFormat));
}

} // namespace
