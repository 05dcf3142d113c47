/*
 * Opens the shell's message box once per case, reads from inside the modal call what it displays,
 * and answers it with a chosen result. The fixture's Show installs a responder, then calls
 * ShowMessageBox; the responder copies captions, icons and bounds into the fixture's record before
 * the answer callback acts. Tests therefore read that record after Show returns, and copy it if
 * they need it past the next call. The last test installs its own responder, because the function
 * it checks opens the box itself.
 */
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/LanguageFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ModalKeys.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the box showed when it was answered.
struct Shown
{
    std::string title;
    std::string text;
    std::vector<std::string> buttons; // visible ones, left to right, by caption
    std::string focused;
    std::vector<bool> icons; // information, error, warning, confirmation
    // On the screen, while the text and button rectangles below are relative to the box.
    TRect bounds;
    TRect textBounds;
    // Same order as buttons, so an index means the same button in both.
    std::vector<TRect> buttonBounds;
};

class MessageBoxTest : public LanguageFixture
{
protected:
    // Shows a box and answers it with answer, recording what it showed.
    int Show(unsigned char icon, unsigned char defaultButton, int buttons,
             std::function<TModalResult(TFMyMsg&)> answer, const std::string& text = "Message",
             bool noCentre = false)
    {
        // Must be installed before ShowMessageBox, which runs it during the call. If no box is
        // made it never runs, and the record keeps its previous content.
        SetModalResponder([&](TForm& form) {
            auto& box = dynamic_cast<TFMyMsg&>(form);
            // The whole record is replaced, so the lists start empty and a second call in the same
            // test does not append to the first one's.
            shown = {box.Caption(),    box.Texte->Caption(),    {}, {}, {},
                     box.BoundsRect(), box.Texte->BoundsRect(), {}};
            std::vector<TButton*> row;
            for (TButton* button : {box.BT_OK, box.BT_Oui, box.BT_Non, box.BT_Annuler})
                if (button->Visible())
                    row.push_back(button);
            // Sorted by position on the box, so the recorded row tells what the user sees and not
            // the order of the list above.
            std::sort(row.begin(), row.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
            for (TButton* button : row) {
                shown.buttons.push_back(button->Caption());
                shown.buttonBounds.push_back(button->BoundsRect());
            }
            // With no active control, or one that is not a button, the cast gives null and the
            // caption stays empty.
            if (auto* focused = dynamic_cast<TButton*>(box.ActiveControl()))
                shown.focused = focused->Caption();
            for (TImage* image : {box.Image_Inf, box.Image_Err, box.Image_War, box.Image_Conf})
                shown.icons.push_back(image->Visible());
            // Runs last, because clicking or closing the box could change what was just recorded.
            return answer(box);
        });
        return ShowMessageBox("Title", text, icon, noCentre, defaultButton, buttons);
    }

    // Escape as the user types it on the shown box.
    static TModalResult PressEscape(TFMyMsg& box)
    {
        // Shown first, since the key is handed to the active control, which is dereferenced on the
        // next line.
        box.Show();
        box.DialogKey(VK_ESCAPE, 0, *box.ActiveControl());
        return box.ModalResult();
    }

    Shown shown;
};

// Where no one can answer a box, no box is made: its text goes to the error output, a line for each of
// its lines, and the question counts as cancelled.
TEST_F(MessageBoxTest, ABoxNoOneCanAnswerIsWrittenOnTheErrorOutputAndCancelled)
{
    // Run in a child so that its error output can be compared whole and the switched-off modal
    // windows do not carry over to the other tests.
    const std::optional<std::string> outcome = EndingOfChild([this] {
        SetModalWindowsAnswerable(false);
        const int answer = Show(
            MsgIconWarning, MsgDefaultYes, MsgButtonYes | MsgButtonNo, [](TFMyMsg&) { return mrYes; },
            "Reopen it?\r\rIt was not saved.");
        // The callback would answer Yes, so "cancelled" with an empty title shows that it never
        // ran.
        std::fprintf(stderr, "%s, shown: %s\n", answer == mrCancel ? "cancelled" : "answered",
                     shown.title.c_str());
    });
    ASSERT_TRUE(outcome);
    // Each carriage return of the text comes out as a line end, so the doubled one leaves a blank
    // line.
    EXPECT_EQ(*outcome, "exit 0 | Reopen it?\n\nIt was not saved.\ncancelled, shown: \n");
}

TEST_F(MessageBoxTest, ShowsTheButtonsOfTheSetInTheirOrder)
{
    const struct
    {
        int buttons;
        unsigned char defaultButton;
        std::vector<std::string> row;
        std::string focused;
        // Cancel where the set has it, otherwise No, otherwise the lone OK; the default button
        // plays no part.
        TModalResult escape;
    } cases[] = {
        {MsgButtonYes | MsgButtonNo | MsgButtonCancel,
         MsgDefaultCancel,
         {"&Yes", "&No", "Cancel"},
         "Cancel",
         mrCancel},
        {MsgButtonYes | MsgButtonNo, MsgDefaultYes, {"&Yes", "&No"}, "&Yes", mrNo},
        // A box that only informs closes on Escape with its one answer.
        {MsgButtonOk, MsgDefaultOk, {"OK"}, "OK", mrOk},
        {MsgButtonOk | MsgButtonCancel, MsgDefaultOk, {"OK", "Cancel"}, "OK", mrCancel},
        {MsgButtonCancel | MsgButtonOk | MsgButtonNo | MsgButtonYes,
         MsgDefaultNo,
         {"OK", "&Yes", "&No", "Cancel"},
         "&No",
         mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(Show(MsgIconConfirmation, c.defaultButton, c.buttons, PressEscape), c.escape);
        EXPECT_EQ(shown.buttons, c.row);
        EXPECT_EQ(shown.focused, c.focused);
        // The row is centred under the text, buttons 10 pixels apart.
        const int n = static_cast<int>(c.row.size());
        // Buttons are 75 pixels wide: three take 3 * 75 + 2 * 10 = 245. In a box 505 wide the
        // first then stands at (505 - 245) / 2 = 130.
        const int rowWidth = n * 75 + 10 * (n - 1);
        EXPECT_EQ(shown.buttonBounds.front().Left, (shown.bounds.Width() - rowWidth) / 2);
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(shown.buttonBounds[i].Left, shown.buttonBounds[i - 1].Right + 10);
    }
}

TEST_F(MessageBoxTest, ReturnsTheButtonChosen)
{
    const struct
    {
        // A pointer to member, because the box exists only during the call; the callback applies
        // it to the box it is given.
        TButton* TFMyMsg::*button;
        int result;
    } cases[] = {{&TFMyMsg::BT_OK, mrOk},
                 {&TFMyMsg::BT_Oui, mrYes},
                 {&TFMyMsg::BT_Non, mrNo},
                 {&TFMyMsg::BT_Annuler, mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(Show(MsgIconWarning, MsgDefaultOk, 15,
                       [&](TFMyMsg& box) {
                           (box.*c.button)->Click();
                           return box.ModalResult();
                       }),
                  c.result);
    }
    // Closing the window is Cancel.
    EXPECT_EQ(Show(MsgIconWarning, MsgDefaultYes, MsgButtonYes | MsgButtonNo,
                   [](TFMyMsg& box) {
                       // The set has no Cancel button, yet the result is mrCancel, whereas Escape
                       // on the same set gives mrNo.
                       box.Close();
                       return box.ModalResult();
                   }),
              mrCancel);
}

TEST_F(MessageBoxTest, AnswersTheKeysTypedOnIt)
{
    const struct
    {
        const char* name;
        int buttons;
        unsigned char defaultButton;
        TQueuedKey key;
        // mrNone means that the key chose nothing and the box would stay open.
        TModalResult result;
    } cases[] = {
        {"letter of No", MsgButtonYes | MsgButtonNo, MsgDefaultYes, {'N'}, mrNo},
        {"letter of Yes", MsgButtonYes | MsgButtonNo | MsgButtonCancel, MsgDefaultCancel, {'Y'}, mrYes},
        {"no button's letter", MsgButtonYes | MsgButtonNo, MsgDefaultYes, {'X'}, mrNone},
        {"Escape with Cancel",
         MsgButtonYes | MsgButtonNo | MsgButtonCancel,
         MsgDefaultYes,
         {VK_ESCAPE},
         mrCancel},
        {"Escape without Cancel", MsgButtonYes | MsgButtonNo, MsgDefaultYes, {VK_ESCAPE}, mrNo},
        {"Escape on information", MsgButtonOk, MsgDefaultOk, {VK_ESCAPE}, mrOk},
        {"Return", MsgButtonYes | MsgButtonNo, MsgDefaultNo, {VK_RETURN}, mrNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(MsgIconConfirmation, c.defaultButton, c.buttons,
                       [&c](TFMyMsg& box) {
                           box.Show();
                           // The key only waits in the queue here; the result is meaningful once
                           // the messages have been handled.
                           QueueKey(box, c.key.Key, c.key.Shift);
                           EXPECT_TRUE(HandleQueuedMessages());
                           return box.ModalResult();
                       }),
                  c.result);
    }
}

TEST_F(MessageBoxTest, ShowsTheIconOfItsType)
{
    const struct
    {
        unsigned char icon;
        std::vector<bool> visible; // information, error, warning, confirmation
    } cases[] = {
        {MsgIconWarning, {false, false, true, false}},
        {MsgIconError, {false, true, false, false}},
        {MsgIconInformation, {true, false, false, false}},
        {MsgIconConfirmation, {false, false, false, true}},
        {7, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // Converted so that the trace prints a number and not a character.
        SCOPED_TRACE(int(c.icon));
        Show(c.icon, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; });
        EXPECT_EQ(shown.icons, c.visible);
    }
}

TEST_F(MessageBoxTest, ButtonsSpeakThePatchLanguage)
{
    // The patch lists Annuler second, but the box shows it last: captions go to their buttons by
    // meaning, not by place in the row. They carry no accelerators, so the ampersands expected
    // below are added on loading or showing.
    LoadPatch({"### PATCH CONFIGURATION ###", Quoted("a"), "AUTOMATIC SHORTCUTS", "DLG_000", Quoted("OK"),
               Quoted("Annuler"), Quoted("Oui"), Quoted("Non")});
    Show(MsgIconConfirmation, MsgDefaultYes, 15, [](TFMyMsg&) { return mrOk; });
    // One accelerator set for the whole box: the O of OK leaves Oui its U.
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&OK", "O&ui", "&Non", "&Annuler"}));
}

TEST_F(MessageBoxTest, LongTextGrowsTheBoxInHeightOnly)
{
    Show(
        MsgIconError, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; }, "Short");
    // A copy, since the next Show overwrites the record.
    const Shown oneLine = shown;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + " ";
    Show(
        MsgIconError, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; }, text);
    // Wrapping leaves the caption itself unchanged, with no line breaks put in.
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.textBounds.Left, 64);
    EXPECT_EQ(shown.textBounds.Width(), 425);
    EXPECT_EQ(shown.bounds.Width(), oneLine.bounds.Width());
    EXPECT_EQ(shown.bounds.Width(), 16 + 64 + 425);
    EXPECT_GT(shown.textBounds.Height(), 2 * oneLine.textBounds.Height());
    // The buttons stand 25 pixels below the text and the box ends 12 pixels below them.
    EXPECT_EQ(shown.buttonBounds[0].Top, shown.textBounds.Bottom + 25);
    EXPECT_EQ(shown.bounds.Height(), shown.buttonBounds[0].Bottom + 12);
}

