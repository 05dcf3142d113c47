/*
 * Builds controls that the panels of the main window have in common: bordered panels, scroll bars,
 * and the strip below a view that pairs a horizontal scroll bar with a toggle button. Each control
 * is created with the owner passed in, then named, parented and aligned. MakeBottomEdge nests its
 * pieces in a panel of its own and hands back only the scroll bar and the button.
 */
#include "shell/MainLayout.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"

#include <string>

namespace {

constexpr int ScrollBarThickness = 16;

// A target: a ring round a dot, on a background the button leaves out.
void DrawKeepInViewGlyph(TBitmap& glyph)
{
    const TColor background = clWhite;
    glyph.Canvas().Brush().SetColor(background);
    glyph.SetSize(11, 11);
    TCanvas& canvas = glyph.Canvas();
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.Ellipse(0, 0, 11, 11);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBlack);
    // The dot is five pixels wide, from 3 to 8, which leaves three on each side of the eleven.
    canvas.Ellipse(3, 3, 8, 8);
}

} // namespace

TRzPanel* MakeBorderedPanel(TComponent* owner, const char* name, TWinControl* parent, TAlign align,
                            TFrameStyle border)
{
    auto* panel = new TRzPanel(owner);
    panel->SetName(name);
    panel->SetBorderOuter(border);
    panel->SetParent(parent);
    panel->SetAlign(align);
    return panel;
}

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
    // A group of one that may be all up makes the speed button a toggle: it stays down or up until
    // the next click.
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetDown(true);
    DrawKeepInViewGlyph(button->Glyph());
    button->SetHint("Keep the Current Bar Viewable when Playing");

    return {MakeScrollBar(owner, edge, scrollBarName, sbHorizontal, alClient), button};
}
