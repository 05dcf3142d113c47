#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Listeners.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The result of a modal form, with the platform's numbers.
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// What closing a form does to it: nothing (the close is refused), hide it, free it (later, once
// its own handlers have returned) or minimise it.
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

// The buttons of a window's title bar, as a set of bits: the system menu with its close button,
// minimise, maximise and help.
enum TBorderIcon : unsigned
{
    biSystemMenu = 1,
    biMinimize = 2,
    biMaximize = 4,
    biHelp = 8,
};
using TBorderIcons = unsigned;

// A form that stays on top floats above every other window of the desktop. A window shown modally
// from it, or while it shows, stays on top as well, so that it never covers the window the user
// must answer.
enum TFormStyle
{
    fsNormal,
    fsStayOnTop
};

// Where a form appears when it is shown: where it was put, or centred on the screen.
enum TPosition
{
    poDesigned,
    poScreenCenter
};

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm;

// Answers ShowModal in place of the user, for tests: it gets the form once the form would be on
// screen (OnShow and OnActivate have fired), may fill its controls or click its buttons, and
// returns the modal result. The form then closes as it would after the user's answer (close
// query, OnClose); a form that refuses to close makes ShowModal return mrNone.
using TModalResponder = std::function<TModalResult(TForm& Form)>;

// Installs a responder for every following ShowModal; an empty one restores the real modal loop.
void SetModalResponder(TModalResponder Responder);
bool ModalResponderSet();

// Whether anyone can answer a modal form. A program whose windows no one sees has no one to
// (TApplication::Initialize says so where the display shows no windows): a modal form then closes at
// once with mrCancel, without being shown, rather than wait for ever for an answer that cannot come.
// Tests, which answer modal forms themselves, leave it at its default, yes.
void SetModalWindowsAnswerable(bool Answerable);
bool ModalWindowsAnswerable();

// The form whose modal loop runs innermost, the one the user answers now; none while no form is
// shown modally.
TForm* ModalForm();

// A top-level window. A form starts hidden.
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    void SetVisible(bool value) override;

    // Asks OnCloseQuery, then OnClose, and acts on the action chosen. Closing the main form ends
    // the application; closing a modal form ends its modal loop with mrCancel.
    void Close();
    bool CloseQuery();

    // Shows the form and runs the message loop until ModalResult is set to a value other than
    // mrNone and the close query accepts it; returns that result.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult; }
    void SetModalResult(TModalResult value) { modalResult = value; }

    // Frees the form once the messages already queued have been handled, so that a handler of
    // the form may call it.
    void Release();

    // The user cannot make the window smaller than this.
    void SetMinimumSize(int AWidth, int AHeight);
    int MinimumWidth() const { return minimumWidth; }
    int MinimumHeight() const { return minimumHeight; }

    bool KeyPreview() const { return keyPreview; }
    void SetKeyPreview(bool value) { keyPreview = value; }

    // A dialog's border (bsDialog) has a title bar with only the close button and keeps its size:
    // the user can neither resize, maximise nor minimise it. A single border keeps its size too.
    TFormBorderStyle BorderStyle() const { return borderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    // The buttons the window system is asked to show in the title bar, as the border style gives them.
    TBorderIcons BorderIcons() const;

    // A form that fits its controls takes, each time it is shown, the client height of its shown
    // controls and a margin of 12 below the lowest; when a control reaches past its right edge, it
    // widens to keep that margin there too. Controls placed by alignment are not measured: they
    // follow the form.
    bool FitsControls() const { return fitsControls; }
    void SetFitsControls(bool value) { fitsControls = value; }
    // Gives the form that size now (a test measures the form as it shows).
    void FitControls();

    // Left and Top place the window's frame: its top-left corner, where the title bar begins. Width
    // and Height are the client area's.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The window's outer rectangle on the screen, with the frame and title bar the window system
    // draws around the client area.
    TRect FrameBounds() const;

    TFormStyle FormStyle() const { return formStyle; }
    void SetFormStyle(TFormStyle value);
    // Whether the window system is asked to keep the window above every other window: the form
    // style asks it, or the form is shown modally from a window that stays on top or while one
    // shows.
    bool StaysOnTop() const;
    // The form the window system keeps this one above and minimises and restores it with: for a
    // form shown modally, the form it was opened from (the innermost modal form, else the active
    // form, else the main form); for a dialog or a tool window shown otherwise, the main form. None
    // for plain windows and before the form first shows.
    TForm* TransientFor() const;

    TPosition Position() const { return position; }
    void SetPosition(TPosition value) { position = value; }

    // The window shows only the rectangles, given in its own coordinates, and lets what lies below
    // show elsewhere; an empty list gives it back its whole rectangle. The rectangles are the runs of
    // a picture: bands one pixel high, row after row from the top and left to right in a row, never
    // touching one another.
    void SetWindowShape(const std::vector<TRect>& Rects);
    // Whether the point of the window, in its own coordinates, shows.
    bool WindowShows(int X, int Y) const;

    // A hidden form takes the state when it is shown.
    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);

    // The control of this form that has, or last had, the keyboard focus; a shown form gives
    // the focus back to it. Setting it focuses the control.
    TWinControl* ActiveControl() const { return activeControl; }
    void SetActiveControl(TWinControl* Control);

    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    // A turn of the wheel over any control of the form, one call a notch, before the control
    // under the pointer sees it.
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

    // Inside the layer: the window became the active one.
    void Activate();
    // Inside the layer: the window system minimised or restored the window. A modal form minimised
    // (with the button the window system gives it) takes the forms it belongs to with it, so that
    // no window is left on screen that answers nothing; any of them restored (as activating a
    // minimised window does) brings it back.
    void WindowStateChanged();
    // Inside the layer: the wheel turned by WheelDelta (120 a notch, positive away from the
    // user) over a control of the form. True when a handler took it.
    bool MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // Inside the layer: Return or Escape without shift keys, typed while control has the focus,
    // clicks the focused button or the form's default or cancel button. True when it did. Return
    // in a memo that wants it is left to the memo.
    bool DialogKey(WORD Key, TShiftState Shift, TWinControl& Focused);
    // Inside the layer: Alt and the letter or digit Key, typed in the form, or the key alone while a
    // button has the focus, is the accelerator of a label, which focuses its control, or of a
    // control, which acts on it. True when one did.
    bool DialogChar(WORD Key);

