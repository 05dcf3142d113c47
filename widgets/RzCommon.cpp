/*
 * Draws the kit's borders, converts colours to and from hue, saturation and luminance, and keeps
 * frame settings and blinking in step across controls. Border calls take their colours from a
 * system table or from luminance steps on a base colour and draw through PaintFrameSides, which
 * returns the rectangle left inside so that the next ring can start there. A frame controller
 * pushes its settings by property name into the linked controls that publish them. One blink list
 * serves the whole program, made at the first join and dropped once a control's leaving empties
 * it.
 */
#include "widgets/RzCommon.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Messages.h"
#include "widgets/RzPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool Has(TSides sides, TSide side)
{
    return (sides & SideBit(side)) != 0;
}

// The colours of a border: ring 1 (outer) upper-left and lower-right, then ring 2.
using TBorderColors = std::array<TColor, 4>;

// The style's value is the index, so the rows have to stay in the order of TFrameStyle. The clNone
// pairs belong to styles for which PaintBorder reads the first two colours only.
const TBorderColors& SystemColors(TFrameStyle style)
{
    static const std::array<TBorderColors, 10> table{{
        {},                                                     // fsNone
        {clWindowFrame, clWindowFrame, clNone, clNone},         // fsFlat
        {clBtnShadow, clBtnHighlight, clNone, clNone},          // fsGroove
        {clBtnHighlight, clBtnShadow, clNone, clNone},          // fsBump
        {clBtnShadow, clBtnHighlight, clBtnText, cl3DLight},    // fsLowered
        {clBtnText, clBtnText, clBtnShadow, clBtnShadow},       // fsButtonDown
        {cl3DLight, clBtnText, clBtnHighlight, clBtnShadow},    // fsRaised
        {clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow}, // fsButtonUp
        {clBtnShadow, clBtnHighlight, clNone, clNone},          // fsStatus
        {clBtnHighlight, clBtnShadow, clNone, clNone},          // fsPopup
    }};
    return table[style];
}

// The luminance steps of a tinted border, in the order of TBorderColors.
TBorderColors TintedColors(TColor base, TFrameStyle style)
{
    // The steps are added to a luminance on a scale of 0 to 240 while hue and saturation stay. For
    // fsLowered on luminance 120 the outer ring gets 70 and 220, the inner one 20 and 170.
    static const std::array<std::array<int, 4>, 10> steps{{
        {},                     // fsNone
        {-50, -50, 0, 0},       // fsFlat
        {-50, 100, 0, 0},       // fsGroove
        {100, -50, 0, 0},       // fsBump
        {-50, 100, -100, 50},   // fsLowered
        {-100, -100, -50, -50}, // fsButtonDown
        {50, -100, 100, -50},   // fsRaised
        {100, -100, 40, -50},   // fsButtonUp
        {-50, 100, 0, 0},       // fsStatus
        {100, -50, 0, 0},       // fsPopup
    }};
    const THsl hsl = SplitColorHsl(base);
    TBorderColors colors{};
    for (size_t i = 0; i < colors.size(); ++i) {
        // Lighter shades may pass the scale's 240: the conversion back clips at full intensity.
        const int luminance = std::clamp(hsl.L + steps[style][i], 0, 255);
        // A dark base ends at black: luminance 30 with a step of -50 is clamped to 0, for which
        // MakeColorHsl returns black.
        colors[i] = MakeColorHsl(hsl.H, hsl.S, luminance);
    }
    return colors;
}

