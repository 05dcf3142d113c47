// Windows over windows: every window the program opens lies on the screen with its title bar in
// sight, and a modal window opened from any of them comes up above it, tied to it for the window
// system, even over the windows that stay on top.

#include "dialogs/DlgPisteInserer.h"
#include "midi/DlgMIDIImport.h"
#include "platform/ui/SimulatedInput.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "tests/journeys/MenuWalk.h"
#include "toolbars/TB2Dock.h"
#include "tools/DlgBatterie.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// A MIDI file of format 1 at 480 ticks a quarter: a tempo track, and a track named "Guit" with one
// quarter note E4.
const std::string SmallMidiFile =
    std::string("MThd\0\0\0\6\0\1\0\2\1\xE0", 14) + std::string("MTrk\0\0\0\x0B", 8) +
    std::string("\0\xFF\x51\3\x07\xA1\x20\0\xFF\x2F\0", 11) + std::string("MTrk\0\0\0\x15", 8) +
    std::string("\0\xFF\3\4Guit\0\x90\x40\x64\x83\x60\x80\x40\x40\0\xFF\x2F\0", 21);

// What is wrong with where the window stands, or nothing: its frame lies on the screen, its title
// bar at the top of it in sight; one larger than the screen starts at its top left corner.
std::string PlacementFault(const TForm& window)
{
    const TRect frame = window.FrameBounds();
    const std::string where = " (frame " + std::to_string(frame.Left) + "," + std::to_string(frame.Top) +
                              " to " + std::to_string(frame.Right) + "," + std::to_string(frame.Bottom) + ")";
    if (frame.Top < 0 || frame.Top >= Screen->Height() || frame.Left < 0 || frame.Left >= Screen->Width())
        return "its title bar is off the screen" + where;
    if ((frame.Right > Screen->Width() && frame.Left > 0) ||
        (frame.Bottom > Screen->Height() && frame.Top > 0))
        return "it reaches past the screen" + where;
    return {};
}

// Opens the program's message box from the window, as its commands open their questions and
// errors, and says what is wrong with how it came up, or nothing.
std::string ModalFault(const TForm& window)
{
    struct TSeen
    {
        bool shown = false;
        TForm* tiedTo = nullptr;
        bool onTop = false;
    } seen;
    const HWND looker = AllocateHWnd([&seen](TMessage&) {
        if (TForm* box = ModalForm()) {
            seen = {true, box->TransientFor(), box->StaysOnTop()};
            box->SetModalResult(mrOk);
        }
    });
    PostMessage(looker, WM_USER, 0, 0);
    ShowMessageBox("Fretscript", "A question.", MsgIconInformation, false, MsgDefaultOk, MsgButtonOk);
    DeallocateHWnd(looker);
    if (!seen.shown)
        return "no box came up from it";
    if (seen.tiedTo != &window)
        return "a box opened from it is not tied to it";
    if (window.StaysOnTop() && !seen.onTop)
        return "a box opened from it does not stay on top with it";
    return {};
}

class WindowsJourney : public MenuWalkJourney
{
protected:
    // Opens the MIDI import window on a small file, as File > Import > MIDI does.
    void OpenMidiImport()
    {
        std::ofstream(Folder.File("song.mid"), std::ios::binary) << SmallMidiFile;
        AnswerChooser("song.mid");
        ChooseFromMenu(MenuLetter("File"), {"Import", "MIDI..."});
        WaitFor("the MIDI import window shows", [] { return MIDIImport && MIDIImport->Visible(); });
    }

    // Looks at a window that stays open beside the score.
    void LookAtToolWindow(const std::string& name, std::function<TForm*()> window)
    {
        Do("look at " + name, [this, name, window = std::move(window)] {
            TForm* shown = window();
            ASSERT_NE(shown, nullptr) << name;
            for (const std::string& fault : {PlacementFault(*shown), ModalFault(*shown)})
                if (!fault.empty())
                    Faults.push_back(name + ": " + fault);
        });
    }
};

} // namespace

