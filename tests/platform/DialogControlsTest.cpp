#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Types each character of text into the focused control of control's window.
void Type(TControl& control, const std::string& text)
{
    for (char c : text)
        SimulateKey(control, c, 0);
}

class DialogControls : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        form.Show();
    }

    TForm form{nullptr};
};

TEST_F(DialogControls, RadioButtonsOfOneParentExcludeEachOtherAndLeaveOtherParentsAlone)
{
    auto* all = PlaceControl<TRadioButton>(form, 10, 10, 120, 20);
    auto* one = PlaceControl<TRadioButton>(form, 10, 40, 120, 20);
    auto* box = PlaceControl<TGroupBox>(form, 150, 10, 200, 100);
    auto* inside = PlaceControl<TRadioButton>(*box, 10, 30, 120, 20);
    std::vector<TRadioButton*> clicked;
    for (TRadioButton* button : {all, one, inside})
        button->OnClick = [&clicked, button](TObject*) { clicked.push_back(button); };

    inside->SetChecked(true);
    // The user's click on the indicator.
    SimulateClick(*one, Point(6, 10));
    EXPECT_TRUE(one->Checked());
    EXPECT_FALSE(all->Checked());
    EXPECT_TRUE(inside->Checked());

    all->SetChecked(true);
    EXPECT_FALSE(one->Checked());
    EXPECT_TRUE(inside->Checked());
    // A click on the checked button changes nothing; unchecking tells nobody.
    SimulateClick(*all, Point(6, 10));
    EXPECT_TRUE(all->Checked());
    all->SetChecked(false);
    EXPECT_FALSE(all->Checked());
    EXPECT_EQ(clicked, (std::vector<TRadioButton*>{inside, one, all}));
}

TEST_F(DialogControls, RadioGroupReportsEveryChangeOfItsIndex)
{
    auto* group = PlaceControl<TRadioGroup>(form, 10, 10, 200, 120);
    group->SetCaption("Mode");
    group->AddItem("major");
    group->AddItem("minor");
    group->AddItem("other");
    std::vector<int> indexes;
    group->OnClick = [&](TObject*) { indexes.push_back(group->ItemIndex()); };
    EXPECT_EQ(group->ItemIndex(), -1);

    group->SetItemIndex(1);
    group->SetItemIndex(1);
    EXPECT_TRUE(dynamic_cast<TRadioButton*>(group->Controls(1))->Checked());
    SimulateClick(*group->Controls(0), Point(6, group->Controls(0)->Height() / 2));
    EXPECT_FALSE(dynamic_cast<TRadioButton*>(group->Controls(1))->Checked());
    group->SetItemIndex(7);
    EXPECT_EQ(indexes, (std::vector<int>{1, 0, -1}));
    EXPECT_FALSE(dynamic_cast<TRadioButton*>(group->Controls(0))->Checked());

    // Two columns of three entries: two down the first, the third at the top of the second.
    group->SetColumns(2);
    const TControl* first = group->Controls(0);
    EXPECT_EQ(group->Controls(1)->Left(), first->Left());
    EXPECT_GT(group->Controls(1)->Top(), first->Top());
    EXPECT_EQ(group->Controls(2)->Top(), first->Top());
    EXPECT_GE(group->Controls(2)->Left(), first->Left() + 90);

    group->ClearItems();
    EXPECT_EQ(group->ItemCount(), 0);
    EXPECT_EQ(group->ControlCount(), 0);
    group->AddItem("dur");
    EXPECT_EQ(group->Items(0), "dur");
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(indexes.size(), 3U);
}

