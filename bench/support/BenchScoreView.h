#pragma once

#include <memory>

class TPaintBox;
class TScrollBar;

// A score view linked to the display state while a benchmark runs.
class BenchScoreView
{
public:
    // A width x height view, with scroll bars or without; the display settings are left to the
    // benchmark.
    BenchScoreView(int width, int height, bool scrollBars);
    // A 1600 x 1000 view with its scroll bars in multitrack page view with everything shown, the
    // cursor's bar kept in sight, and the score laid out.
    explicit BenchScoreView(bool notation = true);
    ~BenchScoreView();
    BenchScoreView(const BenchScoreView&) = delete;
    BenchScoreView& operator=(const BenchScoreView&) = delete;

private:
    std::unique_ptr<TPaintBox> paintBox;
    std::unique_ptr<TScrollBar> scrollV;
    std::unique_ptr<TScrollBar> scrollH;
    // Whether this view set the display settings, which it then puts back.
    bool setsDisplay = false;
};
