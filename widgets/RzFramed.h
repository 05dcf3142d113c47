#pragma once

#include "platform/ui/Messages.h"
#include "widgets/RzCommon.h"

// The framed-control behaviour the kit's scrolling controls share, over a platform control Base
// that keeps a band around its entries (SetFrameWidth, RepaintFrame, PaintFrame): a frame in the
// kit's styles painted in the band, and a flat frame that shows FrameFlatStyle, or FrameFocusStyle
// while the control has the focus or the mouse. A frame controller sets them all at once.
template <class Base>
class TRzFramed : public Base, public TRzFrameControllerClient, protected TRzFrameSettings
{
public:
    explicit TRzFramed(TComponent* AOwner)
        : Base(AOwner), TRzFrameControllerClient(static_cast<TComponent&>(*this))
    {
        PublishFrameProperties(*this);
    }

    TColor FrameColor() const { return frameColor; }
    void SetFrameColor(TColor value) { ChangeFrame(frameColor, value); }
    // Turning it on shows the frame on all four sides.
    bool FrameFlat() const { return frameFlat; }
    void SetFrameFlat(bool value)
    {
        if (!StoreFrameFlat(value, [this] { SetFrameVisible(true); }))
            return;
        this->RepaintFrame();
        this->Invalidate();
    }
    TFrameStyle FrameFlatStyle() const { return frameFlatStyle; }
    void SetFrameFlatStyle(TFrameStyle value) { ChangeFrame(frameFlatStyle, value); }
    TFrameStyle FrameFocusStyle() const { return frameFocusStyle; }
    void SetFrameFocusStyle(TFrameStyle value) { ChangeFrame(frameFocusStyle, value); }
    TSides FrameSides() const { return frameSides; }
    void SetFrameSides(TSides value) { ChangeFrame(frameSides, value); }
    TFrameStyle FrameStyle() const { return frameStyle; }
    void SetFrameStyle(TFrameStyle value) { ChangeFrame(frameStyle, value); }
    bool FrameVisible() const { return frameVisible; }
    void SetFrameVisible(bool value)
    {
        if (value == frameVisible)
            return;
        frameVisible = value;
        // The widest of the kit's frames takes two pixels; the narrower ones clear the rest.
        this->SetFrameWidth(value ? 2 : 0);
    }

    // The colour behind the entries, the control's own until ParentColor takes its parent's.
    void SetColor(TColor value)
    {
        StoreParentColor(false);
        Base::SetColor(value);
    }
    void SetParentColor(bool value)
    {
        StoreParentColor(value);
        if (value)
            Base::SetColor(ParentColorOf(*this));
    }
    void SetParent(TWinControl* AParent) override
    {
        Base::SetParent(AParent);
        if (this->ParentColor())
            Base::SetColor(ParentColorOf(*this));
    }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void DefaultHandler(TMessage& Message) override
    {
        switch (Message.Msg) {
        case CM_ENTER:
            UpdateFrame(false, true);
            break;
        case CM_EXIT:
            UpdateFrame(false, false);
            break;
        case CM_MOUSEENTER:
            UpdateFrame(true, true);
            if (OnMouseEnter)
                OnMouseEnter(this);
            break;
        case CM_MOUSELEAVE:
            UpdateFrame(true, false);
            if (OnMouseLeave)
                OnMouseLeave(this);
            break;
        case CM_PARENTCOLORCHANGED:
            // The parent took another colour after the control was put on it.
            if (this->ParentColor()) {
                Base::SetColor(ParentColorOf(*this));
                if (frameVisible)
                    this->RepaintFrame();
            }
            break;
        default:
            break;
        }
        Base::DefaultHandler(Message);
    }

    void Notification(TComponent* AComponent) override
    {
        FrameControllerGone(AComponent);
        Base::Notification(AComponent);
    }

    void PaintFrame(TCanvas& Canvas) override
    {
        PaintControlFrame(Canvas, this->Width(), this->Height(), frameStyle, Ground(), frameColor,
                          frameSides);
    }

    void UpdateFrame(bool ChangeMouseOver, bool MouseOver)
    {
        if (ChangeMouseOver)
            mouseOver = MouseOver;
        if (!frameFlat)
            return;
        frameStyle = this->Focused() || mouseOver ? frameFocusStyle : frameFlatStyle;
        this->RepaintFrame();
    }

private:
    template <class T> void ChangeFrame(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        this->RepaintFrame();
    }
    // The colour behind the entries, which the rings outside the frame take.
    TColor Ground() const { return this->Color(); }

    bool mouseOver = false;
};
