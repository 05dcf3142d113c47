#include "audio/MMDesign.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A marker is a square of this side centred on the edge it marks.
constexpr int MarkerSize = 5;
constexpr TColor MarkerColor = clNavy;

std::vector<TMMConnectionKind>& Kinds()
{
    static std::vector<TMMConnectionKind> kinds;
    return kinds;
}

std::vector<TMMConnectionKind>& ExcludedKinds()
{
    static std::vector<TMMConnectionKind> kinds;
    return kinds;
}

bool progressShown = false;

bool HoldsOutput(const TMMConnectionKind& Kind)
{
    return Kind.Direction == cdOutput;
}

// Whether the kind links Holder, through its property, to Other.
bool Links(const TMMConnectionKind& Kind, const TComponent& Holder, const TComponent& Other)
{
    const bool output = HoldsOutput(Kind);
    return (output ? Kind.IsSource(Holder) && Kind.IsTarget(Other)
                   : Kind.IsTarget(Holder) && Kind.IsSource(Other)) &&
           (!Kind.Accepts || Kind.Accepts(Holder, Other));
}

bool Excluded(const TMMConnectionKind& Kind, const TComponent& Holder, const TComponent& Other)
{
    return std::any_of(ExcludedKinds().begin(), ExcludedKinds().end(),
                       [&](const TMMConnectionKind& excluded) {
                           return excluded.Direction == Kind.Direction &&
                                  excluded.Property == Kind.Property && Links(excluded, Holder, Other);
                       });
}

// Where the component shows on the form, in its client coordinates: a control where it stands,
// when it and its parents are visible; a component of the kit without bounds as its icon; any
// other component nowhere.
std::optional<TRect> ShownRect(const TComponent& Component, const TForm& Form)
{
    if (const auto* control = dynamic_cast<const TControl*>(&Component)) {
        TRect rect = control->BoundsRect();
        for (const TControl* shown = control;; shown = shown->Parent()) {
            if (!shown->Visible() || !shown->Parent())
                return std::nullopt;
            const TWinControl& parent = *shown->Parent();
            if (&parent == &Form)
                return rect;
            const int dx = parent.Left() + parent.NonClientInsets().Left;
            const int dy = parent.Top() + parent.NonClientInsets().Top;
            rect = Rect(rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy);
        }
    }
    if (const auto* kit = dynamic_cast<const TMMComponent*>(&Component)) {
        const TPoint at = kit->DesignPosition();
        return Rect(at.X, at.Y, at.X + TMMComponent::DesignIconSize, at.Y + TMMComponent::DesignIconSize);
    }
    return std::nullopt;
}

// The row a line meets the component at, on which its markers are centred.
int Middle(const TRect& R)
{
    return R.Top + (R.Height() - 1) / 2;
}

TRect Marker(int EdgeX, const TRect& R)
{
    const int half = MarkerSize / 2;
    return Rect(EdgeX - half, Middle(R) - half, EdgeX + half + 1, Middle(R) + half + 1);
}

// From the source's right edge to the target's left edge in lines across and down, Margin away
// from both: straight across when the target lies far enough to the right, otherwise out to the
// right of both, over or under the target, and back to its left.
std::vector<TPoint> Route(const TRect& Source, const TRect& Target, int Margin)
{
    const int column = Target.Left - Margin;
    std::vector<TPoint> route{{Source.Right, Middle(Source)}};
    if (Target.Left >= Source.Right + 2 * Margin ||
        (Target.Top == Source.Top && Target.Left >= Source.Right)) {
        route.push_back({column, Middle(Source)});
    } else {
        const int out = std::max(Source.Right, Target.Right) + Margin;
        const bool apart =
            Target.Top >= Source.Bottom + 2 * Margin || Target.Bottom <= Source.Top - 2 * Margin;
        const int across = apart ? Target.Top - Margin : Target.Bottom + Margin;
        route.insert(route.end(), {{out, Middle(Source)}, {out, across}, {column, across}});
    }
    route.insert(route.end(), {{column, Middle(Target)}, {Target.Left, Middle(Target)}});
    return route;
}

} // namespace

void RegisterConnectionKind(TMMConnectionKind Kind)
{
    Kinds().push_back(std::move(Kind));
}

void RegisterExcludedConnectionKind(TMMConnectionKind Kind)
{
    ExcludedKinds().push_back(std::move(Kind));
}

void UnregisterConnectionKinds(const std::string& Group)
{
    for (auto* kinds : {&Kinds(), &ExcludedKinds()})
        std::erase_if(*kinds, [&](const TMMConnectionKind& kind) { return kind.Group == Group; });
}

const std::vector<TMMConnectionKind>& ConnectionKinds()
{
    return Kinds();
}

std::vector<std::string> ConnectionGroups()
{
    std::vector<std::string> groups;
    for (const TMMConnectionKind& kind : Kinds())
        if (std::find(groups.begin(), groups.end(), kind.Group) == groups.end())
            groups.push_back(kind.Group);
    return groups;
}

