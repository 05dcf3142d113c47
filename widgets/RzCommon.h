#pragma once

// The common layer of the widget kit: the styles every widget of the kit publishes, the borders
// drawn in those styles (in system colours, or in shades of one base colour), hue, saturation and
// luminance, a few font and string measurements, the frame controller that pushes one set of
// frame settings into many controls, and the one blink timer that all blinking controls share.

#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Border styles. Widths: none 0; flat, status and popup 1 pixel; all others 2 pixels.
enum TFrameStyle
{
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup
};
// The width in pixels of a border of this style.
int FrameStyleWidth(TFrameStyle style);

enum TSide
{
    sdLeft,
    sdTop,
    sdRight,
    sdBottom
};
// A set of TSide: bit 0 left, bit 1 top, bit 2 right, bit 3 bottom.
using TSides = unsigned;
constexpr TSides SideBit(TSide side)
{
    return 1u << side;
}
inline constexpr TSides sdNoSides = 0;
inline constexpr TSides sdAllSides = 15;

// Plain text; a light copy up-left and a dark copy down-right; the reverse; a dark copy offset
// down-right.
enum TTextStyle
{
    tsNormal,
    tsRaised,
    tsRecessed,
    tsShadow
};

enum TAlignmentVertical
{
    avTop,
    avCenter,
    avBottom
};

enum TOrientation
{
    orHorizontal,
    orVertical
};

enum TBarStyle
{
    bsTraditional,
    bsLED
};

enum TLineStyle
{
    lsNone,
    lsFlat,
    lsGroove,
    lsBump
};

// The border drawing. Rectangles have their right and bottom exclusive; each routine returns what
// remains inside what it drew.

// The left and top lines in ul, then the right and bottom lines in lr (so the two corners they
// share end in lr), with the canvas's pen width. Each side drawn moves that edge in by one.
TRect PaintFrameSides(TCanvas& canvas, TRect rect, TColor ul, TColor lr, TSides sides);
// count rings of PaintFrameSides one inside the other, one pixel wide.
TRect PaintBevelRings(TCanvas& canvas, TRect rect, TColor ul, TColor lr, TSides sides, int count);
// The style in system colours.
TRect PaintStyledBorderSides(TCanvas& canvas, const TRect& rect, TFrameStyle style, TSides sides);
TRect PaintStyledBorder(TCanvas& canvas, const TRect& rect, TFrameStyle style);
// The style in shades of base: lighter or darker by luminance steps.
TRect PaintTintedBorderSides(TCanvas& canvas, const TRect& rect, TColor base, TSides sides,
                             TFrameStyle style);
// The frame of a framed control on its whole width x height: the two outer rings cleared to the
// control's colour, then the frame.
void PaintControlFrame(TCanvas& canvas, int width, int height, TFrameStyle style, TColor controlColor,
                       TColor frameColor, TSides sides);

// rect moved in by width on the chosen sides.
TRect ShrinkSides(TRect rect, TSides sides, int width);
TRect InsetRect(TRect rect, int by);
void FillWith(TCanvas& canvas, const TRect& rect, TColor color);

// The layered edge of the kit's panels and labels, from the outside in: a one-pixel black frame on
// FrameSides, the outer border, a band of BandWidth rings in BandColor and the inner border, each
// border and the band on Sides. fsFlat borders are drawn in Flat, fsStatus and fsPopup ones
// BevelWidth rings wide in Highlight and Shadow, the others in system colours.
struct TRzLayeredEdge
{
    TSides FrameSides = sdNoSides;
    TFrameStyle Outer = fsNone;
    TFrameStyle Inner = fsNone;
    TSides Sides = sdAllSides;
    int BandWidth = 0;
    TColor BandColor = clBtnFace;
    TColor Highlight = clBtnHighlight;
    TColor Shadow = clBtnShadow;
    TColor Flat = clBlack;
    int BevelWidth = 1;

