#include "widgets/RzCmboBx.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A shown form with one box of kind T that has the focus, and a record of the box's events and
// beeps.
template <class T> class OnForm : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 300, 200);
        form.Show();
        box = PlaceControl<T>(form, 10, 10, 150, 21);
        box->SetFocus();
        box->OnClick = [this](TObject*) { events.push_back("click " + std::to_string(box->ItemIndex())); };
        box->OnChange = [this](TObject*) { events.push_back("change " + std::to_string(box->ItemIndex())); };
        SetBeepResponder([this] { events.push_back("beep"); });
    }
    void TearDown() override { SetBeepResponder(nullptr); }
    void Type(const std::string& keys)
    {
        for (char key : keys)
            SimulateKey(*box, key, 0);
    }

    TForm form{nullptr};
    T* box = nullptr;
    std::vector<std::string> events;
};

// The colour boxes of the program's dialogs: no desktop colours, so the entries are Default, the
// sixteen basic colours from 1 to 16 and Custom at 17.
class ColorBox : public OnForm<TRzColorComboBox>
{
protected:
    void SetUp() override
    {
        OnForm::SetUp();
        box->SetShowSysColors(false);
        events.clear();
    }
};

TEST_F(ColorBox, AColourSelectsItsFirstEntryOrBecomesTheCustomOne)
{
    struct Case
    {
        TColor color;
        bool showDefault;
        bool showCustom;
        int index;
        TColor shown;
    };
    const Case cases[] = {
        // The default entry, black by default, comes before Black itself.
        {clBlack, true, true, 0, clBlack},
        {clBlack, false, true, 0, clBlack},
        {clRed, true, true, 10, clRed},
        {clRed, false, true, 9, clRed},
        // A colour of no entry goes into the custom one, last.
        {clBtnFace, true, true, 17, clBtnFace},
        {0x123456, false, true, 16, 0x123456},
        // Without a custom entry none is chosen, and the box reads as its default colour.
        {0x123456, true, false, -1, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.color << " default " << c.showDefault << " custom " << c.showCustom);
        box->SetShowDefaultColor(c.showDefault);
        box->SetShowCustomColor(c.showCustom);
        box->SetItemIndex(3);
        events.clear();
        box->SetSelectedColor(c.color);
        EXPECT_EQ(box->ItemIndex(), c.index);
        EXPECT_EQ(box->SelectedColor(), c.shown);
        EXPECT_EQ(events, std::vector<std::string>{"change " + std::to_string(c.index)});
    }
}

TEST_F(ColorBox, TheCustomEntryChosenInTheListOpensTheColourChooser)
{
    std::vector<TColor> offered;
    SetColorDialogResponder([&](TColorDialog& dialog) {
        offered.push_back(dialog.Color);
        dialog.Color = 0x203040;
        return true;
    });
    box->SetSelectedColor(clRed);
    // Escape closes the list without a choice; a basic colour needs no chooser.
    SimulateListChoice(*box, -1);
    SimulateListChoice(*box, 4);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(box->SelectedColor(), clOlive);
    EXPECT_FALSE(box->DroppedDown());

    SimulateListChoice(*box, 17);
    EXPECT_EQ(offered, std::vector<TColor>{clBlack});
    EXPECT_EQ(box->ItemIndex(), 17);
    EXPECT_EQ(box->SelectedColor(), 0x203040);
    EXPECT_EQ(box->CustomColor(), 0x203040);
    SetColorDialogResponder(nullptr);
}

TEST_F(ColorBox, ARenamedColourKeepsItsNameWhenTheEntriesAreMadeAgain)
{
    box->SetSelectedColor(clYellow);
    // Red is basic colour 9: entry 10 after the default one.
    box->ColorNames().SetBasic(9, "Rouge");
    EXPECT_EQ(box->Items(10), "Rouge");
    EXPECT_EQ(box->ItemIndex(), 12);
    box->SetShowSysColors(true);
    EXPECT_EQ(box->Items(10), "Rouge");
    // The desktop's button face, system colour 15, after the default and basic entries.
    box->ColorNames().SetSystem(15, "Face");
    EXPECT_EQ(box->Items(32), "Face");
    box->SetShowDefaultColor(false);
    EXPECT_EQ(box->Items(9), "Rouge");
    EXPECT_EQ(box->Items(31), "Face");
    EXPECT_EQ(box->Items(41), "Custom");
}

