// Windows drawn offscreen as they show, compared with pictures of them that were checked by eye:
// every control whole and readable, no band left empty.

#include "platform/ui/Graphics.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/score/EntryFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path PictureFolder = FRETSCRIPT_SOURCE_DIR "/tests/windows/pictures";

// Writes the picture as a portable pixmap, for a person to look at when it differs.
std::filesystem::path WriteForInspection(TBitmap& picture, const std::string& name)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (name + ".ppm");
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TColor colour = picture.Canvas().Pixels(x, y);
            file.put(char(colour & 0xFF)).put(char((colour >> 8) & 0xFF)).put(char((colour >> 16) & 0xFF));
        }
    return path;
}

// The picture equals, pixel for pixel, the one stored under the name.
void ExpectPictureAsChecked(TBitmap& picture, const std::string& name)
{
    std::ifstream file(PictureFolder / (name + ".png"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    TBitmap checked;
    if (!checked.LoadFromImageBytes(bytes)) {
        ADD_FAILURE() << name << ".png is missing; as drawn now: " << WriteForInspection(picture, name);
        return;
    }
    int differing = picture.Width() * picture.Height();
    if (checked.Width() == picture.Width() && checked.Height() == picture.Height()) {
        differing = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                differing += picture.Canvas().Pixels(x, y) != checked.Canvas().Pixels(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << name << " differs; as drawn now: " << WriteForInspection(picture, name);
}

class WindowPicturesTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(3, 1);
        FillCell(1, 1, {0, 2, 2, 0});
        PlaceCursor(1, 1, 1);
        Config->EcouterDiagramme = false;
    }

    // Shows the window the command opens and takes its picture as the user would see it; the
    // window is then cancelled.
    template <class Command> void TakePictureOfDialog(Command command, TBitmap& picture)
    {
        SetModalResponder([&picture](TForm& form) {
            form.PaintTo(picture);
            return mrCancel;
        });
        command();
        SetModalResponder(nullptr);
    }
};

TEST_F(WindowPicturesTest, TheChordEditorShowsItsButtonsWhole)
{
    TBitmap picture;
    TakePictureOfDialog([this] { Score().EditChordDiagram(); }, picture);
    ExpectPictureAsChecked(picture, "ChordEditor");
}

TEST_F(WindowPicturesTest, ThePreferencesFillTheirGeneralPage)
{
    TBitmap picture;
    TakePictureOfDialog([this] { Score().RunPreferences(); }, picture);
    ExpectPictureAsChecked(picture, "Preferences");
}

} // namespace