    // The width a border of this style takes on a side.
    int WidthOf(TFrameStyle style) const;
    // What the frame and both borders leave inside rect; the band is not taken off.
    TRect ShrinkByBorders(const TRect& rect) const;
    // Paints the whole edge just inside rect and returns what it leaves.
    TRect Paint(TCanvas& canvas, const TRect& rect) const;

private:
    TRect PaintLayer(TCanvas& canvas, const TRect& rect, TFrameStyle style) const;
};

// Rounds halves to even, as the kit's sizes and conversions were defined with.
int RoundHalfEven(double value);

// Hue, saturation and luminance, each 0..240.
struct THsl
{
    std::uint8_t H = 0;
    std::uint8_t S = 0;
    std::uint8_t L = 0;
};
THsl SplitColorHsl(TColor color);
// A plain colour; luminance may reach 255, which gives full intensity.
TColor MakeColorHsl(int H, int S, int L);

// Fires enter or leave for the toolkit's notice that the mouse entered or left sender.
void FireMouseEnterLeave(const TMessage& message, TObject* sender, const TNotifyEvent& enter,
                         const TNotifyEvent& leave);

// font turned by angle degrees counter-clockwise, for text that runs at that angle.
TFont CreateAngledFont(const TFont& font, int angle);

// The height of a text line of font on the screen plus 2 pixels.
int TextLineHeight(const TFont& font);
// The average width of the 52 letters of the alphabet in font, rounded.
int AverageCharWidth(const TFont& font);

// The last character of s; 0 for an empty string.
char LastChar(const std::string& s);
int CountChar(char ch, const std::string& s);
// s when fewer than n of ch lie at or after the 1-based start; otherwise the characters of s from
// start up to and including the n-th of them.
std::string CopyToNthChar(const std::string& s, int start, char ch, int n);

// A property a control publishes by name, for the frame controller to write.
enum TRzPropertyKind
{
    pkBoolean,
    pkEnumeration,
    pkInteger,
    pkSet
};
struct TRzPublishedProperty
{
    TRzPropertyKind Kind = pkInteger;
    std::function<int()> Read;
    // Empty for a read-only property.
    std::function<void(int)> Write;
};

// What a control publishes, looked up by name.
class TRzPublishedProperties
{
public:
    virtual ~TRzPublishedProperties() = default;
    // None when the control does not publish it.
    const TRzPublishedProperty* FindProperty(const std::string& name) const;

protected:
    void Publish(const std::string& name, TRzPublishedProperty property);

private:
    std::map<std::string, TRzPublishedProperty> properties;
};

// The frame settings that the frame controller and each framed control keep, at their defaults.
struct TRzFrameSettings
{
    TColor frameColor = clBtnShadow;
    bool frameFlat = false;
    TFrameStyle frameFlatStyle = fsStatus;
    TFrameStyle frameFocusStyle = fsLowered;
    TSides frameSides = sdAllSides;
    TFrameStyle frameStyle = fsFlat;
    bool frameVisible = false;

    // Stores FrameFlat; turning it on shows the frame (through ShowFrame, as the owner's
    // FrameVisible does) on all four sides in the flat style. False when value changes nothing.
    bool StoreFrameFlat(bool value, const std::function<void()>& ShowFrame);
};

// The frame settings of many framed controls set in one place: each change is pushed into every
// linked control whose UseFrameController is True.
class TRzFrameController : public TComponent, private TRzFrameSettings
{
public:
    // Which setting a push writes; fcsEverything writes them all.
    enum TSetting
    {
        fcsEverything,
        fcsColor,
        fcsParentColor,
        fcsFlatButtons,
        fcsFrameColor,
        fcsFrameFlat,
        fcsFrameFlatStyle,
        fcsFrameFocusStyle,
        fcsFrameSides,
        fcsFrameStyle,
        fcsFrameVisible
    };

    explicit TRzFrameController(TComponent* AOwner);

