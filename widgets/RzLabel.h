#pragma once

#include "platform/vcl/StdCtrls.h"

#include <string>

// A label drawn as a link: a click opens its address in the desktop's browser, and the label shows
// from then on that the link was visited.
class TRzURLLabel : public TLabel
{
public:
    explicit TRzURLLabel(TComponent* AOwner);

    const std::string& URL() const { return url; }
    void SetURL(const std::string& value) { url = value; }
    bool Visited() const { return visited; }
    void SetVisited(bool value);

    // Fires OnClick, then opens URL, or the caption when URL is blank; nothing is opened when both
    // are blank. The link counts as visited once the desktop took the address.
    void Click() override;

private:
    bool visited = false;
    std::string url;
};
