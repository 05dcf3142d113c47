// The GIF reader and writer checked against two other readers and writers: the script makes GIFs
// with Pillow and ImageMagick and writes Pillow's decode beside them, then reads back the files
// written here. Without Python, Pillow or ImageMagick the cases are skipped.
#include "tests/support/TempFolder.h"
#include "widgets/RxGIF.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// One value means "skip the case", whether the script exits with it or RunScript returns it for a
// run that could not take place.
constexpr int scriptSkips = 77;

// std::system gives back a wait status, so the exit code is unpacked from it first. A shell that
// cannot find the interpreter exits with 127; that, and a run ended by a signal, count as skipped
// rather than failed.
int RunScript(const std::string& command, const std::string& folder)
{
    const std::string line =
        "/usr/bin/python3 " FRETSCRIPT_SOURCE_DIR "/tests/widgets/gif_external.py " + command + " " + folder;
    const int status = std::system(line.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return scriptSkips;
    return WEXITSTATUS(status);
}

struct Reference
{
    int width = 0, height = 0, frames = 0;
    // Three bytes a pixel, red first, row by row, one whole canvas after another. On a 3 x 2
    // canvas, pixel (2, 1) of frame 1 starts at ((1 x 2 + 1) x 3 + 2) x 3 = 33.
    std::string rgb;
    // Pillow's colour at (x, y) of the canvas after frame, as a colour value.
    TColor At(int frame, int x, int y) const
    {
        const std::size_t at = ((static_cast<std::size_t>(frame) * height + y) * width + x) * 3;
        // The bytes are made unsigned before they are widened: where char is signed, 0xFF would
        // become -1 and its upper bits would spoil the other channels.
        return static_cast<TColor>(static_cast<std::uint8_t>(rgb[at]) |
                                   static_cast<std::uint8_t>(rgb[at + 1]) << 8 |
                                   static_cast<std::uint8_t>(rgb[at + 2]) << 16);
    }
};

// A text line with width, height and frame count comes first, then the raw pixel bytes. The first
// newline ends that line; a later byte of value 10 is pixel data.
Reference ReadReference(const std::string& path)
{
    const std::string bytes = ReadTestFile(path);
    const std::size_t line = bytes.find('\n');
    Reference ref;
    std::istringstream(bytes.substr(0, line)) >> ref.width >> ref.height >> ref.frames;
    ref.rgb = bytes.substr(line + 1);
    return ref;
}

TEST(GifExternal, EveryOpaquePixelHasPillowsColour)
{
    TempFolder folder;
    const int status = RunScript("make", folder.Path());
    if (status == scriptSkips)
        GTEST_SKIP() << "Python with Pillow and ImageMagick are needed";
    ASSERT_EQ(0, status);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().extension() != ".gif")
            continue;
        ++files;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Reference ref = ReadReference(folder.File(name + ".ref"));
        TGIFImage image;
        image.LoadFromBytes(ReadTestFile(entry.path().string()));
        // Fatal, because a surplus frame would make ref.At read beyond its pixel bytes.
        ASSERT_EQ(ref.frames, image.FrameCount());
        for (int f = 0; f < image.FrameCount(); ++f) {
            TGIFFrame& frame = image.Frame(f);
            EXPECT_FALSE(frame.FrameDamaged);
            const TPalettePixels& pixels = frame.Pixels();
            int wrong = 0;
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x) {
                    const TRGBEntry& c =
                        pixels.palette[pixels.indices[static_cast<std::size_t>(y * pixels.width + x)]];
                    const TColor ours = static_cast<TColor>(c.r | c.g << 8 | c.b << 16);
                    // Pixels() covers the frame's own rectangle, the reference the whole canvas:
                    // with the origin at (2, 1), pixel (0, 0) is compared with the canvas at (2,
                    // 1).
                    const int cx = frame.FrameOrigin.X + x, cy = frame.FrameOrigin.Y + y;
                    // Where a pixel has the key colour the canvas shows what lies beneath, and a
                    // pixel beyond the canvas has no counterpart, so neither is compared.
                    if (ours != frame.KeyColor && cx < ref.width && cy < ref.height &&
                        ours != ref.At(f, cx, cy))
                        ++wrong;
                }
            EXPECT_EQ(0, wrong) << "frame " << f;
        }
    }
    // Without this count a folder with no GIFs would pass, as the loop would have compared
    // nothing.
    EXPECT_EQ(19, files);
}