    void LinkControl(TComponent* component);
    void UnlinkControl(TComponent* component);
    int LinkCount() const { return links ? static_cast<int>(links->size()) : 0; }

    void ApplyToControl(TComponent* component, TSetting setting);
    void ApplyToAll(TSetting setting);

    TColor Color() const { return color; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor; }
    void SetParentColor(bool value);
    bool FlatButtons() const { return flatButtons; }
    void SetFlatButtons(bool value) { Change(flatButtons, value, fcsFlatButtons); }
    TColor FrameColor() const { return frameColor; }
    void SetFrameColor(TColor value) { Change(frameColor, value, fcsFrameColor); }
    bool FrameFlat() const { return frameFlat; }
    void SetFrameFlat(bool value);
    TFrameStyle FrameFlatStyle() const { return frameFlatStyle; }
    void SetFrameFlatStyle(TFrameStyle value) { Change(frameFlatStyle, value, fcsFrameFlatStyle); }
    TFrameStyle FrameFocusStyle() const { return frameFocusStyle; }
    void SetFrameFocusStyle(TFrameStyle value) { Change(frameFocusStyle, value, fcsFrameFocusStyle); }
    TSides FrameSides() const { return frameSides; }
    void SetFrameSides(TSides value) { Change(frameSides, value, fcsFrameSides); }
    TFrameStyle FrameStyle() const { return frameStyle; }
    void SetFrameStyle(TFrameStyle value) { Change(frameStyle, value, fcsFrameStyle); }
    bool FrameVisible() const { return frameVisible; }
    void SetFrameVisible(bool value) { Change(frameVisible, value, fcsFrameVisible); }

private:
    template <class T> void Change(T& field, T value, TSetting setting)
    {
        if (field == value)
            return;
        field = value;
        ApplyToAll(setting);
    }
    // Writes one property of target, when it publishes it writable and of that kind.
    static void Push(const TRzPublishedProperties& target, const char* name, TRzPropertyKind kind, int value);

    TColor color = clWindow;
    bool parentColor = false;
    bool flatButtons = true;
    // Not owning; absent while nothing is linked.
    std::unique_ptr<std::vector<TComponent*>> links;
};

// A framed control's side of the frame controller: the controller it is linked to (not owned;
// forgotten when it goes), whether it takes the controller's settings (UseFrameController, at
// first on), and its frame settings published by the names the controller writes.
class TRzFrameControllerClient : public TRzPublishedProperties
{
public:
    TRzFrameController* FrameController() const { return frameController; }
    // Unlinks the control from the controller before and links it to value, which pushes every
    // setting into it at once; none unlinks.
    void SetFrameController(TRzFrameController* value);
    bool UseFrameController() const { return useFrameController; }
    void SetUseFrameController(bool value) { useFrameController = value; }
    // The control takes its parent's colour (ParentColorOf): at once, and again whenever it is put
    // in another parent. Writing the control's own colour turns it off.
    bool ParentColor() const { return parentColor; }

protected:
    explicit TRzFrameControllerClient(TComponent& AControl);
    ~TRzFrameControllerClient() override;
    TRzFrameControllerClient(const TRzFrameControllerClient&) = delete;
    TRzFrameControllerClient& operator=(const TRzFrameControllerClient&) = delete;

