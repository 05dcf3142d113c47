#pragma once

// For tests: hands controls the user's mouse as the window toolkit delivers it, so that the
// events take the path a real mouse's take, from the widget under the pointer to the events of
// its control.

#include "platform/ui/Controls.h"
#include "platform/ui/DragOutline.h"
#include "platform/ui/StdCtrls.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TFileDialog;
class TForm;

enum TMouseAction
{
    maDown,
    maMove,
    maUp,
    maDblClick
};

// At is in Control's client coordinates. A press goes to the innermost control under At, which
// keeps the mouse until the button is released, as the toolkit's own grab does. Shift holds the
// modifier keys and the buttons held before the action.
void SimulateMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift, TPoint At);

// Queues the mouse action at At, in Control's client coordinates, for the innermost control under
// At, the way the window system queues the user's mouse: it arrives once messages are next
// handled, so that a modal loop then running sees it first. Unlike SimulateMouse, no control keeps
// the mouse between a press and its release.
void QueueMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift, TPoint At);

// Queues the mouse action as QueueMouse does, but as the window system reports it, to the window
// of Control: the toolkit's own record of the buttons held follows it too, which a window move
// started by a press looks at.
void QueueSystemMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift,
                      TPoint At);

// Queues a press and release of the key with the modifier keys of Shift for the widget that has
// the focus in Control's window (the window itself when none has it), as QueueMouse queues the
// mouse. Key is a key code of VirtualKeys.h; letters type their lower case (upper with Shift), the
// space, digits and the keys of the numeric keypad themselves, unless Alt or Ctrl is held; other
// keys type nothing.
void QueueKey(TControl& Control, WORD Key, TShiftState Shift);
// Queues the press (Down) or the release of a key alone, as QueueKey queues both, such as a
// modifier key held down across mouse moves. Shift holds the modifier keys held before it.
void QueueKeyChange(TControl& Control, WORD Key, bool Down, TShiftState Shift);

// The user turns to another program: the application loses the activation.
void SimulateOtherProgramActivated();
// The user comes back to the program: the application takes the activation again.
void SimulateProgramActivated();

// The desktop's interface font changes: the notice the toolkit gives the application then.
void SimulateDesktopFontChange();

// A press and release of the left button at At.
void SimulateClick(TControl& Control, TPoint At);

// Presses and releases the key of Character (a letter, a digit or an ASCII sign) with the modifier
// keys of Shift, as the keyboard delivers it to the widget that has the focus in Control's window
// (the window itself when none has it). With Alt or Ctrl held the key types no character. The
// characters of Backspace, Tab, Return and Escape ('\b', '\t', '\r', 27) press those keys.
void SimulateKey(TControl& Control, char Character, TShiftState Shift);

// Asks for the menu of the innermost control under At, in Control's client coordinates, as a
// right click there does.
void SimulateContextMenu(TControl& Control, TPoint At);

// Turns the wheel over the innermost control under At by Delta: 120 a notch, positive away from
// the user.
void SimulateWheel(TControl& Control, int Delta, TPoint At);

// Opens the box's list, as a click on its button does, and leaves it open.
void SimulateDropDown(TComboBox& Box);
// Opens the box's list and chooses entry Index in it with the keyboard, as the user does; Index -1
// closes the list with Escape instead.
void SimulateListChoice(TComboBox& Box, int Index);

// The colour the control shows at At, in its client coordinates (a band the control keeps
// around its client area lies at negative ones), painted afresh as the screen would show it (its
// children included); clNone where its window's mask shows nothing.
TColor ShownPixel(TControl& Control, TPoint At);
// The colours ShownPixel gives over the control's Width x Height from its client origin, row by
// row, painted once for all of them.
std::vector<std::vector<TColor>> ShownPixels(TControl& Control);

// The colour the drag outline shows at the screen point At, painted afresh; clNone where it lets
// what lies below show (off its ring, or while it is hidden).
TColor ShownOutlinePixel(const TDragOutline& Outline, TPoint At);

// The entry the list box's toolkit widget shows at At, in the list's client coordinates; -1 where
// there is none.
int ShownEntryAt(const TListBox& List, TPoint At);