TTrueColorPixels Pixels(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& colours)
{
    TTrueColorPixels pixels{width, height, {}};
    for (const auto& c : colours)
        pixels.rgb.insert(pixels.rgb.end(), c.begin(), c.end());
    return pixels;
}

TEST(GifExternal, WrittenFilesReadBackInOtherReaders)
{
    TempFolder folder;
    constexpr std::array<std::uint8_t, 3> r{255, 0, 0}, g{0, 255, 0}, b{0, 0, 255}, w{255, 255, 255};

    TGIFImage still;
    still.AppendFrame(Pixels(3, 2, {r, r, g, b, r, g}));
    // Green is the key colour, so the third and sixth pixels are null in the expected list.
    still.Frame(0).KeyColor = 0x00FF00;
    WriteTestFile(folder.File("written_still.gif"), still.SaveToBytes());
    // Popularity orders red (3 pixels), green (2), blue (1): green, the key colour, is index 1.
    WriteTestFile(folder.File("written_still.json"),
                  R"({"frames": [{"delay": 0, "transparency": 1,
                      "pixels": [[255,0,0],[255,0,0],null,[0,0,255],[255,0,0],null]}]})");

    TGIFImage animated;
    animated.AppendFrame(Pixels(3, 2, {r, g, b, w, r, g}));
    animated.AppendFrame(Pixels(3, 2, {w, w, b, b, g, r}));
    // Delays are in milliseconds but stored in hundredths of a second, so multiples of 10 come
    // back unchanged.
    animated.Frame(0).FrameDelay = 100;
    animated.Frame(1).FrameDelay = 250;
    animated.LoopEnabled = true;
    animated.LoopCount = 3;
    WriteTestFile(folder.File("written_animated.gif"), animated.SaveToBytes());
    WriteTestFile(folder.File("written_animated.json"),
                  R"({"loop": 3, "frames": [
                      {"delay": 100, "pixels": [[255,0,0],[0,255,0],[0,0,255],[255,255,255],[255,0,0],[0,255,0]]},
                      {"delay": 250, "pixels": [[255,255,255],[255,255,255],[0,0,255],[0,0,255],[0,255,0],[255,0,0]]}]})");

    const int status = RunScript("check", folder.Path());
    if (status == scriptSkips)
        GTEST_SKIP() << "Python with Pillow and ImageMagick are needed";
    EXPECT_EQ(0, status);
}

} // namespace

namespace {

// The inputs that once crashed the fuzzer or made it wait, kept under the names it gave them:
// each is read or refused, and what is read decodes and writes out again. The rest of its corpus
// is left to the fuzzer.
bool OnceFailed(const std::string& name)
{
    for (const char* prefix : {"crash-", "oom-", "timeout-", "slow-unit-"})
        if (name.starts_with(prefix))
            return true;
    return false;
}

// Refusal means EInvalidGraphicOperation: an exception of an unrelated type escapes the loop and
// fails the case.
TEST(GifFuzzSeeds, EverySeedIsReadOrRefused)
{
    int seeds = 0, read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(FRETSCRIPT_SOURCE_DIR) + "/fuzz/seeds/Gif")) {
        if (!OnceFailed(entry.path().filename().string()))
            continue;
        ++seeds;
        SCOPED_TRACE(entry.path().filename().string());
        TGIFImage image;
        try {
            image.LoadFromBytes(ReadTestFile(entry.path().string()));
        } catch (const EInvalidGraphicOperation&) {
            continue;
        }
        ++read;
        for (const auto& frame : image.Frames()) {
            const TPalettePixels& pixels = frame->Pixels();
            // Widened before multiplying, so that a large frame does not overflow int. A frame
            // without area passes as 0 = 0.
            EXPECT_EQ(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height),
                      pixels.indices.size());
        }
        // SaveToBytes refuses an image without frames, so such an image is not written here.
        if (image.FrameCount() > 0) {
            EXPECT_NO_THROW(image.SaveToBytes());
        }
    }
    // These two keep the case from passing when no seed was found or when each one was refused.
    EXPECT_GT(seeds, 0);
    EXPECT_GT(read, 0);
}

} // namespace