    // From the control's Notification: the controller went away.
    void FrameControllerGone(const TComponent* AComponent);
    void StoreParentColor(bool value) { parentColor = value; }
    // Publishes the control's frame settings, its colour and its flat buttons where it has them.
    template <class Control> void PublishFrameProperties(Control& control)
    {
        PublishProperty(pkInteger, "FrameColor", control, &Control::FrameColor, &Control::SetFrameColor);
        PublishProperty(pkBoolean, "FrameFlat", control, &Control::FrameFlat, &Control::SetFrameFlat);
        PublishProperty(pkEnumeration, "FrameFlatStyle", control, &Control::FrameFlatStyle,
                        &Control::SetFrameFlatStyle);
        PublishProperty(pkEnumeration, "FrameFocusStyle", control, &Control::FrameFocusStyle,
                        &Control::SetFrameFocusStyle);
        PublishProperty(pkSet, "FrameSides", control, &Control::FrameSides, &Control::SetFrameSides);
        PublishProperty(pkEnumeration, "FrameStyle", control, &Control::FrameStyle, &Control::SetFrameStyle);
        PublishProperty(pkBoolean, "FrameVisible", control, &Control::FrameVisible,
                        &Control::SetFrameVisible);
        if constexpr (requires(Control & c) { c.SetColor(clWindow); }) {
            PublishProperty(pkInteger, "Color", control, &Control::Color, &Control::SetColor);
            PublishProperty(pkBoolean, "ParentColor", control, &Control::ParentColor,
                            &Control::SetParentColor);
        }
        if constexpr (requires(Control & c) { c.SetFlatButtons(true); })
            PublishProperty(pkBoolean, "FlatButtons", control, &Control::FlatButtons,
                            &Control::SetFlatButtons);
    }

private:
    // The owners are the classes that declare the accessors: the control's own, or its bases.
    template <class Control, class ReadOwner, class WriteOwner, class Value>
    void PublishProperty(TRzPropertyKind kind, const char* name, Control& control,
                         Value (ReadOwner::*read)() const, void (WriteOwner::*write)(Value))
    {
        Publish(name, {kind, [&control, read] { return static_cast<int>((control.*read)()); },
                       [&control, write](int value) { (control.*write)(static_cast<Value>(value)); }});
    }

    TComponent& control;
    TRzFrameController* frameController = nullptr;
    bool useFrameController = true;
    bool parentColor = false;
};

// The colour a control with ParentColor takes: its parent's when the parent is a kit control with a
// colour of its own, else the face colour of the form or toolkit control it stands on.
TColor ParentColorOf(const TControl& control);

// Asks a blink-capable control whether it blinks: it answers 1 when it does.
inline constexpr UINT CM_QUERYBLINK = 0xB3E8;
// Tells a blinking control the new phase in WParam: 1 shows the blink colour, 0 the normal one.
inline constexpr UINT CM_BLINKTOGGLE = 0xB3E9;

// The one timer of every blinking control, so that they all blink together. It alternates an off
// and an on phase of their own lengths, shared by every control, and asks each registered control
// at each tick whether it blinks.
class TRzBlinkingControlsList
{
public:
    TRzBlinkingControlsList();
    virtual ~TRzBlinkingControlsList() = default;

    virtual int Count() const { return static_cast<int>(controls.size()); }
    void AddBlinkingControl(TControl* control) { controls.push_back(control); }
    void RemoveBlinkingControl(TControl* control);

    WORD IntervalOff() const { return intervalOff; }
    void SetIntervalOff(WORD value) { intervalOff = value; }
    WORD IntervalOn() const { return intervalOn; }
    void SetIntervalOn(WORD value) { intervalOn = value; }
    // 1 in the on phase.
    int BlinkState() const { return blinkState; }
    // The length of the phase under way; a changed interval counts from the next tick.
    int TimerInterval() const { return timer.Interval(); }

    // Starts the next phase and tells every blinking control of it.
    void BlinkTimerTick();

private:
    int blinkState = 1;
    std::vector<TControl*> controls;
    TTimer timer{nullptr};
    WORD intervalOff = 500;
    WORD intervalOn = 500;
};

// The shared list; none while no blink-capable control exists.
extern std::unique_ptr<TRzBlinkingControlsList> BlinkingControls;
// For the constructor of a blink-capable control: creates the list when absent and registers it.
void JoinBlinkingControls(TControl* control);
// For its destructor: unregisters it, and frees the list when it was the last one.
void LeaveBlinkingControls(TControl* control);
void DropBlinkListWhenEmpty();