// The backup's failure box about a folder 4,070 characters deep, of names with blanks: the path is
// cut, so the whole box, its reason and its OK button stand within the screen.
TEST_F(MessageBoxTest, AFileMessageAboutADeepFolderStaysWithinTheScreen)
{
    std::string folder;
    while (folder.size() < 4070)
        folder += "/my scores of 2026";
    // Each name adds 18 characters, so the loop stops at 227 * 18 = 4086 and the surplus 16 are
    // cut off.
    folder.resize(4070);
    const std::string text =
        TranslateAboutFile("Gene-SauvegardeAutoImpossible", folder + "/backup.tmp") + "\nThe disk is full.";
    Show(
        MsgIconError, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; }, text);
    // The tail is 11 characters of file name, a line end and 17 of reason, 29 in all; the
    // shortening must spare them.
    EXPECT_EQ(shown.text.substr(shown.text.size() - 29), "/backup.tmp\nThe disk is full.");
    EXPECT_GE(shown.bounds.Top, 0);
    EXPECT_LE(shown.bounds.Bottom, Screen->Height());
    ASSERT_EQ(shown.buttonBounds.size(), 1u);
    // The button's bottom is relative to the box, so the box's top is added to compare it with the
    // screen.
    EXPECT_LE(shown.bounds.Top + shown.buttonBounds[0].Bottom, Screen->Height());
}

