/*
 * Exercises forms, the application loop, the screen cursor and keyboard and wheel input by driving
 * real form objects and checking what their handlers record. Modal dialogs are ended in one of
 * three ways: a responder set with SetModalResponder answers in place of the loop, a message
 * posted beforehand waits for the real loop, or ShowModalWithKeys feeds it queued keys.
 * Application, Screen and the responder are shared between tests, so a test that changes them puts
 * them back before it ends. Event order is checked by having handlers append to a list that is
 * compared as a whole.
 */
#include "platform/ui/Forms.h"

#include "PumpMessages.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/ModalKeys.h"
#include "tests/support/PlaceControl.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace {
// Private message number, offset from WM_USER so that it differs from the plain WM_USER messages
// other tests post. It means something only to a dialog that has set a handler for it.
constexpr UINT WM_PRESS = WM_USER + 10;

// A small dialog as the program builds them: an edit, OK and Cancel.
class TNameDialog : public TForm
{
public:
    // The form is passed as owner of each control and also set as its parent. The tests declare
    // the dialog as a local and never delete the controls themselves.
    explicit TNameDialog(TComponent* AOwner) : TForm(AOwner)
    {
        SetName("NameDialog");
        SetCaption("Name");
        Edit = new TEdit(this);
        Edit->SetParent(this);
        OK = new TButton(this);
        OK->SetParent(this);
        OK->SetModalResult(mrOk);
        OK->SetDefault(true);
        Cancel = new TButton(this);
        Cancel->SetParent(this);
        Cancel->SetModalResult(mrCancel);
        Cancel->SetCancel(true);
        OnShow = [this](TObject*) { events.push_back("show"); };
        OnActivate = [this](TObject*) { events.push_back("activate"); };
        // Refuses every close while the edit is empty, whatever the modal result, so a test that
        // wants Cancel to work must fill the edit as well.
        OnCloseQuery = [this](TObject*, bool& canClose) {
            events.push_back("closequery");
            canClose = !Edit->Text().empty();
        };
        OnClose = [this](TObject*, TCloseAction&) { events.push_back("close"); };
    }

    TEdit* Edit;
    TButton* OK;
    TButton* Cancel;
    // Order in which the four handlers ran. A refused close leaves "closequery" with no "close"
    // after it.
    std::vector<std::string> events;
};

class Forms : public testing::Test
{
protected:
    // The responder outlives the test that set it. Left in place, it would answer ShowModal in a
    // later test that means to run the real loop, and its captured references would dangle.
    void TearDown() override { SetModalResponder(nullptr); }
};
} // namespace

// The copy of the events taken inside the responder splits the sequence: show and activate come
// before the answer, the close query and close after it.
TEST_F(Forms, TheResponderAnswersShowModalAndSeesTheForm)
{
    TNameDialog dialog(nullptr);
    std::string seenName;
    std::vector<std::string> eventsBeforeAnswer;
    SetModalResponder([&](TForm& form) {
        auto* named = dynamic_cast<TNameDialog*>(&form);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda must return one. Hence the null test before the edit is filled.
        EXPECT_NE(named, nullptr);
        seenName = form.Name();
        eventsBeforeAnswer = dialog.events;
        if (named)
            named->Edit->SetText("Lead guitar");
        return mrOk;
    });

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    EXPECT_EQ(seenName, "NameDialog");
    EXPECT_EQ(eventsBeforeAnswer, (std::vector<std::string>{"show", "activate"}));
    EXPECT_EQ(dialog.Edit->Text(), "Lead guitar");
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"show", "activate", "closequery", "close"}));
}

// The responder's answer still goes through the close query. With the edit empty the query
// refuses, OnClose does not run and ShowModal gives mrNone instead of mrOk.
TEST_F(Forms, AFormThatRefusesTheRespondersAnswerReturnsNone)
{
    TNameDialog dialog(nullptr);
    SetModalResponder([](TForm&) { return mrOk; }); // the edit stays empty
    EXPECT_EQ(dialog.ShowModal(), mrNone);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"show", "activate", "closequery"}));
}

