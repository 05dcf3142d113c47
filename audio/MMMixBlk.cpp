/*
 * Binds the sliders, levels, labels and check box placed on a panel to the mixer controls of one
 * audio line. Children find their block through their parents and report changes with Tell; the
 * block answers with RefreshBlock, which scans for children, files them by sort and kind, binds
 * them and arranges them. A new line rebinds and arranges without a scan. The slots and the
 * claimed list are plain pointers kept between scans, so a child that goes has to be reported and
 * scanned out.
 */
#include "audio/MMMixBlk.h"

#include <algorithm>

namespace {

// The nearest block above, however many panels lie between; null when there is none.
TMMCustomMixerBlock* BlockOf(TWinControl* Parent)
{
    for (TWinControl* control = Parent; control; control = control->Parent())
        if (auto* block = dynamic_cast<TMMCustomMixerBlock*>(control))
            return block;
    return nullptr;
}

// Claims Child for a slot of its kind: a later child of the same kind replaces an earlier one,
// and a kind without a slot claims the child for none.
template <class Child, std::size_t Count> void ClaimSlot(std::array<Child*, Count>& Slots, Child& Found)
{
    if (Found.Kind() >= 0 && std::size_t(Found.Kind()) < Count)
        Slots[std::size_t(Found.Kind())] = &Found;
}

} // namespace

// ---- TMMBlockChild ----

void TMMBlockChild::CheckParent(TWinControl* Parent)
{
    // No parent at all is allowed, so a control can exist before it is placed.
    if (Parent && !BlockOf(Parent))
        throw EMMBlockError("This controls can be used only with MixerBlock");
}

void TMMBlockChild::Tell(TMMBlockChildCode Code)
{
    if (TMMCustomMixerBlock* block = BlockOf(self.Parent()))
        block->ChildChanged(Code, &self);
}

void TMMBlockChild::SetKind(int Value)
{
    // kindAssigned lets the first call through even when Value equals the initial kind. The style
    // is applied before the block is told, so the block arranges a child that already has it.
    if (kindAssigned && Value == kind)
        return;
    kindAssigned = true;
    kind = Value;
    ApplyBlockStyle();
    Tell(bcKindChanged);
}

void TMMBlockChild::SetBlockStyle(TMMBlockStyle Value)
{
    if (StoreChanged(blockStyle, Value))
        ApplyBlockStyle();
}

// ---- TMMCustomBlockSlider, TMMCustomBlockLevel ----

void TMMCustomBlockSlider::ApplyBlockStyle()
{
    // Kind 0 is the slider that the block binds to the pan; kinds 1 and 2 are bound to the volume.
    const bool pan = Kind() == 0;
    Bevel().SetBevelOuter(bvNone);
    Scale().SetVisible(true);
    Scale().SetConnect(false);
    Scale().SetOrigin(soInner);
    Scale().SetSize(6);
    SetGrooveWidth(1);
    Scale().SetTickCount(pan ? 3 : 7);
    Scale().SetEnlargeEvery(pan ? 2 : 6);
    SetScalePosition(pan ? spBelowRight : spBoth);
    SetLogarithmic(!pan);
    if (!pan) {
        SetStartImage(TBitmap());
        SetEndImage(TBitmap());
    }
}

void TMMCustomBlockLevel::ApplyBlockStyle()
{
    Bevel().SetBorderWidth(1);
    SetColor(clBtnFace);
    SetSegmentWidth(6);
    const TColor lit[] = {clGreen, clLime, clYellow};
    for (int i = 0; i < 3; ++i) {
        SetLevelColor(lcColor1 + i, lit[i]);
        // The same colour as the background, so unlit segments do not show.
        SetLevelColor(lcInactiveColor1 + i, clBtnFace);
    }
    // With 20 segments, 1 to 9 are green, 10 to 12 lime and 13 to 20 yellow.
    SetPoint(0, 45);
    SetPoint(1, 60);
    SetLogarithmic(false);
    SetPeakSegments(0);
}

// ---- TMMCustomMixerBlock ----

