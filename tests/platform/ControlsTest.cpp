/*
 * Checks the controls from the outside: who frees whom, how aligned children divide an area, when
 * events fire, and how points, pictures, mouse, drags and hints reach a control. Most tests build
 * a form, place controls on it, attach handlers that append to a local log, then act through
 * setters or simulated input and compare the whole log, so a missing, extra or misplaced event
 * fails alike. Tests that need focus or input show the form first. Heap-allocated controls are not
 * deleted by the tests unless that is the point, since an owner or a parent frees them.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Classes.h"
#include "platform/ui/DragCursor.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/FocusedEdit.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"
#include "tests/support/QuadrantControl.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Records its own destruction, to follow who frees whom.
class TProbe : public TComponent
{
public:
    // Inside the parentheses the parameter hides the member of the same name, so label is moved
    // from the argument and log is bound to the caller's vector.
    TProbe(TComponent* AOwner, std::string label, std::vector<std::string>& log)
        : TComponent(AOwner), label(std::move(label)), log(log)
    {
    }
    ~TProbe() override { log.push_back(label); }

private:
    std::string label;
    // Only a reference, written to from the destructor, so the vector must outlive the probes. The
    // tests declare it before the owner for that reason.
    std::vector<std::string>& log;
};
} // namespace

TEST(Components, AnOwnerFreesWhatItOwnsNewestFirst)
{
    std::vector<std::string> log;
    {
        // Lives in a block of its own, so that its destructor has filled the log before the log is
        // compared.
        TComponent owner(nullptr);
        auto* first = new TProbe(&owner, "first", log);
        new TProbe(first, "first's own", log);
        new TProbe(&owner, "second", log);
        new TProbe(&owner, "third", log);
        // Four probes exist, but the second one made belongs to first, and an owner counts only
        // what it owns directly.
        EXPECT_EQ(owner.ComponentCount(), 3);
    }
    // A component's own destructor runs before it frees what it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first", "first's own"}));
}

TEST(Components, AComponentFreedAloneLeavesItsOwner)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* kept = new TProbe(&owner, "kept", log);
    auto* freed = new TProbe(&owner, "freed", log);
    kept->SetName("Kept");
    freed->SetName("Freed");
    // Names are found whatever their case: the component was named "Freed".
    EXPECT_EQ(owner.FindComponent("FREED"), freed);

    // The owner is still alive here, so the component has to strike itself from the owner's list;
    // otherwise the owner would later free it a second time.
    delete freed;

    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), kept);
    EXPECT_EQ(owner.FindComponent("Freed"), nullptr);
    EXPECT_EQ(owner.FindComponent("kept"), kept);
    // An empty name finds nothing.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Controls, AParentFreesItsChildrenWhoeverOwnsThem)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    // Form and panel are both owned by the outer component, so only SetParent ties the panel to
    // the form. That keeps ownership and placement apart in what follows.
    auto* form = new TForm(&owner);
    auto* panel = new TWinControl(&owner);
    panel->SetParent(form);
    // Owned by the form, placed on the panel: freed with the panel, and the form forgets it.
    auto* edit = new TEdit(form);
    edit->SetParent(panel);
    new TProbe(edit, "edit's own", log);
    // The two counts see different things: the one control is the panel placed on the form, the
    // one component is the edit the form owns.
    EXPECT_EQ(form->ControlCount(), 1);
    EXPECT_EQ(form->ComponentCount(), 1);

    // The form frees the panel as its child, the panel frees the edit, and the edit frees the
    // probe. Each must also leave its owner's list on the way, or the edit, owned by the form and
    // placed on the panel, would be freed twice.
    delete form;

    EXPECT_EQ(log, (std::vector<std::string>{"edit's own"}));
    EXPECT_EQ(owner.ComponentCount(), 0); // the panel went with its parent
}

TEST(Controls, AlignedChildrenShareTheParentsArea)
{
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* top = new TWinControl(&parent);
    auto* left = new TWinControl(&parent);
    auto* client = new TWinControl(&parent);
    top->SetHeight(30);
    left->SetWidth(50);
    // Parented in one order and aligned in another, with the client neither last here nor last
    // below, so the result must come from the kinds of alignment and not from the order of calls.
    for (TControl* child : std::vector<TControl*>{client, left, top})
        child->SetParent(&parent);
    top->SetAlign(alTop);
    client->SetAlign(alClient);
    left->SetAlign(alLeft);

    // The top one takes the full width and 30 pixels of height, the left one 50 pixels of what
    // remains below it, and the client the rest.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 30));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 100));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 200, 100));

    // A hidden control takes no part in the layout, so its 30 pixels go back to the others and the
    // client starts at 0.
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 200, 100));
    // Resizing the parent lays the children out again without any call on them: the client's right
    // edge follows from 200 to 300.
    parent.SetBounds(0, 0, 300, 100);
    EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 300, 100));
}

// A control that takes another size than the one it is given, as a dock wraps its toolbars onto
// more rows when it narrows: the others share what its real size leaves, whichever way it goes.
TEST(Controls, AlignedChildrenShareWhatAChildThatResizesItselfLeaves)
{
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* top = new TWinControl(&parent);
    auto* bottom = new TWinControl(&parent);
    auto* client = new TWinControl(&parent);
    // Under 150 pixels wide, the top one takes 40 pixels of height and the bottom one 30, as two
    // rows; otherwise one row of 20 and 10.
    const auto wraps = [](TWinControl* control, int oneRow, int twoRows) {
        // This changes the height from within the resize, which may itself come from the parent's
        // layout. The height wanted depends on the width alone, so running the handler again asks
        // for the same value and the layout settles.
        control->OnResize = [control, oneRow, twoRows](TObject*) {
            control->SetHeight(control->Width() < 150 ? twoRows : oneRow);
        };
        // The starting height, which fits the 200 pixels the parent has at first.
        control->SetHeight(oneRow);
    };
    wraps(top, 20, 40);
    wraps(bottom, 10, 30);
    for (TControl* child : std::vector<TControl*>{top, bottom, client})
        child->SetParent(&parent);
    top->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    client->SetAlign(alClient);

    // Wide, narrow and wide again, so that rows are both added and given back. At 100 pixels wide
    // the top takes 40 and the bottom 30 of the 100 in height, which leaves the client 30, from 40
    // to 70.
    const struct
    {
        int width;
        TRect top, client, bottom;
    } cases[] = {
        {200, Rect(0, 0, 200, 20), Rect(0, 20, 200, 90), Rect(0, 90, 200, 100)},
        {100, Rect(0, 0, 100, 40), Rect(0, 40, 100, 70), Rect(0, 70, 100, 100)},
        {200, Rect(0, 0, 200, 20), Rect(0, 20, 200, 90), Rect(0, 90, 200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The first case sets the size the parent already has, so it checks the layout that the
        // SetAlign calls left behind.
        parent.SetBounds(0, 0, c.width, 100);
        EXPECT_EQ(top->BoundsRect(), c.top);
        EXPECT_EQ(client->BoundsRect(), c.client);
        EXPECT_EQ(bottom->BoundsRect(), c.bottom);
    }
}

namespace {
// One rule of when an event fires: the action, and how often the event fires after it.
struct EventRule
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    // Builds the control on the form, counting its event, and returns the action.
    std::function<std::function<void()>(TForm& form, int& count)> arrange;
    // Compared exactly: an event that fires twice for one action fails just as one that never
    // fires.
    int expected;
};

class EventRules : public testing::TestWithParam<EventRule>
{
protected:
    // GoogleTest makes a new fixture for each rule, so no rule sees the controls of another.
    TForm form{nullptr};
};

// Returns an edit that shows "12". The handler is attached last, so that setting this first text
// is not counted; the rules that set "12" or "13" rely on that starting text.
TEdit* NewEdit(TForm& form, int& count)
{
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetText("12");
    edit->OnChange = [&count](TObject*) { ++count; };
    return edit;
}

// Leaves the box in its initial state, unchecked, which the rule that sets it to false relies on
// to change nothing.
TCheckBox* NewCheckBox(TForm& form, int& count)
{
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    box->OnClick = [&count](TObject*) { ++count; };
    return box;
}

// Returns a bar at position 10 of 0 to 100. SetParams comes before the handler, so the move to 10
// is not counted.
TScrollBar* NewScrollBar(TForm& form, int& count)
{
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetParams(10, 0, 100);
    bar->OnChange = [&count](TObject*) { ++count; };
    return bar;
}
} // namespace

TEST_P(EventRules, FireExactlyWhenTheToolkitDid)
{
    int count = 0;
    // Two calls in one line: arrange builds the control and returns the action, and the second
    // pair of parentheses runs it.
    GetParam().arrange(form, count)();
    EXPECT_EQ(count, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, EventRules,
                         testing::Values(EventRule{"EditSetTextFiresOnChangeOnce",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TEdit* edit = NewEdit(form, n);
                                                       return [edit] { edit->SetText("13"); };
                                                   },
                                                   1},
                                         EventRule{"EditSameTextFiresNothing",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TEdit* edit = NewEdit(form, n);
                                                       return [edit] { edit->SetText("12"); };
                                                   },
                                                   0},
                                         EventRule{"CheckBoxSetCheckedFiresOnClickOnce",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TCheckBox* box = NewCheckBox(form, n);
                                                       return [box] { box->SetChecked(true); };
                                                   },
                                                   1},
                                         EventRule{"CheckBoxSameCheckedFiresNothing",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TCheckBox* box = NewCheckBox(form, n);
                                                       return [box] { box->SetChecked(false); };
                                                   },
                                                   0},
                                         EventRule{"CheckBoxGrayedFiresOnClickOnce",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TCheckBox* box = NewCheckBox(form, n);
                                                       // The third state counts as a change like checking
                                                       // does, and fires the same event.
                                                       return [box] { box->SetState(cbGrayed); };
                                                   },
                                                   1},
                                         EventRule{"ScrollBarSetPositionFiresOnChangeOnce",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TScrollBar* bar = NewScrollBar(form, n);
                                                       return [bar] { bar->SetPosition(20); };
                                                   },
                                                   1},
                                         EventRule{"ScrollBarSamePositionFiresNothing",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TScrollBar* bar = NewScrollBar(form, n);
                                                       return [bar] { bar->SetPosition(10); };
                                                   },
                                                   0},
                                         EventRule{"ScrollBarMaxBelowPositionMovesItAndFiresOnce",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TScrollBar* bar = NewScrollBar(form, n);
                                                       // The position of 10 no longer fits under a maximum
                                                       // of 5 and has to move, so the bar tells of it
                                                       // although nobody set the position.
                                                       return [bar] { bar->SetMax(5); };
                                                   },
                                                   1},
                                         EventRule{"ScrollBarPageSizeKeepsThePosition",
                                                   [](TForm& form, int& n) -> std::function<void()> {
                                                       TScrollBar* bar = NewScrollBar(form, n);
                                                       // A page of 95 in a range of 100 would leave only
                                                       // the first few positions if the page limited them.
                                                       // The position of 10 stays and no event fires.
                                                       return [bar] { bar->SetPageSize(95); };
                                                   },
                                                   0}),
                         [](const testing::TestParamInfo<EventRule>& info) {
                             // Names each case after its rule in the test output, where GoogleTest
                             // would otherwise show only an index.
                             return std::string(info.param.name);
                         });

TEST(Controls, AControlHearsOfEachChangeOfItsEnabledAndCaption)
{
    TForm form(nullptr);
    auto* label = PlaceControl<TLabel>(form, 0, 0, 50, 20);
    std::vector<UINT> heard;
    // One handler serves both messages and records which one came, so the log also shows their
    // order.
    for (UINT message : {CM_ENABLEDCHANGED, CM_TEXTCHANGED})
        label->SetMessageHandler(message, [&heard](TMessage& m) { heard.push_back(m.Msg); });
    // A new label is already enabled and its caption already empty, so neither call changes
    // anything and nothing may be heard.
    label->SetEnabled(true);
    label->SetCaption("");
    EXPECT_TRUE(heard.empty());
    label->SetEnabled(false);
    label->SetEnabled(false);
    label->SetCaption("Name");
    label->SetCaption("Name");
    label->SetEnabled(true);
    // Five calls, three messages: the second SetEnabled(false) and the second "Name" repeat the
    // value already there and stay silent.
    EXPECT_EQ(heard, (std::vector<UINT>{CM_ENABLEDCHANGED, CM_TEXTCHANGED, CM_ENABLEDCHANGED}));
}

TEST(Controls, ScrollBarKeepsItsPositionInsideItsRange)
{
    TScrollBar bar(nullptr);
    bar.SetParams(50, 0, 100);
    // A position outside the range is moved to the nearer end: -5 becomes 0, and 500 becomes 100.
    bar.SetPosition(-5);
    EXPECT_EQ(bar.Position(), 0);
    bar.SetPosition(500);
    EXPECT_EQ(bar.Position(), 100);
    // A maximum below the minimum leaves an empty range, not a crossed one.
    bar.SetParams(3, 10, 2);
    // The minimum wins: the maximum of 2 is raised to 10, and the position of 3 then has only 10
    // left to go to.
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.Position(), 10);
}

TEST(Controls, EditHonoursMaxLengthAndReadOnly)
{
    TEdit edit(nullptr);
    // The limit also cuts text set from code, not just typed text: six characters become four.
    edit.SetMaxLength(4);
    edit.SetText("123456");
    EXPECT_EQ(edit.Text(), "1234");
    // Zero means no limit, not an empty edit.
    edit.SetMaxLength(0);
    edit.SetText("Äbcdefgh");
    EXPECT_EQ(edit.Text(), "Äbcdefgh");
    edit.SetReadOnly(true);
    EXPECT_TRUE(edit.ReadOnly());
}

// A file name in bytes that are no UTF-8 shows with U+FFFD in their place; while the edit shows it
// as given, its text is the name given, so that the file stays reachable; typed text is as shown.
TEST(Controls, AnEditGivesBackTheTextItWasGivenWhileItShowsIt)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    // The form has to be visible before SetFocus, since a control on a hidden form cannot take the
    // focus.
    form.Show();
    edit->SetFocus();
    // The byte FF never occurs in UTF-8, so the edit has to show a substitute for it while Text
    // still gives the byte itself.
    edit->SetText("/music/start-\xFF.wav");
    EXPECT_EQ(edit->Text(), "/music/start-\xFF.wav");
    // Typing changes what is shown, so the text is now the shown one, with U+FFFD as its three
    // bytes EF BF BD.
    SimulateKey(*edit, 'x', 0);
    EXPECT_EQ(edit->Text(), "/music/start-\xEF\xBF\xBD.wavx");
    // Deleting the x brings back exactly what was shown for the given name, and with it the
    // original byte FF.
    SimulateKey(*edit, '\b', 0);
    EXPECT_EQ(edit->Text(), "/music/start-\xFF.wav");
    // FE shows as the same U+FFFD, so a comparison of shown texts alone would take this for no
    // change and keep the old name.
    edit->SetText("/music/start-\xFE.wav");
    EXPECT_EQ(edit->Text(), "/music/start-\xFE.wav") << "shown alike, given anew";
}

TEST(Controls, FocusNeedsEveryParentVisibleAndEnabled)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    EXPECT_FALSE(edit->CanFocus()); // the form is hidden
    form.Show();
    EXPECT_TRUE(edit->CanFocus());
    // Only the form is disabled; the edit's own state is not touched, yet it can no longer take
    // the focus.
    form.SetEnabled(false);
    EXPECT_FALSE(edit->CanFocus());
}

TEST(Controls, ClientPointsMapToTheScreenThroughEveryParent)
{
    TForm form(nullptr);
    form.SetBounds(100, 50, 400, 300);
    auto* outer = PlaceControl<TPanel>(form, 10, 20, 200, 100);
    auto* inner = PlaceControl<TPanel>(*outer, 5, 7, 50, 40);

    EXPECT_EQ(form.ClientToScreen(Point(0, 0)), Point(100, 50));
    // Each parent adds its position: 100 + 10 + 5 + 1 across and 50 + 20 + 7 + 2 down.
    EXPECT_EQ(inner->ClientToScreen(Point(1, 2)), Point(116, 79));
    EXPECT_EQ(inner->ScreenToClient(Point(116, 79)), Point(1, 2));
    // The outer panel starts at (110, 70) on the screen, so a point left of and above it gives
    // negative coordinates instead of being cut to 0.
    EXPECT_EQ(outer->ScreenToClient(Point(100, 50)), Point(-10, -20));
    // Moving the panel from 5 to 25 must show at once in the mapping: the same client point lies
    // 20 pixels further right.
    inner->SetLeft(25);
    EXPECT_EQ(inner->ClientToScreen(Point(1, 2)), Point(136, 79));
}

TEST(Controls, APopupStandsAtItsScreenBoundsAndLeavesTheFocusWhereItWas)
{
    TForm form(nullptr);
    TEdit* edit = ShowWithFocusedEdit(form);
    // Stops the test here if there is no focused edit, since the pointer is used below.
    ASSERT_NE(edit, nullptr);
    TWinControl popup(nullptr);
    popup.MakePopup();
    EXPECT_FALSE(popup.Visible());
    popup.SetBounds(300, 200, 60, 40);
    popup.Show();
    // The popup's bounds are screen coordinates, with no parent to add to them: 300 + 1 and 200 +
    // 2.
    EXPECT_EQ(popup.ClientToScreen(Point(1, 2)), Point(301, 202));
    SimulateClick(popup, Point(5, 5));
    // Lets messages still in the queue be handled before the focus is checked, so that a late
    // change of focus would not go unseen.
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(edit->Focused());
}

TEST(Controls, APopupShowsAPictureMovedAndCutToItsRectangleThenItsOwnAgain)
{
    TQuadrantControl popup(nullptr);
    popup.MakePopup();
    popup.SetBounds(300, 200, 40, 20);
    // Taken while the popup is still hidden, as an opening animation does.
    TBitmap picture;
    // PaintTo gives the bitmap the size of the control, whatever it was before.
    popup.PaintTo(picture);
    ASSERT_EQ(picture.Width(), 40);
    ASSERT_EQ(picture.Height(), 20);
    // The colours meet at the middle of the 40 by 20 control: red is above and left of (20, 10),
    // which is itself the first yellow pixel.
    EXPECT_EQ(picture.Canvas().Pixels(19, 9), clRed);
    EXPECT_EQ(picture.Canvas().Pixels(20, 10), clYellow);
    popup.Show();

    // Moved 10 left and 5 down: point (x, y) shows the picture's (x + 10, y - 5), and nothing
    // where that falls outside the picture.
    popup.ShowPicture(picture, TPoint{-10, 5});
    struct Case
    {
        TPoint At;
        TColor Shown;
    };
    // The points lie on both sides of each edge. (9, 14) shows the picture's (19, 9), still red,
    // and (10, 14) its (20, 9), already blue. (30, 10) would need column 40 and (5, 4) row -1,
    // which the picture does not have.
    const std::vector<Case> moved = {
        {{0, 5}, clRed},      {{9, 14}, clRed},   {{10, 14}, clBlue}, {{9, 15}, clLime},
        {{29, 19}, clYellow}, {{30, 10}, clNone}, {{5, 4}, clNone},
    };
    for (const Case& c : moved)
        EXPECT_EQ(ShownPixel(popup, c.At), c.Shown) << c.At.X << "," << c.At.Y;

    // Wholly outside: nothing at all, rather than the whole window.
    popup.ShowPicture(picture, TPoint{0, -20});
    EXPECT_EQ(ShownPixel(popup, TPoint{5, 0}), clNone);
    EXPECT_EQ(ShownPixel(popup, TPoint{35, 19}), clNone);

    popup.ShowOwnPicture();
    // These points showed nothing under one of the two moves above, so a window still cut to the
    // old rectangle would fail here.
    const std::vector<Case> own = {
        {{5, 4}, clRed}, {{30, 10}, clYellow}, {{5, 0}, clRed}, {{35, 19}, clYellow}};
    for (const Case& c : own)
        EXPECT_EQ(ShownPixel(popup, c.At), c.Shown) << c.At.X << "," << c.At.Y;
}

TEST(Controls, AMouseClickStaysWithTheControlUnderIt)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* box = PlaceControl<TPaintBox>(form, 10, 10, 50, 50);
    std::vector<std::string> downs;
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        downs.push_back("box " + std::to_string(x) + "," + std::to_string(y));
    };
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        downs.push_back("form " + std::to_string(x) + "," + std::to_string(y));
    };
    form.Show();
    // The box stands at (10, 10), so it hears of this click as (5, 10) in its own coordinates. The
    // form must not hear of it as well, which the single entry for it proves.
    SimulateClick(form, Point(15, 20));
    SimulateClick(form, Point(100, 20));
    EXPECT_EQ(downs, (std::vector<std::string>{"box 5,10", "form 100,20"}));
}

namespace {
// Keeps a band of 3, 2, 4 and 1 pixels (left, top, right, bottom) painted red around a blue client
// area; its left band answers a hit code of its own, and it logs what reaches it.
class TBandedControl : public TCustomControl
{
public:
    // Lies beyond the hit codes Windows defines, so it cannot be mistaken for one of them in the
    // log.
    static constexpr LRESULT HTGrip = 2000;

    explicit TBandedControl(TComponent* AOwner) : TCustomControl(AOwner)
    {
        // The rectangle holds four widths, not two corners.
        SetNonClientInsets(Rect(3, 2, 4, 1));
        SetMessageHandler(WM_NCHITTEST, [this](TMessage& message) {
            // The usual answer comes first, since the test below changes it only where the point
            // is not in the client area.
            DefaultHandler(message);
            // The message carries screen coordinates, so the client area's left edge is taken to
            // the screen before the comparison. The top, right and bottom bands keep the usual
            // answer, except where the left band reaches their corners.
            if (message.Result != HTCLIENT && LParamX(message.LParam) < ClientToScreen(Point(0, 0)).X)
                message.Result = HTGrip;
        });
        for (UINT msg : {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_NCRBUTTONUP, WM_NCMOUSEMOVE,
                         WM_NCMOUSELEAVE})
            SetMessageHandler(msg, [this](TMessage& message) {
                // These messages carry screen coordinates. Taken to the client area, a point in
                // the left or top band becomes negative.
                const TPoint at = ScreenToClient(Point(LParamX(message.LParam), LParamY(message.LParam)));
                // WM_NCMOUSELEAVE carries no position, so its entry ends after the hit code.
                log.push_back(std::to_string(message.Msg) + " hit " + std::to_string(message.WParam) +
                              (message.Msg == WM_NCMOUSELEAVE
                                   ? std::string()
                                   : " at " + std::to_string(at.X) + "," + std::to_string(at.Y)));
            });
        // Clicks in the client area go into the same log, so their order among the messages of the
        // band is checked too.
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        };
    }

    std::vector<std::string> log;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(ClientRect());
    }
    // This canvas starts at the control's outer corner, not at the client area. The fill covers
    // the whole control, yet the client area has to keep the blue of Paint, as the pixels read by
    // the test show.
    void PaintNonClient(TCanvas& canvas) override
    {
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, Width(), Height()));
    }
};
} // namespace

TEST(Controls, ABandAroundTheClientAreaIsTheControlsOwnToPaintAndToAnswerTheMouse)
{
    TForm form(nullptr);
    // Without a frame, the client area starts where the form is placed.
    form.SetBorderStyle(bsNone);
    form.SetBounds(100, 50, 200, 100);
    auto* banded = PlaceControl<TBandedControl>(form, 10, 10, 50, 40);
    auto* child = PlaceControl<TPanel>(*banded, 0, 0, 5, 5);
    child->SetAlign(alClient);
    form.Show();

    // 50 - 3 - 4 by 40 - 2 - 1, starting 3 and 2 pixels in.
    EXPECT_EQ(banded->ClientRect(), Rect(0, 0, 43, 37));
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 43, 37));
    // 100 + 10 + 3 across and 50 + 10 + 2 down: the band moves the client origin, not just its
    // size.
    EXPECT_EQ(banded->ClientToScreen(Point(0, 0)), Point(113, 62));
    // Taken out of the way, since a child over the whole client area would hide the blue pixels
    // and receive the click at (5, 6).
    child->SetAlign(alNone);
    child->SetBounds(30, 30, 5, 5);

    // The outer corners of the band: (-3, -2) is the first pixel, and (46, 37) the last, from 43 +
    // 4 - 1 and 37 + 1 - 1.
    EXPECT_EQ(ShownPixel(*banded, Point(-3, -2)), clRed);
    EXPECT_EQ(ShownPixel(*banded, Point(46, 37)), clRed);
    EXPECT_EQ(ShownPixel(*banded, Point(0, 0)), clBlue);
    EXPECT_EQ(ShownPixel(*banded, Point(42, 36)), clBlue);

    // Client coordinates: (-2, 5) is in the left band, (44, 5) in the right one.
    SimulateClick(*banded, Point(-2, 5));
    SimulateMouse(*banded, maMove, mbLeft, 0, Point(44, 5));
    // Going from the band to the client area without a move in between must still tell the band
    // that the mouse has left, before the press itself arrives.
    SimulateMouse(*banded, maDown, mbLeft, 0, Point(5, 6));
    SimulateMouse(*banded, maUp, mbLeft, ssLeft, Point(5, 6));
    SimulateMouse(*banded, maDblClick, mbLeft, 0, Point(-3, 0));
    // The point is in the top band and not left of the client area, so the hit code is HTNOWHERE
    // and not the control's own.
    SimulateMouse(*banded, maUp, mbRight, ssRight, Point(10, -1));
    // Writes an entry the way the control's log does, with an empty position for the message that
    // has none.
    const auto entry = [](UINT msg, LRESULT hit, const std::string& at) {
        return std::to_string(msg) + " hit " + std::to_string(hit) + (at.empty() ? at : " at " + at);
    };
    EXPECT_EQ(banded->log, (std::vector<std::string>{
                               entry(WM_NCLBUTTONDOWN, TBandedControl::HTGrip, "-2,5"),
                               entry(WM_NCLBUTTONUP, TBandedControl::HTGrip, "-2,5"),
                               entry(WM_NCMOUSEMOVE, HTNOWHERE, "44,5"),
                               entry(WM_NCMOUSELEAVE, 0, ""),
                               "down 5,6",
                               entry(WM_NCLBUTTONDBLCLK, TBandedControl::HTGrip, "-3,0"),
                               entry(WM_NCRBUTTONUP, HTNOWHERE, "10,-1"),
                           }));
}

TEST(Messages, APointLeftOfOrAboveTheOriginComesBackWhole)
{
    // Being constexpr, this also requires that the packing can be done at compile time.
    constexpr LPARAM packed = PointToLParam(-5, 1200);
    // The low word holds x, where -5 is FFFB, and the high word holds y, where 1200 is 04B0. The
    // negative x must not spill into y.
    EXPECT_EQ(packed, 0x04B0FFFB);
    // The word has to be read back as a signed number; unsigned, it would give 65531.
    EXPECT_EQ(LParamX(packed), -5);
    EXPECT_EQ(LParamY(packed), 1200);
    EXPECT_EQ(LParamY(PointToLParam(7, -1)), -1);
}

TEST(Controls, DraggingTheThumbTracksThenEndsTheScroll)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* bar = PlaceControl<TScrollBar>(form, 0, 0, 200, 17);
    bar->SetParams(50, 0, 100);
    std::vector<TScrollCode> codes;
    std::vector<int> tracked;
    int changes = 0;
    bar->OnScroll = [&](TObject*, TScrollCode code, int& at) {
        codes.push_back(code);
        tracked.push_back(at);
    };
    bar->OnChange = [&](TObject*) { ++changes; };

    // A programmatic move is a change, not a scroll.
    bar->SetPosition(50);
    // With the bar already at 50 the call before changes nothing, so only this move and the one
    // back make the two changes counted.
    bar->SetPosition(40);
    bar->SetPosition(50);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(changes, 2);
    // Starts the count over, so that the check at the end sees only changes made by the drag.
    changes = 0;

    form.Show();
    // At position 50 of 0..100 the thumb sits in the middle of the bar.
    SimulateMouse(form, maDown, mbLeft, 0, Point(100, 8));
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(120, 8));
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(150, 8));
    // At least two, since each of the two moves has to be told while the button is held; whether
    // the press tells something as well is left open.
    ASSERT_GE(codes.size(), 2u);
    for (TScrollCode code : codes)
        EXPECT_EQ(code, scTrack);
    SimulateMouse(form, maUp, mbLeft, ssLeft, Point(150, 8));

    // The release ends the scroll with a code of its own, after the tracking.
    ASSERT_EQ(codes.back(), scEndScroll);
    EXPECT_GT(bar->Position(), 50);
    // The last position told is the one the bar keeps, so the release must not move the thumb
    // again.
    EXPECT_EQ(tracked.back(), bar->Position());
    EXPECT_GE(changes, 2);
    // The pointer only went right, so the positions told must never go back; a jump at the press
    // would show here.
    for (size_t i = 1; i < tracked.size(); ++i)
        EXPECT_GE(tracked[i], tracked[i - 1]);
}

TEST(Controls, ADragTellsTheControlsUnderThePointerUntilTheButtonIsReleased)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* source = PlaceControl<TPaintBox>(form, 10, 10, 50, 50);
    auto* target = PlaceControl<TPaintBox>(form, 100, 10, 80, 80);
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); };
    std::vector<std::string> told;
    const auto record = [&](const char* name) {
        // The name is captured by value, because the returned handler outlives the call that was
        // given it.
        return [&told, &source, name](TObject*, TObject* from, int x, int y, TDragState state, bool& accept) {
            // Indexed by the drag state itself, so the order here has to follow that of
            // TDragState.
            static const char* const states[] = {"enter", "leave", "move"};
            told.push_back(std::string(name) + " " + states[state] + " " + std::to_string(x) + "," +
                           std::to_string(y) + (from == source ? "" : " from elsewhere"));
            accept = true;
        };
    };
    source->OnDragOver = record("source");
    target->OnDragOver = record("target");
    form.Show();

    SimulateMouse(form, maDown, mbLeft, 0, Point(20, 20));
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(30, 25));
    EXPECT_TRUE(source->Dragging());
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(110, 30));
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(120, 40));
    SimulateMouse(form, maUp, mbLeft, ssLeft, Point(120, 40));
    EXPECT_FALSE(source->Dragging());
    // A move after the release must reach no drag handler; the log below ends with the leave.
    SimulateMouse(form, maMove, mbLeft, 0, Point(130, 40));
    // Each control is told in its own coordinates, even of a point outside it: the source at (10,
    // 10) hears of its leaving at (110, 30) as (100, 20). The leave comes before the next
    // control's enter, and the release also ends with a leave.
    EXPECT_EQ(told,
              (std::vector<std::string>{"source enter 20,15", "source leave 100,20", "target enter 10,20",
                                        "target move 20,30", "target leave 20,30"}));
}

TEST(Controls, ADraggedControlShowsItsDragCursorOverATakerAndItsOwnCursorAgainAfter)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* source = PlaceControl<TPaintBox>(form, 10, 10, 50, 50);
    auto* taker = PlaceControl<TPaintBox>(form, 100, 10, 80, 80);
    auto* refuser = PlaceControl<TPaintBox>(form, 200, 10, 80, 80);
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); };
    taker->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    refuser->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
    source->SetCursor(crCross);
    form.Show();
    // Each control as the source of a drag: the default drag cursor, then one of its own.
    EXPECT_EQ(DragCursor(*source), crDrag);
    for (const TCursor dragCursor : {crDrag, crHandPoint}) {
        SetDragCursor(*source, dragCursor);
        SimulateMouse(form, maDown, mbLeft, 0, Point(20, 20));
        SimulateMouse(form, maMove, mbLeft, ssLeft, Point(110, 30));
        // The pointer is over the taker, yet the cursor is asked of the source, which is the
        // control that shows it for the whole drag.
        EXPECT_EQ(ShownCursor(*source).Shape, dragCursor);
        SimulateMouse(form, maMove, mbLeft, ssLeft, Point(210, 30));
        EXPECT_EQ(ShownCursor(*source).Shape, crNoDrop);
        // Back over the taker, so that a refusal is seen to last only as long as the pointer is
        // over the refuser.
        SimulateMouse(form, maMove, mbLeft, ssLeft, Point(120, 30));
        EXPECT_EQ(ShownCursor(*source).Shape, dragCursor);
        SimulateMouse(form, maUp, mbLeft, ssLeft, Point(120, 30));
        // The release gives the source its own cursor back, also before the second round starts
        // from it.
        EXPECT_EQ(ShownCursor(*source).Shape, crCross);
    }
}

TEST(Hints, TheShortHintShowsOverTheControlUnlessTheControlSaysOtherwise)
{
    TForm form(nullptr);
    auto* panel = PlaceControl<TPanel>(form, 10, 10, 60, 30);
    // The part before the bar is the short hint; the rest must not show up in the text below.
    panel->SetHint("Zoom|Changes the zoom of the score");
    // What the control answers to CM_HINTSHOW: none, another text over its left half, or no hint.
    enum TAnswer
    {
        Nothing,
        LeftHalf,
        Refuse
    };
    const struct
    {
        TAnswer answer;
        bool shows;
        std::string text;
        TRect rect;
    } cases[] = {
        {Nothing, true, "Zoom", Rect(0, 0, 60, 30)},
        {LeftHalf, true, "Zoom out", Rect(0, 0, 30, 30)},
        {Refuse, false, "Zoom", Rect(0, 0, 60, 30)},
    };
    for (const auto& c : cases) {
        // Each round replaces the handler of the round before. It holds a reference to the current
        // case, so it is valid only within the loop.
        panel->SetMessageHandler(CM_HINTSHOW, [&c](TMessage& message) {
            // The message carries the address of the caller's hint data, so what the handler
            // writes here is what RequestHint gives back.
            auto& info = *reinterpret_cast<THintInfo*>(message.LParam);
            EXPECT_EQ(info.CursorPos, Point(5, 6));
            if (c.answer == LeftHalf) {
                info.HintStr = "Zoom out";
                info.CursorRect = Rect(0, 0, 30, 30);
            }
            // Anything but zero refuses the hint.
            message.Result = c.answer == Refuse ? 1 : 0;
        });
        THintInfo info;
        EXPECT_EQ(RequestHint(*panel, Point(5, 6), info), c.shows) << c.answer;
        // Checked for the refusal too: the data then still holds the hint and the rectangle
        // proposed before the control was asked.
        EXPECT_EQ(info.HintStr, c.text) << c.answer;
        EXPECT_EQ(info.CursorRect, c.rect) << c.answer;
    }
    // An empty hint shows nothing.
    panel->SetMessageHandler(CM_HINTSHOW, nullptr);
    // Nothing stands before the bar, so there is no short hint, although the property itself is
    // not empty.
    panel->SetHint("|Only for the status line");
    THintInfo info;
    EXPECT_FALSE(RequestHint(*panel, Point(5, 6), info));
}
