#pragma once

#include "audio/MMLevel.h"
#include "audio/MMMixCtl.h"
#include "audio/MMObj.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

// A mixer block stands for one mixer line: it makes the line's pan, volume, mute and peak-meter
// controls itself, binds the block sliders, levels, labels and check box placed inside it to them,
// and lays them out in a column. When its Mixer is a source list of a destination line, its check
// box selects the block's line in that list instead of muting it.

class EMMBlockError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a child tells the block it sits in.
enum TMMBlockChildCode
{
    bcJoined = 0,
    bcJoinedWithoutKind = 1,
    bcLeaving = 2,
    bcKindChanged = 3
};

// How a block lays out and styles its children: the one way there is.
enum TMMBlockStyle
{
    bsWin95
};

class TMMCustomMixerBlock;

// What every control of a mixer block shares: it lives only inside a block, and tells its block
// when it joins, leaves or takes another slot (its kind).
class TMMBlockChild
{
public:
    explicit TMMBlockChild(TControl& Self) : self(Self) {}
    virtual ~TMMBlockChild() = default;

    TControl& ChildControl() { return self; }
    bool KindAssigned() const { return kindAssigned; }
    int Kind() const { return kind; }
    void SetKind(int Value);
    // A block being designed gives its sliders and levels its own style; a child of another style
    // takes the block's look again.
    TMMBlockStyle BlockStyle() const { return blockStyle; }
    void SetBlockStyle(TMMBlockStyle Value);

protected:
    // For the control's SetParent: refuses a parent outside any block, then leaves the old block,
    // moves through SetParent (the control's inherited one) and joins the new block.
    template <class Move> void MoveTo(TWinControl* NewParent, Move SetParent)
    {
        CheckParent(NewParent);
        if (NewParent == self.Parent())
            return;
        Tell(bcLeaving);
        SetParent(NewParent);
        Tell(JoinsWithKind() ? bcJoined : bcJoinedWithoutKind);
    }
    // Sliders and levels take the block's look for their kind.
    virtual void ApplyBlockStyle() {}
    virtual bool JoinsWithKind() const { return kindAssigned; }

private:
    static void CheckParent(TWinControl* Parent);
    void Tell(TMMBlockChildCode Code);

    TControl& self;
    int kind = 0;
    bool kindAssigned = false;
    TMMBlockStyle blockStyle = bsWin95;
};

// What the block asks of a block slider: kind 0 is the pan slider, 1 and 2 the volume sliders.
class TMMBlockSlider : public TMMBlockChild
{
public:
    using TMMBlockChild::TMMBlockChild;

    virtual void SetControl(TMMCustomMixerControl* Value) = 0;
    virtual void SetChannel(TMMChannel Value) = 0;
};

// What the block asks of a block level bar, kind 0 or 1: the connector feeds it, upright.
class TMMBlockLevel : public TMMBlockChild
{
public:
    using TMMBlockChild::TMMBlockChild;

    virtual TMMLevelTarget& Level() = 0;
    virtual void SetVertical() = 0;
};

// The kit's mixer slider as a block slider.
class TMMCustomBlockSlider : public TMMCustomMixerSlider, public TMMBlockSlider
{
public:
    explicit TMMCustomBlockSlider(TComponent* AOwner)
        : TMMCustomMixerSlider(AOwner), TMMBlockSlider(static_cast<TControl&>(*this))
    {
    }

    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TMMCustomMixerSlider::SetParent(Parent); });
    }
    void SetControl(TMMCustomMixerControl* Value) override { TMMCustomMixerSlider::SetControl(Value); }
    void SetChannel(TMMChannel Value) override { TMMCustomMixerSlider::SetChannel(Value); }

protected:
    // A pan slider has a linear scale of three ticks below it; a volume slider a decibel scale of
    // seven ticks on both sides.
    void ApplyBlockStyle() override;
};

// The kit's level bar as a block level.
class TMMCustomBlockLevel : public TMMCustomLevel, public TMMBlockLevel
{
public:
    explicit TMMCustomBlockLevel(TComponent* AOwner)
        : TMMCustomLevel(AOwner), TMMBlockLevel(static_cast<TControl&>(*this))
    {
    }

    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TMMCustomLevel::SetParent(Parent); });
    }
    TMMLevelTarget& Level() override { return *this; }
    void SetVertical() override { SetOrientation(loVertical); }

protected:
    // Linear, green to yellow on the panel's face, without a peak marker.
    void ApplyBlockStyle() override;
};

