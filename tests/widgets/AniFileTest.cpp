/*
 * Builds animated cursor files as byte strings and checks what TAnimatedCursor makes of them.
 * Header and Frames write the main chunks, Form wraps them, and LoadFromBytes takes the result or
 * throws EInvalidGraphic. A loaded cursor is then asked by step, not by stored icon, so its
 * answers already take in the sequence and the rates. Broken files go through AniErrorOf, which
 * turns a refusal into a string to compare.
 */
#include "widgets/AniFile.h"

#include "tests/support/TempFolder.h"
#include "tests/widgets/RiffBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace {

using namespace std::string_literals;

// The header: 36 bytes, frames and steps, a 32 x 32 picture, default rate, icon frames (flag 1)
// plus a sequence (flag 2) when asked.
std::string Header(std::uint32_t frames, std::uint32_t steps, std::uint32_t rate, std::uint32_t flags = 1)
{
    return Chunk("anih", Dwords({36, frames, steps, 32, 32, 0, 0, rate, flags}));
}

// The frames list; the icons' bytes stand for icon files, which the reader does not look into.
std::string Frames(std::initializer_list<std::string> icons)
{
    std::string list = "fram";
    for (const std::string& icon : icons)
        list += Chunk("icon", icon);
    return Chunk("LIST", list);
}

// Gives the refusal's message, or an empty string when the bytes load, so a broken file that is
// accepted fails the comparison. Another type of exception passes through and fails the test.
std::string AniErrorOf(const std::string& bytes)
{
    TAnimatedCursor cursor;
    try {
        cursor.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic& e) {
        return e.what();
    }
    return "";
}

TEST(AnimatedCursor, StepsShowTheFramesInOrderAtTheDefaultRate)
{
    TAnimatedCursor cursor;
    // INFO holds 7 bytes and the first icon 3, so a pad byte follows both. The reader must step
    // over it to find the next chunk, yet leave it out of the icon.
    cursor.LoadFromBytes(Form(Header(2, 2, 10) + Chunk("INFO", "skipped") + Frames({"one", "second"})));
    ASSERT_EQ(2, cursor.FrameCount());
    EXPECT_EQ("one", cursor.FrameIcon(0));
    EXPECT_EQ("second", cursor.FrameIcon(1));
    EXPECT_EQ(1, cursor.Frame(1).icon);
    EXPECT_EQ(10, cursor.Frame(1).rate);
}

TEST(AnimatedCursor, SequenceAndRatesChooseFrameAndTimeOfEachStep)
{
    TAnimatedCursor cursor;
    cursor.LoadFromBytes(Form(Header(2, 3, 10, 3) + Chunk("rate", Dwords({5, 6, 7})) +
                              Chunk("seq ", Dwords({1, 0, 1})) + Frames({"A", "B"})));
    // Three steps share two icons: the sequence 1, 0, 1 gives B, A, B, and the rates 5, 6, 7 win
    // over the header's 10.
    ASSERT_EQ(3, cursor.FrameCount());
    const std::string icons[3] = {"B", "A", "B"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[i], cursor.FrameIcon(i)) << i;
        EXPECT_EQ(5 + i, cursor.Frame(i).rate) << i;
    }
}

TEST(AnimatedCursor, OddChunkMayEndTheFileWithoutItsPad)
{
    TAnimatedCursor cursor;
    std::string bytes = Form(Header(1, 1, 4) + Frames({"odd"}));
    bytes.pop_back();
    // The lengths of the form and the list still count the pad byte the file lost.
    bytes[4] = static_cast<char>(bytes[4] - 1);
    // The list follows the 12-byte form head and the 44-byte anih chunk, with its length 4 bytes
    // in, at 60. It falls from 16 to 15 and the form's from 72 to 71, so changing the low byte is
    // enough.
    bytes[12 + 44 + 4] = static_cast<char>(bytes[12 + 44 + 4] - 1);
    cursor.LoadFromBytes(bytes);
    EXPECT_EQ("odd", cursor.FrameIcon(0));
}

