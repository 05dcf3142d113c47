#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int TextWidth(const std::string& text, const TFont& font)
{
    TCanvas canvas;
    canvas.Font() = font;
    return canvas.TextWidth(text);
}

TEST(LabelTest, FitsItsText)
{
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->Font().SetName("Arial");
    label->Font().SetHeight(-12);
    const int lineHeight = [&] {
        TCanvas canvas;
        canvas.Font() = label->Font();
        return canvas.TextHeight("W");
    }();

    label->SetCaption("&Open the file");
    // The accelerator mark takes no room.
    EXPECT_EQ(label->Width(), TextWidth("Open the file", label->Font()));
    EXPECT_EQ(label->Height(), lineHeight);
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Width(), TextWidth("&Open the file", label->Font()));

    label->SetCaption("one\r\ntwo lines");
    EXPECT_EQ(label->Height(), 2 * lineHeight);
    EXPECT_EQ(label->Width(), TextWidth("two lines", label->Font()));
    // Carriage returns alone break lines too: two of them leave an empty line between.
    label->SetCaption("one\r\rthree lines");
    EXPECT_EQ(label->Height(), 3 * lineHeight);

    // Wrapped, the label keeps its width and grows in height.
    label->SetWordWrap(true);
    const int width = TextWidth("aaa bbb", label->Font());
    label->SetWidth(width);
    label->SetCaption("aaa bbb aaa bbb");
    EXPECT_EQ(label->Width(), width);
    EXPECT_EQ(label->Height(), 2 * lineHeight);
    // A word wider than the label, such as a long path, is broken where the label ends rather
    // than cut off there: as many pieces as it takes of the most d's that fit in the width.
    int fitting = 1;
    while (TextWidth(std::string(std::size_t(fitting + 1), 'd'), label->Font()) <= width)
        ++fitting;
    ASSERT_LT(fitting, 20);
    label->SetCaption("aaa bbb ccc dddddddddddddddddddd");
    EXPECT_EQ(label->Width(), width);
    EXPECT_EQ(label->Height(), (2 + (20 + fitting - 1) / fitting) * lineHeight);

    label->SetAutoSize(false);
    label->SetCaption("x");
    EXPECT_EQ(label->Height(), (2 + (20 + fitting - 1) / fitting) * lineHeight);
}

TEST(ListBoxTest, OnlyTheUserFiresItsEvents)
{
    TListBox list(nullptr);
    int clicks = 0;
    list.OnClick = [&](TObject*) { ++clicks; };
    list.AddItem("one");
    list.AddItem("two");
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Items(1), "two");
    list.SetItemIndex(5);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.ClearItems();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.Items(0), "");
}

TEST(MemoTest, JoinsItsLinesWithCrLfAndReportsChanges)
{
    TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(memo.Text(), "");
    // Every line end the memo is given comes back as CR LF.
    memo.SetText("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(changes, 1);
    // The same text again is no change.
    memo.SetText("one\ntwo\r\nthree\nfour");
    EXPECT_EQ(changes, 1);
    memo.SetText("");
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(changes, 2);
}

// A line of thousands of characters, with a character of two UTF-16 units across the place where
// the memo's display splits it, comes back whole and as it was.
TEST(MemoTest, GivesLongLinesBackWhole)
{
    TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    const std::string guitar = "\xF0\x9F\x8E\xB8";
    std::string longLine = std::string(4095, '-') + guitar;
    for (int i = 0; i < 3000; ++i)
        longLine += "-12-\xC3\xA9";
    const std::string text = "e|--0--|\r\n" + longLine + "\r\n" + longLine + longLine + "\r\nend";
    memo.SetText(text);
    EXPECT_EQ(memo.Text(), text);
    EXPECT_EQ(changes, 1);
    memo.SetText(text);
    EXPECT_EQ(changes, 1);
    memo.SetText("short\r\n" + longLine);
    EXPECT_EQ(memo.Text(), "short\r\n" + longLine);
    EXPECT_EQ(changes, 2);
}

TEST(ProgressBarTest, KeepsItsPositionInRange)
{
    TProgressBar bar(nullptr);
    bar.SetRange(0, 28);
    bar.SetPosition(30);
    EXPECT_EQ(bar.Position(), 28);
    bar.SetPosition(-1);
    EXPECT_EQ(bar.Position(), 0);
    bar.SetPosition(20);
    bar.SetRange(0, 10);
    EXPECT_EQ(bar.Position(), 10);
}

TEST(ActiveControlTest, FollowsTheFocusAndForgetsFreedControls)
{
    TForm form(nullptr);
    auto* first = new TButton(&form);
    first->SetParent(&form);
    auto* second = new TButton(&form);
    second->SetParent(&form);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    second->SetFocus();
    EXPECT_EQ(form.ActiveControl(), second);
    first->SetFocus();
    EXPECT_EQ(form.ActiveControl(), first);
    delete first;
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

} // namespace
