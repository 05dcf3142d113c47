#pragma once

// The designer component: in the design state it redraws, every second and on request, the
// connections between the audio components of its form; at run time it only sets the form's
// client height once the form is loaded.

#include "audio/MMHook.h"
#include "platform/vcl/ExtCtrls.h"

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

    // The timer that redraws every second in the design state; none outside it.
    TTimer* DesignTimer() const { return designTimer; }
    // The form's drawings so far: each erases the one before and draws the connections.
    int Drawings() const { return drawings; }

protected:
    // Into the design state: the timer, the hook of the form and a first drawing; out of it, all
    // of them stop and the drawing is erased.
    void DesigningChanged(bool Value) override;

private:
    void StartDesigning();
    void StopDesigning();
    // Asks for a drawing, and draws at once.
    void RequestRedraw();
    void Redraw();
    void Erase();

    TForm& form;
    TTimer* designTimer = nullptr;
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
