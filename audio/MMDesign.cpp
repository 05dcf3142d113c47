#include "audio/MMDesign.h"

TMMDesigner::TMMDesigner(TComponent* AOwner) : TMMWndProcComponent(AOwner), form(static_cast<TForm&>(*AOwner))
{
}

void TMMDesigner::Loaded()
{
    TMMWndProcComponent::Loaded();
    // The frame is no part of the client area: the form grows or shrinks by the difference.
    if (runtimeHeight > 0)
        form.SetHeight(runtimeHeight + form.Height() - form.ClientHeight());
}

void TMMDesigner::SetActive(bool Value)
{
    if (!Value)
        form.Invalidate();
    active = Value;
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