// A groove or bump: two one-pixel rings offset by one, the second over the first, with the
// corner pixels that keep open ends of the groove clean.
TRect PaintGroove(TCanvas& canvas, const TRect& rect, TColor ul, TColor lr, TSides sides)
{
    // SetPixels gets these values directly, not through PaintFrameSides, so system colours have to
    // be resolved first.
    ul = ColorToRGB(ul);
    lr = ColorToRGB(lr);
    const bool left = Has(sides, sdLeft);
    const bool top = Has(sides, sdTop);
    const bool right = Has(sides, sdRight);
    const bool bottom = Has(sides, sdBottom);
    // With all sides drawn, the rings miss the upper right and lower left corners. In a rectangle
    // 0, 0, 10, 10 the ul ring ends at x = 8 and the lr ring starts at y = 1, so pixel (9, 0)
    // belongs to neither and is set here.
    if (right)
        canvas.SetPixels(rect.Right - 1, rect.Top, lr);
    if (top && !right)
        canvas.SetPixels(rect.Right - 1, rect.Top, ul);
    if (bottom)
        canvas.SetPixels(rect.Left, rect.Bottom - 1, lr);
    if (left && !bottom)
        canvas.SetPixels(rect.Left, rect.Bottom - 1, ul);
    // Where a side is absent, the neighbouring double line would end with one of its two lines a
    // pixel short. With a top but no left side the lr line starts at Left + 1, so this pixel
    // carries it to the edge; the three cases below do the same for the other ends.
    if (top && !left)
        canvas.SetPixels(rect.Left, rect.Top + 1, lr);
    if (left && !top)
        canvas.SetPixels(rect.Left + 1, rect.Top, lr);
    if (bottom && !right)
        canvas.SetPixels(rect.Right - 1, rect.Bottom - 2, ul);
    if (right && !bottom)
        canvas.SetPixels(rect.Right - 2, rect.Bottom - 1, ul);
    PaintFrameSides(canvas, Rect(rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom), lr, lr, sides);
    PaintFrameSides(canvas, Rect(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1), ul, ul, sides);
    return Rect(rect.Left + (left ? 2 : 0), rect.Top + (top ? 2 : 0), rect.Right - (right ? 2 : 0),
                rect.Bottom - (bottom ? 2 : 0));
}

// Single-ring styles use the first colour pair; bevelled styles draw the second pair inside the
// rectangle the first ring returned. The result shrinks only on the sides asked for, and fsNone
// returns rect unpainted.
TRect PaintBorder(TCanvas& canvas, const TRect& rect, TFrameStyle style, TSides sides,
                  const TBorderColors& colors)
{
    switch (style) {
    case fsNone:
        return rect;
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return PaintFrameSides(canvas, rect, colors[0], colors[1], sides);
    case fsLowered:
    case fsButtonDown:
    case fsRaised:
    case fsButtonUp: {
        const TRect inner = PaintBevelRings(canvas, rect, colors[0], colors[1], sides, 1);
        return PaintBevelRings(canvas, inner, colors[2], colors[3], sides, 1);
    }
    case fsGroove:
    case fsBump:
        return PaintGroove(canvas, rect, colors[0], colors[1], sides);
    }
    return rect;
}

} // namespace

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Draws one ring, rect's right and bottom lying just outside it, and returns what is left: 0, 0,
// 10, 10 with left and top gives 1, 1, 10, 10. The pen's width is not set here, so the caller has
// to have it at 1.
TRect PaintFrameSides(TCanvas& canvas, TRect rect, TColor ul, TColor lr, TSides sides)
{
    // The canvas takes plain colours only.
    canvas.Pen().SetColor(ColorToRGB(ul));
    if (Has(sides, sdLeft)) {
        canvas.MoveTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Left, rect.Bottom);
    }
    if (Has(sides, sdTop)) {
        canvas.MoveTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Top);
    }
    // Lower-right lines come second and span the full edge, so the upper right and lower left
    // corner pixels take lr when the sides meeting there are both drawn.
    canvas.Pen().SetColor(ColorToRGB(lr));
    if (Has(sides, sdRight)) {
        canvas.MoveTo(rect.Right - 1, rect.Top);
        canvas.LineTo(rect.Right - 1, rect.Bottom);
    }
    if (Has(sides, sdBottom)) {
        canvas.MoveTo(rect.Left, rect.Bottom - 1);
        canvas.LineTo(rect.Right, rect.Bottom - 1);
    }
    rect.Left += Has(sides, sdLeft) ? 1 : 0;
    rect.Top += Has(sides, sdTop) ? 1 : 0;
    rect.Right -= Has(sides, sdRight) ? 1 : 0;
    rect.Bottom -= Has(sides, sdBottom) ? 1 : 0;
    return rect;
}

