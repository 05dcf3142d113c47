#pragma once

// Labels of the widget kit: a label with the panels' layered edge and raised, recessed or
// shadowed text, and a label drawn as a link.

#include "platform/ui/StdCtrls.h"
#include "widgets/RzCommon.h"

#include <functional>
#include <memory>
#include <string>

enum TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};

// No turn; straight text turned by Angle; the characters laid along an arc.
enum TRotation
{
    roNone,
    roFlat,
    roCurve
};

// The centre of the arc that roCurve text follows.
enum TCenterPoint
{
    cpUpperLeft,
    cpUpperCenter,
    cpUpperRight,
    cpLeftCenter,
    cpCenter,
    cpRightCenter,
    cpLowerLeft,
    cpLowerCenter,
    cpLowerRight
};

// A label whose text sits inside the layered edge of the kit's panels, in a text style, placed at
// the top, middle or bottom of the space the edge leaves. It can blink with the kit's shared blink
// timer and take another colour while the mouse is over it.
class TRzLabel : public TLabel
{
public:
    explicit TRzLabel(TComponent* AOwner);
    ~TRzLabel() override;

    // Degrees, 0 to 359: any value is brought into that range. A turn sets Rotation to roFlat.
    int Angle() const { return angle; }
    void SetAngle(int value);
    // roNone and roFlat put Angle back to 0, roFlat also CenterPoint to cpCenter.
    TRotation Rotation() const { return rotation; }
    void SetRotation(TRotation value);
    TCenterPoint CenterPoint() const { return centerPoint; }
    void SetCenterPoint(TCenterPoint value) { Change(centerPoint, value); }

    TTextLayout Layout() const { return layout; }
    void SetLayout(TTextLayout value) { Change(layout, value); }
    TTextStyle TextStyle() const { return textStyle; }
    void SetTextStyle(TTextStyle value) { Change(textStyle, value); }
    // Raised and recessed text without their dark copy.
    bool LightTextStyle() const { return lightTextStyle; }
    void SetLightTextStyle(bool value) { Change(lightTextStyle, value); }
    TColor HighlightColor() const { return highlightColor; }
    void SetHighlightColor(TColor value) { Change(highlightColor, value); }
    TColor ShadowColor() const { return shadowColor; }
    void SetShadowColor(TColor value) { Change(shadowColor, value); }
    // How far the tsShadow copy lies right of and below the text.
    int ShadowDepth() const { return shadowDepth; }
    void SetShadowDepth(int value) { Change(shadowDepth, value); }

    // The area inside the edge is filled with Color unless the label is transparent.
    TColor Color() const { return color; }
    void SetColor(TColor value) { Change(color, value); }
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value) { Change(transparent, value); }

    bool Blinking() const { return blinking; }
    void SetBlinking(bool value);
    TColor BlinkColor() const { return blinkColor; }
    void SetBlinkColor(TColor value) { Change(blinkColor, value); }
    // The phases of the blink timer all blinking controls share.
    WORD BlinkIntervalOff() const;
    void SetBlinkIntervalOff(WORD value);
    WORD BlinkIntervalOn() const;
    void SetBlinkIntervalOn(WORD value);

    bool FlyByEnabled() const { return flyByEnabled; }
    void SetFlyByEnabled(bool value);
    TColor FlyByColor() const { return flyByColor; }
    void SetFlyByColor(TColor value) { Change(flyByColor, value); }

    int BevelWidth() const { return edge.BevelWidth; }
    void SetBevelWidth(int value) { ChangeEdge(edge.BevelWidth, value); }
    TFrameStyle BorderInner() const { return edge.Inner; }
    void SetBorderInner(TFrameStyle value) { ChangeEdge(edge.Inner, value); }
    TFrameStyle BorderOuter() const { return edge.Outer; }
    void SetBorderOuter(TFrameStyle value) { ChangeEdge(edge.Outer, value); }
    TSides BorderSides() const { return edge.Sides; }
    void SetBorderSides(TSides value) { ChangeEdge(edge.Sides, value); }
    TColor BorderColor() const { return edge.BandColor; }
    void SetBorderColor(TColor value) { Change(edge.BandColor, value); }
    TColor BorderHighlight() const { return edge.Highlight; }
    void SetBorderHighlight(TColor value) { Change(edge.Highlight, value); }
    TColor BorderShadow() const { return edge.Shadow; }
    void SetBorderShadow(TColor value) { Change(edge.Shadow, value); }
    int BorderWidth() const { return edge.BandWidth; }
    void SetBorderWidth(int value) { ChangeEdge(edge.BandWidth, value); }
    TColor FlatColor() const { return edge.Flat; }
    void SetFlatColor(TColor value) { Change(edge.Flat, value); }
    TSides FrameSides() const { return edge.FrameSides; }
    void SetFrameSides(TSides value) { ChangeEdge(edge.FrameSides, value); }

    // The space the edge leaves inside rect: the frame, both borders and the band taken off.
    TRect ShrinkLabelByBorders(const TRect& rect) const;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    TRect TextArea() const override { return ShrinkLabelByBorders(ClientRect()); }
    // The edge around the text, the room of a shadow, and the box of text turned by Angle, plus
    // one pixel of width.
    TPoint SizeAround(TPoint textExtent) const override;
    // A right-aligned label keeps its right edge.
    void FitToSize(TPoint size) override;
    void DefaultHandler(TMessage& Message) override;
    // The text colour of the blink phase: BlinkColor for 1, the font's colour for 0.
    virtual void SetBlinkPhase(int state);