TEST_F(ColorBox, CustomColoursAreKeptAsSixHexadecimalDigits)
{
    box->SetCustomColors({"ColorA=1FFFFFF", "ColorB=ff", "ColorC=123456", "ColorD=FFFFFFFF"});
    EXPECT_EQ(box->CustomColors(),
              (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=0000FF", "ColorC=123456", "ColorD=FFFFFF"}));
}

class ComboTypeAhead : public OnForm<TRzCustomComboBox>
{
protected:
    void SetUp() override
    {
        OnForm::SetUp();
        for (const char* item : {"Apple", "Banana", "Blue", "Cherry"})
            box->AddItem(item);
        box->SetItemIndex(3);
    }
};

TEST_F(ComboTypeAhead, TypedLettersChooseTheFirstEntryBeginningWithThemUntilTheyAreForgotten)
{
    Type("b");
    EXPECT_EQ(box->ItemIndex(), 1);
    Type("L");
    EXPECT_EQ(box->ItemIndex(), 2);
    // No entry begins with "bLx", whatever the case: a beep, and the choice stays.
    Type("x");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "change 1", "click 2", "change 2", "beep"}));
    EXPECT_EQ(box->SearchText(), "bL");
    EXPECT_TRUE(box->SearchTimer().Enabled());
    EXPECT_EQ(box->SearchTimer().Interval(), 1500);

    // 1.5 s without typing: the letters are forgotten and "a" starts afresh.
    box->SearchTimer().OnTimer(&box->SearchTimer());
    EXPECT_EQ(box->SearchText(), "");
    EXPECT_FALSE(box->SearchTimer().Enabled());
    Type("a");
    EXPECT_EQ(box->ItemIndex(), 0);
}

TEST_F(ComboTypeAhead, BackspaceShortensTheTypedTextAndEscapeGoesBackToTheFirstEntry)
{
    Type("bl\b");
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->SearchText(), "b");
    // The last letter gone: the first entry.
    Type("\b");
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->SearchText(), "");
    box->SetItemIndex(2);
    events.clear();
    Type("\x1b");
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"click 0", "change 0"}));
}

TEST_F(ComboTypeAhead, ALetterBeyondASCIIIsSearchedForAndTakenBackWhole)
{
    box->AddItem("B\xc3\xa9"
                 "b\xc3\xa9");
    // The key types U+00E9, two bytes in the entry's text.
    Type("b\xe9");
    EXPECT_EQ(box->ItemIndex(), 4);
    EXPECT_EQ(box->SearchText(), "b\xc3\xa9");
    Type("\b");
    EXPECT_EQ(box->SearchText(), "b");
    EXPECT_EQ(box->ItemIndex(), 1);
}

TEST_F(ComboTypeAhead, TheWheelStepsThroughTheEntriesAndStopsAtTheEnds)
{
    struct Case
    {
        int from;
        int delta;
        int to;
        bool told;
    };
    const Case cases[] = {
        {1, -120, 2, true},
        // At the last entry there is no further one to choose.
        {3, -120, 3, false},
        {2, 120, 1, true},
        {0, 120, 0, false},
        // Nothing chosen: up chooses the first entry without telling.
        {-1, 120, 0, false},
        {-1, -120, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.delta);
        box->SetItemIndex(c.from);
        events.clear();
        SimulateWheel(*box, c.delta, Point(20, 10));
        EXPECT_EQ(box->ItemIndex(), c.to);
        const std::vector<std::string> told{"click " + std::to_string(c.to),
                                            "change " + std::to_string(c.to)};
        EXPECT_EQ(events, c.told ? told : std::vector<std::string>{});
    }
}

// A box with an edit: typed text is completed to an entry.
class ComboCompletion : public OnForm<TRzCustomComboBox>
{
protected:
    void SetUp() override
    {
        OnForm::SetUp();
        box->SetStyle(csDropDown);
        for (const char* item : {"Apple", "Banana", "Blue", "Cherry"})
            box->AddItem(item);
        box->OnMatch = [this](TObject*) { events.push_back("match"); };
        box->SetItemIndex(-1);
        box->SetText("");
        events.clear();
    }
    // The edit's text with its selection in brackets.
    std::string Shown() const
    {
        const std::string text = box->Text();
        const auto start = static_cast<std::size_t>(box->SelStart());
        const auto length = static_cast<std::size_t>(box->SelLength());
        return text.substr(0, start) + "[" + text.substr(start, length) + "]" + text.substr(start + length);
    }
};