// Nests count rings, each inside the last. A count of 0 returns rect as it came but still leaves
// the pen one pixel wide.
TRect PaintBevelRings(TCanvas& canvas, TRect rect, TColor ul, TColor lr, TSides sides, int count)
{
    canvas.Pen().SetWidth(1);
    for (int i = 0; i < count; ++i)
        rect = PaintFrameSides(canvas, rect, ul, lr, sides);
    return rect;
}

TRect PaintStyledBorderSides(TCanvas& canvas, const TRect& rect, TFrameStyle style, TSides sides)
{
    return PaintBorder(canvas, rect, style, sides, SystemColors(style));
}

TRect PaintStyledBorder(TCanvas& canvas, const TRect& rect, TFrameStyle style)
{
    return PaintStyledBorderSides(canvas, rect, style, sdAllSides);
}

TRect PaintTintedBorderSides(TCanvas& canvas, const TRect& rect, TColor base, TSides sides, TFrameStyle style)
{
    return PaintBorder(canvas, rect, style, sides, TintedColors(base, style));
}

// The frame is drawn in frameColor for fsFlat, in system colours on a clWindow control, and
// otherwise in shades derived from the control's own colour.
void PaintControlFrame(TCanvas& canvas, int width, int height, TFrameStyle style, TColor controlColor,
                       TColor frameColor, TSides sides)
{
    const TRect rect = Rect(0, 0, width, height);
    // Two pixels are the widest frame drawn below, so this erases what an earlier style or a side
    // since turned off left behind. It also sets the pen to the width of 1 that the later calls
    // rely on.
    PaintBevelRings(canvas, rect, controlColor, controlColor, sdAllSides, 2);
    if (style == fsFlat)
        PaintFrameSides(canvas, rect, frameColor, frameColor, sides);
    else if (controlColor == clWindow)
        PaintStyledBorderSides(canvas, rect, style, sides);
    else
        PaintTintedBorderSides(canvas, rect, controlColor, sides, style);
}

TRect ShrinkSides(TRect rect, TSides sides, int width)
{
    rect.Left += Has(sides, sdLeft) ? width : 0;
    rect.Top += Has(sides, sdTop) ? width : 0;
    rect.Right -= Has(sides, sdRight) ? width : 0;
    rect.Bottom -= Has(sides, sdBottom) ? width : 0;
    return rect;
}

// Nothing keeps the edges from crossing when by exceeds half the width or height; a negative value
// enlarges the rectangle.
TRect InsetRect(TRect rect, int by)
{
    return Rect(rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by);
}

// The style is set along with the colour because an earlier drawing may have left the brush other
// than solid. Both stay changed afterwards.
void FillWith(TCanvas& canvas, const TRect& rect, TColor color)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(color));
    canvas.FillRect(rect);
}

// These widths have to agree with what PaintLayer draws: fsStatus and fsPopup are BevelWidth wide
// here, not the single pixel of FrameStyleWidth.
int TRzLayeredEdge::WidthOf(TFrameStyle style) const
{
    switch (style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return BevelWidth;
    case fsGroove:
    case fsBump:
    case fsLowered:
    case fsButtonDown:
    case fsRaised:
    case fsButtonUp:
        return 2;
    }
    return 0;
}

