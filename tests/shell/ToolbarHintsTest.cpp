// The hints the main window's toolbar buttons show by the pointer, with the English patch.

#include "platform/ui/Hints.h"
#include "tests/shell/MainWindowFixture.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Toolbar.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using A = TMainAction;
using I = TMainItem;
using T = TMainToolbar;

// The two lookups lead from a button to what is drawn for it: ButtonOf finds an item by its
// action, ViewerOf finds the viewer that shows an item. Both return nullptr when nothing matches,
// so a test has to assert the result before it dereferences it.
class ToolbarHintsTest : public MainWindowTest
{
protected:
    // Items are matched by address, so the item must sit on the toolbar named here; one from
    // another toolbar gives nullptr.
    static TTBItemViewer* ViewerOf(TMainToolbar toolbar, const TTBCustomItem* item)
    {
        TTBView& view = MainForm->Toolbar(toolbar)->View();
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Item == item)
                return view.Viewers(i);
        return nullptr;
    }
    // The first button of the toolbar that carries the action.
    static const TTBCustomItem* ButtonOf(TMainToolbar toolbar, TMainAction action)
    {
        TTBCustomItem& items = *MainForm->Toolbar(toolbar)->Items();
        for (int i = 0; i < items.Count(); ++i)
            if (items.GetItem(i)->Action() == MainFormLink.Action(action))
                return items.GetItem(i);
        return nullptr;
    }
};

} // namespace

TEST_F(ToolbarHintsTest, TheDropDownsDynamicsAndTempoButtonsSayWhatTheyAre)
{
    // The dynamics buttons are found through their action, the others directly as items. The table
    // is a local because ButtonOf reads MainForm, which the fixture has to set up first.
    const struct
    {
        const char* name;
        T toolbar;
        const TTBCustomItem* button;
        const char* hint;
    } cases[] = {
        {"note duration", T::TBToolbar_NoteDuration, MainFormLink.Item(I::TBSI_BTNoteDuration),
         "Quarter Note"},
        {"go to", T::TBToolbar_Markers, MainFormLink.Item(I::TBSI_BTGoToMarker), "Go To"},
        {"ppp", T::TBToolbar_Dynamic, ButtonOf(T::TBToolbar_Dynamic, A::Dynamic_ppp), "piano pianissimo"},
        {"mf", T::TBToolbar_Dynamic, ButtonOf(T::TBToolbar_Dynamic, A::Dynamic_mf), "mezzo forte"},
        {"fff", T::TBToolbar_Dynamic, ButtonOf(T::TBToolbar_Dynamic, A::Dynamic_fff), "forte fortissimo"},
        {"tempo", T::TBToolbar_Play, MainFormLink.Item(I::TBI_BTTempo), "Tempo"},
        {"speed factor", T::TBToolbar_Play, MainFormLink.Item(I::TBI_CoefTempo), "Speed Factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT leaves the whole test, so the cases after it are not run.
        ASSERT_NE(c.button, nullptr);
        const TTBItemViewer* viewer = ViewerOf(c.toolbar, c.button);
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->Show);
        const TRect r = viewer->BoundsRect;
        // A fresh info for each case keeps the hint of the previous button from passing for this
        // one.
        THintInfo info;
        // The pointer is put 4 to the right of the button's left edge and halfway down: a top of 2
        // and a bottom of 24 give 13.
        EXPECT_TRUE(
            RequestHint(*MainForm->Toolbar(c.toolbar), Point(r.Left + 4, (r.Top + r.Bottom) / 2), info));
        EXPECT_EQ(info.HintStr, c.hint);
    }
}

TEST_F(ToolbarHintsTest, TheTempoButtonShowsTheScoresTempoAndTheFactorButtonTheFactor)
{
    const TTBItemViewer* tempo = ViewerOf(T::TBToolbar_Play, MainFormLink.Item(I::TBI_BTTempo));
    const TTBItemViewer* factor = ViewerOf(T::TBToolbar_Play, MainFormLink.Item(I::TBI_CoefTempo));
    ASSERT_NE(tempo, nullptr);
    ASSERT_NE(factor, nullptr);
    // The captions must be shown as well as hold the right text, so both are checked.
    EXPECT_TRUE(tempo->CaptionShown());
    EXPECT_TRUE(factor->CaptionShown());
    // A new score plays at 120 beats a minute, at the speed it was written.
    EXPECT_EQ(tempo->GetCaptionText(), "120");
    EXPECT_EQ(factor->GetCaptionText(), "x 0.50");
}