TEST_F(ComboCompletion, TypedTextIsCompletedToTheFirstEntryItBegins)
{
    Type("b");
    EXPECT_EQ(Shown(), "B[anana]");
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "change 1", "match"}));
    // The next key goes on over the completed rest.
    Type("l");
    EXPECT_EQ(Shown(), "Bl[ue]");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(box->SearchText(), "Bl");
    // Text that begins no entry is taken as it is typed, without the rest.
    events.clear();
    Type("x");
    EXPECT_EQ(Shown(), "Blx[]");
    EXPECT_EQ(events, (std::vector<std::string>{"change 2"}));
    // A selection within the typed text is replaced, and the result completed again.
    box->SetSelStart(2);
    box->SetSelLength(1);
    Type("u");
    EXPECT_EQ(Shown(), "Blu[e]");
}

TEST_F(ComboCompletion, ALetterBeyondASCIICompletesToItsEntry)
{
    box->AddItem("\xc3\xa9"
                 "clair");
    // The key types U+00E9, two bytes in the entry's text.
    Type("\xe9");
    EXPECT_EQ(Shown(), "\xc3\xa9"
                       "[clair]");
    EXPECT_EQ(box->ItemIndex(), 4);
}

TEST_F(ComboCompletion, WithoutFreeTextAKeyThatBeginsNoEntryIsRefused)
{
    box->SetFreeTextAllowed(false);
    Type("bx");
    EXPECT_EQ(Shown(), "B[anana]");
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "change 1", "match", "beep"}));
}

TEST_F(ComboCompletion, BackspaceTakesBackATypedCharacterAndEscapeChoosesNothing)
{
    Type("bl\b");
    EXPECT_EQ(Shown(), "B[anana]");
    EXPECT_EQ(box->ItemIndex(), 1);
    // The last typed character gone, nothing is chosen; a further Backspace has nothing to take.
    events.clear();
    Type("\b");
    EXPECT_EQ(Shown(), "[]");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"change 1", "click -1", "change -1"}));
    events.clear();
    Type("\b");
    EXPECT_EQ(events, (std::vector<std::string>{"beep"}));

    Type("c");
    EXPECT_EQ(box->ItemIndex(), 3);
    Type("\x1b");
    EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(ComboCompletion, MaxLengthRefusesTypingPastItWithABeep)
{
    box->SetMaxLength(3);
    Type("xyz");
    events.clear();
    Type("w");
    EXPECT_EQ(Shown(), "xyz[]");
    EXPECT_EQ(events, (std::vector<std::string>{"beep"}));
    // A selection makes room; an entry chosen may be longer.
    box->SetSelStart(0);
    box->SetSelLength(3);
    Type("a");
    EXPECT_EQ(Shown(), "A[pple]");
}