// The frame line has its own set of sides, while both borders share Sides. With all sides on,
// fsFlat outside and fsRaised inside take 1 + 1 + 2 = 4 pixels from each edge.
TRect TRzLayeredEdge::ShrinkByBorders(const TRect& rect) const
{
    TRect inside = ShrinkSides(rect, FrameSides, 1);
    inside = ShrinkSides(inside, Sides, WidthOf(Outer));
    return ShrinkSides(inside, Sides, WidthOf(Inner));
}

// Three styles use the edge's own colours and, except for fsFlat, its BevelWidth; the others fall
// through to the system colours.
TRect TRzLayeredEdge::PaintLayer(TCanvas& canvas, const TRect& rect, TFrameStyle style) const
{
    switch (style) {
    case fsFlat:
        return PaintBevelRings(canvas, rect, Flat, Flat, Sides, 1);
    case fsPopup:
        return PaintBevelRings(canvas, rect, Highlight, Shadow, Sides, BevelWidth);
    case fsStatus:
        return PaintBevelRings(canvas, rect, Shadow, Highlight, Sides, BevelWidth);
    default:
        return PaintStyledBorderSides(canvas, rect, style, Sides);
    }
}

// Works inwards, each step starting from the rectangle the last one returned: black frame line,
// outer border, band, inner border. Changing the order moves the layers.
TRect TRzLayeredEdge::Paint(TCanvas& canvas, const TRect& rect) const
{
    canvas.Pen().SetWidth(1);
    TRect inside = PaintFrameSides(canvas, rect, clBlack, clBlack, FrameSides);
    inside = PaintLayer(canvas, inside, Outer);
    if (BandWidth > 0)
        inside = PaintBevelRings(canvas, inside, BandColor, BandColor, Sides, BandWidth);
    return PaintLayer(canvas, inside, Inner);
}

// The low byte is red, the third blue. Each part is scaled to 240: pure red gives 0, 240, 120 and
// pure blue a hue of 160.
THsl SplitColorHsl(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    const double r = (rgb & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = ((rgb >> 16) & 0xFF) / 255.0;
    const double most = std::max({r, g, b});
    const double least = std::min({r, g, b});
    const double l = (most + least) / 2;
    double h = 0;
    double s = 0;
    // For a grey all three channels are equal, so hue and saturation stay 0 and the divisions by d
    // are avoided.
    if (most != least) {
        const double d = most - least;
        s = l < 0.5 ? d / (most + least) : d / (2 - most - least);
        if (r == most)
            h = (g - b) / d;
        else if (g == most)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        // Hue turns negative when red is strongest and blue exceeds green: red 1, green 0, blue
        // 0.5 gives -0.083, which wraps to 0.917 and is stored as 220.
        if (h < 0)
            h += 1;
    }
    return THsl{static_cast<std::uint8_t>(RoundHalfEven(h * 240)),
                static_cast<std::uint8_t>(RoundHalfEven(s * 240)),
                static_cast<std::uint8_t>(RoundHalfEven(l * 240))};
}

// m2 is the strongest channel and m1 the weakest; the third moves between them with the hue's
// position in its sixth of the circle. 0, 240, 120 gives m2 = 1 and m1 = 0, which is pure red.
TColor MakeColorHsl(int H, int S, int L)
{
    const double h = H / 239.0;
    const double s = S / 240.0;
    const double l = L / 240.0;
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Black leaves here, before the division by m2.
    if (m2 <= 0)
        return clBlack;
    const double m1 = 2 * l - m2;
    const double v = (m2 - m1) / m2;
    const double h6 = 6 * h;
    const int k = static_cast<int>(h6);
    const double x = m2 * v * (h6 - k);
    const double up = m1 + x;
    const double down = m2 - x;
    std::array<double, 3> rgb;
    switch (k) {
    case 1:
        rgb = {down, m2, m1};
        break;
    case 2:
        rgb = {m1, m2, up};
        break;
    case 3:
        rgb = {m1, down, m2};
        break;
    case 4:
        rgb = {up, m1, m2};
        break;
    case 5:
        rgb = {m2, m1, down};
        break;
    // Takes sector 0 and also sector 6, which a hue of 239 or 240 reaches, so the circle closes at
    // red.
    default:
        rgb = {m2, up, m1};
        break;
    }
    TColor color = 0;
    // Red goes into the low byte. Luminance above 240 makes channels exceed 1, and without the cap
    // they would spill into the next byte.
    for (int i = 0; i < 3; ++i)
        color |= RoundHalfEven(std::min(rgb[static_cast<size_t>(i)], 1.0) * 255) << (8 * i);
    return color;
}

// Counts the pixels PaintBorder draws on a side, where fsStatus and fsPopup are a single ring.
int FrameStyleWidth(TFrameStyle style)
{
    switch (style) {
    case fsNone:
        return 0;
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return 1;
    default:
        return 2;
    }
}

void FireMouseEnterLeave(const TMessage& message, TObject* sender, const TNotifyEvent& enter,
                         const TNotifyEvent& leave)
{
    if (message.Msg == CM_MOUSEENTER && enter)
        enter(sender);
    if (message.Msg == CM_MOUSELEAVE && leave)
        leave(sender);
}

// The angle is in whole degrees and the escapement in tenths of one, so 45 becomes 450. The font
// passed in is left alone.
TFont CreateAngledFont(const TFont& font, int angle)
{
    TFont angled = font;
    angled.SetEscapement(angle * 10);
    return angled;
}

int TextLineHeight(const TFont& font)
{
    TCanvas screen;
    screen.Font() = font;
    return GetTextMetric(screen).Height + 2;
}

// Averages over the 52 letters: a total width of 338 is 6.5 a letter and rounds to 6.
int AverageCharWidth(const TFont& font)
{
    TCanvas screen;
    screen.Font() = font;
    return RoundHalfEven(screen.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0);
}

char LastChar(const std::string& s)
{
    return s.empty() ? '\0' : s.back();
}

int CountChar(char ch, const std::string& s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), ch));
}