TMMCustomMixerBlock::TMMCustomMixerBlock(TComponent* AOwner)
    : TMMCustomPanel(AOwner), panControl(new TMMPanControl(this)), volumeControl(new TMMVolumeControl(this)),
      muteControl(new TMMMixerControl(this)), connector(new TMMMixerConnector(this)),
      peakControl(new TMMMixerControl(this)), lineObserver(std::make_unique<TMMObserver>()),
      mixerObserver(std::make_unique<TMMObserver>())
{
    // A changed line id needs new bindings and a new name in the heading, but the set of children
    // is the same, so there is no scan.
    lineObserver->OnNotify = [this](TObject*, void* Data) {
        if (ChangeOf<TMMLineIdChange>(Data)) {
            BindChildren();
            Arrange();
        }
    };
    mixerObserver->OnNotify = [this](TObject*, void* Data) {
        if (ChangeOf<TMMControlIdChange>(Data))
            RefreshBlock();
    };
    panControl->SetVolumeControl(volumeControl);
    muteControl->SetControlType(ctMute);
    peakControl->SetControlType(ctPeakMeter);
    // The connector takes the peak meter as its source; BindChildren gives it the levels to feed.
    connector->SetControl(peakControl);
    SetBounds(Left(), Top(), 100, 250);
}

TMMCustomMixerBlock::~TMMCustomMixerBlock()
{
    // Comes first, so that RefreshBlock and Arrange, which test Destroying, do nothing when
    // children report during the teardown. The observers go next, because their handlers use this
    // object.
    BeginDestroy();
    lineObserver.reset();
    mixerObserver.reset();
}

void TMMCustomMixerBlock::SetLine(TMMAudioLine* Value)
{
    if (!Relink(*this, line, Value, *lineObserver, &TMMAudioLine::AddObserver))
        return;
    // The pan reads the volume control's line as it rebinds: the volume goes first, so that the pan
    // never reaches a line that is being freed.
    for (TMMCustomMixerControl* control :
         std::initializer_list<TMMCustomMixerControl*>{volumeControl, muteControl, peakControl, panControl})
        control->SetAudioLine(line);
    BindChildren();
    Arrange();
}

void TMMCustomMixerBlock::SetMixer(TMMCustomMixerControl* Value)
{
    if (Relink(*this, mixer, Value, *mixerObserver, &TMMCustomMixerControl::AddObserver))
        RefreshBlock();
}

void TMMCustomMixerBlock::SetItem(TMMItemIndex Value)
{
    if (StoreChanged(item, Value))
        RefreshBlock();
}

void TMMCustomMixerBlock::SetAutoArrange(bool Value)
{
    autoArrange = Value;
    Arrange();
}

void TMMCustomMixerBlock::SetAutoSize(bool Value)
{
    autoSize = Value;
    Arrange();
}

void TMMCustomMixerBlock::SetStyle(TMMBlockStyle Value)
{
    if (StoreChanged(style, Value))
        RefreshBlock();
}

void TMMCustomMixerBlock::DesigningChanged(bool Value)
{
    TMMCustomPanel::DesigningChanged(Value);
    RefreshBlock();
}

TMMMuteKind TMMCustomMixerBlock::MuteKind() const
{
    // Selects only when the check box was really bound to the mixer; BindChildren falls back to
    // the mute control when there is no item for the line.
    return checkBox && mixer && checkBox->Control() == mixer ? mkSelect : mkMute;
}

void TMMCustomMixerBlock::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TMMCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    Arrange();
}

void TMMCustomMixerBlock::Notification(TComponent* AComponent)
{
    TMMCustomPanel::Notification(AComponent);
    if (AComponent == line)
        SetLine(nullptr);
    if (AComponent == mixer)
        SetMixer(nullptr);
    // The child may still be among the controls while it is freed; excluding it keeps the scan
    // from claiming it again.
    if (std::find(claimed.begin(), claimed.end(), AComponent) != claimed.end()) {
        excluded = AComponent;
        RefreshBlock();
    }
}

void TMMCustomMixerBlock::ChildChanged(TMMBlockChildCode Code, TControl* Child)
{
    // SetKind reports back with bcKindChanged, so a newly assigned kind refreshes the block once
    // from inside this call. At run time a child without a kind is left as it is.
    if (Code == bcJoinedWithoutKind && Designing())
        AssignChildKind(Child);
    if (Code == bcLeaving)
        excluded = Child;
    RefreshBlock();
}

void TMMCustomMixerBlock::AssignChildKind(TControl* Child)
{
    // The first empty slot of the sort, if any is left.
    const auto assign = [](TMMBlockChild& child, const auto& slots) {
        // With sliders 0 and 2 taken, a new slider gets kind 1.
        for (std::size_t kind = 0; kind < slots.size(); ++kind)
            if (!slots[kind]) {
                child.SetKind(int(kind));
                return;
            }
    };
    if (auto* slider = dynamic_cast<TMMBlockSlider*>(Child))
        assign(*slider, sliders);
    else if (auto* level = dynamic_cast<TMMBlockLevel*>(Child))
        assign(*level, levels);
    else if (auto* label = dynamic_cast<TMMCustomBlockLabel*>(Child))
        assign(*label, labels);
}

