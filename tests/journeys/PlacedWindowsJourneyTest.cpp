// Windows as the window system places and sizes them: a file chooser of a deep folder and a message
// box naming a long file lie on the screen whole, their buttons within reach. Under a window manager
// (the journeys' own run on a virtual display) the frames are the manager's; offscreen they are the
// toolkit's own.

#include "platform/ui/Dialogs.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "render/uImpression.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "tests/journeys/Journey.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Shown(const TRect& rect)
{
    return std::to_string(rect.Left) + "," + std::to_string(rect.Top) + " to " + std::to_string(rect.Right) +
           "," + std::to_string(rect.Bottom);
}

class PlacedWindowsJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    }

    // Notes what of the window shown modally now lies off the screen: its frame, the buttons named.
    void LookAtPlace(const std::vector<std::string>& buttons)
    {
        const std::optional<TModalWindowPlace> place = ShownModalWindowPlace();
        ASSERT_TRUE(place.has_value());
        Outside("the window", place->Frame, place->WorkArea);
        for (const std::string& caption : buttons) {
            const auto found =
                std::ranges::find(place->Buttons, caption, &std::pair<std::string, TRect>::first);
            if (found == place->Buttons.end())
                Faults.push_back("no button " + caption);
            else
                Outside("the button " + caption, found->second, place->WorkArea);
        }
    }
    void Outside(const std::string& what, const TRect& rect, const TRect& area)
    {
        if (rect.Left < area.Left || rect.Top < area.Top || rect.Right > area.Right ||
            rect.Bottom > area.Bottom)
            Faults.push_back(what + " (" + Shown(rect) + ") is not within " + Shown(area));
    }

    std::vector<std::string> Faults;
};

} // namespace

TEST_F(PlacedWindowsJourney, TheOpenChooserOfADeepFolderLiesOnTheScreenWithItsButtons)
{
    std::string deep = Folder.File("deep");
    while (deep.size() < 300)
        deep += "/" + std::string(40, 'd');
    std::filesystem::create_directories(deep);
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nR\xE9pertoire=" + deep + "\r\n");
    Start();
    // The program's own chooser as the user gets it, rather than the journeys' answers in its place.
    SetOpenDialogResponder(nullptr);
    Press("Ctrl+O");
    WaitFor("the chooser is shown whole", [] { return ShownModalWindowPlace().has_value(); });
    Do("look at the chooser", [this] { LookAtPlace({"Open", "Cancel"}); });
    // Tied to the main window, which the window manager keeps it above.
    TForm* owner = nullptr;
    Do("cancel the chooser", [&owner] { owner = CancelShownToolkitDialog(); });
    WaitFor("the chooser closes", [] { return !ShownModalWindowPlace().has_value(); });
    ASSERT_TRUE(Go());
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
    EXPECT_EQ(owner, MainForm);
}

TEST_F(PlacedWindowsJourney, APictureExportOfALongNameWritesItsPagesOrSaysWhichFileFailedAndWhy)
{
    // With ".bmp", the 255 bytes a file name may hold: the pages' pictures keep 249 of its x's,
    // leaving room for "_1.bmp".
    const std::string name = std::string(251, 'x') + ".bmp";
    const std::string kept = std::string(249, 'x');
    std::filesystem::create_directories(Folder.File("pictures"));
    Start();
    // One bar a system with the notation staff: eight bars take more than one page.
    Do("the score takes eight bars of a system each", [] {
        Affichage->ShowNotation = 1;
        ParamImp.ForcerNbMesuresParLigne = 1;
        while (Score().BarCount < 8)
            Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    });
    ChooseFromMenu(MenuLetter("View"), {"Vertical Scrolling"});
    AnswerChooser("pictures/" + name);
    ChooseFromMenu(MenuLetter("File"), {"Export", "BMP Image File..."});
    ExpectDialog("BMP Export");
    Press("Return");
    ExpectNoDialog();
    Do("the pages' pictures are there", [this, &kept] {
        EXPECT_TRUE(std::filesystem::exists(Folder.File("pictures/" + kept + "_1.bmp")));
        EXPECT_TRUE(std::filesystem::exists(Folder.File("pictures/" + kept + "_2.bmp")));
    });

    // Into a folder that is not there: the box says so, naming the first page's picture.
    AnswerChooser("missing/" + name);
    ChooseFromMenu(MenuLetter("File"), {"Export", "BMP Image File..."});
    ExpectDialog("BMP Export");
    Press("Return");
    WaitFor("the message box is shown whole",
            [] { return dynamic_cast<TFMyMsg*>(ModalForm()) && ShownModalWindowPlace().has_value(); });
    Do("look at the message box", [this] {
        LookAtPlace({"OK"});
        const TLabel& text = *dynamic_cast<TFMyMsg&>(*ModalForm()).Texte;
        const TPoint at = text.ClientToScreen(Point(0, 0));
        Outside("its text", Rect(at.X, at.Y, at.X + text.Width(), at.Y + text.Height()),
                ShownModalWindowPlace()->Frame);
    });
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
    ASSERT_FALSE(DialogsSeen.empty());
    const std::string& box = DialogsSeen.back();
    EXPECT_EQ(box.substr(box.find(": ") + 2), "The file cannot be opened.\n" +
                                                  Folder.File("missing/" + kept) +
                                                  "_1.bmp\nIts folder does not exist.");
}