// Returns the text from the 1-based start through the nth ch, that character included: "a;b;c"
// from 3 to the first ';' gives "b;". A start below 1 counts as 1. When the start lies past the
// end or there are fewer than n such characters, the whole of s comes back, including what
// precedes start.
std::string CopyToNthChar(const std::string& s, int start, char ch, int n)
{
    const size_t from = static_cast<size_t>(std::max(start, 1) - 1);
    if (from > s.size())
        return s;
    size_t at = from;
    for (int found = 0; at < s.size(); ++at)
        if (s[at] == ch && ++found == n)
            return s.substr(from, at - from + 1);
    return s;
}

const TRzPublishedProperty* TRzPublishedProperties::FindProperty(const std::string& name) const
{
    auto found = properties.find(name);
    return found == properties.end() ? nullptr : &found->second;
}

// Publishing a name again replaces the earlier entry, so a later constructor can override what a
// base published.
void TRzPublishedProperties::Publish(const std::string& name, TRzPublishedProperty property)
{
    properties[name] = std::move(property);
}

TRzFrameController::TRzFrameController(TComponent* AOwner) : TComponent(AOwner) {}

// Brings a new control up to date at once. A control already linked is neither added twice nor
// given the settings again.
void TRzFrameController::LinkControl(TComponent* component)
{
    if (!links)
        links = std::make_unique<std::vector<TComponent*>>();
    if (std::find(links->begin(), links->end(), component) != links->end())
        return;
    links->push_back(component);
    ApplyToControl(component, fcsEverything);
}

// Compares pointers only and accepts a component that is not linked. The list itself is freed with
// its last entry, so links may be null whenever a control has left.
void TRzFrameController::UnlinkControl(TComponent* component)
{
    if (!links)
        return;
    links->erase(std::remove(links->begin(), links->end(), component), links->end());
    if (links->empty())
        links.reset();
}

