#include "widgets/RzLabel.h"

#include "platform/os/Process.h"

#include <algorithm>

namespace {

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

TRzURLLabel::TRzURLLabel(TComponent* AOwner) : TLabel(AOwner)
{
    SetCursor(crHandPoint);
    Font().SetStyle(Font().Style() | fsUnderline);
    SetVisited(false);
}

void TRzURLLabel::SetVisited(bool value)
{
    visited = value;
    Font().SetColor(visited ? clPurple : clHighlight);
    Invalidate();
}

void TRzURLLabel::Click()
{
    TLabel::Click();
    const std::string& target = IsBlank(url) ? Caption() : url;
    if (!IsBlank(target) && OpenUrl(target))
        SetVisited(true);
}
