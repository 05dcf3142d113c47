#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>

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

    delete printing;
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sound);
    EXPECT_TRUE(sound->Visible());
    sound->SetPageControl(nullptr);
    EXPECT_EQ(pages->ActivePage(), general);
    EXPECT_EQ(sound->Parent(), nullptr);
    delete sound;
}