// A target that lacks the property, publishes it with another kind or has no writer for it is
// passed over silently.
void TRzFrameController::Push(const TRzPublishedProperties& target, const char* name, TRzPropertyKind kind,
                              int value)
{
    const TRzPublishedProperty* property = target.FindProperty(name);
    if (property && property->Kind == kind && property->Write)
        property->Write(value);
}

// Reaches only controls that publish UseFrameController and have it on. With fcsEverything the
// order counts: turning FrameFlat on through StoreFrameFlat overwrites the sides and the style, so
// FrameSides and FrameStyle have to follow it.
void TRzFrameController::ApplyToControl(TComponent* component, TSetting setting)
{
    const auto* target = dynamic_cast<const TRzPublishedProperties*>(component);
    if (!target || !dynamic_cast<TControl*>(component))
        return;
    const TRzPublishedProperty* use = target->FindProperty("UseFrameController");
    if (!use || use->Kind != pkBoolean || !use->Read || !use->Read())
        return;
    const bool all = setting == fcsEverything;
    if (all || setting == fcsParentColor)
        Push(*target, "ParentColor", pkBoolean, parentColor);
    // Left out while parentColor is on, since setting a colour can switch a control's ParentColor
    // off, as it does in the combo boxes.
    if ((all && !parentColor) || setting == fcsColor)
        Push(*target, "Color", pkInteger, color);
    if (all || setting == fcsFlatButtons)
        Push(*target, "FlatButtons", pkBoolean, flatButtons);
    if (all || setting == fcsFrameColor)
        Push(*target, "FrameColor", pkInteger, frameColor);
    if (all || setting == fcsFrameFlat)
        Push(*target, "FrameFlat", pkBoolean, frameFlat);
    if (all || setting == fcsFrameFlatStyle)
        Push(*target, "FrameFlatStyle", pkEnumeration, frameFlatStyle);
    if (all || setting == fcsFrameFocusStyle)
        Push(*target, "FrameFocusStyle", pkEnumeration, frameFocusStyle);
    if (all || setting == fcsFrameSides)
        Push(*target, "FrameSides", pkSet, static_cast<int>(frameSides));
    if (all || setting == fcsFrameStyle)
        Push(*target, "FrameStyle", pkEnumeration, frameStyle);
    if (all || setting == fcsFrameVisible)
        Push(*target, "FrameVisible", pkBoolean, frameVisible);
}

void TRzFrameController::ApplyToAll(TSetting setting)
{
    if (!links)
        return;
    // A copy: a control may unlink itself while it takes a setting.
    const std::vector<TComponent*> linked = *links;
    for (TComponent* component : linked)
        ApplyToControl(component, setting);
}

void TRzFrameController::SetColor(TColor value)
{
    if (color == value)
        return;
    color = value;
    // Without this, a control linked later would be sent ParentColor and not this colour.
    parentColor = false;
    ApplyToAll(fcsColor);
}

void TRzFrameController::SetParentColor(bool value)
{
    if (parentColor == value)
        return;
    parentColor = value;
    ApplyToAll(fcsParentColor);
    // Controls that stop following their parent need the controller's colour again, and it has to
    // come after ParentColor has been switched off.
    if (!parentColor)
        ApplyToAll(fcsColor);
}

// Turning the flat frame on also resets sides and style; turning it off leaves both as they are.
// The result tells the caller whether there is a change to pass on.
bool TRzFrameSettings::StoreFrameFlat(bool value, const std::function<void()>& ShowFrame)
{
    if (frameFlat == value)
        return false;
    frameFlat = value;
    if (frameFlat) {
        // Visibility goes through the caller's function, so the caller decides how the frame is
        // shown. frameFlat is already set when it runs.
        ShowFrame();
        frameSides = sdAllSides;
        frameStyle = frameFlatStyle;
    }
    return true;
}

