// A watcher outside the program hears when the main window first stands on the screen whole at its
// maximised size: not while it shows at its designed size, and only once what it holds has been
// painted at the new size.

#include "platform/ui/FirstFrame.h"

#include "PumpMessages.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/support/PlaceControl.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(FirstFrame, IsToldOnceTheMaximisedWindowAndItsControlsArePainted)
{
    const TempFolder folder;
    const std::string told = folder.File("first-frame");
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* view = PlaceControl<TPaintBox>(form, 0, 0, 300, 200);
    view->SetAlign(alClient);
    std::vector<int> paintedWidths;
    view->OnPaint = [&](TObject*) { paintedWidths.push_back(view->Width()); };
    ::setenv(FirstFrameVariable, told.c_str(), 1);
    ReportFirstMaximisedFrame(form);
    ::unsetenv(FirstFrameVariable);

    form.Show();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !paintedWidths.empty(); }));
    EXPECT_EQ(paintedWidths.back(), 300);
    EXPECT_FALSE(std::filesystem::exists(told));

    form.SetWindowState(wsMaximized);
    ASSERT_TRUE(PumpMessagesUntil([&] { return std::filesystem::exists(told); }));
    EXPECT_GT(paintedWidths.back(), 300);
    EXPECT_EQ(paintedWidths.back(), view->Width());
}

} // namespace