private:
    template <class T> void Change(T& field, T value)
    {
        if (StoreChanged(field, value))
            Invalidate();
    }
    // A change of the edge changes the room left for the text.
    template <class T> void ChangeEdge(T& field, T value)
    {
        if (!StoreChanged(field, value))
            return;
        AdjustSize();
        Invalidate();
    }
    // Moves r to where the text goes by Layout, and off the right or bottom edge by the room its
    // offset copy takes.
    TRect PlaceLabelText(TRect r, unsigned flags);
    // Draws the copies of the text that TextStyle asks for, or the two of a disabled label, each by
    // draw(dx, dy) in the canvas font's colour: the tsShadow copy at shadowAt and the text after
    // it at textAt, on both axes.
    void DrawStyledCopies(int shadowAt, int textAt, const std::function<void(int dx, int dy)>& draw);
    void DrawStraightText(unsigned flags);
    // The text turned by Angle about a point the angle and the alignment choose.
    void DrawTurnedText(unsigned flags);
    // The characters one by one along an arc around CenterPoint, clockwise from Angle.
    void DrawArcText();

    int angle = 0;
    TRotation rotation = roNone;
    TCenterPoint centerPoint = cpCenter;
    TTextLayout layout = tlTop;
    TTextStyle textStyle = tsNormal;
    bool lightTextStyle = false;
    TColor highlightColor = clBtnHighlight;
    TColor shadowColor = clBtnShadow;
    int shadowDepth = 2;
    TColor color = clBtnFace;
    bool transparent = false;
    bool blinking = false;
    TColor blinkColor = clHighlight;
    bool blinkShown = false;
    bool flyByEnabled = false;
    TColor flyByColor = clHighlight;
    // The font's colour before the mouse came over the label; black until it first did.
    TColor colorBeforeFlyBy = clBlack;
    TRzLayeredEdge edge;
};

// A label drawn as a link: a click opens its address in the desktop's browser, and the label shows
// from then on that the link was visited.
class TRzURLLabel : public TRzLabel
{
public:
    explicit TRzURLLabel(TComponent* AOwner);

    const std::string& URL() const { return url; }
    void SetURL(const std::string& value) { url = value; }
    bool Visited() const { return visited; }
    void SetVisited(bool value);
    TColor VisitedColor() const { return visitedColor; }
    void SetVisitedColor(TColor value);
    TColor UnvisitedColor() const { return unvisitedColor; }
    void SetUnvisitedColor(TColor value);

    // Fires OnClick, then opens URL, or the caption when URL is blank; nothing is opened when both
    // are blank. Only web and mail addresses are handed to the desktop: the address may come from
    // fetched data, and the desktop would start a program it was given. The link counts as visited
    // once the desktop took the address, and no longer when the desktop then finds no browser for it.
    void Click() override;

    // The desktop took the address of a click but then found no browser to open it, told from the
    // message loop. The handler of the click's time is told, also when the label has gone since.
    std::function<void(const std::string& Target)> OnOpenFailed;

private:
    void UpdateLinkColor();

    // Lives as long as the label, so that a late answer of the desktop knows whether it still does.
    std::shared_ptr<TRzURLLabel*> self = std::make_shared<TRzURLLabel*>(this);
    bool visited = false;
    TColor visitedColor = clPurple;
    TColor unvisitedColor = clHighlight;
    std::string url;
};