void TRzFrameController::SetFrameFlat(bool value)
{
    if (StoreFrameFlat(value, [this] { SetFrameVisible(true); }))
        ApplyToAll(fcsFrameFlat);
}

// A panel answers directly, any other parent through a published Color. No parent, or one without
// a readable Color, gives clBtnFace.
TColor ParentColorOf(const TControl& control)
{
    const TWinControl* parent = control.Parent();
    if (const auto* panel = dynamic_cast<const TRzCustomPanel*>(parent))
        return panel->Color();
    if (const auto* published = dynamic_cast<const TRzPublishedProperties*>(parent)) {
        const TRzPublishedProperty* color = published->FindProperty("Color");
        if (color && color->Read)
            return static_cast<TColor>(color->Read());
    }
    return clBtnFace;
}

// The switch is published so that ApplyToControl can read it by name. Both functions hold this
// object's address and are good only as long as it lives.
TRzFrameControllerClient::TRzFrameControllerClient(TComponent& AControl) : control(AControl)
{
    Publish("UseFrameController", {pkBoolean, [this] { return useFrameController ? 1 : 0; },
                                   [this](int value) { useFrameController = value != 0; }});
}

// Runs when the derived control is already gone, which is fine because UnlinkControl does no more
// than compare the pointer.
TRzFrameControllerClient::~TRzFrameControllerClient()
{
    if (frameController)
        frameController->UnlinkControl(&control);
}

// Leaves the old controller before joining the new one, so the control is never in two lists.
// Linking writes the new controller's settings into the control before this returns; null only
// unlinks.
void TRzFrameControllerClient::SetFrameController(TRzFrameController* value)
{
    if (value == frameController)
        return;
    if (frameController)
        frameController->UnlinkControl(&control);
    frameController = value;
    if (!frameController)
        return;
    control.FreeNotification(frameController);
    frameController->LinkControl(&control);
}

// Drops the pointer without calling the controller, so that neither the destructor nor a later
// SetFrameController reaches for it.
void TRzFrameControllerClient::FrameControllerGone(const TComponent* AComponent)
{
    if (AComponent == frameController)
        frameController = nullptr;
}

std::unique_ptr<TRzBlinkingControlsList> BlinkingControls;

TRzBlinkingControlsList::TRzBlinkingControlsList()
{
    timer.SetInterval(intervalOff);
    timer.OnTimer = [this](TObject*) { BlinkTimerTick(); };
    timer.SetEnabled(true);
}

void TRzBlinkingControlsList::RemoveBlinkingControl(TControl* control)
{
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

// Flips the shared phase and then sets the interval for the phase just entered, so on and off may
// last different times. The members get the same phase and blink together.
void TRzBlinkingControlsList::BlinkTimerTick()
{
    blinkState = blinkState == 0 ? 1 : 0;
    timer.SetInterval(blinkState == 1 ? intervalOn : intervalOff);
    // A copy: a control may leave the list while it changes its colour.
    const std::vector<TControl*> registered = controls;
    for (TControl* control : registered)
        if (control->Perform(CM_QUERYBLINK) == 1)
            control->Perform(CM_BLINKTOGGLE, static_cast<WPARAM>(blinkState));
}

void JoinBlinkingControls(TControl* control)
{
    if (!BlinkingControls)
        BlinkingControls = std::make_unique<TRzBlinkingControlsList>();
    BlinkingControls->AddBlinkingControl(control);
}

// Dropping the emptied list ends its timer too, so nothing ticks while no control blinks; the next
// join makes a new one.
void LeaveBlinkingControls(TControl* control)
{
    if (!BlinkingControls)
        return;
    BlinkingControls->RemoveBlinkingControl(control);
    DropBlinkListWhenEmpty();
}

void DropBlinkListWhenEmpty()
{
    if (BlinkingControls && BlinkingControls->Count() == 0)
        BlinkingControls.reset();
}