// Click stores the button's modal result in the form, and the responder hands that same value back
// as its answer.
TEST_F(Forms, TheResponderMayClickAButton)
{
    TNameDialog dialog(nullptr);
    SetModalResponder([](TForm& form) {
        // The reference cast throws std::bad_cast if the form is of another type, so no null check
        // is needed.
        auto& named = dynamic_cast<TNameDialog&>(form);
        named.Cancel->Click();
        return form.ModalResult();
    });
    // Cancel passes the close query only with a name, as every close does.
    dialog.Edit->SetText("x");
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(Forms, AButtonWithAModalResultEndsARealModalLoop)
{
    TNameDialog dialog(nullptr);
    dialog.Edit->SetText("Bass");
    int clicks = 0;
    // Counts clicks to show that a button with a modal result still runs its own handler.
    dialog.OK->OnClick = [&](TObject*) { ++clicks; };
    dialog.SetMessageHandler(WM_PRESS, [&](TMessage&) { dialog.OK->Click(); });
    // Posted before ShowModal, which does not return until the dialog closes. The message waits in
    // the queue until the modal loop dispatches it.
    PostMessage(dialog.Handle(), WM_PRESS, 0, 0);

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(Forms, ARefusedCloseKeepsTheModalLoopRunning)
{
    TNameDialog dialog(nullptr);
    // The first OK finds the edit empty and is refused; the second comes after a name is typed.
    dialog.SetMessageHandler(WM_PRESS, [&](TMessage& message) {
        // WParam tells the two presses apart. Press 0 posts press 1 and then clicks OK on an empty
        // edit, which is refused; press 1 types the name first, so its click ends the loop.
        if (message.WParam == 1)
            dialog.Edit->SetText("Drums");
        else
            PostMessage(dialog.Handle(), WM_PRESS, 1, 0);
        dialog.OK->Click();
    });
    PostMessage(dialog.Handle(), WM_PRESS, 0, 0);

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // The form hears of its activation once the toolkit is done with it: after the message posted
    // before it showed.
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"show", "closequery", "activate", "closequery", "close"}));
}

// No button is pressed here: WM_CLOSE alone gives mrCancel. The edit needs text, or the close
// query would refuse and the modal loop would go on waiting.
TEST_F(Forms, ClosingAModalFormGivesCancel)
{
    TNameDialog dialog(nullptr);
    dialog.Edit->SetText("x");
    PostMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(Forms, ClosingTheMainFormEndsRun)
{
    TForm* main = nullptr;
    // CreateForm fills in the pointer passed to it, makes Application the owner and, as no main
    // form exists yet, makes this one the main form.
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    EXPECT_EQ(main->Owner(), Application);
    bool closed = false;
    main->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    // The close has to be queued before Run, since Run returns only once the main form has closed.
    PostMessage(main->Handle(), WM_CLOSE, 0, 0);

    Application->Run();

    EXPECT_TRUE(closed);
    // Closing leaves the object alive, so it is deleted here. That also clears MainForm and
    // removes the form from Application, letting a later test create a main form of its own.
    delete main;
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(Forms, TheApplicationIdlesOnceEveryWaitingMessageIsHandled)
{
    std::vector<std::string> log;
    // A window without a form, whose messages are logged by their WParam. It must be given back
    // with DeallocateHWnd, as its handler refers to the local log.
    const HWND window =
        AllocateHWnd([&](TMessage& message) { log.push_back(std::to_string(message.WParam)); });
    PostMessage(window, WM_USER, 1, 0);
    PostMessage(window, WM_USER, 2, 0);
    // The address of the log serves only as the key by which RemoveIdleListener finds this
    // listener again.
    Application->AddIdleListener(&log, [&] {
        log.push_back("idle");
        // Handling messages inside the listener does not idle again.
        PostMessage(window, WM_USER, 3, 0);
        // The nested call handles message 3 and returns without a second "idle", giving 1, 2,
        // idle, 3. If it idled again, the listener would post and call itself without end.
        Application->ProcessMessages();
    });
    Application->ProcessMessages();
    Application->RemoveIdleListener(&log);
    // With the listener removed, this pass must add nothing to the log.
    Application->ProcessMessages();
    DeallocateHWnd(window);

    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "idle", "3"}));
}

