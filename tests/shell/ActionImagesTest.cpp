/*
 * Checks how an action's name leads to its picture and what the image strips contain. One index
 * ties the two together: the zero-based line of a name in ActionImages.txt is the number
 * ActionImageIndex returns, and 16 times that number is the left edge of the picture in a strip.
 * The strip tests run once for set 3 and once for set 4.
 */
#include "shell/ActionImages.h"

#include "platform/ui/Graphics.h"
#include "score/uMainFormLink.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int QuarterNote = 81; // Duree_Accord_Noire, line 82 of the list

// Red is the low byte of a TColor, then green, then blue. All three must be below 0x50, so a pure
// red, 0x0000ff, is not dark.
bool IsDark(TColor colour)
{
    const int red = colour & 0xff, green = (colour >> 8) & 0xff, blue = (colour >> 16) & 0xff;
    return red < 0x50 && green < 0x50 && blue < 0x50;
}

TEST(ActionImages, TheListNames166DifferentActionsInTheStripsOrder)
{
    std::ifstream list(FRETSCRIPT_SOURCE_DIR "/resources/icons/ActionImages.txt");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);)
        names.push_back(line);
    // The loop below reads names[0] to names[165], so a wrong count has to end the test here.
    ASSERT_EQ(names.size(), 166u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 166u);
    for (int i = 0; i < 166; ++i)
        EXPECT_EQ(ActionImageIndex(names[i]), i) << names[i];
    // Every picture belongs to an action of the window.
    std::set<std::string> actions;
    for (TMainAction action : AllOf<TMainAction>())
        actions.insert(NameOf(action));
    for (const std::string& name : names)
        EXPECT_TRUE(actions.count(name)) << name;
}

TEST(ActionImages, AnActionFindsItsPictureByItsExactName)
{
    // A different case or a trailing space is enough to miss, and a miss gives -1.
    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        {"EffetNote_DeadNote", 0},  {"Effet_Note_Harmonic_Art12", 8}, {"Fichier_Nouveau", 43},
        {"Duree_Accord_Ronde", 79}, {"Duree_Accord_Noire", 81},       {"Lecture_Stop", 157},
        {"Lecture_AvanceRapide", 165},      {"TBSI_BTHarmonic", -1}, // a drop-down, not an action
        {"effetnote_deadnote", -1}, {"EffetNote_DeadNote ", -1},      {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionImageIndex(c.name), c.index) << '"' << c.name << '"';
}

TEST(ActionImages, OnlySetsThreeAndFourHaveAStrip)
{
    EXPECT_TRUE(ActionImageStrip(0).empty());
    EXPECT_TRUE(ActionImageStrip(2).empty());
    EXPECT_TRUE(ActionImageStrip(5).empty());
    // The strip tests below load each set on its own and would not notice two equal strips.
    EXPECT_NE(ActionImageStrip(3), ActionImageStrip(4));
}

class ActionImageStrips : public testing::TestWithParam<int>
{
};

TEST_P(ActionImageStrips, TheStripHolds166PicturesThatShowTheGroundAroundThem)
{
    TBitmap strip;
    ASSERT_TRUE(strip.LoadFromImageBytes(ActionImageStrip(GetParam())));
    // 166 pictures of 16 pixels each make 2656.
    EXPECT_EQ(strip.Width(), 2656);
    EXPECT_EQ(strip.Height(), 16);

    // On a white ground the quarter note's head is dark and the picture's corners stay white.
    TBitmap ground;
    ground.SetSize(2656, 16);
    ground.Canvas().Draw(0, 0, strip);
    // 81 * 16 = 1296: the head is read at x 1301 and 1302, the corners at 1296 and 1311.
    const int left = QuarterNote * 16;
    EXPECT_TRUE(IsDark(ground.Canvas().Pixels(left + 5, 12)));
    EXPECT_TRUE(IsDark(ground.Canvas().Pixels(left + 6, 12)));
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}})
        EXPECT_EQ(ground.Canvas().Pixels(left + x, y), clWhite) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(ActionImages, ActionImageStrips, testing::Values(3, 4));

} // namespace