TEST_F(DialogControls, ListViewRowsAreSelectedByClicksAndGiveTheirDataBack)
{
    auto* list = PlaceControl<TListView>(form, 10, 10, 300, 200);
    list->AddColumn("Pos", 60);
    list->AddColumn("Name", 170);
    int markers[3] = {};
    for (int bar : {3, 10, 12}) {
        TListItem* item = list->AddItem();
        item->SetCaption(std::to_string(bar));
        item->AddSubItem("Marker " + std::to_string(bar));
        item->SetData(&markers[list->ItemCount() - 1]);
    }
    std::vector<std::string> events;
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back((selected ? "+" : "-") + item->Caption());
    };
    int doubleClicks = 0;
    list->OnDblClick = [&](TObject*) { ++doubleClicks; };

    // Clicking down the view, over the headings, the rows and the empty rest, selects the rows in
    // turn and then none.
    int secondRowAt = -1;
    for (int y = 0; y < list->Height(); ++y) {
        SimulateClick(*list, Point(20, y));
        if (secondRowAt < 0 && list->ItemIndex() == 1)
            secondRowAt = y;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"+3", "-3", "+10", "-10", "+12", "-12"}));
    ASSERT_GT(secondRowAt, 0);
    SimulateMouse(*list, maDown, mbLeft, 0, Point(20, secondRowAt));
    SimulateMouse(*list, maUp, mbLeft, ssLeft, Point(20, secondRowAt));
    SimulateMouse(*list, maDblClick, mbLeft, 0, Point(20, secondRowAt));
    SimulateMouse(*list, maUp, mbLeft, ssLeft, Point(20, secondRowAt));
    EXPECT_EQ(doubleClicks, 1);
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(list->Selected()->Data(), &markers[1]);
    EXPECT_EQ(list->Selected()->SubItems(0), "Marker 10");
    EXPECT_EQ(list->Selected()->Index(), 1);

    // Deleting the selected row leaves none selected.
    events.clear();
    list->DeleteItem(1);
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(list->Items(1)->Data(), &markers[2]);
    list->SetItemIndex(0);
    list->ClearItems();
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"-10", "+3", "-3"}));
}

// 30 entries of 16 pixels in a list 100 pixels tall: six whole rows show, inside a frame of at
// most two pixels.
TListBox* PlaceThirtyEntryList(TForm& form)
{
    auto* list = PlaceControl<TListBox>(form, 10, 10, 120, 100);
    list->SetItemHeight(16);
    for (int i = 0; i < 30; ++i)
        list->AddItem("entry " + std::to_string(i));
    return list;
}

TEST_F(DialogControls, TheEntryUnderThePointerIsItsRowFromTheTopIndex)
{
    TListBox* list = PlaceThirtyEntryList(form);
    EXPECT_EQ(list->ItemHeight(), 16);
    int movedTo = -1;
    list->OnMouseMove = [&](TObject*, TShiftState, int, int Y) { movedTo = Y; };
    struct Row
    {
        int y;
        int below;
    };
    const Row rows[] = {{0, 0}, {15, 0}, {16, 1}, {47, 2}, {48, 3}, {95, 5}};
    for (int top : {0, 5, 24}) {
        list->SetTopIndex(top);
        Application->ProcessMessages();
        EXPECT_EQ(list->TopIndex(), top);
        for (const Row& row : rows) {
            SCOPED_TRACE("top " + std::to_string(top) + ", y " + std::to_string(row.y));
            EXPECT_EQ(ShownEntryAt(*list, Point(20, row.y)), top + row.below);
            // The pointer there reaches the control at the same height.
            SimulateMouse(*list, maMove, mbLeft, 0, Point(20, row.y));
            EXPECT_EQ(movedTo, row.y);
        }
    }
}

