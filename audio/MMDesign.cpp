#include "audio/MMDesign.h"

#include <utility>

TMMDesigner::TMMDesigner(TComponent* AOwner) : TMMWndProcComponent(AOwner), form(static_cast<TForm&>(*AOwner))
{
}

TMMDesigner::~TMMDesigner()
{
    if (Designing())
        StopDesigning();
}

void TMMDesigner::Loaded()
{
    TMMWndProcComponent::Loaded();
    // The frame is no part of the client area: the form grows or shrinks by the difference.
    if (runtimeHeight > 0 && !Designing())
        form.SetHeight(runtimeHeight + form.Height() - form.ClientHeight());
}

void TMMDesigner::DesigningChanged(bool Value)
{
    TMMWndProcComponent::DesigningChanged(Value);
    if (Value)
        StartDesigning();
    else
        StopDesigning();
}

void TMMDesigner::StartDesigning()
{
    designTimer = new TTimer(this);
    designTimer->SetInterval(1000);
    designTimer->OnTimer = [this](TObject*) {
        if (autoUpdate)
            RequestRedraw();
    };
    Hook();
    RequestRedraw();
}

void TMMDesigner::StopDesigning()
{
    delete std::exchange(designTimer, nullptr);
    if (Hooked())
        Unhook();
    Erase();
}

void TMMDesigner::RequestRedraw()
{
    redrawPending = true;
    Redraw();
}

void TMMDesigner::Redraw()
{
    if (!Designing() || !redrawPending || !active)
        return;
    redrawPending = false;
    Erase();
    // The connections, drawn in Color and LineWidth Margin away from the components, come from the
    // kinds of link a form designer registers; this system has no form designer and registers
    // none, so there is no connection, and no marker, to draw.
    ++drawings;
}

void TMMDesigner::Erase()
{
    form.Invalidate();
}

void TMMDesigner::SetActive(bool Value)
{
    if (Value) {
        active = true;
        RequestRedraw();
        return;
    }
    Erase();
    active = false;
}

void TMMDesigner::SetColor(TColor Value)
{
    if (StoreChanged(color, Value))
        RequestRedraw();
}

void TMMDesigner::SetLineWidth(int Value)
{
    if (StoreChanged(lineWidth, Value))
        RequestRedraw();
}

void TMMDesigner::SetMargin(int Value)
{
    if (StoreChanged(margin, Value))
        RequestRedraw();
}

void TMMDesigner::SetUpdate(bool Value)
{
    if (!Value)
        return;
    SetActive(false);
    SetActive(true);
}

void TMMDesigner::SetShowButton(bool Value)
{
    if (Value == showButton)
        return;
    showButton = Value;
    form.InvalidateNonClient();
}
