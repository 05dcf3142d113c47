#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Threads.h"

#include <cstdint>
#include <optional>
#include <string>

// The value types of the kit's published properties; their value names are what window
// descriptions store.
enum TMMBits
{
    b8Bit,
    b16Bit
};

enum TMMMode
{
    mMono,
    mStereo,
    mMultiChannel
};

enum TMMChannel
{
    chBoth,
    chLeft,
    chRight
};

enum TMMTimeFormats
{
    tfMillisecond,
    tfByte,
    tfSample
};

// How a device or timer of the kit hands its notifications to the program: as a message to the
// user-interface thread, on the system's own thread, or on a worker thread of the component.
enum TMMCBMode
{
    cmWindow,
    cmCallback,
    cmThread
};

enum TMMFFTWindow
{
    fwRectangular,
    fwHamming,
    fwHanning,
    fwBlackman,
    fwGaussian,
    fwWelch,
    fwParzen
};

enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The thread priority level of a priority, relative to normal.
int ThreadPriorityLevel(TThreadPriority Priority);

// The root of the kit's worker threads.
class TMMThreadEx : public TThread
{
public:
    void SetPriority(TThreadPriority Priority) { SetPriorityLevel(ThreadPriorityLevel(Priority)); }
};

// A device number. Two numbers are no real device and are stored under names of their own.
using TMMDeviceId = std::int32_t;
inline constexpr TMMDeviceId MapperId = -1;
inline constexpr TMMDeviceId InvalidId = -2;

// How a window description stores a device number: the name of the two special numbers, the
// number itself otherwise.
std::string DeviceIdToString(TMMDeviceId Id);
// Reads a stored device number: a special number's name in any case, or a decimal number;
// nothing for any other text.
std::optional<TMMDeviceId> DeviceIdFromString(const std::string& Text);

// A persistent object that tells its owner of changes. Changes made between BeginUpdate and
// EndUpdate are told once, as OnChanging at the outermost BeginUpdate and OnChange at the outermost
// EndUpdate; a Changed inside an update tells nothing.
class TMMObject : public TObject
{
public:
    void BeginUpdate();
    void EndUpdate();

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual void SetUpdateState(bool Updating);
    virtual void Changing();
    virtual void Changed();

private:
    int updateCount = 0;
};

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

// Only bsNone and bsSingle: a frame line or none.
using TBorderStyle = TFormBorderStyle;

// The frame drawn around the kit's controls: from the outside in, an optional frame line, the
// outer bevel, a border, the inner bevel and a space. Every change of a property fires OnChange;
// storing the value a property already has fires nothing.
class TMMBevel : public TMMObject
{
public:
    // Indexes of the colours, for Color and SetColor.
    enum TColorIndex
    {
        ciBorder,
        ciBorderSpace,
        ciInnerLight,
        ciInnerShadow,
        ciOuterLight,
        ciOuterShadow,
        ColorCount
    };

    TMMBevel();

    // Copies every property of Source as one change.
    void Assign(const TMMBevel& Source);

    // The width the frame takes on each side.
    int TotalWidth() const;

    // Draws the frame into R and returns the rectangle it leaves inside. Without DrawBorder the
    // border is left out but still takes its width.
    TRect Paint(TCanvas& Canvas, const TRect& R, bool DrawBorder) const;

    TBevelCut BevelInner() const { return bevelInner; }
    void SetBevelInner(TBevelCut Value) { Store(bevelInner, Value); }
    TBevelCut BevelOuter() const { return bevelOuter; }
    void SetBevelOuter(TBevelCut Value) { Store(bevelOuter, Value); }
    int BevelInnerWidth() const { return bevelInnerWidth; }
    void SetBevelInnerWidth(int Value) { Store(bevelInnerWidth, Value); }
    int BevelOuterWidth() const { return bevelOuterWidth; }
    void SetBevelOuterWidth(int Value) { Store(bevelOuterWidth, Value); }
    TBorderStyle BorderStyle() const { return borderStyle; }
    void SetBorderStyle(TBorderStyle Value) { Store(borderStyle, Value); }
    int BorderWidth() const { return borderWidth; }
    void SetBorderWidth(int Value) { Store(borderWidth, Value); }
    int BorderSpace() const { return borderSpace; }
    void SetBorderSpace(int Value) { Store(borderSpace, Value); }
    TColor Color(TColorIndex Index) const { return colors[Index]; }
    void SetColor(TColorIndex Index, TColor Value) { Store(colors[Index], Value); }

private:
    template <class T> void Store(T& field, T value)
    {
        if (StoreChanged(field, value))
            Changed();
    }

