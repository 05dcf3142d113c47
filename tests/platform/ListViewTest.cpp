// The report list view's ordering by data, its deletion events and its columns.

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A list ordered by a number attached to each row; rows of equal numbers are told apart by their
// captions, which the ordering must leave in the order the rows came.
class ListViewOrder : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        form.Show();
        list = PlaceControl<TListView>(form, 10, 10, 300, 200);
        list->AddColumn("Name", 100);
        list->AddColumn("Size", 60, taRightJustify);
        list->OnCompare = [this](TObject*, TListItem* a, TListItem* b, int& compare) {
            const int x = *static_cast<int*>(a->Data());
            const int y = *static_cast<int*>(b->Data());
            compare = descending ? y - x : x - y;
        };
        list->SetSortType(stData);
    }

    void Add(const std::string& caption, int* number)
    {
        TListItem* row = list->AddItem();
        row->SetCaption(caption);
        row->SetData(number);
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < list->ItemCount(); ++i)
            captions.push_back(list->Items(i)->Caption());
        return captions;
    }

    TForm form{nullptr};
    TListView* list = nullptr;
    bool descending = false;
};

TEST_F(ListViewOrder, EachRowTakesItsPlaceWhenItGetsItsData)
{
    int numbers[] = {5, 1, 3, 1, 9, 3};
    const char* captions[] = {"five", "one-a", "three-a", "one-b", "nine", "three-b"};
    for (int i = 0; i < 6; ++i) {
        Add(captions[i], &numbers[i]);
        // Every row stands in order at every moment, not only once the list is complete.
        if (i == 2) {
            EXPECT_EQ(Captions(), (std::vector<std::string>{"one-a", "three-a", "five"}));
        }
    }
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one-a", "one-b", "three-a", "three-b", "five", "nine"}));
    for (int i = 0; i < list->ItemCount(); ++i)
        EXPECT_EQ(list->Items(i)->Index(), i);
}

TEST_F(ListViewOrder, AResortKeepsTheSelectedRowSelectedAndSilent)
{
    int numbers[] = {2, 7, 4};
    Add("two", &numbers[0]);
    Add("seven", &numbers[1]);
    Add("four", &numbers[2]);
    list->SetItemIndex(1); // "four"
    int selectionEvents = 0;
    list->OnSelectItem = [&](TObject*, TListItem*, bool) { ++selectionEvents; };

    descending = true;
    list->AlphaSort();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"seven", "four", "two"}));
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(list->Selected()->Caption(), "four");

    // A new row put in above the selection moves it down without a word.
    int five = 5;
    Add("five", &five);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"seven", "five", "four", "two"}));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(selectionEvents, 0);
}

TEST(ListView, WithoutCompareHandlerRowsSortByCaption)
{
    TForm form(nullptr);
    auto* list = PlaceControl<TListView>(form, 0, 0, 200, 100);
    list->AddColumn("Name", 100);
    for (const char* caption : {"b", "c", "a"})
        list->AddItem()->SetCaption(caption);
    list->AlphaSort();
    EXPECT_EQ(list->Items(0)->Caption(), "a");
    EXPECT_EQ(list->Items(2)->Caption(), "c");
}

TEST(ListView, EveryRowLeavingTellsOnDeletionWithItsDataStillAttached)
{
    std::vector<std::string> deleted;
    int data[4] = {};
    {
        TForm form(nullptr);
        auto* list = PlaceControl<TListView>(form, 0, 0, 200, 100);
        list->AddColumn("Name", 100);
        list->OnDeletion = [&](TObject*, TListItem* row) {
            deleted.push_back(row->Caption() + (row->Data() ? "+data" : ""));
        };
        const auto fill = [&] {
            for (int i = 0; i < 2; ++i) {
                TListItem* row = list->AddItem();
                row->SetCaption("row" + std::to_string(list->ItemCount()));
                row->SetData(&data[i]);
            }
        };
        fill();
        list->DeleteItem(0);
        EXPECT_EQ(deleted, (std::vector<std::string>{"row1+data"}));
        list->ClearItems();
        EXPECT_EQ(deleted, (std::vector<std::string>{"row1+data", "row2+data"}));
        fill();
        deleted.clear();
    }
    // The list's own end frees its rows too.
    EXPECT_EQ(deleted, (std::vector<std::string>{"row2+data", "row1+data"}));
}

// A list shown on form with the columns Name (120 wide) and Size (50, right-aligned).
TListView* NameAndSizeList(TForm& form)
{
    form.SetBounds(0, 0, 400, 200);
    form.Show();
    auto* list = PlaceControl<TListView>(form, 0, 0, 380, 150);
    list->AddColumn("Name", 120);
    list->AddColumn("Size", 50, taRightJustify);
    return list;
}

TEST(ListView, ColumnsKeepTheirWidthsAndTellOfClicksOnTheirHeadings)
{
    TForm form(nullptr);
    TListView* list = NameAndSizeList(form);
    EXPECT_EQ(list->ColumnWidth(0), 120);
    EXPECT_EQ(list->ColumnWidth(1), 50);
    list->SetColumnWidth(1, 80);
    EXPECT_EQ(list->ColumnWidth(1), 80);
    EXPECT_EQ(list->ColumnWidth(2), 0);

    std::vector<int> clicked;
    list->OnColumnClick = [&](TObject*, int column) { clicked.push_back(column); };
    // The headings stand at the top, Name over x 0..119, Size over 120..199.
    SimulateClick(*list, Point(60, 6));
    SimulateClick(*list, Point(160, 6));
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
}

// A column can be told the width its texts need: its widest row or its heading, whichever is
// wider, so that neither is cut.
TEST(ListView, AColumnFitsItsWidestTextOrItsHeading)
{
    TForm form(nullptr);
    TListView* list = NameAndSizeList(form);
    list->SetColumnWidth(1, 20);
    list->AddColumn("A long heading over short texts", 20);
    const int stored = list->ColumnWidth(1);
    TListItem* row = list->AddItem();
    row->SetCaption("a.fs4");
    row->AddSubItem("1 KB");
    row->AddSubItem("1");
    const int shortSize = list->ColumnFitWidth(1);
    EXPECT_GT(shortSize, stored);
    row = list->AddItem();
    row->SetCaption("b.fs4");
    row->AddSubItem("3000000 KB");
    row->AddSubItem("2");
    EXPECT_GT(list->ColumnFitWidth(1), shortSize);
    // The heading, far wider than "1" and "2", sets the third column's width.
    EXPECT_GT(list->ColumnFitWidth(2), list->ColumnFitWidth(1));
    EXPECT_EQ(list->ColumnWidth(1), stored) << "measuring changes nothing";
    EXPECT_EQ(list->ColumnFitWidth(3), 0);
    EXPECT_EQ(list->ColumnFitWidth(-1), 0);
}

TEST(StatusBar, PanelsShowTheirOwnTexts)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    auto* bar = new TStatusBar(&form);
    bar->SetParent(&form);
    bar->AddPanel(100);
    bar->AddPanel(50);
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->PanelCount(), 2);
    bar->SetPanelText(0, "12 file(s)");
    bar->SetPanelText(1, "Listing /home");
    bar->SetPanelText(2, "nowhere");
    EXPECT_EQ(bar->PanelText(0), "12 file(s)");
    EXPECT_EQ(bar->PanelText(1), "Listing /home");
    EXPECT_EQ(bar->PanelText(2), "");
}

} // namespace