protected:
    void DefaultHandler(TMessage& Message) override;

private:
    friend class TControlImpl;
    friend class TWinControl;

    void CloseModal();
    // A modal form shows again, restored and above the others, with the keyboard.
    void BringBack();
    // Whether the window system ties a form shown without being modal to the main form.
    bool BelongsToMainForm() const;
    // Asks OnCloseQuery, then OnClose: caNone when either refuses, else the action OnClose chose.
    TCloseAction QueryCloseAction();
    void Center();
    void ApplyWindowFlags();
    // Whether the border keeps the window at the size the program gives it.
    bool FixedSize() const { return borderStyle == bsDialog || borderStyle == bsSingle; }
    // Makes the size the program gave the only one the user can have, or frees it again.
    void ApplySizeLimits();
    // Everything that happens before the form first shows: fitting, centring, OnShow.
    void PrepareToShow();

    TModalResult modalResult = mrNone;
    bool modal = false;
    bool keyPreview = false;
    bool fitsControls = false;
    int minimumWidth = 0;
    int minimumHeight = 0;
    TFormBorderStyle borderStyle = bsSizeable;
    TFormStyle formStyle = fsNormal;
    // Kept above the others while shown modally, whatever the form style.
    bool modalOnTop = false;
    TPosition position = poDesigned;
    TWinControl* activeControl = nullptr;
    // What the wheel turned short of a whole notch, kept for its next turn.
    int wheelAccumulator = 0;
};

class TScrollBox;
class TScrollBoxBars;

// One of a scroll box's bars. Range is the extent of what scrolls; the bar shows only while that
// is larger than the client area. Position is how far the content has scrolled, always within
// 0..Range minus the client area.
class TControlScrollBar
{
public:
    int Range() const { return range; }
    void SetRange(int value);
    int Position() const { return position; }
    void SetPosition(int value);

private:
    friend class TScrollBox;
    TControlScrollBar(TScrollBox& box, bool horizontal) : box(box), horizontal(horizontal) {}

    // The furthest position while the client area is clientSize across.
    int MaxPosition(int clientSize) const { return std::max(0, range - clientSize); }

    TScrollBox& box;
    bool horizontal;
    int range = 0;
    int position = 0;
};

// A control whose children scroll with its bars. The children's Left and Top are in the visible
// client area: scrolling by some distance moves every child back by that much, so a child placed
// at "10 minus the position" sits at 10 of the scrolled content.
class TScrollBox : public TWinControl
{
public:
    explicit TScrollBox(TComponent* AOwner);
    ~TScrollBox() override;

    // The thickness of a bar, taken from the client area while it shows.
    static constexpr int BarSize = 17;

    TControlScrollBar& HorzScrollBar() { return horzScrollBar; }
    TControlScrollBar& VertScrollBar() { return vertScrollBar; }
    TRect ClientRect() const override;

protected:
    void AlignControls() override;

private:
    friend class TControlScrollBar;