TEST_F(DialogControls, AListsTopIndexStaysWhereEntriesCanShow)
{
    TListBox* list = PlaceThirtyEntryList(form);
    struct Case
    {
        int asked;
        int top;
    };
    // The last six entries fill the list when it is scrolled furthest.
    for (const Case& c : {Case{-3, 0}, Case{29, 24}, Case{100, 24}, Case{7, 7}}) {
        list->SetTopIndex(c.asked);
        EXPECT_EQ(list->TopIndex(), c.top) << "asked " << c.asked;
    }
    list->ClearItems();
    list->SetTopIndex(3);
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(DialogControls, AListBoxHearsTheMouseOverItsEntries)
{
    TListBox* list = PlaceThirtyEntryList(form);
    std::vector<std::string> events;
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int Y) {
        events.push_back("down " + std::to_string(Y));
    };
    list->OnClick = [&](TObject*) { events.push_back("click " + std::to_string(list->ItemIndex())); };
    list->OnDblClick = [&](TObject*) { events.push_back("double"); };
    SimulateMouse(*list, maDown, mbLeft, 0, Point(20, 40));
    SimulateMouse(*list, maUp, mbLeft, ssLeft, Point(20, 40));
    SimulateMouse(*list, maDblClick, mbLeft, 0, Point(20, 40));
    SimulateMouse(*list, maUp, mbLeft, ssLeft, Point(20, 40));
    EXPECT_EQ(events, (std::vector<std::string>{"down 40", "click 2", "double", "down 40"}));
}

// Rows are 16 pixels tall: a click at y picks entry y / 16. A plain click chooses one entry, Ctrl adds
// or drops one, Shift adds the run from the last entry clicked; the caret follows the clicks.
TEST_F(DialogControls, AListOfManyChosenEntriesTakesCtrlAndShiftClicks)
{
    TListBox* list = PlaceThirtyEntryList(form);
    list->SetMultiSelect(true);
    std::vector<int> clicks;
    list->OnClick = [&](TObject*) { clicks.push_back(list->ItemIndex()); };
    const auto chosen = [list] {
        std::vector<int> rows;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->Selected(i))
                rows.push_back(i);
        return rows;
    };
    const struct
    {
        TShiftState shift;
        int y;
        std::vector<int> rows;
    } steps[] = {
        {0, 24, {1}},
        {ssCtrl, 56, {1, 3}},
        {ssShift, 88, {1, 3, 4, 5}},
        {ssCtrl, 72, {1, 3, 5}},
    };
    for (const auto& step : steps) {
        SimulateMouse(*list, maDown, mbLeft, step.shift, Point(20, step.y));
        SimulateMouse(*list, maUp, mbLeft, step.shift | ssLeft, Point(20, step.y));
        EXPECT_EQ(chosen(), step.rows) << "y " << step.y;
        EXPECT_EQ(list->ItemIndex(), step.y / 16);
    }
    EXPECT_EQ(clicks, (std::vector<int>{1, 3, 5, 4}));

    // The program's changes fire nothing: choosing, and moving the caret, which chooses nothing.
    list->SetSelected(0, true);
    list->SetItemIndex(9);
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(list->ItemIndex(), 9);
    list->SetSelected(3, false);
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(DialogControls, AListOfColumnsRunsItsEntriesDownEachColumnInTurn)
{
    // Four columns about 100 pixels wide; six 16-pixel rows each above the room of a scroll bar (up
    // to 20 pixels) inside a frame of at most two pixels.
    auto* list = PlaceControl<TListBox>(form, 10, 10, 404, 120);
    list->SetItemHeight(16);
    list->SetColumns(4);
    for (int i = 0; i < 20; ++i)
        list->AddItem("entry " + std::to_string(i));
    Application->ProcessMessages();
    struct Case
    {
        TPoint at;
        int entry;
    };
    for (const Case& c : {Case{Point(50, 2), 0}, Case{Point(50, 82), 5}, Case{Point(150, 2), 6},
                          Case{Point(250, 40), 14}, Case{Point(350, 18), 19}, Case{Point(350, 40), -1}})
        EXPECT_EQ(ShownEntryAt(*list, c.at), c.entry) << c.at.X << ", " << c.at.Y;
    int clicked = -1;
    list->OnClick = [&](TObject*) { clicked = list->ItemIndex(); };
    SimulateClick(*list, Point(150, 20));
    EXPECT_EQ(clicked, 7);
}