TEST_F(MessageBoxTest, PlacedInTheMiddleOrAtTheTopLeft)
{
    Show(
        MsgIconError, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; }, "text", true);
    // Without centring the place is fixed, whatever the size of the screen.
    EXPECT_EQ(shown.bounds.Left, 8);
    EXPECT_EQ(shown.bounds.Top, 75);
    Show(
        MsgIconError, MsgDefaultOk, MsgButtonOk, [](TFMyMsg&) { return mrOk; }, "text", false);
    EXPECT_EQ(shown.bounds.Left, (Screen->Width() - shown.bounds.Width()) / 2);
    EXPECT_EQ(shown.bounds.Top, (Screen->Height() - shown.bounds.Height()) / 2);
}

TEST_F(MessageBoxTest, InvalidInputIsAnErrorWithOk)
{
    LanguageDictionary.Add("Dlg-Erreur=Error");
    LanguageDictionary.Add("Dlg-SaisieIncorrecte=Invalid entry.");
    int calls = 0;
    SetModalResponder([&](TForm& form) {
        auto& box = dynamic_cast<TFMyMsg&>(form);
        ++calls;
        EXPECT_EQ(box.Caption(), "Error");
        EXPECT_EQ(box.Texte->Caption(), "Invalid entry.");
        EXPECT_TRUE(box.Image_Err->Visible());
        EXPECT_TRUE(box.BT_OK->Visible());
        EXPECT_FALSE(box.BT_Oui->Visible() || box.BT_Non->Visible() || box.BT_Annuler->Visible());
        return mrOk;
    });
    ShowInvalidInputMessage();
    // The expectations above sit in the responder and would pass unnoticed if no box opened; the
    // count rules that out, and a second box too.
    EXPECT_EQ(calls, 1);
}

} // namespace
