// A modal window comes up above the window it was opened from, tied to it for the window system;
// dialogs and tool windows belong to the main form; a modal window minimised on its own takes its
// owners with it and comes back with them; the mouse is taken from the control that held it when a
// modal window opens or the program loses the activation.

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr UINT WM_LOOK = WM_USER + 11;

// What the window system is asked for a modal form, looked at from inside its loop.
struct TModalSeen
{
    TForm* TransientFor = nullptr;
    bool StaysOnTop = false;
};

// Shows the form modally, runs look inside its loop, then closes it.
void InsideModalLoop(TForm& modal, std::function<void()> look)
{
    modal.SetMessageHandler(WM_LOOK, [&modal, look = std::move(look)](TMessage&) {
        look();
        modal.SetModalResult(mrCancel);
    });
    PostMessage(modal.Handle(), WM_LOOK, 0, 0);
    modal.ShowModal();
}

TModalSeen ShowModalAndLook(TForm& modal)
{
    TModalSeen seen;
    InsideModalLoop(modal, [&] { seen = {modal.TransientFor(), modal.StaysOnTop()}; });
    return seen;
}

void ShowAt(TForm& form, int left, TFormStyle style = fsNormal)
{
    form.SetBounds(left, 100, 200, 120);
    form.SetFormStyle(style);
    form.Show();
}

// The application's main form for the length of a case.
struct TMainFormScope
{
    TMainFormScope()
    {
        Application->CreateForm(Form);
        ShowAt(*Form, 20);
    }
    ~TMainFormScope() { delete Form; }
    TMainFormScope(const TMainFormScope&) = delete;
    TMainFormScope& operator=(const TMainFormScope&) = delete;
    TForm* Form = nullptr;
};
} // namespace

struct ModalOpenerCase
{
    const char* Name;
    TFormStyle OpenerStyle;
    // A window that stays on top shows beside the opener.
    bool AnotherOnTop;
    bool ModalOnTop;
};

class ModalOpener : public testing::TestWithParam<ModalOpenerCase>
{
};

TEST_P(ModalOpener, AModalFormIsTiedToTheActiveFormAndStaysOnTopWhenAWindowShownDoes)
{
    const ModalOpenerCase& c = GetParam();
    TForm other(nullptr);
    if (c.AnotherOnTop)
        ShowAt(other, 500, fsStayOnTop);
    // Shown last, the opener is the active window.
    TForm opener(nullptr);
    ShowAt(opener, 260, c.OpenerStyle);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Screen->ActiveForm() == &opener; }));
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetBounds(300, 150, 200, 100);

    const TModalSeen seen = ShowModalAndLook(dialog);
    EXPECT_EQ(seen.TransientFor, &opener);
    EXPECT_EQ(seen.StaysOnTop, c.ModalOnTop);
    // Once answered, the form is as its own style makes it, and the opener takes the keyboard back.
    EXPECT_FALSE(dialog.StaysOnTop());
    EXPECT_TRUE(PumpMessagesUntil([&] { return Screen->ActiveForm() == &opener; }));
}

INSTANTIATE_TEST_SUITE_P(ModalWindows, ModalOpener,
                         testing::Values(ModalOpenerCase{"PlainOpener", fsNormal, false, false},
                                         ModalOpenerCase{"OpenerOnTop", fsStayOnTop, false, true},
                                         ModalOpenerCase{"AnotherWindowOnTop", fsNormal, true, true}),
                         [](const testing::TestParamInfo<ModalOpenerCase>& info) { return info.param.Name; });

TEST(ModalWindows, AModalFormOpenedFromAModalFormIsTiedToItWhateverIsActive)
{
    TMainFormScope main;
    TForm outer(nullptr);
    outer.SetBorderStyle(bsDialog);
    outer.SetBounds(60, 60, 300, 200);
    TForm inner(nullptr);
    inner.SetBorderStyle(bsDialog);
    inner.SetBounds(80, 80, 200, 100);
    TModalSeen innerSeen;
    TForm* outerTiedTo = nullptr;
    InsideModalLoop(outer, [&] {
        outerTiedTo = outer.TransientFor();
        innerSeen = ShowModalAndLook(inner);
    });
    EXPECT_EQ(outerTiedTo, main.Form);
    EXPECT_EQ(innerSeen.TransientFor, &outer);
}

