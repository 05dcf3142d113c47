/*
 * Checks which page of a page control is active, what that means for the controls on its pages,
 * and when a change of page is reported. Each test adds its sheets in a fixed order and shows the
 * form before it looks. The order matters: it decides which page starts active and which neighbour
 * takes over.
 */
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
TTabSheet* AddPage(TPageControl& pages, const char* caption)
{
    auto* sheet = new TTabSheet(&pages);
    sheet->SetCaption(caption);
    sheet->SetPageControl(&pages);
    return sheet;
}
} // namespace

TEST(PageControl, OnlyTheActivePageShowsAndAFreedPageHandsOverToItsNeighbour)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* pages = PlaceControl<TPageControl>(form, 0, 0, 300, 200);
    TTabSheet* general = AddPage(*pages, "General");
    TTabSheet* printing = AddPage(*pages, "Printing");
    TTabSheet* sound = AddPage(*pages, "Sound");
    auto* edit = PlaceControl<TEdit>(*printing, 5, 5, 50, 20);
    form.Show();

    EXPECT_EQ(pages->ActivePage(), general);
    EXPECT_FALSE(edit->CanFocus());
    pages->SetActivePage(printing);
    EXPECT_EQ(pages->ActivePage(), printing);
    EXPECT_TRUE(edit->CanFocus());
    EXPECT_FALSE(general->Visible());
    EXPECT_FALSE(sound->Visible());
    // The pages fill the control below their tabs.
    EXPECT_EQ(printing->Width(), 300);
    EXPECT_EQ(printing->Top() + printing->Height(), 200);
    EXPECT_GT(printing->Top(), 0);

    // The pages stand as General, Printing, Sound: the one after the freed page takes over, not
    // the one before.
    delete printing;
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sound);
    EXPECT_TRUE(sound->Visible());
    // No page follows the last one, so here the page before it takes over.
    sound->SetPageControl(nullptr);
    EXPECT_EQ(pages->ActivePage(), general);
    EXPECT_EQ(sound->Parent(), nullptr);
    delete sound;
}

TEST(PageControl, AClickedTabTellsOnChangeButAPageSetByTheProgramDoesNot)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* pages = PlaceControl<TPageControl>(form, 0, 0, 300, 200);
    TTabSheet* general = AddPage(*pages, "General");
    TTabSheet* printing = AddPage(*pages, "Printing");
    std::vector<TTabSheet*> told;
    // Noting the active page inside the handler shows that the change is already made when it is
    // told.
    pages->OnChange = [&](TObject*) { told.push_back(pages->ActivePage()); };
    form.Show();

    pages->SetActivePage(printing);
    pages->SetActivePage(general);
    EXPECT_TRUE(told.empty());
    // Along the row of tabs the first click that changes the page is one on the second tab.
    for (int x = 2; x < 300 && pages->ActivePage() == general; x += 4)
        SimulateClick(*pages, TPoint{x, 6});
    // Exactly one entry: clicks on the tab already active tell nothing, and a loop that never
    // changed the page would leave the list empty.
    EXPECT_EQ(told, std::vector<TTabSheet*>{printing});
}