TEST(AnimatedCursor, LengthsAndCountsThatDoNotHoldTogetherAreRefused)
{
    const std::string frames = Frames({"A", "B"});
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Two entries aim at 32-bit overflow. A chunk length of 0xFFFFFFF0 added to its data's offset,
    // 20, wraps to 4 and would seem to fit; 0x40000001 steps of 4 bytes also wrap to 4, the size
    // of the one-entry sequence supplied.
    const Case cases[] = {
        {"not a RIFF form", "RIFX" + Form(Header(2, 2, 1) + frames).substr(4)},
        {"another form type", "RIFF" + Dwords({4}) + "AVI "},
        {"form longer than the file", "RIFF" + Dwords({1000}) + "ACON" + Header(2, 2, 1) + frames},
        {"form shorter than its type", "RIFF" + Dwords({2}) + "ACON"},
        {"chunk longer than the form", Form("anih" + Dwords({0xFFFFFFF0}) + Dwords({36}))},
        {"chunk header cut short", Form(Header(2, 2, 1) + frames + "rat")},
        {"icon longer than its list", Form(Header(1, 1, 1) + Chunk("LIST", "fram"
                                                                           "icon" +
                                                                               Dwords({9}) + "A"))},
        {"no header", Form(frames)},
        {"header too short", Form(Chunk("anih", Dwords({36, 2, 2})) + frames)},
        {"more frames than icons", Form(Header(3, 3, 1) + frames)},
        {"fewer frames than icons", Form(Header(1, 1, 1) + frames)},
        {"no steps", Form(Header(2, 0, 1) + frames)},
        {"more steps than frames without a sequence", Form(Header(2, 3, 1) + frames)},
        {"raw bitmap frames", Form(Header(2, 2, 1, 0) + frames)},
        {"rate table of the wrong length", Form(Header(2, 2, 1) + Chunk("rate", Dwords({1})) + frames)},
        {"sequence of the wrong length",
         Form(Header(2, 2, 1, 3) + Chunk("seq ", Dwords({0, 1, 1})) + frames)},
        {"step counted past the 32-bit tables",
         Form(Header(2, 0x40000001, 1, 3) + Chunk("seq ", Dwords({0})) + frames)},
        {"sequence names a missing frame", Form(Header(2, 2, 1, 3) + Chunk("seq ", Dwords({0, 2})) + frames)},
    };
    for (const Case& c : cases)
        EXPECT_EQ("Animated cursor is not valid", AniErrorOf(c.bytes)) << c.what;
}

TEST(AnimatedCursor, RefusedFileLeavesTheCursorAsItWas)
{
    TAnimatedCursor cursor;
    cursor.LoadFromBytes(Form(Header(1, 1, 4) + Frames({"kept"})));
    // The header promises two frames but the list holds one icon, which shows only once the list
    // is read; nothing taken in before that may reach the cursor.
    EXPECT_THROW(cursor.LoadFromBytes(Form(Header(2, 2, 1) + Frames({"A"}))), EInvalidGraphic);
    ASSERT_EQ(1, cursor.FrameCount());
    EXPECT_EQ("kept", cursor.FrameIcon(0));
}

// The fuzzer's corpus and the inputs that once crashed it: each is read or refused, and every
// step read names one of the file's icons.
TEST(AnimatedCursor, EveryFuzzSeedIsReadOrRefused)
{
    int seeds = 0, read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(FRETSCRIPT_SOURCE_DIR) + "/fuzz/seeds/AniFile")) {
        ++seeds;
        SCOPED_TRACE(entry.path().filename().string());
        TAnimatedCursor cursor;
        try {
            cursor.LoadFromBytes(ReadTestFile(entry.path().string()));
        } catch (const EInvalidGraphic&) {
            continue;
        }
        ++read;
        for (int i = 0; i < cursor.FrameCount(); ++i)
            EXPECT_NO_THROW(cursor.FrameIcon(i));
    }
    // An empty folder, or a reader that refuses every seed, would pass the loop without checking a
    // single step.
    EXPECT_GT(seeds, 0);
    EXPECT_GT(read, 0);
}

} // namespace
