#include "platform/ui/FileCtrl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(MinimizeName, DropsFoldersFromTheFrontUntilThePathFits)
{
    const TCanvas canvas;
    const std::string path = "/home/ann/Scores/Rock";
    struct Case
    {
        // The path is to fit as wide as this text.
        std::string room;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {path, path},
        {"/.../ann/Scores/Rock", "/.../ann/Scores/Rock"},
        {"/.../Scores/Rock", "/.../Scores/Rock"},
        {"/.../Rock", "/.../Rock"},
        // With every folder gone, the root goes too, and at last the "...".
        {".../Rock", ".../Rock"},
        {"Rock", "Rock"},
        {"", "Rock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimizeName(path, canvas, canvas.TextWidth(c.room)), c.shown) << c.room;
    // A width between two steps takes the one that fits.
    EXPECT_EQ(MinimizeName(path, canvas, canvas.TextWidth("/.../Scores/Rock") + 1), "/.../Scores/Rock");
    EXPECT_EQ(MinimizeName("Scores/Rock", canvas, 0), "Rock");
    EXPECT_EQ(MinimizeName("/", canvas, 0), "");
}

} // namespace