// The toolkit's own dialogs, each run as the program runs it.
struct ToolkitDialogCase
{
    const char* Name;
    void (*Run)();
};

class ToolkitDialogOpener : public testing::TestWithParam<ToolkitDialogCase>
{
};

// A chooser or a message box opened from a modal form is tied to that form, so that the window
// manager keeps it above that form rather than leaving it to come up behind.
TEST_P(ToolkitDialogOpener, AToolkitDialogOpenedFromAModalFormIsTiedToIt)
{
    constexpr UINT WM_CANCEL_TOOLKIT = WM_USER + 12;
    TMainFormScope main;
    TForm modal(nullptr);
    modal.SetBorderStyle(bsDialog);
    modal.SetBounds(60, 60, 300, 200);
    TForm* tiedTo = nullptr;
    bool cancelled = false;
    modal.SetMessageHandler(WM_CANCEL_TOOLKIT, [&](TMessage&) {
        tiedTo = CancelShownToolkitDialog();
        cancelled = true;
    });
    InsideModalLoop(modal, [&] {
        // Handled inside the toolkit dialog's own loop.
        PostMessage(modal.Handle(), WM_CANCEL_TOOLKIT, 0, 0);
        GetParam().Run();
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(tiedTo, &modal);
}

INSTANTIATE_TEST_SUITE_P(
    ModalWindows, ToolkitDialogOpener,
    testing::Values(ToolkitDialogCase{"Colour",
                                      [] {
                                          TColorDialog chooser(nullptr);
                                          chooser.Execute();
                                      }},
                    ToolkitDialogCase{"Font",
                                      [] {
                                          TFontDialog chooser(nullptr);
                                          chooser.Execute();
                                      }},
                    ToolkitDialogCase{"MessageBox", [] { MessageDlg("Done.", mtInformation); }},
                    ToolkitDialogCase{"OpenChooser",
                                      [] {
                                          TOpenDialog chooser(nullptr);
                                          chooser.Execute();
                                      }},
                    ToolkitDialogCase{"SaveChooser",
                                      [] {
                                          TSaveDialog chooser(nullptr);
                                          chooser.Execute();
                                      }}),
    [](const testing::TestParamInfo<ToolkitDialogCase>& info) { return info.param.Name; });

struct BelongingCase
{
    const char* Name;
    TFormBorderStyle Border;
    bool TiedToMainForm;
};

class FormBelonging : public testing::TestWithParam<BelongingCase>
{
};

TEST_P(FormBelonging, DialogsAndToolWindowsShownWithoutBeingModalBelongToTheMainForm)
{
    const BelongingCase& c = GetParam();
    TMainFormScope main;
    TForm form(nullptr);
    form.SetBorderStyle(c.Border);
    ShowAt(form, 300);
    EXPECT_EQ(form.TransientFor(), c.TiedToMainForm ? main.Form : nullptr);
    EXPECT_EQ(main.Form->TransientFor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ModalWindows, FormBelonging,
                         testing::Values(BelongingCase{"Dialog", bsDialog, true},
                                         BelongingCase{"ToolWindow", bsToolWindow, true},
                                         BelongingCase{"SizeableToolWindow", bsSizeToolWin, true},
                                         BelongingCase{"PlainWindow", bsSizeable, false},
                                         BelongingCase{"Frameless", bsNone, false}),
                         [](const testing::TestParamInfo<BelongingCase>& info) { return info.param.Name; });

TEST(ModalWindows, AModalFormMinimisedTakesItsOwnersWithItAndComesBackWithThem)
{
    TMainFormScope main;
    TForm tool(nullptr);
    tool.SetBorderStyle(bsToolWindow);
    ShowAt(tool, 300);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Screen->ActiveForm() == &tool; }));
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetBounds(300, 150, 200, 100);
    std::vector<TWindowState> minimised;
    std::vector<TWindowState> restored;
    InsideModalLoop(dialog, [&] {
        dialog.SetWindowState(wsMinimized);
        minimised = {dialog.WindowState(), tool.WindowState(), main.Form->WindowState()};
        main.Form->SetWindowState(wsNormal);
        restored = {dialog.WindowState(), main.Form->WindowState()};
        EXPECT_TRUE(dialog.Visible());
    });
    // The dialog belongs to the tool window, which belongs to the main form.
    EXPECT_EQ(minimised, (std::vector<TWindowState>{wsMinimized, wsMinimized, wsMinimized}));
    EXPECT_EQ(restored, (std::vector<TWindowState>{wsNormal, wsNormal}));
}

