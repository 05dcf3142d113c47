// Toolbar views at work: measuring and laying out a 200-button toolbar with captions and images,
// wrapped into rows and cut by a chevron, again after one caption changes, and painting a menu of
// 40 entries.
#include "toolbars/TB2ImageList.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2View.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// A toolbar's or menu's items: buttons with a caption and an image, a separator after every
// eighth.
struct Items
{
    explicit Items(int count) : images(nullptr)
    {
        TBitmap strip;
        strip.Canvas().Brush().SetColor(clTeal);
        strip.SetSize(16 * 8, 16);
        images.SetImagesBitmap(strip);
        root.SetSubMenuImages(&images);
        for (int i = 0; i < count; ++i) {
            if (i % 8 == 7) {
                root.Add(new TTBSeparatorItem(nullptr));
                continue;
            }
            auto* item = new TTBItem(nullptr);
            item->SetCaption("&Command " + std::to_string(i) + "\tCtrl+" + std::to_string(i % 10));
            item->SetImages(&images);
            item->SetImageIndex(i % 8);
            item->SetDisplayMode(nbdmImageAndText);
            root.Add(item);
        }
        font.SetName("MS Sans Serif");
        font.SetHeight(-11);
    }

    TTBImageList images;
    TTBRootItem root;
    TFont font;
};

// A toolbar view with the chevron item toolbars have.
class ChevronView : public TTBView
{
public:
    ChevronView(TTBCustomItem* items, TTBCustomItem* chevron)
        : TTBView(nullptr, nullptr, items, nullptr, true, false, true), chevron(chevron)
    {
        RecreateAllViewers();
        SetChevronSize(12);
    }
    TTBCustomItem* GetChevronItem() const override { return chevron; }

private:
    TTBCustomItem* chevron;
};

std::unique_ptr<TTBView> MakeToolbar(Items& items, TTBCustomItem& chevron, bool wrap)
{
    std::unique_ptr<TTBView> view;
    if (wrap) {
        view = std::make_unique<TTBView>(nullptr, nullptr, &items.root, nullptr, true, false, true);
        view->SetWrapOffset(800);
    } else {
        view = std::make_unique<ChevronView>(&items.root, &chevron);
        view->SetChevronOffset(800);
    }
    view->SetFont(items.font);
    view->UpdatePositions();
    return view;
}

void BM_ToolbarLayout(benchmark::State& state)
{
    Items items(200);
    TTBCustomItem chevron(nullptr);
    const auto view = MakeToolbar(items, chevron, state.range(0) != 0);
    for (auto _ : state) {
        view->InvalidatePositions();
        view->UpdatePositions();
        benchmark::DoNotOptimize(view->Size());
    }
    state.SetLabel(state.range(0) ? "wrap" : "chevron");
}
BENCHMARK(BM_ToolbarLayout)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ToolbarCaptionChange(benchmark::State& state)
{
    Items items(200);
    TTBCustomItem chevron(nullptr);
    const auto view = MakeToolbar(items, chevron, state.range(0) != 0);
    TTBCustomItem* item = items.root.GetItem(100);
    const std::string captions[] = {"&Short", "&A much longer caption"};
    int turn = 0;
    for (auto _ : state) {
        // The item asks its views to measure again, and they lay out at once.
        item->SetCaption(captions[++turn % 2]);
        benchmark::DoNotOptimize(view->Size());
    }
    state.SetLabel(state.range(0) ? "wrap" : "chevron");
}
BENCHMARK(BM_ToolbarCaptionChange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MenuPaint(benchmark::State& state)
{
    Items items(40);
    TTBView view(nullptr, nullptr, &items.root, nullptr, false, false, false);
    view.SetFont(items.font);
    view.UpdatePositions();
    view.SetSelected(view.Viewers(3));
    TBitmap picture;
    picture.SetSize(view.Size().X, view.Size().Y);
    for (auto _ : state)
        view.DrawAll(picture.Canvas());
}
BENCHMARK(BM_MenuPaint)->Unit(benchmark::kMillisecond);

} // namespace