TEST_F(Forms, AnIdleListenerThatRaisesIsReportedAndTheLoopGoesOn)
{
    std::vector<std::string> reported;
    // An exception from a listener ends up here instead of leaving ProcessMessages. The handler
    // refers to a local, so it is reset before the test ends.
    Application->OnException = [&](std::exception_ptr error) { reported.push_back(ExceptionMessage(error)); };
    int idles = 0;
    Application->AddIdleListener(&idles, [&] {
        // Only the first idle throws. The second ProcessMessages call must still reach the
        // listener, which makes two idles but one report.
        if (++idles == 1)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread");
    });
    Application->ProcessMessages();
    Application->ProcessMessages();
    Application->RemoveIdleListener(&idles);
    Application->OnException = nullptr;

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("no thread"), std::string::npos);
    EXPECT_EQ(idles, 2);
}

TEST_F(Forms, RunIdlesBeforeWaitingForMoreMessages)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    std::vector<std::string> log;
    const HWND window = AllocateHWnd([&](TMessage&) { log.push_back("message"); });
    PostMessage(window, WM_USER, 0, 0);
    Application->AddIdleListener(&log, [&] {
        log.push_back("idle");
        // The log only grows, so its size equals 2 for at most one idle and the close is posted no
        // more than once. Posting it from the listener proves that Run idled before it ended.
        if (log.size() == 2)
            PostMessage(main->Handle(), WM_CLOSE, 0, 0);
    });
    Application->Run();
    Application->RemoveIdleListener(&log);
    DeallocateHWnd(window);
    delete main;

    // Whatever else wakes the loop before the close arrives may idle it again.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "message");
    EXPECT_EQ(log[1], "idle");
}

TEST_F(Forms, AFormClosedWithFreeIsReleasedAfterItsHandlersReturn)
{
    // On the heap and never deleted here: caFree makes the form release itself, which a local
    // object could not survive.
    auto* form = new TForm(nullptr);
    const HWND handle = form->Handle();
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Show();
    form->Close();
    ASSERT_EQ(FindControl(handle), form); // still there: its caller may still use it
    // Once messages are pumped the pointer may dangle, so the form's end is observed through its
    // window handle and not through the form.
    ASSERT_TRUE(PumpMessagesUntil([&] { return FindControl(handle) == nullptr; }));
}

// A form that is not modal stays alive after Close and can be shown again. The second half checks
// that a refused query leaves it visible.
TEST_F(Forms, ClosingAnOrdinaryFormHidesIt)
{
    TForm form(nullptr);
    form.Show();
    ASSERT_TRUE(form.Visible());
    form.Close();
    EXPECT_FALSE(form.Visible());

    form.Show();
    form.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    form.Close();
    EXPECT_TRUE(form.Visible());
}

TEST_F(Forms, ButtonsFindTheirForm)
{
    TForm form(nullptr);
    TWinControl panel(nullptr);
    // Parent and owner are separate: the panel has no owner, yet the search from the button climbs
    // through parents, from button to panel to form.
    panel.SetParent(&form);
    TButton* button = new TButton(&panel);
    button->SetParent(&panel);
    button->SetModalResult(mrYes);

    EXPECT_EQ(GetParentForm(button), &form);
    // The form is neither shown nor modal, but the click stores the result in it all the same.
    button->Click();
    EXPECT_EQ(form.ModalResult(), mrYes);
    EXPECT_EQ(GetParentForm(&panel), &form);
    EXPECT_EQ(GetParentForm(&form), &form);
    // Cuts the chain above the panel. The button still has its parent, but no form is found at the
    // top.
    panel.SetParent(nullptr);
    EXPECT_EQ(GetParentForm(button), nullptr);
}