TEST(ModalWindows, AFrameIsPlacedByItsTopLeftCorner)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    ShowAt(form, 40);
    const TRect frame = form.FrameBounds();
    EXPECT_EQ(frame.Left, 40);
    EXPECT_EQ(frame.Top, 100);
    EXPECT_EQ(form.Left(), 40);
    EXPECT_EQ(form.Top(), 100);
    // The client area lies inside the frame, as large as asked.
    const TPoint client = form.ClientToScreen(Point(0, 0));
    EXPECT_GE(client.X, 40);
    EXPECT_GE(client.Y, 100);
    EXPECT_EQ(form.ClientWidth(), 200);
    EXPECT_EQ(form.ClientHeight(), 120);
    EXPECT_LE(client.X + 200, frame.Right);
    EXPECT_LE(client.Y + 120, frame.Bottom);
}

namespace {
// A panel that notes each time the mouse is taken from it.
class TCancelledPanel : public TPanel
{
public:
    using TPanel::TPanel;
    int Cancelled = 0;

protected:
    void DefaultHandler(TMessage& Message) override
    {
        if (Message.Msg == WM_CANCELMODE)
            ++Cancelled;
        TPanel::DefaultHandler(Message);
    }
};

void OpenAModalForm()
{
    TForm dialog(nullptr);
    SetModalResponder([](TForm&) { return mrCancel; });
    dialog.ShowModal();
    SetModalResponder(nullptr);
}
} // namespace

struct CancelModeCase
{
    const char* Name;
    void (*TakeTheMouse)();
};

class CancelMode : public testing::TestWithParam<CancelModeCase>
{
};

TEST_P(CancelMode, APressHeldEndsWithoutAClick)
{
    TForm form(nullptr);
    ShowAt(form, 40);
    auto* panel = PlaceControl<TCancelledPanel>(form, 10, 10, 80, 40);
    int clicks = 0;
    panel->OnClick = [&clicks](TObject*) { ++clicks; };
    SimulateMouse(*panel, maDown, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(GetCaptureControl(), panel);

    GetParam().TakeTheMouse();
    EXPECT_EQ(panel->Cancelled, 1);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    SimulateMouse(*panel, maUp, mbLeft, ssLeft, Point(5, 5));
    EXPECT_EQ(clicks, 0);
    // Nothing holds the mouse now: taking it again tells no one.
    GetParam().TakeTheMouse();
    EXPECT_EQ(panel->Cancelled, 1);
}

TEST_P(CancelMode, TheWindowHoldingTheCaptureLetsItGo)
{
    TForm form(nullptr);
    ShowAt(form, 40);
    auto* panel = PlaceControl<TCancelledPanel>(form, 10, 10, 80, 40);
    SetCapture(panel->Handle());
    EXPECT_EQ(GetCaptureControl(), panel);

    GetParam().TakeTheMouse();
    EXPECT_EQ(panel->Cancelled, 1);
    EXPECT_EQ(GetCapture(), HWND(0));
}

INSTANTIATE_TEST_SUITE_P(ModalWindows, CancelMode,
                         testing::Values(CancelModeCase{"AModalWindowOpens", &OpenAModalForm},
                                         CancelModeCase{"AnotherProgramIsActivated",
                                                        &SimulateOtherProgramActivated}),
                         [](const testing::TestParamInfo<CancelModeCase>& info) { return info.param.Name; });

// Where no one can answer a modal form (a program whose windows no one sees), it closes at once,
// cancelled, without being shown or handed to a responder; once answers can come again, it waits for
// one as before.
TEST(ModalWindows, AModalFormNoOneCanAnswerIsCancelledWithoutBeingShown)
{
    int answered = 0;
    SetModalResponder([&answered](TForm&) {
        ++answered;
        return mrOk;
    });
    TForm dialog(nullptr);
    bool shown = false;
    dialog.OnShow = [&shown](TObject*) { shown = true; };

    SetModalWindowsAnswerable(false);
    const TModalResult unanswered = dialog.ShowModal();
    SetModalWindowsAnswerable(true);
    EXPECT_EQ(unanswered, mrCancel);
    EXPECT_FALSE(shown);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(ModalForm(), nullptr);

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(answered, 1);
    SetModalResponder(nullptr);
}
