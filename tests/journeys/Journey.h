#pragma once

// The whole program driven as a person drives it: started the way its main block starts it, in a
// program folder of its own with the real language patch and data files, then played through keys
// and clicks that arrive as the window system delivers them. Steps are queued first and played by
// Go() inside the program's own message loop; a step that opens a menu or a dialog leaves the next
// step to run inside that menu's or dialog's loop, as the user's next key would.

#include "platform/midi/CaptureDevice.h"
#include "platform/os/InstanceLock.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/shell/SettingsFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The caption of the dialog the user answers now; empty when none is shown.
std::string DialogShownNow();
// The caption, without its accelerator, of the entry selected in the innermost menu open now; empty
// when no menu is open or none of its entries is selected.
std::string SelectedMenuEntry();
// The accelerator letter of the menu bar's menu whose caption, without it, is caption.
char MenuLetter(const std::string& caption);
// The entry selected in the innermost menu open now; none when no menu is open or none of its
// entries is selected.
class TTBCustomItem;
TTBCustomItem* SelectedMenuItem();
// The caption, without its accelerator, of the entry whose menu is the innermost open now; empty
// when no menu is open.
std::string OpenedMenu();

// One thing the user does or looks at. Run returns false while what it waits for has not come
// about; it is asked again once the messages waiting then have been handled.
struct TJourneyStep
{
    std::string What;
    std::function<bool()> Run;
    // How many rounds of messages the step may wait before it counts as never coming about.
    int Patience = 0;
};

class Journey : public SettingsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's life. Start makes what the main block makes (settings, splash, folders, main
    // window, the MIDI notices' window), as if the program had been started with the arguments
    // given; the first Go shows the window, which then activates. Stop frees it all as the block
    // does once its loop has ended.
    void Start(const std::vector<std::string>& arguments = {});
    void Stop();
    bool Running() const { return lock != nullptr; }

    // The user's steps, queued until Go.
    // A key with its modifiers: "Alt+F", "Ctrl+Shift+Z", "Down", "Return", "Escape", "Num5",
    // "NumPlus", "F7", "A", "7"; "Alt" alone is Alt pressed and released.
    void Press(const std::string& keys);
    // Each character typed as its key.
    void Type(const std::string& text);
    // A click on the control that the function finds when the step runs, at its centre.
    void Click(const std::string& what, std::function<TControl*()> control);
    void ExpectDialog(const std::string& caption);
    void ExpectNoDialog();
    // Escape in the dialog shown, which must then close.
    void EscapeDialog();
    // Opens the menu of the menu bar whose caption has the accelerator, with Alt and its letter,
    // then goes down with the arrow keys to each entry of the path (captions without their
    // accelerators), opening a submenu with the right arrow, and chooses the last with Return.
    void ChooseFromMenu(char menuLetter, const std::vector<std::string>& path);
    // The mouse clicks the title of the menu bar's menu whose caption, without its accelerator, is
    // given.
    void ClickMenuBar(const std::string& title);
    // The mouse moves onto the entry of the menus open now whose caption, without its accelerator,
    // is given, and rests there.
    void Hover(const std::string& entry);
    // Anything else the user looks at or does, run where the steps then stand.
    void Do(const std::string& what, std::function<void()> act);
    void WaitFor(const std::string& what, std::function<bool()> condition);
    void Add(TJourneyStep step) { script.push_back(std::move(step)); }

    // Plays the steps queued, in the program's loop, and clears them; false when one never came
    // about (the menus and dialogs open then were closed, so that the journey can end).
    bool Go();

    // What the user sees and gets.
    static cPartition& Score() { return *CurrentScore; }
    // The first track's bar (counted from 1) as the tablature shows it: its beats apart by spaces,
    // each the notes it has on its strings as "string:fret" joined by '+', "-" for a beat without one.
    static std::string Tablature(int bar);
    // The key of a name as Press takes it.
    static void KeyOf(const std::string& keys, WORD& key, TShiftState& shift);

    // The system's file choosers, answered in turn by the names given here (a name of the program
    // folder); a chooser without an answer left is cancelled. Each one asked is recorded with the
    // name it proposed.
    void AnswerChooser(const std::string& name) { chooserAnswers.push_back(name); }
    struct TChooserAsked
    {
        std::string Filter;
        std::string Proposed;
        std::string Folder;
    };
    std::vector<TChooserAsked> ChoosersAsked;
    // The dialogs shown in the steps played so far, in order: their captions, and for a message
    // box its text after a colon.
    std::vector<std::string> DialogsSeen;
    // The help pages and web addresses handed to the desktop.
    std::vector<std::string> PagesOpened;
    // What reached the MIDI output that the program plays through.
    CaptureDevice Sound{"Journey Capture"};

private:
    bool AnswerWithChooser(std::string& fileName);

    std::vector<TJourneyStep> script;
    std::vector<std::string> chooserAnswers;
    std::unique_ptr<TInstanceLock> lock;
};