TEST_F(Forms, ScreenCursorIsGlobalUntilReset)
{
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    // The screen's cursor covers those of the controls, so leaving the hourglass set would disturb
    // other tests that look at a control's cursor.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
}

TEST_F(Forms, ACursorSlotShowsItsPictureWithoutTheBottomLeftColour)
{
    // Black and white pixels on a ground of the bottom-left pixel's colour.
    TBitmap picture;
    // Set before SetSize because the test relies on the new pixels taking the brush's colour.
    // Pixel (0, 2), the bottom-left one, stays fuchsia and so names the transparent colour.
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.SetSize(4, 3);
    for (TPoint black : {Point(1, 0), Point(3, 1), Point(1, 2), Point(2, 2)})
        picture.Canvas().SetPixels(black.X, black.Y, clBlack);
    for (TPoint white : {Point(2, 0), Point(0, 1)})
        picture.Canvas().SetPixels(white.X, white.Y, clWhite);
    Screen->SetCursorPicture(7, picture, Point(1, 0));
    // One string per row, with # for a pixel that shows, black or white alike. The top row has
    // black at 1 and white at 2, giving ".##.".
    const std::vector<std::string> shown{".##.", "#..#", ".##."};

    TPanel panel(nullptr);
    panel.SetCursor(7);
    TShownCursor cursor = ShownCursor(panel);
    // A cursor drawn from a picture reports crDefault as its shape, so the picture and hot spot
    // are what identify it.
    EXPECT_EQ(cursor.Shape, crDefault);
    EXPECT_EQ(cursor.Picture, shown);
    EXPECT_EQ(cursor.HotSpot, Point(1, 0));

    // A slot without a picture shows the arrow.
    panel.SetCursor(8);
    EXPECT_EQ(ShownCursor(panel).Shape, crArrow);
    EXPECT_TRUE(ShownCursor(panel).Picture.empty());

    // The screen's cursor covers the control's until it is reset.
    panel.SetCursor(crCross);
    Screen->SetCursor(7);
    EXPECT_EQ(ShownCursor(panel).Picture, shown);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(ShownCursor(panel).Shape, crCross);
}

// DialogKey takes the key, the shift state and the focused control, and returns true when the form
// has used the key. The dialog is shown without a modal loop, so it stays open and can take
// several keys in turn.
TEST_F(Forms, ReturnAndEscapePressTheDialogButtons)
{
    TNameDialog dialog(nullptr);
    dialog.Show();
    int okClicks = 0;
    int cancelClicks = 0;
    dialog.OK->OnClick = [&](TObject*) { ++okClicks; };
    dialog.Cancel->OnClick = [&](TObject*) { ++cancelClicks; };

    EXPECT_TRUE(dialog.DialogKey(VK_RETURN, 0, *dialog.Edit));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    EXPECT_TRUE(dialog.DialogKey(VK_ESCAPE, 0, *dialog.Edit));
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
    // Return on a focused button presses that button, not the default one.
    EXPECT_TRUE(dialog.DialogKey(VK_RETURN, 0, *dialog.Cancel));
    EXPECT_EQ(cancelClicks, 2);

    // With a shift key, or another key, or no button that can take it, the key goes on.
    EXPECT_FALSE(dialog.DialogKey(VK_RETURN, ssCtrl, *dialog.Edit));
    EXPECT_FALSE(dialog.DialogKey(VK_SPACE, 0, *dialog.Edit));
    // A disabled default button cannot take Return. The count staying at 1 shows that none of the
    // three refused keys pressed OK.
    dialog.OK->SetEnabled(false);
    EXPECT_FALSE(dialog.DialogKey(VK_RETURN, 0, *dialog.Edit));
    EXPECT_EQ(okClicks, 1);
}

