#pragma once

// The designer component: in the design state it redraws, every second and on request, the
// connections between the audio components of its form; at run time it only sets the form's
// client height once the form is loaded.

#include "audio/MMHook.h"
#include "platform/ui/ExtCtrls.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Which component of a link holds it: the one that feeds (its property names what it feeds) or the
// one fed (its property names what feeds it).
enum TMMConnectDirection
{
    cdInput,
    cdOutput
};

// A kind of link between the components of a form, as a form designer registers it: components of
// the source class feed components of the target class through the property Property of the
// component that Direction names. Kinds of one Group are shown or hidden together.
struct TMMConnectionKind
{
    using TClassTest = std::function<bool(const TComponent& Component)>;

    TMMConnectDirection Direction = cdOutput;
    std::string Group;
    TClassTest IsSource;
    std::string Property;
    // The component the property holds, of a component of the class that Direction names; none
    // when it holds none.
    std::function<const TComponent*(const TComponent& Holder)> Read;
    TClassTest IsTarget;
    // Whether the holder may hold the candidate; none admits every one.
    std::function<bool(const TComponent& Holder, const TComponent& Candidate)> Accepts;
};

// A class test for TMMConnectionKind: the component is a T.
template <class T> bool IsA(const TComponent& Component)
{
    return dynamic_cast<const T*>(&Component) != nullptr;
}

// The kinds the designers draw, in the order registered, and the kinds that a link of a
// registered kind must not also be (a narrower class that holds the same property for another
// purpose). The form designer fills both; this system registers none.
void RegisterConnectionKind(TMMConnectionKind Kind);
void RegisterExcludedConnectionKind(TMMConnectionKind Kind);
// Takes every kind of the group, registered or excluded, away.
void UnregisterConnectionKinds(const std::string& Group);
const std::vector<TMMConnectionKind>& ConnectionKinds();
// The group of every registered kind, each once, in the order first registered.
std::vector<std::string> ConnectionGroups();

// While the form designer shows its progress window (it builds the program), designers draw
// nothing: their drawing would go over it.
void SetDesignProgressShown(bool Shown);

// A connection as drawn: the lines of its route (each a polyline) and its arrow head.
struct TMMDesignDrawing
{
    // The 5 x 5 squares of the inputs and outputs.
    std::vector<TRect> Markers;
    // Each a polyline that leaves out its last point: the routes, then the strokes of their arrow
    // heads.
    std::vector<std::vector<TPoint>> Lines;
};

class TMMDesigner : public TMMWndProcComponent
{
public:
    // The owner must be a form.
    explicit TMMDesigner(TComponent* AOwner);
    ~TMMDesigner() override;

    // Once the form's properties are set: a RuntimeHeight above 0 becomes the form's client
    // height.
    void Loaded() override;

    bool Active() const { return active; }
    // True redraws; false erases the drawing: the form is painted again.
    void SetActive(bool Value);
    TColor Color() const { return color; }
    void SetColor(TColor Value);
    int LineWidth() const { return lineWidth; }
    void SetLineWidth(int Value);
    int Margin() const { return margin; }
    void SetMargin(int Value);
    bool AutoUpdate() const { return autoUpdate; }
    void SetAutoUpdate(bool Value) { autoUpdate = Value; }
    // A request, not a state: True redraws (Active off and on again), and it always reads False.
    bool Update() const { return false; }
    void SetUpdate(bool Value);
    bool Sound() const { return sound; }
    void SetSound(bool Value) { sound = Value; }
    bool ShowButton() const { return showButton; }
    // A change makes the form paint its frame again.
    void SetShowButton(bool Value);
    int RuntimeHeight() const { return runtimeHeight; }
    void SetRuntimeHeight(int Value) { runtimeHeight = Value; }

    // The groups of kinds of link not drawn; a change draws again.
    const std::vector<std::string>& HiddenGroups() const { return hiddenGroups; }
    void SetHiddenGroups(std::vector<std::string> Value);

    // The timer that redraws every second in the design state; none outside it.
    TTimer* DesignTimer() const { return designTimer; }
    // The form's drawings so far: each erases the one before and draws the connections.
    int Drawings() const { return drawings; }
    // The connected pairs, the feeding component first, and what the last drawing shows of them,
    // in the form's client coordinates.
    const std::vector<std::pair<const TComponent*, const TComponent*>>& Connections() const
    {
        return connections;
    }
    const TMMDesignDrawing& Drawing() const { return drawing; }
    // Draws the last drawing on a canvas over the form's client area: the markers in navy, the
    // lines in Color and LineWidth.
    void Draw(TCanvas& Canvas) const;

protected:
    // Into the design state: the timer, the hook of the form and a first drawing; out of it, all
    // of them stop and the drawing is erased.
    void DesigningChanged(bool Value) override;
    void Notification(TComponent* AComponent) override;

private:
    void StartDesigning();
    void StopDesigning();
    // Asks for a drawing, and draws at once.
    void RequestRedraw();
    void Redraw();
    void Erase();
    // The designer's icon, where the form designer shows it, lies whole in the form's client area.
    bool IconShown() const;
    void FindConnections();
    void BuildDrawing();

    TForm& form;
    TTimer* designTimer = nullptr;
    // The see-through surface over the form's client area on which the drawing shows, while
    // designed.
    TCustomControl* surface = nullptr;
    std::vector<std::string> hiddenGroups;
    std::vector<std::pair<const TComponent*, const TComponent*>> connections;
    TMMDesignDrawing drawing;
    bool redrawPending = false;
    int drawings = 0;
    bool active = true;
    TColor color = clRed;
    int lineWidth = 1;
    int margin = 6;
    bool autoUpdate = true;
    bool sound = true;
    bool showButton = false;
    int runtimeHeight = -1;
};