TEST_F(ComboCompletion, LeavingTheBoxWithTextThatIsNoEntryTellsIt)
{
    auto* next = PlaceControl<TEdit>(form, 10, 50, 100, 21);
    struct Case
    {
        const char* typed;
        bool told;
    };
    const Case cases[] = {{"xyz", true}, {"blue", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->SetText("");
        box->SetFocus();
        ASSERT_TRUE(PumpMessagesUntil([&] { return box->Focused(); }));
        Type(c.typed);
        bool told = false;
        box->OnTextNotInList = [&](TObject*) { told = true; };
        next->SetFocus();
        ASSERT_TRUE(PumpMessagesUntil([&] { return next->Focused(); }));
        EXPECT_EQ(told, c.told);
        box->OnTextNotInList = nullptr;
    }
}

TEST_F(ComboCompletion, EnterMovesOnAsTabDoesWithTabOnEnter)
{
    auto* next = PlaceControl<TEdit>(form, 10, 50, 100, 21);
    struct Case
    {
        TComboBoxStyle style;
        bool tabOnEnter;
    };
    const Case cases[] = {{csDropDown, true}, {csDropDownList, true}, {csDropDown, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.tabOnEnter);
        box->SetStyle(c.style);
        box->SetTabOnEnter(c.tabOnEnter);
        box->SetFocus();
        ASSERT_TRUE(PumpMessagesUntil([&] { return box->Focused(); }));
        Type("\r");
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(next->Focused(), c.tabOnEnter);
    }
}

// Keys that edit the box other than by typing a character: each goes down on the box.
class ComboEditKeys : public ComboCompletion
{
protected:
    void Press(WORD key, TShiftState shift)
    {
        QueueKey(*box, key, shift);
        ASSERT_TRUE(HandleQueuedMessages());
    }
    // Puts text on the clipboard, as another control copying it.
    void Copy(const std::string& text)
    {
        auto* memo = PlaceControl<TMemo>(form, 10, 50, 100, 40);
        memo->SetText(text);
        memo->SelectAll();
        memo->CopyToClipboard();
    }
    // Nothing is chosen and the edit shows text with from..from+length selected.
    void Show(const std::string& text, int from, int length)
    {
        box->SetItemIndex(-1);
        box->SetText(text);
        box->SetSelStart(from);
        box->SetSelLength(length);
        events.clear();
    }
};

TEST_F(ComboEditKeys, WithoutFreeTextOnlyDeletingTheWholeTextGetsThrough)
{
    box->SetFreeTextAllowed(false);
    Copy("ch");
    struct Case
    {
        const char* name;
        WORD key;
        TShiftState shift;
        int from;
        int length;
        const char* shown;
    };
    const Case cases[] = {
        {"delete at the caret", VK_DELETE, 0, 1, 0, "B[]lue"},
        {"delete a part", VK_DELETE, 0, 0, 2, "[Bl]ue"},
        {"delete everything", VK_DELETE, 0, 0, 4, "[]"},
        {"shift+insert pastes", VK_INSERT, ssShift, 4, 0, "Blue[]"},
        {"insert alone", VK_INSERT, 0, 4, 0, "Blue[]"},
        {"ctrl+v pastes", 'V', ssCtrl, 4, 0, "Blue[]"},
        {"ctrl+x cuts", 'X', ssCtrl, 0, 2, "[Bl]ue"},
        {"shift+delete cuts a part", VK_DELETE, ssShift, 0, 2, "[Bl]ue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show("Blue", c.from, c.length);
        Press(c.key, c.shift);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// Cut and Paste chosen in the edit's own menu, which a right click opens.
class ComboEditMenu : public ComboEditKeys
{
protected:
    void TearDown() override
    {
        SetPopupMenuResponder(nullptr);
        ComboEditKeys::TearDown();
    }
    void Choose(const std::string& caption)
    {
        SetPopupMenuResponder([caption](const std::vector<TMenuEntry>& entries, TPoint) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].Caption == caption && entries[i].Enabled)
                    return TMenuPath{static_cast<int>(i)};
            ADD_FAILURE() << caption << " is not an enabled entry of the menu";
            return TMenuPath{};
        });
        SimulateContextMenu(*box, Point(20, 10));
    }
    // What the clipboard holds, as another control pastes it.
    std::string Pasted()
    {
        auto* memo = PlaceControl<TMemo>(form, 10, 100, 100, 40);
        memo->PasteFromClipboard();
        return memo->Text();
    }
};

TEST_F(ComboEditMenu, CutAndPasteAreRefusedWithoutFreeTextAsTheirKeysAre)
{
    struct Case
    {
        const char* caption;
        bool freeText;
        const char* text;
        int from;
        int length;
        const char* shown;
        int index;
        const char* clipboard;
    };
    const Case cases[] = {
        {"Cu&t", false, "Blue", 0, 2, "[Bl]ue", -1, "ch"},
        {"&Paste", false, "Blue", 4, 0, "Blue[]", -1, "ch"},
        // What the edit then holds is completed as after the keys; neither "ue" nor "Bluech"
        // begins an entry, so both stay as the edit left them.
        {"Cu&t", true, "Blue", 0, 2, "[]ue", -1, "Bl"},
        {"&Paste", true, "Blue", 4, 0, "Bluech[]", -1, "ch"},
        // Pasted into an empty edit, "ch" is completed to Cherry.
        {"&Paste", true, "", 0, 0, "Cherry[]", 3, "ch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " in \"" << c.text << "\" free text " << c.freeText);
        box->SetFreeTextAllowed(c.freeText);
        Copy("ch");
        Show(c.text, c.from, c.length);
        Choose(c.caption);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(box->ItemIndex(), c.index);
        EXPECT_EQ(Pasted(), c.clipboard);
    }
}

TEST_F(ComboEditKeys, PastedTextIsCompletedToTheFirstEntryItBegins)
{
    struct Case
    {
        const char* name;
        WORD key;
        TShiftState shift;
    };
    const Case cases[] = {{"ctrl+v", 'V', ssCtrl}, {"shift+insert", VK_INSERT, ssShift}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Copy("ch");
        Show("", 0, 0);
        Press(c.key, c.shift);
        // The changed text already brings up Cherry after "ch"; the paste then completes the whole
        // text shown, which leaves nothing to select.
        EXPECT_EQ(Shown(), "Cherry[]");
        EXPECT_EQ(box->ItemIndex(), 3);
        EXPECT_EQ(box->SearchText(), "Cherry");
        EXPECT_EQ(events, (std::vector<std::string>{"change -1", "click 3", "change 3", "match"}));
    }
    // Text that begins no entry stays as it was pasted.
    Copy("xy");
    Show("", 0, 0);
    Press('V', ssCtrl);
    EXPECT_EQ(Shown(), "xy[]");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->SearchText(), "xy");
}