// Clicks down the tree until the node is the selected one: the height it was clicked at, -1 when no
// row selects it.
int ClickNode(TTreeView& tree, const TTreeNode* node)
{
    for (int y = 0; y < tree.Height(); ++y) {
        SimulateClick(tree, Point(60, y));
        if (tree.Selected() == node)
            return y;
    }
    return -1;
}

TEST_F(DialogControls, ATreeViewSelectsNodesOfEveryLevelAndOpensThemOnADoubleClick)
{
    auto* tree = PlaceControl<TTreeView>(form, 10, 10, 300, 250);
    TTreeNode* pianos = tree->AddChild(nullptr, "Pianos");
    TTreeNode* grand = tree->AddChild(pianos, "0 - Grand");
    TTreeNode* organs = tree->AddChild(nullptr, "Organs");
    TTreeNode* church = tree->AddChild(organs, "19 - Church");
    ASSERT_EQ(tree->Count(), 2);
    EXPECT_EQ(tree->Item(1), organs);
    EXPECT_EQ(tree->Item(2), nullptr);
    EXPECT_EQ(pianos->Count(), 1);
    EXPECT_EQ(pianos->Item(0), grand);
    EXPECT_EQ(grand->Parent(), pianos);
    EXPECT_EQ(pianos->Parent(), nullptr);
    EXPECT_EQ(church->Text(), "19 - Church");
    EXPECT_EQ(tree->Selected(), nullptr);

    std::vector<std::string> events;
    tree->OnClick = [&](TObject*) { events.push_back(tree->Selected() ? tree->Selected()->Text() : "none"); };
    tree->OnDblClick = [&](TObject*) { events.push_back("double"); };
    // The program's choice opens the way to the node and is not heard as the user's.
    tree->SetSelected(church);
    EXPECT_EQ(tree->Selected(), church);
    EXPECT_TRUE(organs->Expanded());
    EXPECT_FALSE(pianos->Expanded());
    EXPECT_TRUE(events.empty());

    const int row = ClickNode(*tree, pianos);
    ASSERT_GE(row, 0);
    EXPECT_EQ(events.back(), "Pianos");
    // A double click on the group shows its children.
    events.clear();
    SimulateMouse(*tree, maDblClick, mbLeft, 0, Point(60, row));
    SimulateMouse(*tree, maUp, mbLeft, ssLeft, Point(60, row));
    EXPECT_EQ(events, (std::vector<std::string>{"double"}));
    EXPECT_TRUE(pianos->Expanded());
    EXPECT_GT(ClickNode(*tree, grand), row);

    tree->SetSelected(nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    tree->ClearNodes();
    EXPECT_EQ(tree->Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(DialogControls, ATreeViewIndentsEachLevelByItsIndent)
{
    auto* tree = PlaceControl<TTreeView>(form, 10, 10, 300, 250);
    TTreeNode* pianos = tree->AddChild(nullptr, "Pianos");
    TTreeNode* grand = tree->AddChild(pianos, "Grand");
    TTreeNode* felt = tree->AddChild(grand, "Felt");
    tree->SetSelected(felt);
    for (int indent : {19, 30}) {
        tree->SetIndent(indent);
        EXPECT_EQ(tree->Indent(), indent);
        EXPECT_EQ(grand->DisplayRect(true).Left - pianos->DisplayRect(true).Left, indent);
        EXPECT_EQ(felt->DisplayRect(true).Left - pianos->DisplayRect(true).Left, 2 * indent);
    }
}

std::string NodeText(const TTreeNode* node)
{
    return node ? node->Text() : "none";
}

TEST_F(DialogControls, ATreeViewAsksBeforeItsSelectionMovesAndKeepsItWhereItWasWhenRefused)
{
    auto* tree = PlaceControl<TTreeView>(form, 10, 10, 300, 250);
    TTreeNode* pianos = tree->AddChild(nullptr, "Pianos");
    TTreeNode* organs = tree->AddChild(nullptr, "Organs");
    TTreeNode* guitars = tree->AddChild(nullptr, "Guitars");
    const int guitarsRow = ClickNode(*tree, guitars);
    ASSERT_GE(guitarsRow, 0);

    std::vector<std::string> events;
    bool allow = true;
    tree->OnChanging = [&](TObject*, TTreeNode* node, bool& AllowChange) {
        events.push_back("changing " + NodeText(node));
        AllowChange = allow;
    };
    tree->OnChange = [&](TObject*, TTreeNode* node) { events.push_back("change " + NodeText(node)); };
    tree->OnClick = [&](TObject*) { events.push_back("click " + NodeText(tree->Selected())); };
    // The program's move is asked and told, but is no click; choosing the selected node again is no
    // move.
    tree->SetSelected(organs);
    tree->SetSelected(organs);
    EXPECT_EQ(events, (std::vector<std::string>{"changing Organs", "change Organs"}));

    // Refused, the program's, the mouse's and the keyboard's moves all leave the selection alone.
    events.clear();
    allow = false;
    tree->SetSelected(pianos);
    SimulateClick(*tree, Point(60, guitarsRow));
    tree->SetFocus();
    SimulateKey(*tree, 'P', 0);
    EXPECT_EQ(tree->Selected(), organs);
    EXPECT_EQ(events, (std::vector<std::string>{"changing Pianos", "changing Guitars", "changing Pianos"}));

    events.clear();
    allow = true;
    SimulateClick(*tree, Point(60, guitarsRow));
    EXPECT_EQ(tree->Selected(), guitars);
    EXPECT_EQ(events, (std::vector<std::string>{"changing Guitars", "change Guitars", "click Guitars"}));

    // Letting go of the selection is never refused.
    events.clear();
    allow = false;
    tree->SetSelected(nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"change none"}));
}

TEST_F(DialogControls, ATreeViewAsksBeforeANodeOpensSoThatItsChildrenCanBeFilledInFirst)
{
    auto* tree = PlaceControl<TTreeView>(form, 10, 10, 300, 250);
    TTreeNode* pianos = tree->AddChild(nullptr, "Pianos");
    tree->AddChild(pianos, "...");
    TTreeNode* organs = tree->AddChild(nullptr, "Organs");
    TTreeNode* organsMark = tree->AddChild(organs, "...");
    std::vector<std::string> opened;
    bool allow = true;
    // Fills a node in the first time it opens, in place of the mark that gave it its button.
    tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& AllowExpansion) {
        opened.push_back(node->Text());
        AllowExpansion = allow;
        if (allow && node->Item(0)->Text() == "...") {
            tree->DeleteChildren(node);
            tree->AddChild(node, "0 - Grand");
            tree->AddChild(node, "1 - Bright");
        }
    };

    // The user opens the node with the keyboard; the children filled in show below it.
    const int pianosRow = ClickNode(*tree, pianos);
    ASSERT_GE(pianosRow, 0);
    tree->SetFocus();
    SimulateKey(*tree, '+', 0);
    EXPECT_TRUE(pianos->Expanded());
    ASSERT_EQ(pianos->Count(), 2);
    EXPECT_EQ(pianos->Item(0)->Text(), "0 - Grand");
    EXPECT_GT(ClickNode(*tree, pianos->Item(1)), pianosRow);

    // Refused, the node stays closed, whether the user or the program opens it.
    allow = false;
    ASSERT_GE(ClickNode(*tree, organs), 0);
    SimulateKey(*tree, '+', 0);
    organs->SetExpanded(true);
    EXPECT_FALSE(organs->Expanded());
    EXPECT_EQ(ClickNode(*tree, organsMark), -1);
    EXPECT_EQ(opened, (std::vector<std::string>{"Pianos", "Organs", "Organs"}));
}

