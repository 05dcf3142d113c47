#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "score/uMainFormLink.h"
#include "shell/MainActions.h"
#include "widgets/RzSplit.h"
#include "widgets/RzStatus.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(MainFormLinkTest, PartsAreNamedAsTheWindowNamesThem)
{
    EXPECT_STREQ(NameOf(TMainAction::Fichier_Enregistrer), "Fichier_Enregistrer");
    EXPECT_STREQ(NameOf(TMainAction::Track_GoTo8), "Track_GoTo8");
    EXPECT_STREQ(NameOf(TMainItem::TBSI_BTTremoloP), "TBSI_BTTremoloP");
    EXPECT_STREQ(NameOf(TStatusPane::Status_Title), "Status_Title");
    EXPECT_STREQ(NameOf(TMainPaintBox::PaintBox_Orchestre_Droite_Entete), "PaintBox_Orchestre_Droite_Entete");
}

TEST(MainFormLinkTest, TheActionTableCreatesEveryActionAndItemTheLinkNames)
{
    TComponent window(nullptr);
    CreateMainActions(window);
    for (TMainAction action : AllOf<TMainAction>()) {
        // An action must be a TAction under its name; for the items below it is enough that a
        // component of that name exists.
        EXPECT_NE(dynamic_cast<TAction*>(window.FindComponent(NameOf(action))), nullptr) << NameOf(action);
    }
    for (TMainItem item : AllOf<TMainItem>()) {
        EXPECT_NE(window.FindComponent(NameOf(item)), nullptr) << NameOf(item);
    }
}

TEST(MainFormLinkTest, BindingAWindowThatLacksAPartFailsAtOnce)
{
    // The actions alone: no status panes, paint boxes or track panel.
    TComponent window(nullptr);
    CreateMainActions(window);
    TMainFormLink link;
    EXPECT_THROW(link.Bind(window), std::logic_error);
}

TEST(MainFormLinkTest, AFontHolderTheWindowLacksIsAProgrammingError)
{
    TComponent window(nullptr);
    CreateMainActions(window);
    for (TStatusPane pane : AllOf<TStatusPane>()) {
        (new TRzStatusPane(&window))->SetName(NameOf(pane));
    }
    for (TMainPaintBox paintBox : AllOf<TMainPaintBox>()) {
        (new TPaintBox(&window))->SetName(NameOf(paintBox));
    }
    (new TRzSizePanel(&window))->SetName(TrackPanelName);
    auto* holder = new TLabel(&window);
    holder->SetName("FontNotes");
    TMainFormLink link;
    link.Bind(window);
    // The addresses are compared, not the font's values: the link hands out the label's own font,
    // so a change made through it reaches the window.
    EXPECT_EQ(link.FontHolder("FontNotes"), &holder->Font());
    EXPECT_THROW(link.FontHolder("FontNotez"), std::logic_error);
}

TEST(MainFormLinkTest, BeforeAWindowIsBoundRequestsGoNowhere)
{
    TMainFormLink link;
    EXPECT_FALSE(link.Bound());
    EXPECT_EQ(link.Action(TMainAction::Edition_Annuler), nullptr);
    EXPECT_FALSE(link.ActionChecked(TMainAction::Dynamic_Accord));
    EXPECT_EQ(link.FontHolder("FontNotes"), nullptr);
    // These requests return nothing, so the check is that each one runs through with no window to
    // act on.
    link.SetActionEnabled(TMainAction::Fichier_Enregistrer, true);
    link.SetPaneCaption(TStatusPane::Status_Title, "Song");
    link.Repaint(TMainPaintBox::PaintBox_Partition);
    link.SetTrackPanelHeight(100);
    link.SetCaption("Fretscript");
}

} // namespace