void SetDesignProgressShown(bool Shown)
{
    progressShown = Shown;
}

namespace {

// Shows the designer's drawing over the form's client area, and what lies below it elsewhere.
class TDesignSurface : public TCustomControl
{
public:
    explicit TDesignSurface(TMMDesigner& Designer) : TCustomControl(&Designer), designer(Designer)
    {
        SetSeeThrough(true);
    }

protected:
    void Paint() override { designer.Draw(Canvas()); }

private:
    TMMDesigner& designer;
};

} // namespace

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
    surface = new TDesignSurface(*this);
    surface->SetParent(&form);
    // The form frees its children before its components: the surface may go first.
    surface->FreeNotification(this);
    Hook();
    RequestRedraw();
}

void TMMDesigner::StopDesigning()
{
    delete std::exchange(designTimer, nullptr);
    if (Hooked())
        Unhook();
    Erase();
    delete std::exchange(surface, nullptr);
}

void TMMDesigner::RequestRedraw()
{
    redrawPending = true;
    Redraw();
}

void TMMDesigner::Notification(TComponent* AComponent)
{
    TMMWndProcComponent::Notification(AComponent);
    if (AComponent == surface)
        surface = nullptr;
}

bool TMMDesigner::IconShown() const
{
    const TPoint at = DesignPosition();
    const TRect client = form.ClientRect();
    return at.X >= client.Left && at.Y >= client.Top && at.X + DesignIconSize <= client.Right &&
           at.Y + DesignIconSize <= client.Bottom;
}

void TMMDesigner::Redraw()
{
    if (!Designing() || !redrawPending || !active || !IconShown() || progressShown)
        return;
    redrawPending = false;
    Erase();
    // The links are read anew each time: a form designer tells of no change of a property.
    FindConnections();
    BuildDrawing();
    if (surface)
        surface->SetBounds(0, 0, form.ClientWidth(), form.ClientHeight());
    ++drawings;
}

void TMMDesigner::Erase()
{
    drawing = {};
    if (surface)
        surface->Invalidate();
}

void TMMDesigner::FindConnections()
{
    connections.clear();
    const auto hidden = [this](const std::string& group) {
        return std::find(hiddenGroups.begin(), hiddenGroups.end(), group) != hiddenGroups.end();
    };
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const TComponent& holder = *form.Components(i);
        for (const TMMConnectionKind& kind : Kinds()) {
            if (hidden(kind.Group) || !(HoldsOutput(kind) ? kind.IsSource(holder) : kind.IsTarget(holder)))
                continue;
            const TComponent* other = kind.Read(holder);
            if (!other || other == &holder || other->Owner() != &form || !Links(kind, holder, *other) ||
                Excluded(kind, holder, *other))
                continue;
            const auto pair = HoldsOutput(kind) ? std::pair(&holder, other) : std::pair(other, &holder);
            if (std::find(connections.begin(), connections.end(), pair) == connections.end())
                connections.push_back(pair);
        }
    }
}

void TMMDesigner::BuildDrawing()
{
    // Inputs on the left edge, outputs on the right, of every component that shows.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const TComponent* component = form.Components(i);
        const std::optional<TRect> shown = ShownRect(*component, form);
        if (!shown)
            continue;
        bool input = false;
        bool output = false;
        for (const auto& [source, target] : connections) {
            output = output || source == component;
            input = input || target == component;
        }
        if (input)
            drawing.Markers.push_back(Marker(shown->Left, *shown));
        if (output)
            drawing.Markers.push_back(Marker(shown->Right, *shown));
    }
    std::vector<std::vector<TPoint>> arrows;
    for (const auto& [source, target] : connections) {
        const std::optional<TRect> from = ShownRect(*source, form);
        const std::optional<TRect> to = ShownRect(*target, form);
        if (!from || !to)
            continue;
        drawing.Lines.push_back(Route(*from, *to, margin));
        // Two strokes of 3 and 5 pixels just left of the edge point into it.
        const int x = to->Left;
        const int y = Middle(*to);
        arrows.push_back({{x - 1, y - 1}, {x - 1, y + 2}});
        arrows.push_back({{x - 2, y - 2}, {x - 2, y + 3}});
    }
    drawing.Lines.insert(drawing.Lines.end(), arrows.begin(), arrows.end());
}

void TMMDesigner::Draw(TCanvas& Canvas) const
{
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(MarkerColor);
    for (const TRect& marker : drawing.Markers)
        Canvas.FillRect(marker);
    Canvas.Pen().SetColor(color);
    Canvas.Pen().SetWidth(lineWidth);
    Canvas.Pen().SetStyle(psSolid);
    for (const std::vector<TPoint>& line : drawing.Lines)
        Canvas.Polyline(line);
}

void TMMDesigner::SetHiddenGroups(std::vector<std::string> Value)
{
    hiddenGroups = std::move(Value);
    RequestRedraw();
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