TEST_F(DialogControls, EditableComboBoxTakesTypedTextAndAListOnlyItsEntries)
{
    auto* numerator = PlaceControl<TComboBox>(form, 10, 10, 80, 21);
    numerator->SetStyle(csDropDown);
    for (const char* item : {"1", "2", "3"})
        numerator->AddItem(item);
    std::vector<std::string> changes;
    numerator->OnChange = [&](TObject*) { changes.push_back(numerator->Text()); };
    numerator->SetText("");
    numerator->SetFocus();
    Type(form, "17");
    EXPECT_EQ(numerator->Text(), "17");
    numerator->SetText("4");
    EXPECT_EQ(changes, (std::vector<std::string>{"", "1", "17", "4"}));
    EXPECT_EQ(numerator->ItemCount(), 3);

    auto* transposition = PlaceControl<TComboBox>(form, 10, 40, 80, 21);
    for (const char* item : {"+1", "0", "-1"})
        transposition->AddItem(item);
    transposition->SetText("-1");
    EXPECT_EQ(transposition->ItemIndex(), 2);
    transposition->SetText("5");
    EXPECT_EQ(transposition->ItemIndex(), -1);
    EXPECT_EQ(transposition->Text(), "");
}

TEST_F(DialogControls, AComboBoxsSelectedTextIsReplacedByTypingAndItsListShowsTheRowsAsked)
{
    auto* numerator = PlaceControl<TComboBox>(form, 10, 10, 80, 21);
    numerator->SetStyle(csDropDown);
    numerator->SetText("12");
    numerator->SetFocus();
    numerator->SelectAll();
    Type(form, "7");
    EXPECT_EQ(numerator->Text(), "7");

    numerator->SetDropDownCount(15);
    EXPECT_EQ(numerator->DropDownCount(), 15);
}

