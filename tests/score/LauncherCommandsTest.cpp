#include "EntryFixture.h"
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgImportASCII.h"
#include "render/uImpression.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

namespace {

// The commands that open a dialog on the whole score: ASCII import and export, print preview.
class LauncherCommandsTest : public EntryFixture
{
protected:
    // One track of two bars, the first holding four quarter notes; the score not modified.
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 2);
        Score().Modified = 0;
    }
};

TEST_F(LauncherCommandsTest, AsciiImportIsOneStepOnOkOnly)
{
    Answer<TFImportASCII>([](TFImportASCII&) { return mrCancel; });
    bool result = true;
    ExpectNoChange([&] { result = Score().RunAsciiImport(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(Score().Modified, 0);

    Answer<TFImportASCII>([](TFImportASCII&) { return mrOk; });
    RestartUndo();
    EXPECT_TRUE(Score().RunAsciiImport());
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_EQ(Score().Modified, 1);
    EXPECT_EQ(DialogsShown, 2);
}

TEST_F(LauncherCommandsTest, AsciiExportGetsTheCursorTrackStringCountAndChangesNothing)
{
    Score().CursorCell->Track->StringCount = 4;
    for (const TModalResult answer : {mrOk, mrCancel}) {
        SCOPED_TRACE(answer);
        Score().Modified = 0;
        int shownCount = 0;
        Answer<TFExportASCII>([&](TFExportASCII& dialog) {
            shownCount = dialog.StringCount();
            return answer;
        });
        bool result = false;
        ExpectNoChange([&] { result = Score().RunAsciiExport(); });
        EXPECT_EQ(result, answer == mrOk);
        EXPECT_EQ(shownCount, 4);
        EXPECT_EQ(Score().Modified, 0);
    }
}

TEST_F(LauncherCommandsTest, PrintPreviewRendersForTheScreenAndChangesNothing)
{
    ParamImp.ScreenRendering = false;
    bool screenWhileShown = false;
    bool openWhileShown = false;
    Answer<TFApercuAvImp>([&](TFApercuAvImp&) {
        screenWhileShown = ParamImp.ScreenRendering;
        openWhileShown = Config->PrintPreviewOpen;
        return mrOk;
    });
    ExpectNoChange([&] { Score().RunPrintPreview(); });
    EXPECT_EQ(DialogsShown, 1);
    EXPECT_TRUE(screenWhileShown);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(Config->PrintPreviewOpen);
    EXPECT_EQ(Score().Modified, 0);
    ParamImp.ScreenRendering = false;
}

} // namespace