// Kind 0 names the line; 1 and 2 head the balance and the volume.
class TMMCustomBlockLabel : public TLabel, public TMMBlockChild
{
public:
    explicit TMMCustomBlockLabel(TComponent* AOwner)
        : TLabel(AOwner), TMMBlockChild(static_cast<TControl&>(*this))
    {
    }

    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TLabel::SetParent(Parent); });
    }
};

// The block's one check box: a mute, or the selection of the block's line in its Mixer list.
class TMMCustomBlockCheck : public TMMCustomMixerCheckBox, public TMMBlockChild
{
public:
    explicit TMMCustomBlockCheck(TComponent* AOwner)
        : TMMCustomMixerCheckBox(AOwner), TMMBlockChild(static_cast<TControl&>(*this))
    {
    }

    void SetParent(TWinControl* AParent) override
    {
        MoveTo(AParent, [this](TWinControl* Parent) { TMMCustomMixerCheckBox::SetParent(Parent); });
    }

protected:
    bool JoinsWithKind() const override { return true; }
};

class TMMMixerBlockCheck : public TMMCustomBlockCheck
{
public:
    using TMMCustomBlockCheck::TMMCustomBlockCheck;
};

enum TMMMuteKind
{
    mkMute,
    mkSelect
};

class TMMCustomMixerBlock : public TMMCustomPanel
{
public:
    explicit TMMCustomMixerBlock(TComponent* AOwner);
    ~TMMCustomMixerBlock() override;

    TMMAudioLine* Line() const { return line; }
    void SetLine(TMMAudioLine* Value);
    // A source list (Mux or Mixer) of a destination line that lists the block's line.
    TMMCustomMixerControl* Mixer() const { return mixer; }
    void SetMixer(TMMCustomMixerControl* Value);
    // The line's item in Mixer; NoItem looks it up.
    TMMItemIndex Item() const { return item; }
    void SetItem(TMMItemIndex Value);
    bool AutoArrange() const { return autoArrange; }
    void SetAutoArrange(bool Value);
    // The children are sized to the room too, not only placed.
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool Value);
    TMMBlockStyle Style() const { return style; }
    void SetStyle(TMMBlockStyle Value);
    TMMMuteKind MuteKind() const;

    // The children found by the last scan.
    TMMBlockSlider* PanSlider() const { return sliders[0]; }
    TMMBlockSlider* VolumeSlider(int Index) const { return sliders[1 + Index]; }
    TMMBlockLevel* Level(int Index) const { return levels[Index]; }
    TMMCustomBlockLabel* Label(int Kind) const { return labels[Kind]; }
    TMMCustomBlockCheck* CheckBox() const { return checkBox; }
    TMMCustomMixerConnector& Connector() { return *connector; }

    // A child joined, left or changed its kind.
    void ChildChanged(TMMBlockChildCode Code, TControl* Child);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    virtual void RefreshBlock();
    // Gives a child placed in the block while it is designed the first free slot of its sort: the
    // pan slider, then the volume sliders; the first level, then the second; the name label, then
    // the balance and the volume labels.
    virtual void AssignChildKind(TControl* Child);
    virtual void Arrange();

protected:
    void Notification(TComponent* AComponent) override;
    // Designed, the block shows its levels whether or not its line has a peak meter.
    void DesigningChanged(bool Value) override;

private:
    void ScanChildren();
    void ScanControls(TWinControl& Parent);
    void Claim(TControl& Child);
    void BindChildren();
    void ArrangeChildren();

    bool autoArrange = true;
    bool autoSize = true;
    TMMBlockStyle style = bsWin95;
    std::array<TMMBlockSlider*, 3> sliders{};
    std::array<TMMBlockLevel*, 2> levels{};
    std::array<TMMCustomBlockLabel*, 3> labels{};
    TMMCustomBlockCheck* checkBox = nullptr;
    // Every child the last scan found, slot or none: a freed child is known by its address only.
    std::vector<TControl*> claimed;
    // Owned by the block as their owner.
    TMMPanControl* panControl;
    TMMVolumeControl* volumeControl;
    TMMMixerControl* muteControl;
    TMMMixerConnector* connector;
    TMMMixerControl* peakControl;
    TMMAudioLine* line = nullptr;
    std::unique_ptr<TMMObserver> lineObserver;
    TMMCustomMixerControl* mixer = nullptr;
    TMMItemIndex item = NoItem;
    std::unique_ptr<TMMObserver> mixerObserver;
    // A child on its way out, which the next scan must not claim.
    const TComponent* excluded = nullptr;
};

class TMMMixerBlock : public TMMCustomMixerBlock
{
public:
    using TMMCustomMixerBlock::TMMCustomMixerBlock;
};
