#pragma once

#include <memory>

class TPaintBox;
class TScrollBar;

// A 1600 x 1000 score view with its scroll bars, linked to the display state while a benchmark runs,
// in multitrack page view with everything shown and the cursor's bar kept in sight.
class BenchScoreView
{
public:
    explicit BenchScoreView(bool notation = true);
    ~BenchScoreView();
    BenchScoreView(const BenchScoreView&) = delete;
    BenchScoreView& operator=(const BenchScoreView&) = delete;

private:
    std::unique_ptr<TPaintBox> paintBox;
    std::unique_ptr<TScrollBar> scrollV;
    std::unique_ptr<TScrollBar> scrollH;
};
