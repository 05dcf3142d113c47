#pragma once

#include "toolbars/TB2Dock.h"

#include <vector>

// A window whose content the test sets: its base size, how it shrinks and how short it may get.
// It counts how often it was measured: a layout measures every shown window twice.
class TFakeWindow : public TTBCustomDockableWindow
{
public:
    using TTBCustomDockableWindow::TTBCustomDockableWindow;

    TSize base;
    TTBShrinkMode mode = smNone;
    int minShrink = 0;
    int measured = 0;
    // The smallest client size when floating.
    TSize minClient;
    // The sizes it was told it is about to take.
    std::vector<TSize> sizeChanges;

    TSize GetBaseSize() override
    {
        ++measured;
        return base;
    }
    TSize CalcContentSize(bool, TTBDockType, bool, TTBDock*) override { return base; }
    int GetMinShrinkSize() override { return minShrink; }
    TTBShrinkMode GetShrinkMode() override { return mode; }
    void SizeChanging(int NewWidth, int NewHeight) override
    {
        sizeChanges.push_back(TSize{NewWidth, NewHeight});
    }
    void GetMinMaxSize(int& MinClientWidth, int& MinClientHeight, int&, int&) override
    {
        MinClientWidth = minClient.cx;
        MinClientHeight = minClient.cy;
    }
};