// The names the file chooser lists, as it shows them, when it opens for Dialog: the subfolders and
// the files that its filter's first entry takes, of its InitialDir when that folder exists; in
// byte order. A name that is no UTF-8 shows each such byte as U+FFFD.
std::vector<std::string> ShownChooserFiles(const TFileDialog& Dialog);
// For each entry the open chooser lists when it opens for Dialog, in the list's order, the path
// it gives when the user selects that entry and presses Return: empty for a folder, which opens.
std::vector<std::string> ChooserPathsOfEntries(const TFileDialog& Dialog);
// The path the chooser (the save one when Save is set, else the open one) gives when it opens for
// Dialog and the user, having typed Typed into the name box unless it is empty, presses Return
// there; empty when the chooser stays open.
std::string ChooserPathOnReturn(const TFileDialog& Dialog, bool Save, const std::string& Typed);

// The file chooser for Dialog (the save one when Save is set), shown and used with the mouse and the
// keys as the user uses it.
class TFileChooser;
class TChooserInUse
{
public:
    TChooserInUse(const TFileDialog& Dialog, bool Save);
    ~TChooserInUse();
    TChooserInUse(const TChooserInUse&) = delete;
    TChooserInUse& operator=(const TChooserInUse&) = delete;

    // The names the list shows, in its order.
    std::vector<std::string> ShownNames() const;
    // A click on the row of the entry shown as Name, in its cell of the column (0 the name, 1 the
    // size, 2 the type, 3 the date).
    void ClickCell(const std::string& Name, int Column);
    // Each character typed as its key where the focus is, with Ctrl held when Ctrl is set.
    void Type(const std::string& Text, bool Ctrl = false);
    // The entry selected in the list; empty when none is.
    std::string SelectedName() const;
    // The name box: typing Text into it in place of what it shows, then Return there; what it shows.
    void EnterName(const std::string& Text);
    std::string NameBoxText() const;
    // A click on the check box that shows the hidden entries.
    void ClickShowHidden();
    // The new folder's dialog answered with Name.
    void CreateFolder(const std::string& Name);
    // The chooser's width, and that of the screen's room for windows.
    int Width() const;
    int ScreenWidth() const;
    // The width the chooser asks for when laid out afresh: its controls at the sizes they ask for.
    int WantedWidth() const;
    // The user drawing the chooser's edge out until it is Width wide, as far as it goes.
    void Widen(int Width);

private:
    std::unique_ptr<TFileChooser> chooser;
};

// The cursor the pointer shows over a control.
struct TShownCursor
{
    // The built-in cursor of its shape, or crDefault for a picture.
    TCursor Shape = crDefault;
    // A picture's rows, top down: '#' where a pixel shows, '.' where it is transparent. Empty for
    // a built-in cursor.
    std::vector<std::string> Picture;
    TPoint HotSpot;
};

// The screen's cursor while it has one, else the control's own.
TShownCursor ShownCursor(const TControl& Control);

// While one of the toolkit's own dialogs (a colour or font chooser, a message box) is shown modally:
// closes it as cancelled and gives the form it was tied to for the window system, none when it was
// tied to no form. Nothing is closed, and none given, while none is shown.
TForm* CancelShownToolkitDialog();

// Where the window shown modally now (one of the program's forms or a toolkit dialog such as the file
// chooser) lies on the screen, in screen pixels, as the window system placed and sized it.
struct TModalWindowPlace
{
    // The window with the frame a window manager gave it: its border and title bar.
    TRect Frame;
    // The room for windows of the screen it is on: the screen less the desktop's panels.
    TRect WorkArea;
    // Its push buttons: the caption of each, without the accelerator's '&', and where it lies.
    std::vector<std::pair<std::string, TRect>> Buttons;
};
// None while no window is shown modally or the one shown is not yet seen whole: not exposed yet, or,
// where windows get frames (any platform but the offscreen one), not framed yet by the window
// manager, which may still move it then.
std::optional<TModalWindowPlace> ShownModalWindowPlace();