TEST_F(DialogControls, MemoTextGoesThroughTheClipboardIntoAnotherMemo)
{
    auto* from = PlaceControl<TMemo>(form, 10, 10, 150, 80);
    auto* to = PlaceControl<TMemo>(form, 200, 10, 150, 80);
    from->SetText("first line\r\nsecond");
    from->SelectAll();
    from->CopyToClipboard();
    int changes = 0;
    to->OnChange = [&](TObject*) { ++changes; };
    to->PasteFromClipboard();
    EXPECT_EQ(to->Text(), "first line\r\nsecond");
    EXPECT_EQ(changes, 1);

    // Cutting empties the memo and pasting replaces the selection.
    to->SetText("old");
    to->SelectAll();
    from->SetText("new");
    from->SelectAll();
    from->CutToClipboard();
    EXPECT_EQ(from->Text(), "");
    to->PasteFromClipboard();
    EXPECT_EQ(to->Text(), "new");
}

TEST_F(DialogControls, AMemoWithoutWordWrapKeepsALongLineOnOneLine)
{
    auto* memo = PlaceControl<TMemo>(form, 10, 10, 120, 90);
    memo->Font().SetName("Arial");
    memo->Font().SetHeight(-12);
    memo->SetText(std::string(200, 'W'));
    // Wrapped, the line fills the memo to its bottom; unwrapped, its lower half stays blank.
    const auto lowerHalfInked = [&] {
        for (int y = memo->Height() / 2; y < memo->Height() - 8; ++y)
            for (int x = 40; x < 46; ++x)
                if (ShownPixel(*memo, Point(x, y)) != clWhite)
                    return true;
        return false;
    };
    EXPECT_TRUE(memo->WordWrap());
    EXPECT_TRUE(lowerHalfInked());
    memo->SetWordWrap(false);
    EXPECT_FALSE(lowerHalfInked());
    EXPECT_EQ(memo->Text(), std::string(200, 'W'));
}

