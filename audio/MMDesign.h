#pragma once

// The designer component: at design time it draws the connections between a form's audio
// components; at run time it only sets the form's client height once the form is loaded. This
// system has no design state, so only the run-time part exists.

#include "audio/MMHook.h"

class TMMDesigner : public TMMWndProcComponent
{
public:
    // The owner must be a form.
    explicit TMMDesigner(TComponent* AOwner);

    // Once the form's properties are set: a RuntimeHeight above 0 becomes the form's client
    // height.
    void Loaded() override;

    bool Active() const { return active; }
    // False erases the drawing: the form is painted again.
    void SetActive(bool Value);
    TColor Color() const { return color; }
    void SetColor(TColor Value) { color = Value; }
    int LineWidth() const { return lineWidth; }
    void SetLineWidth(int Value) { lineWidth = Value; }
    int Margin() const { return margin; }
    void SetMargin(int Value) { margin = Value; }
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

private:
    TForm& form;
    bool active = true;
    TColor color = clRed;
    int lineWidth = 1;
    int margin = 6;
    bool autoUpdate = true;
    bool sound = true;
    bool showButton = false;
    int runtimeHeight = -1;
};
