/*
 * Checks the work area found for a screen point and the notice given when the desktop font
 * changes. The second test alters the shared settings object and puts its width back before
 * comparing.
 */
#include "platform/ui/SystemSettings.h"

#include "platform/ui/SimulatedInput.h"

#include <gtest/gtest.h>

namespace {

// The headless display the tests run on has one 800 x 800 screen without panels.
TEST(MonitorWorkArea, APointOffEveryScreenGetsTheNearestScreensArea)
{
    EXPECT_EQ(MonitorWorkAreaAt({100, 100}), Rect(0, 0, 800, 800));
    EXPECT_EQ(MonitorWorkAreaAt({5000, -300}), Rect(0, 0, 800, 800));
}

TEST(SystemSettingsNotice, ListenersHearOfADesktopFontChangeOnceTheSettingsAreReadAgain)
{
    TSystemSettings& settings = SystemSettings();
    const int desktopWidth = settings.VScrollWidth;
    // The listener can hear the desktop's width again only if the settings are re-read before it
    // is called.
    settings.VScrollWidth = 0;
    int calls = 0;
    int heardWidth = -1;
    AddSystemSettingsListener(&calls, [&] {
        ++calls;
        heardWidth = SystemSettings().VScrollWidth;
    });
    SimulateDesktopFontChange();
    // The address of the counter identifies the listener, so the second change must leave the
    // count at 1.
    RemoveSystemSettingsListener(&calls);
    SimulateDesktopFontChange();
    settings.VScrollWidth = desktopWidth;

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heardWidth, desktopWidth);
}

} // namespace