TEST_F(DialogControls, ALabelsAcceleratorFocusesItsControl)
{
    auto* label = PlaceControl<TLabel>(form, 10, 10, 60, 13);
    label->SetCaption("&Bars :");
    auto* bars = PlaceControl<TEdit>(form, 80, 10, 40, 21);
    auto* name = PlaceControl<TEdit>(form, 80, 40, 40, 21);
    name->SetFocus();

    // Without a focus control the letter does nothing; Alt and another letter neither.
    SimulateKey(form, 'b', ssAlt);
    EXPECT_EQ(form.ActiveControl(), name);
    label->SetFocusControl(bars);
    SimulateKey(form, 'n', ssAlt);
    EXPECT_EQ(form.ActiveControl(), name);
    // Without Alt the letter is typed into the focused edit.
    SimulateKey(form, 'b', 0);
    EXPECT_EQ(form.ActiveControl(), name);
    EXPECT_EQ(name->Text(), "b");
    SimulateKey(form, 'b', ssAlt);
    EXPECT_EQ(form.ActiveControl(), bars);
    EXPECT_EQ(name->Text(), "b");

    delete bars;
    EXPECT_EQ(label->FocusControl(), nullptr);
    SimulateKey(form, 'b', ssAlt);
}

TEST_F(DialogControls, AnEditsKeyFilterSwallowsTheCharactersItRefuses)
{
    auto* edit = PlaceControl<TEdit>(form, 10, 10, 60, 21);
    edit->SetMaxLength(3);
    edit->OnKeyPress = [](TObject*, char& key) {
        if ((key < '0' || key > '9') && key != '\b')
            key = 0;
    };
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    Type(form, "1a2-34");
    EXPECT_EQ(edit->Text(), "123");
    EXPECT_EQ(changes, 3);
}

// Tab and Shift+Tab move the focus on and back from edits whose filters refuse every key but digits,
// or every key; Return and Escape reach the default and cancel buttons from them; a memo types Tab.
TEST_F(DialogControls, NavigationKeysLeaveEditsWhoseKeyFiltersRefuseThem)
{
    auto* digits = PlaceControl<TEdit>(form, 10, 10, 60, 21);
    auto* none = PlaceControl<TEdit>(form, 10, 40, 60, 21);
    auto* memo = PlaceControl<TMemo>(form, 10, 70, 120, 60);
    auto* ok = PlaceControl<TButton>(form, 200, 10, 75, 25);
    auto* cancel = PlaceControl<TButton>(form, 200, 40, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::string pressed;
    ok->OnClick = [&](TObject*) { pressed += "ok "; };
    cancel->OnClick = [&](TObject*) { pressed += "cancel "; };
    digits->OnKeyPress = [](TObject*, char& key) {
        if ((key < '0' || key > '9') && key != '\b')
            key = 0;
    };
    none->OnKeyPress = [](TObject*, char& key) { key = 0; };
    digits->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return digits->Focused(); }));

    Type(form, "1\t");
    EXPECT_TRUE(none->Focused());
    SimulateKey(form, '\t', ssShift);
    EXPECT_TRUE(digits->Focused());
    // Its number selected as the focus came back, the digit replaces it.
    Type(form, "2\r\x1b");
    EXPECT_EQ(digits->Text(), "2");
    EXPECT_EQ(none->Text(), "");
    EXPECT_EQ(pressed, "ok cancel ");
    Type(form, "\t\t");
    EXPECT_TRUE(memo->Focused());
    Type(form, "a\tb");
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(memo->Text(), "a\tb");
}

} // namespace

TEST(TrackBar, ReportsEachMoveAndStaysInItsRange)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    form.Show();
    auto* bar = PlaceControl<TTrackBar>(form, 10, 10, 200, 30);
    bar->SetRange(0, 16);
    std::vector<int> reported;
    bar->OnChange = [&](TObject*) { reported.push_back(bar->Position()); };
    bar->SetPosition(16);
    bar->SetPosition(16);
    bar->SetPosition(40);
    bar->SetPosition(-3);
    EXPECT_EQ(reported, (std::vector<int>{16, 0}));
    bar->SetRange(4, 8);
    EXPECT_EQ(bar->Position(), 4);
}