// The scan comes first because the later steps read the slots it fills. Styles are passed on only
// while designing, which leaves the settings of a running program alone.
void TMMCustomMixerBlock::RefreshBlock()
{
    if (Destroying())
        return;
    ScanChildren();
    if (Designing()) {
        for (TMMBlockSlider* slider : sliders)
            if (slider)
                slider->SetBlockStyle(style);
        for (TMMBlockLevel* level : levels)
            if (level)
                level->SetBlockStyle(style);
    }
    BindChildren();
    Arrange();
}

void TMMCustomMixerBlock::ScanChildren()
{
    sliders = {};
    levels = {};
    labels = {};
    checkBox = nullptr;
    claimed.clear();
    ScanControls(*this);
    // Good for one scan: once the child is gone, a new control could get the same address and be
    // skipped.
    excluded = nullptr;
}

// Goes down through panels and other containers, but not into a block child.
void TMMCustomMixerBlock::ScanControls(TWinControl& Parent)
{
    for (int i = 0; i < Parent.ControlCount(); ++i) {
        TControl* control = Parent.Controls(i);
        if (control == excluded)
            continue;
        if (dynamic_cast<TMMBlockChild*>(control))
            Claim(*control);
        else if (auto* windowed = dynamic_cast<TWinControl*>(control))
            ScanControls(*windowed);
    }
}

void TMMCustomMixerBlock::Claim(TControl& Child)
{
    // Registered even when its kind has no slot or another child takes the slot, so that
    // Notification learns of its end and a fresh scan drops the pointer.
    Child.FreeNotification(this);
    claimed.push_back(&Child);
    if (auto* slider = dynamic_cast<TMMBlockSlider*>(&Child))
        ClaimSlot(sliders, *slider);
    else if (auto* level = dynamic_cast<TMMBlockLevel*>(&Child))
        ClaimSlot(levels, *level);
    else if (auto* label = dynamic_cast<TMMCustomBlockLabel*>(&Child))
        ClaimSlot(labels, *label);
    else if (auto* check = dynamic_cast<TMMCustomBlockCheck*>(&Child))
        checkBox = check;
}

void TMMCustomMixerBlock::BindChildren()
{
    if (TMMBlockSlider* pan = sliders[0])
        pan->SetControl(panControl);
    if (checkBox) {
        // An item set on the block wins; otherwise the mixer is asked for the one that belongs to
        // the line. Without a valid mixer, a line or an item, the check box works the mute
        // control.
        TMMItemIndex lineItem = NoItem;
        if (mixer && mixer->IsValid() && line)
            lineItem = item != NoItem ? item : mixer->GetItemOfLine(line);
        checkBox->SetControl(lineItem != NoItem ? mixer : muteControl);
        checkBox->SetItem(lineItem);
    }
    // Two volume sliders share the channels; one alone sets both.
    for (int i = 0; i < 2; ++i)
        if (TMMBlockSlider* volume = sliders[std::size_t(1 + i)]) {
            volume->SetControl(volumeControl);
            // 2 - i is the slot of the other slider: with both present, kind 1 gets the left
            // channel and kind 2 the right.
            volume->SetChannel(!sliders[std::size_t(2 - i)] ? chBoth : i == 0 ? chLeft : chRight);
        }
    if (levels[0])
        connector->SetLevel1(&levels[0]->Level());
    if (levels[1])
        connector->SetLevel2(&levels[1]->Level());
}

void TMMCustomMixerBlock::Arrange()
{
    // The constructor's SetBounds also ends here, as there is no parent yet to lay out in.
    if (Destroying() || !Parent())
        return;
    ArrangeChildren();
}