    TBevelCut bevelInner = bvNone;
    TBevelCut bevelOuter = bvLowered;
    int bevelInnerWidth = 1;
    int bevelOuterWidth = 1;
    TBorderStyle borderStyle = bsNone;
    int borderWidth = 0;
    int borderSpace = 0;
    TColor colors[ColorCount];
};

// The design state of an audio component: while it is set the component is being placed and set
// up on a form rather than run, and keeps its run-time machinery (timers, devices, hooks) at rest.
// Components are run, not designed, unless the state is set; one made by a component being designed
// is designed from the start, so that it never starts what it would only have to stop.
class TMMDesignState
{
public:
    explicit TMMDesignState(TComponent& Self) : self(Self), designing(OwnerDesigning(Self)) {}
    virtual ~TMMDesignState() = default;
    TMMDesignState(const TMMDesignState&) = delete;
    TMMDesignState& operator=(const TMMDesignState&) = delete;

    bool Designing() const { return designing; }
    // Changes the state, through DesigningChanged, when it differs.
    void SetDesigning(bool Value)
    {
        if (Value != designing)
            DesigningChanged(Value);
    }

protected:
    // Puts the component and the audio components it owns in the state. A descendant calls this
    // first, then starts or stops what runs only outside the state.
    virtual void DesigningChanged(bool Value);

private:
    static bool OwnerDesigning(const TComponent& Self)
    {
        const auto* owner = dynamic_cast<const TMMDesignState*>(Self.Owner());
        return owner && owner->Designing();
    }

    TComponent& self;
    bool designing;
};

// What the kit's visual roots share: a bevel round the control, whose every change shows at once,
// and the area inside it filled with Color.
template <class Base> class TMMBevelledControl : public Base, public TMMDesignState
{
public:
    explicit TMMBevelledControl(TComponent* AOwner)
        : Base(AOwner), TMMDesignState(static_cast<TComponent&>(*this))
    {
        bevel.OnChange = [this](TObject*) { Changed(); };
    }

    TMMBevel& Bevel() { return bevel; }
    const TMMBevel& Bevel() const { return bevel; }

    TColor Color() const { return color; }
    void SetColor(TColor Value)
    {
        if (Value == color)
            return;
        color = Value;
        this->Invalidate();
    }

    // The control's area less the bevel's width on every side.
    TRect InnerRect() const
    {
        const int w = bevel.TotalWidth();
        return Rect(w, w, this->Width() - w, this->Height() - w);
    }

protected:
    virtual void Changed() { this->Invalidate(); }

    void Paint() override
    {
        TCanvas& canvas = this->Canvas();
        const TRect inner = bevel.Paint(canvas, Rect(0, 0, this->Width(), this->Height()), true);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(color);
        canvas.FillRect(inner);
    }

private:
    TMMBevel bevel;
    TColor color = clBtnFace;
};

class TMMCustomControl : public TMMBevelledControl<TCustomControl>
{
public:
    using TMMBevelledControl::TMMBevelledControl;
};

class TMMGraphicControl : public TMMBevelledControl<TGraphicControl>
{
public:
    using TMMBevelledControl::TMMBevelledControl;
};

// A panel framed by its bevel: its children are laid out inside the bevel, and its caption is
// drawn on one line centred in the inner area's height.
class TMMCustomPanel : public TMMBevelledControl<TCustomControl>
{
public:
    using TMMBevelledControl::TMMBevelledControl;

    // Copies the bevel given into the panel's own.
    void SetBevel(const TMMBevel& Value) { Bevel().Assign(Value); }

    TAlignment Alignment() const { return alignment; }
    void SetAlignment(TAlignment Value);

protected:
    void Changed() override;
    void AlignControls() override { AlignControlsWithin(InnerRect()); }
    void Paint() override;

private:
    TAlignment alignment = taCenter;
};

class TMMComponent : public TComponent, public TMMDesignState
{
public:
    explicit TMMComponent(TComponent* AOwner)
        : TComponent(AOwner), TMMDesignState(static_cast<TComponent&>(*this))
    {
    }

    // While a window sets the component's properties one by one as its description gives them,
    // the component is loading: what depends on several properties, or on other components, waits
    // for Loaded, which the window calls once everything is set and which ends the loading.
    bool Loading() const { return loading; }
    void BeginLoading() { loading = true; }
    virtual void Loaded() { loading = false; }

    // A form designer shows a component without bounds of its own as an icon of this size.
    static constexpr int DesignIconSize = 28;
    // Where a form designer shows the component's icon on its form: the icon's top-left corner.
    TPoint DesignPosition() const { return designPosition; }
    void SetDesignPosition(TPoint Value) { designPosition = Value; }

private:
    bool loading = false;
    TPoint designPosition;
};

// The root of every audio component that shows nothing.
class TMMNonVisualComponent : public TMMComponent
{
public:
    using TMMComponent::TMMComponent;
};