TEST_F(WindowsJourney, TheMidiImportWindowsQuestionsComeUpAboveItAndItsCloseCloses)
{
    Start();
    // A note typed: the quick import asks first whether to save it.
    Press("5");
    OpenMidiImport();
    // The window stays on top of the others: Add a Track must come up above it.
    Click("2. Add a track...", [] { return MIDIImport->BT_AddTrack; });
    ExpectDialog("Add a Track");
    Do("Add a Track stands above the import window", [] {
        EXPECT_TRUE(MIDIImport->StaysOnTop());
        EXPECT_EQ(ModalForm()->TransientFor(), MIDIImport);
        EXPECT_TRUE(ModalForm()->StaysOnTop());
    });
    EscapeDialog();
    std::string written;
    Do("note what the score holds", [&written] { written = Tablature(1); });
    Click("Import !", [] { return MIDIImport->VT_QuickImport; });
    WaitFor("the question whether to save the changes shows",
            [] { return dynamic_cast<TFMyMsg*>(ModalForm()) != nullptr; });
    Do("the question stands above the import window", [] {
        EXPECT_EQ(ModalForm()->TransientFor(), MIDIImport);
        EXPECT_TRUE(ModalForm()->StaysOnTop());
    });
    // Cancel: the score stays as it was.
    EscapeDialog();
    Click("Close", [] { return MIDIImport->BT_Close; });
    WaitFor("the import window closes", [] { return MIDIImport == nullptr; });
    ASSERT_TRUE(Go());
    EXPECT_NE(written, "-");
    EXPECT_EQ(Tablature(1), written);
}

TEST_F(WindowsJourney, EveryWindowLiesOnTheScreenAndAModalWindowOpenedFromItComesUpAboveIt)
{
    Start();
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    int looked = 0;
    LookAtDialog = [this, &looked](TForm& dialog, const std::string& entry) {
        ++looked;
        for (const std::string& fault : {PlacementFault(dialog), ModalFault(dialog)})
            if (!fault.empty())
                Faults.push_back("\"" + dialog.Caption() + "\" (from " + entry + "): " + fault);
    };
    const TWalk walk = WalkEveryEntry();
    EXPECT_GT(walk.Chosen, 100);
    EXPECT_GT(looked, 30);
    LookAtDialog = nullptr;
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
    Faults.clear();

    // The windows that stay open beside the score.
    OpenMidiImport();
    LookAtToolWindow("the MIDI import window", [] { return MIDIImport; });
    Click("Close", [] { return MIDIImport->BT_Close; });
    WaitFor("the import window closes", [] { return MIDIImport == nullptr; });
    // A drum track added after the first: the cursor goes to it, and the percussion assistant opens.
    ChooseFromMenu(MenuLetter("Track"), {"Add..."});
    ExpectDialog("Add a Track");
    Do("choose a percussion track",
       [] { dynamic_cast<TFPisteInserer&>(*ModalForm()).TypeI->SetItemIndex(1); });
    Press("Return");
    WaitFor("the percussion track's properties show",
            [] { return ModalForm() && dynamic_cast<TFPisteInserer*>(ModalForm()) == nullptr; });
    Press("Return");
    WaitFor("the percussion assistant shows", [] { return Batterie && Batterie->Visible(); });
    // It comes with the cursor: the user goes on typing into the score.
    Do("the keys stay with the score", [this] {
        if (Screen->ActiveForm() != MainForm)
            Faults.push_back("the percussion assistant took the keyboard from the score");
    });
    // A box opened from the assistant once the user works in it, which the window system activates
    // on the user's click (the offscreen display does not).
    Do("the user brings the assistant forward", [] { Batterie->SetFocus(); });
    WaitFor("the assistant is the active window", [] { return Screen->ActiveForm() == Batterie; });
    LookAtToolWindow("the percussion assistant", [] { return Batterie; });
    Do("the percussion assistant leaves the menus and toolbars in sight", [this] {
        const TRect frame = Batterie->FrameBounds();
        const TPoint roomTop =
            MainForm->ClientToScreen(Point(0, MainForm->TBDock_Top->Top() + MainForm->TBDock_Top->Height()));
        const TPoint clientRight = MainForm->ClientToScreen(Point(MainForm->ClientWidth(), 0));
        if (frame.Top < roomTop.Y || frame.Left < roomTop.X || frame.Right > clientRight.X)
            Faults.push_back("the percussion assistant covers the menus or toolbars, or leaves the window");
    });
    ASSERT_TRUE(Go());
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
}