namespace {

// Lays out the two controls of a pair side by side in Q, g apart; either may be missing.
void ArrangePair(TControl* First, TControl* Second, const TRect& Q, int g, bool AutoSize)
{
    // In a room 60 wide with g = 8, half is 30 and shared 26: the first control takes 0 to 26, the
    // second 34 to 60. One control alone gets the whole width.
    const int w = Q.Right - Q.Left;
    const int h = Q.Bottom - Q.Top;
    const int half = w / 2;
    const int shared = half - g / 2;
    if (First) {
        const int room = Second ? shared : w;
        if (AutoSize)
            First->SetBounds(Q.Left, Q.Top, room, h);
        else
            First->SetBounds(Q.Left + (room - First->Width()) / 2, Q.Top + (h - First->Height()) / 2,
                             First->Width(), First->Height());
    }
    if (Second) {
        if (AutoSize) {
            // The width is measured from the right edge, so the second control takes the odd pixel
            // of an uneven room.
            const int left = Q.Left + (First ? half + g / 2 : 0);
            Second->SetBounds(left, Q.Top, Q.Right - left, h);
        } else {
            const int start = First ? Q.Left + half + g / 2 : Q.Left;
            const int room = First ? shared : w;
            Second->SetBounds(start + (room - Second->Width()) / 2, Q.Top + (h - Second->Height()) / 2,
                              Second->Width(), Second->Height());
        }
    }
}

TControl* ControlOf(TMMBlockChild* Child)
{
    return Child ? &Child->ChildControl() : nullptr;
}

} // namespace

// Narrows r step by step: headings and pan are taken off the top, the check box off the bottom,
// and what is left goes to the volume sliders and levels. Captions and the visibility of the
// levels are set even with autoArrange off, which is why the test for it stands late in the
// method.
void TMMCustomMixerBlock::ArrangeChildren()
{
    const int cw = Canvas().TextWidth("A");
    const int hh = Canvas().TextHeight("A") / 2;
    const int bevel = Bevel().TotalWidth();
    TRect r = ClientRect();
    r.Left += bevel + cw;
    r.Right -= bevel + cw;
    r.Top += bevel + hh;
    r.Bottom -= bevel + hh;
    // Bounds count from the child's own parent, so a child on a nested panel is left where it is.
    const auto arranged = [this](TControl* child) { return child && autoArrange && child->Parent() == this; };
    // Across the room, or centred in it.
    const auto placeAcross = [&](TControl& child, int top) {
        if (autoSize)
            child.SetBounds(r.Left, top, r.Right - r.Left, child.Height());
        else
            child.SetBounds(r.Left + (r.Right - r.Left - child.Width()) / 2, top, child.Width(),
                            child.Height());
    };
    const auto heading = [&](TMMCustomBlockLabel* label, const std::string& caption) {
        label->SetCaption(caption);
        if (arranged(label))
            label->SetBounds(r.Left, r.Top, autoSize ? r.Right - r.Left : label->Width(), label->Height());
    };

    if (TMMCustomBlockLabel* name = labels[0]) {
        heading(name, line ? line->LineInfo().Name() : "Not connected");
        if (arranged(name))
            r.Top = std::min(r.Top + name->Height() + hh, r.Bottom);
    }
    if (TMMCustomBlockLabel* balance = labels[1]) {
        heading(balance, "Balance:");
        r.Top += balance->Height();
    }
    if (TControl* pan = ControlOf(sliders[0])) {
        if (arranged(pan))
            placeAcross(*pan, r.Top);
        r.Top += pan->Height() + hh;
    }
    r.Top += hh;
    if (TMMCustomBlockLabel* volume = labels[2]) {
        heading(volume, "Volume:");
        r.Top += volume->Height();
    }
    if (checkBox) {
        if (arranged(checkBox))
            placeAcross(*checkBox, r.Bottom - checkBox->Height());
        // Not above r.Top, so a low block leaves an empty room here rather than a negative one.
        r.Bottom = std::max(r.Top, r.Bottom - (checkBox->Height() + hh));
    }

    // A designed block shows where its levels go even when its line has no peak meter to feed them.
    const bool showLevels = (levels[0] || levels[1]) && (Designing() || peakControl->IsValid());
    for (TMMBlockLevel* level : levels)
        if (level) {
            level->SetVertical();
            level->ChildControl().SetVisible(showLevels);
        }
    const bool hasSliders = sliders[1] || sliders[2];
    TRect sliderRoom = r;
    TRect levelRoom = r;
    if (hasSliders && showLevels) {
        // Divides first: a room 90 wide gives 22 * 3 = 66 to the sliders and 24 to the levels.
        // Where one of the two is missing, the other keeps the whole room.
        const int sw = (r.Right - r.Left) / 4 * 3;
        sliderRoom.Right = r.Left + sw;
        levelRoom.Left = r.Left + sw;
    }
    if (!autoArrange)
        return;
    const auto own = [&](TMMBlockChild* child) {
        TControl* control = ControlOf(child);
        return arranged(control) ? control : nullptr;
    };
    if (hasSliders)
        ArrangePair(own(sliders[1]), own(sliders[2]), sliderRoom, cw, autoSize);
    if (showLevels)
        ArrangePair(own(levels[0]), own(levels[1]), levelRoom, cw, autoSize);
}
