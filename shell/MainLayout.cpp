#include "shell/MainLayout.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"

#include <string>

namespace {

constexpr int ScrollBarThickness = 16;

} // namespace

TScrollBar* MakeScrollBar(TComponent* owner, TWinControl* parent, const char* name, TScrollBarKind kind,
                          TAlign align)
{
    auto* bar = new TScrollBar(owner);
    bar->SetName(name);
    bar->SetKind(kind);
    bar->SetParent(parent);
    if (kind == sbVertical) {
        bar->SetWidth(ScrollBarThickness);
    } else {
        bar->SetHeight(ScrollBarThickness);
    }
    bar->SetAlign(align);
    return bar;
}

TBottomEdge MakeBottomEdge(TComponent* owner, TWinControl* view, const char* scrollBarName,
                           const char* buttonName)
{
    auto* edge = new TPanel(owner);
    edge->SetName(std::string("Panel_") + scrollBarName);
    edge->SetParent(view);
    edge->SetHeight(ScrollBarThickness);
    edge->SetAlign(alBottom);

    auto* button = new TSpeedButton(owner);
    button->SetName(buttonName);
    button->SetParent(edge);
    button->SetWidth(ScrollBarThickness);
    button->SetAlign(alRight);
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetDown(true);
    button->SetCaption("\u2316");
    button->SetHint("Keep the Current Bar Viewable when Playing");

    return {MakeScrollBar(owner, edge, scrollBarName, sbHorizontal, alClient), button};
}