TEST_F(ComboEditKeys, DeletingLeavesTextThatIsCompletedAgain)
{
    Show("Bxl", 1, 0);
    Press(VK_DELETE, 0);
    // "Bl" begins Blue, not Banana.
    EXPECT_EQ(Shown(), "Bl[ue]");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(box->SearchText(), "Bl");

    Show("Bxy", 1, 0);
    Press(VK_DELETE, 0);
    EXPECT_EQ(Shown(), "B[]y");
    EXPECT_EQ(box->SearchText(), "By");
}

TEST_F(ComboEditKeys, MovingTheCaretAlongTheTextSearchesForAllOfIt)
{
    Type("b");
    ASSERT_EQ(box->SearchText(), "b");
    Press(VK_END, 0);
    EXPECT_EQ(box->SearchText(), "Banana");
    // Paging through the entries forgets what was typed.
    Press(VK_DOWN, 0);
    EXPECT_EQ(box->SearchText(), "");
}

TEST(LineComboBox, TheLineStyleShowsInTheTwoBottomRows)
{
    struct Case
    {
        TLineStyle style;
        TColor bottom;
        TColor above;
    };
    const Case cases[] = {
        {lsNone, clBtnFace, clBtnFace},
        {lsFlat, clRed, clBtnFace},
        {lsGroove, clBtnHighlight, clBtnShadow},
        {lsBump, clBtnShadow, clBtnHighlight},
    };
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    form.Show();
    auto* box = PlaceControl<TRzLineComboBox>(form, 10, 10, 150, 21);
    box->SetLineColor(clRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        box->SetLineStyle(c.style);
        for (int x : {0, 60, 147}) {
            EXPECT_EQ(ShownPixel(*box, Point(x, 20)), ColorToRGB(c.bottom));
            EXPECT_EQ(ShownPixel(*box, Point(x, 19)), ColorToRGB(c.above));
        }
        // The lines stop two pixels short of the right edge.
        EXPECT_EQ(ShownPixel(*box, Point(148, 20)), ColorToRGB(clBtnFace));
    }
}

} // namespace

// A colour that is in no entry is chosen as the custom one; the box shows it as it shows any chosen
// colour, a swatch across the box, not the list's custom entry, whose swatch stops short of three dots
// ("..."), which read as a colour cut off.
TEST_F(ColorBox, AChosenColourInNoEntryShowsInTheBoxAsWideAsAListedOne)
{
    box->SetShowColorNames(false);
    const auto swatchWidth = [this](TColor colour) {
        box->SetSelectedColor(colour);
        box->Repaint();
        int width = 0;
        for (int x = 0; x < box->Width(); ++x)
            width += ShownPixel(*box, Point(x, box->Height() / 2)) == colour;
        return width;
    };
    const int listed = swatchWidth(0x0000FF);
    ASSERT_EQ(box->ItemIndex(), 10);
    EXPECT_GT(listed, 40);
    EXPECT_EQ(swatchWidth(0x203040), listed);
    EXPECT_EQ(box->ItemIndex(), 17);
}

TEST_F(ColorBox, AFlatFrameShowsTheFocusStyleWhileTheBoxHasTheFocusOrTheMouse)
{
    auto* other = PlaceControl<TRzColorComboBox>(form, 10, 50, 150, 21);
    other->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([this] { return !box->Focused(); }));
    box->SetFrameFlat(true);
    EXPECT_TRUE(box->FrameVisible());
    EXPECT_EQ(box->FrameStyle(), fsStatus);
    box->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([this] { return box->FrameStyle() == fsLowered; }));
    box->Perform(CM_MOUSEENTER);
    other->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([this] { return !box->Focused(); }));
    EXPECT_EQ(box->FrameStyle(), fsLowered);
    box->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(box->FrameStyle(), fsStatus);
}

TEST_F(ColorBox, TheOpenListIsAtLeastDropDownWidthWideAndAtLeastTheBoxesWidth)
{
    for (const int width : {0, 100, 300}) {
        box->SetDropDownWidth(width);
        SimulateDropDown(*box);
        ASSERT_TRUE(PumpMessagesUntil([this] { return box->DroppedDown(); }));
        EXPECT_GE(box->DroppedListWidth(), std::max(width, 150)) << width;
        if (width < 150) {
            EXPECT_LT(box->DroppedListWidth(), 300) << width;
        }
        SimulateListChoice(*box, -1);
        ASSERT_TRUE(PumpMessagesUntil([this] { return !box->DroppedDown(); }));
    }
}