// Typed into a memo, Return starts a new line unless the memo hands it to the default button;
// Escape presses the cancel button either way.
TEST_F(Forms, AMemoKeepsItsReturnsAndLetsEscapeThrough)
{
    // Each row types a, b, the key, c and d. The dialog is not modal, so c and d still reach the
    // memo after a button was pressed: an unwanted Return gives "abcd" and one OK click, a wanted
    // one "ab\r\ncd" and none.
    const struct
    {
        bool wantReturns;
        char key;
        const char* text;
        int okClicks, cancelClicks;
    } cases[] = {
        {true, '\r', "ab\r\ncd", 0, 0},
        {false, '\r', "abcd", 1, 0},
        {true, 27, "abcd", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wantReturns ? "wanted " : "unwanted ") + std::to_string(int(c.key)));
        TNameDialog dialog(nullptr);
        auto* memo = PlaceControl<TMemo>(dialog, 10, 40, 150, 80);
        dialog.Show();
        int okClicks = 0;
        int cancelClicks = 0;
        dialog.OK->OnClick = [&](TObject*) { ++okClicks; };
        dialog.Cancel->OnClick = [&](TObject*) { ++cancelClicks; };
        // Checks the default before the row's own value replaces it.
        EXPECT_TRUE(memo->WantReturns());
        memo->SetWantReturns(c.wantReturns);
        memo->SetFocus();
        for (const char typed : {'a', 'b', c.key, 'c', 'd'})
            SimulateKey(*memo, typed, 0);
        EXPECT_EQ(memo->Text(), c.text);
        EXPECT_EQ(okClicks, c.okClicks);
        EXPECT_EQ(cancelClicks, c.cancelClicks);
    }
}

namespace {
struct WheelCase
{
    // Becomes part of the test's name, where GoogleTest accepts no spaces.
    const char* name;
    // Each turn of the wheel over the scroll bar, in 120ths of a notch.
    std::vector<int> turns;
    bool handled;
    int downs;
    int ups;
    // Where the bar goes from position 50: -1 up, 0 nowhere, 1 down.
    int barMoves;
};

class FormWheel : public testing::TestWithParam<WheelCase>
{
protected:
    void SetUp() override
    {
        // Without a frame, the client area starts where the form is placed.
        form.SetBorderStyle(bsNone);
        form.SetBounds(100, 50, 300, 200);
        PlaceControl<TPaintBox>(form, 10, 20, 100, 50);
        bar = PlaceControl<TScrollBar>(form, 200, 0, 17, 150);
        bar->SetKind(sbVertical);
        // Starts at 50 in a range of 0 to 100, which leaves room to move either way.
        bar->SetParams(50, 0, 100);
        form.OnMouseWheelDown = [this](TObject* sender, TShiftState, TPoint at, bool& handled) {
            Record("down", sender, at, handled);
        };
        form.OnMouseWheelUp = [this](TObject* sender, TShiftState, TPoint at, bool& handled) {
            Record("up", sender, at, handled);
        };
        form.Show();
    }

    void Record(const std::string& way, TObject* sender, TPoint at, bool& handled)
    {
        // The sender is the form even when the pointer is over the scroll bar.
        EXPECT_EQ(sender, &form);
        // The form hears of the wheel before the bar moves.
        EXPECT_EQ(bar->Position(), 50);
        calls.push_back(way);
        positions.push_back(at);
        // Answers with the value the test chose. True keeps the turn from the control under the
        // pointer, so the bar must stay at 50.
        handled = handling;
    }

    TForm form{nullptr};
    TScrollBar* bar = nullptr;
    bool handling = false;
    std::vector<std::string> calls;
    std::vector<TPoint> positions;
};
} // namespace

TEST_P(FormWheel, TheFormHearsEachNotchFirstAndMayKeepItFromTheControl)
{
    const WheelCase& c = GetParam();
    handling = c.handled;
    // The point lies over the bar, which covers x from 200 to 216 and y from 0 to 149 of the form.
    for (int turn : c.turns)
        SimulateWheel(form, turn, Point(205, 60));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "down"), c.downs);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "up"), c.ups);
    // Reduced to a direction, so the test does not depend on how far one notch moves the bar.
    const int moved = bar->Position() > 50 ? 1 : bar->Position() < 50 ? -1 : 0;
    EXPECT_EQ(moved, c.barMoves);
}