    // Shows the bars the ranges need, brings the positions inside them and places the bars.
    void UpdateBars();
    // Moves every child back by how far the content scrolled.
    void ScrollChildren(int dx, int dy);

    std::unique_ptr<TScrollBoxBars> bars;
    TControlScrollBar horzScrollBar{*this, true};
    TControlScrollBar vertScrollBar{*this, false};
    bool horzShown = false;
    bool vertShown = false;
};

// The form a control sits on, or none.
TForm* GetParentForm(TControl* Control);

// The program: its title, its main form and its message loop.
class TApplication : public TComponent
{
public:
    TApplication();

    // Starts the window toolkit; the program block calls it first, with the command line. Where the
    // display shows no windows, no modal form can be answered (ModalWindowsAnswerable).
    void Initialize(int& argc, char** argv);

    const std::string& Title() const { return title; }
    void SetTitle(const std::string& value);

    // Creates a form owned by the application; the first form created this way is the main form.
    template <class T> void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        if (!mainForm)
            mainForm = Reference;
    }
    TForm* MainForm() const { return mainForm; }
    // Whether the main form is the active window, the one that takes the keyboard; false without a
    // main form. A test answers in the window system's place (an offscreen display activates no
    // window); an empty answer gives the question back to the window system.
    bool MainFormActive() const;
    void SetMainFormActiveAnswer(std::function<bool()> answer);

    // Shows the main form and handles messages until the application is terminated (closing the
    // main form does it). Returns at once without a main form.
    void Run();
    // Handles every message waiting, without waiting for more; the application then idles.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated; }

    // Whether hints name the shortcut of the command they describe.
    bool HintShortCuts = true;

    // A key pressed in one of the application's forms reaches its key hooks before the focused
    // control, the form's key preview and the dialog keys: the first hook that returns true takes
    // it. Hooking gives the handle that unhooks.
    using TKeyHook = std::function<bool(TForm& Form, WORD Key, TShiftState Shift)>;
    int HookKeyDown(TKeyHook Hook);
    void UnhookKeyDown(int Hook);
    // Inside the layer: offers the key to the hooks.
    bool KeyDownHooked(TForm& Form, WORD Key, TShiftState Shift);

    // Told each time the application idles: the message loop has handled every message that was
    // waiting and is about to wait for more (Run), or ProcessMessages has handled them. A listener
    // that handles messages itself does not make the application idle again inside its call.
    void AddIdleListener(const void* key, std::function<void()> listener)
    {
        idleListeners.Add(key, std::move(listener));
    }
    void RemoveIdleListener(const void* key) { idleListeners.Remove(key); }

    // Opens the help at the topic of a help context through OnHelp; false when there is none or it
    // showed nothing.
    bool HelpContext(int Context) const { return OnHelp && OnHelp(Context); }
    // The program's help service, set by the program.
    std::function<bool(int Context)> OnHelp;

    // Reports the exception being handled where code that must go on catches everything (a
    // handler called from the toolkit, a deferred menu command, an idle listener): to OnException
    // when set, else on the standard error stream.
    void HandleException();
    std::function<void(std::exception_ptr Error)> OnException;

    // Inside the layer: a freed main form leaves the application.
    void FormDestroyed(TForm* Form);

private:
    std::string title;
    TForm* mainForm = nullptr;
    bool terminated = false;
    std::function<bool()> mainFormActiveAnswer;
    std::vector<std::pair<int, TKeyHook>> keyHooks;
    int lastKeyHook = 0;
    TListeners<> idleListeners;
    bool idling = false;
};

extern TApplication* Application;

// The command line once the toolkit has taken its own options: ParamStr(0) is the program, 1 to
// ParamCount() its arguments; an index outside them gives an empty text. Each argument holds the
// bytes the system passed, as a file name is kept: it need not be UTF-8.
int ParamCount();
std::string ParamStr(int index);
// For tests: the command line as if the program had been started with it, the program first.
void SetParams(std::vector<std::string> params);

// The display: its size and the cursor shown over the whole program.
class TScreen : public TObject
{
public:
    TCursor Cursor() const { return cursor; }
    // Any cursor other than crDefault replaces the controls' own cursors until crDefault is set.
    void SetCursor(TCursor value);
    // Makes Picture the cursor of a positive Slot, without the colour of its bottom-left pixel,
    // pointing with the picture's pixel HotSpot. A slot without a picture shows the arrow; a
    // control or the screen takes the picture when its cursor is next set.
    void SetCursorPicture(TCursor Slot, const TBitmap& Picture, TPoint HotSpot);
    int Width() const;
    int Height() const;
    // The form that is the active window, the one that takes the keyboard; none while another
    // program is active.
    TForm* ActiveForm() const;

private:
    TCursor cursor = crDefault;
};

extern TScreen* Screen;