// A handler call needs a full 120. One turn of -240 makes two calls, while 60, 30 and 30 reach 60,
// 90 and then 120, making a single call on the last turn.
INSTANTIATE_TEST_SUITE_P(Forms, FormWheel,
                         testing::Values(WheelCase{"DownNotHandled", {-120}, false, 1, 0, 1},
                                         WheelCase{"DownHandled", {-120}, true, 1, 0, 0},
                                         WheelCase{"UpNotHandled", {120}, false, 0, 1, -1},
                                         WheelCase{"TwoNotchesTwoCalls", {-240}, true, 2, 0, 0},
                                         WheelCase{"HalfNotchesAddUp", {60, 30, 30}, true, 0, 1, 0}),
                         [](const testing::TestParamInfo<WheelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FormWheel, TheHandlerGetsThePointerOnTheScreen)
{
    // Over the paint box, which has no wheel of its own: the form hears it all the same. The
    // form's client area starts at (100, 50) on the screen.
    SimulateWheel(form, -120, Point(30, 40));
    ASSERT_EQ(positions.size(), 1u);
    // The simulated point counts from the client area and the handler's from the screen: 30 + 100
    // = 130 and 40 + 50 = 90.
    EXPECT_EQ(positions[0], Point(130, 90));
}

TEST(FormState, AMaximisedFormKeepsItsStateAndFillsTheScreen)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(form.WindowState(), wsNormal);
    form.SetWindowState(wsMaximized);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    form.Show();
    // The larger size may arrive only through later messages, so the test pumps until the width
    // passes the 300 it was given. The state itself can be read at once, even before the form
    // shows.
    ASSERT_TRUE(PumpMessagesUntil([&] { return form.Width() > 300; }));
    EXPECT_EQ(form.WindowState(), wsMaximized);
    form.SetWindowState(wsNormal);
    EXPECT_EQ(form.WindowState(), wsNormal);
}

namespace {
// A question as the program asks it: an answer field, Yes, No and Cancel, with a check box.
class TQuestionDialog : public TForm
{
public:
    // There is no close query here, so any button with a modal result ends the dialog. The & in a
    // caption marks the letter that presses or toggles the control.
    explicit TQuestionDialog(TComponent* AOwner) : TForm(AOwner)
    {
        Edit = PlaceControl<TEdit>(*this, 10, 10, 100, 21);
        Yes = Answer("&Yes", mrYes, 10);
        No = Answer("&No", mrNo, 90);
        Cancel = Answer("&Cancel", mrCancel, 170);
        Cancel->SetCancel(true);
        Tracks = PlaceControl<TCheckBox>(*this, 10, 70, 100, 17);
        Tracks->SetCaption("&All tracks");
    }

    TEdit* Edit;
    TButton* Yes;
    TButton* No;
    TButton* Cancel;
    TCheckBox* Tracks;

private:
    // Buttons share one row and are 75 wide, so left edges 80 apart leave a gap of 5.
    TButton* Answer(const char* caption, TModalResult result, int left)
    {
        auto* button = PlaceControl<TButton>(*this, left, 40, 75, 25);
        button->SetCaption(caption);
        button->SetModalResult(result);
        return button;
    }
};
} // namespace

// A row whose first key should press nothing adds an Escape to end the loop, and mrCancel then
// proves the letter was ignored. With Cancel hidden it is Escape that does nothing, and Y ends the
// dialog.
TEST_F(Forms, TheLetterOfAButtonPressesItWhileAButtonHasTheFocus)
{
    const struct
    {
        const char* name;
        bool focusOnEdit;
        bool cancelShown;
        std::vector<TQueuedKey> keys;
        TModalResult result;
        const char* typed;
    } cases[] = {
        {"letter", false, true, {{'N'}}, mrNo, ""},
        {"upper case", false, true, {{'N', ssShift}}, mrNo, ""},
        {"another button's", false, true, {{'C'}}, mrCancel, ""},
        {"no button's", false, true, {{'X'}, {VK_ESCAPE}}, mrCancel, ""},
        {"with Ctrl", false, true, {{'N', ssCtrl}, {VK_ESCAPE}}, mrCancel, ""},
        {"typed into the edit", true, true, {{'N'}, {VK_ESCAPE}}, mrCancel, "n"},
        {"Escape without Cancel", false, false, {{VK_ESCAPE}, {'Y'}}, mrYes, ""},
        {"Escape in the edit", true, true, {{VK_ESCAPE}}, mrCancel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQuestionDialog dialog(nullptr);
        dialog.Cancel->SetVisible(c.cancelShown);
        // The two branches are unrelated pointer types, so one is cast to their common base to
        // give the expression a type.
        dialog.SetActiveControl(c.focusOnEdit ? static_cast<TWinControl*>(dialog.Edit) : dialog.Yes);
        EXPECT_EQ(ShowModalWithKeys(dialog, c.keys), c.result);
        EXPECT_EQ(dialog.Edit->Text(), c.typed);
    }
}

TEST_F(Forms, TheLetterOfACheckBoxTogglesItWhileAButtonHasTheFocus)
{
    TQuestionDialog dialog(nullptr);
    dialog.SetActiveControl(dialog.Yes);
    // Toggling a check box does not close the dialog, so Escape follows to end it.
    EXPECT_EQ(ShowModalWithKeys(dialog, {{'A'}, {VK_ESCAPE}}), mrCancel);
    EXPECT_TRUE(dialog.Tracks->Checked());
}

TEST_F(Forms, ADialogOffersOnlyItsCloseButton)
{
    TNameDialog dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    EXPECT_EQ(dialog.BorderIcons(), TBorderIcons(biSystemMenu));
    // Any other window may be minimised and maximised.
    TNameDialog window(nullptr);
    EXPECT_EQ(window.BorderIcons(), TBorderIcons(biSystemMenu | biMinimize | biMaximize));
    window.SetBorderStyle(bsSizeable);
    EXPECT_EQ(window.BorderIcons(), TBorderIcons(biSystemMenu | biMinimize | biMaximize));
}

// OK ends at 100 + 25 = 125, and 12 more gives the height 137 in every row. Its right edge is 175:
// a form 150 wide cuts it and grows to 187, while one 180 wide shows it whole and keeps its width,
// though only 5 pixels remain.
TEST_F(Forms, AFormThatFitsItsControlsTakesTheirHeightAsItShows)
{
    // The form keeps 12 pixels under its lowest control, and right of one that it had cut.
    struct Case
    {
        const char* name;
        int formWidth;
        int formHeight;
        int okLeft;
        int width;
        int height;
    } cases[] = {
        {"a band under the buttons goes", 300, 200, 100, 300, 137},
        {"a button cut at the bottom comes in", 300, 110, 100, 300, 137},
        {"a button past the right edge widens it", 150, 200, 100, 187, 137},
        {"a button inside keeps the width", 180, 200, 100, 180, 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNameDialog dialog(nullptr);
        dialog.SetBorderStyle(bsDialog);
        dialog.SetBounds(0, 0, c.formWidth, c.formHeight);
        dialog.SetFitsControls(true);
        dialog.Edit->SetBounds(12, 12, 48, 21);
        dialog.OK->SetBounds(c.okLeft, 100, 75, 25);
        // A hidden control is not measured, wherever it lies.
        dialog.Cancel->SetVisible(false);
        // If it were measured, its bottom edge at 410 would make the form 422 high.
        dialog.Cancel->SetBounds(-50, 400, 10, 10);
        // The size is read inside the responder, after the form has shown and before it closes.
        SetModalResponder([&](TForm& form) {
            EXPECT_EQ(form.Width(), c.width);
            EXPECT_EQ(form.Height(), c.height);
            return mrCancel;
        });
        // Needed for the close query, which would otherwise turn the answer into mrNone.
        dialog.Edit->SetText("x");
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
    }
}
