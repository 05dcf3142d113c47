#pragma once

// Drawing: colours, fonts, pens, brushes, canvases and bitmaps, with the pixel rules of the
// platform the painters were written for: a line leaves out its end pixel, shapes leave out their
// right and bottom edges, nothing is antialiased, text is placed by the top-left corner of its
// cell and fonts are realised by face name at a fixed number of pixels per inch.

#include "platform/ui/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QPainter;

// red + 256 x green + 65536 x blue.
using TColor = int;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// Colour properties that name no colour, or the colour their control chooses by default.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// What reading a pixel gives where there is no pixel to read.
inline constexpr TColor clInvalidPixel = -1;

// The system's colours: names that stand for whatever the desktop's palette gives them, told apart
// from plain colours by their top byte, with the palette's index below it (index 25 is unused).
// ColorToRGB gives the colour they stand for now.
inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBackground = static_cast<TColor>(0xFF000001u);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002u);
inline constexpr TColor clInactiveCaption = static_cast<TColor>(0xFF000003u);
inline constexpr TColor clMenu = static_cast<TColor>(0xFF000004u);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006u);
inline constexpr TColor clMenuText = static_cast<TColor>(0xFF000007u);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clCaptionText = static_cast<TColor>(0xFF000009u);
inline constexpr TColor clActiveBorder = static_cast<TColor>(0xFF00000Au);
inline constexpr TColor clInactiveBorder = static_cast<TColor>(0xFF00000Bu);
inline constexpr TColor clAppWorkSpace = static_cast<TColor>(0xFF00000Cu);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010u);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011u);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000012u);
inline constexpr TColor clInactiveCaptionText = static_cast<TColor>(0xFF000013u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014u);
inline constexpr TColor cl3DDkShadow = static_cast<TColor>(0xFF000015u);
inline constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016u);
inline constexpr TColor clInfoText = static_cast<TColor>(0xFF000017u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);
inline constexpr TColor clHotLight = static_cast<TColor>(0xFF00001Au);
inline constexpr TColor clGradientActiveCaption = static_cast<TColor>(0xFF00001Bu);
inline constexpr TColor clGradientInactiveCaption = static_cast<TColor>(0xFF00001Cu);
inline constexpr TColor clMenuHighlight = static_cast<TColor>(0xFF00001Du);
inline constexpr TColor clMenuBar = static_cast<TColor>(0xFF00001Eu);

// A system colour's present colour; any other colour as it is.
TColor ColorToRGB(TColor color);

enum TFontStyle : unsigned
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
};
// A set of TFontStyle bits.
using TFontStyles = unsigned;

// A font by face name. Like the platform's font it keeps its size as a pixel height: negative
// for the character height (the em), positive for the whole cell. Setting Size converts points
// at the current PixelsPerInch, so a painter that wants screen sizes sets PixelsPerInch first.
class TFont
{
public:
    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }
    int Size() const;
    void SetSize(int points);
    int Height() const { return height; }
    void SetHeight(int value) { height = value; }
    int PixelsPerInch() const { return pixelsPerInch; }
    void SetPixelsPerInch(int value);
    TFontStyles Style() const { return style; }
    void SetStyle(TFontStyles value) { style = value; }
    TColor Color() const { return color; }
    void SetColor(TColor value) { color = value; }
    // The direction the text runs in, in tenths of a degree counter-clockwise from left-to-right:
    // 900 runs from bottom to top. The letters turn with it.
    int Escapement() const { return escapement; }
    void SetEscapement(int value) { escapement = value; }

    void Assign(const TFont& other) { *this = other; }

private:
    std::string name = "MS Sans Serif";
    int height = -11;
    int pixelsPerInch = 96;
    TFontStyles style = 0;
    TColor color = clBlack;
    int escapement = 0;
};

// Which point of its text TextOut and TextRect place at (x, y): one of left, centre and right
// along the text's run, with one of the top of its cell, its baseline and the bottom of its cell.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

enum TPenStyle
{
    psSolid,
    psDot,
    psClear,
};

// How a pen's colour meets the pixels under it: pmNotXor draws (not pen) xor pixel, so drawing
// the same figure twice restores the picture.
enum TPenMode
{
    pmCopy,
    pmNotXor,
};

class TPen
{
public:
    TColor Color() const { return color; }
    void SetColor(TColor value) { color = value; }
    int Width() const { return width; }
    void SetWidth(int value) { width = value; }
    TPenStyle Style() const { return style; }
    void SetStyle(TPenStyle value) { style = value; }
    TPenMode Mode() const { return mode; }
    void SetMode(TPenMode value) { mode = value; }

private:
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
};

enum TBrushStyle
{
    bsSolid,
    bsClear,
};

// A solid brush also makes text cells and the gaps of dotted lines opaque in its colour; a clear
// brush leaves them transparent.
class TBrush
{
public:
    TColor Color() const { return color; }
    void SetColor(TColor value) { color = value; }
    TBrushStyle Style() const { return style; }
    void SetStyle(TBrushStyle value) { style = value; }

private:
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
};

class TBitmap;

// A drawing surface. A canvas made on its own draws nothing but keeps its font, pen and brush
// and measures text; bitmaps and controls give canvases that draw.
class TCanvas
{
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return font; }
    const TFont& Font() const { return font; }
    TPen& Pen() { return pen; }
    const TPen& Pen() const { return pen; }
    TBrush& Brush() { return brush; }
    const TBrush& Brush() const { return brush; }

    TPoint PenPos() const { return penPos; }
    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y), leaving (x, y) itself undrawn, and moves there.
    void LineTo(int x, int y);
    // Lines through the points, each leaving out its end point; the pen position stays.
    void Polyline(const std::vector<TPoint>& points);
    // A closed figure filled with the brush and outlined with the pen.
    void Polygon(const std::vector<TPoint>& points);

    // Shapes cover left..right-1 and top..bottom-1 with the pen's outline; without a pen the
    // filling alone covers one pixel less on the right and at the bottom.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // The part of the ellipse's outline that runs counter-clockwise from the ray towards
    // (startX, startY) to the ray towards (endX, endY).
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    // The brush alone over the rectangle; FrameRect draws its one-pixel border with the brush.
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);

    // The outline of rect dotted by inverting every other pixel, those whose x + y is even, as
    // the focused control shows it: drawn twice, it is gone.
    void DrawFocusRect(const TRect& rect);

    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // Text with the point TextAlign names at (x, y), turned by the font's escapement about that
    // point; the pen position moves to the unturned cell's right.
    void TextOut(int x, int y, const std::string& text);
    // Text at (x, y) clipped to rect; a solid brush fills the whole rect first.
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // TA_LEFT | TA_TOP at first: (x, y) is the top-left corner of the text's cell.
    unsigned TextAlign() const { return textAlign; }
    void SetTextAlign(unsigned value) { textAlign = value; }
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;

    // Copies source's sourceRect onto dest, stretching when the sizes differ. Only canvases
    // that hold their own pixels (bitmaps) can be a source.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    // Copies bitmap's sourceRect stretched over dest through a mask of the pixels of colour
    // transparent: there the canvas stays as it was.
    void DrawTransparent(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                         TColor transparent);

    // The area drawing can reach, in the canvas's coordinates; empty while nothing is bound.
    TRect ClipRect() const;

    struct Impl;

private:
    friend class TBitmap;
    friend class TDIBSection;
    friend void BindCanvas(TCanvas&, QPainter&, int);
    friend void UnbindCanvas(TCanvas&);
    friend void WatchCanvasDrawing(TCanvas&, std::function<void()>);

    TFont font;
    TPen pen;
    TBrush brush;
    TPoint penPos;
    unsigned textAlign = TA_LEFT | TA_TOP;
    std::unique_ptr<Impl> impl;
};

// An off-screen picture. Resizing keeps the pixels that still fit and fills the new area with
// the canvas's brush colour.
class TBitmap
{
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    void SetSize(int width, int height);
    // Replaces the picture by width x height pixels given row by row, three bytes (red, green,
    // blue) to a pixel: a decoded picture arrives whole, far faster than pixel by pixel.
    void SetPixelsRGB(int width, int height, const std::uint8_t* rgb);
    // Replaces the picture by the one the bytes encode (PNG among others). A picture with an
    // alpha channel keeps it, so that Draw and StretchDraw leave the ground showing where the
    // picture is transparent: toolbar pictures are drawn on buttons of any colour. Bytes that
    // encode no picture leave the bitmap as it was and give false.
    bool LoadFromImageBytes(std::string_view bytes);
    // Replaces the picture and its transparency by source's.
    void Assign(const TBitmap& source);
    // Replaces the picture by a mask of source in two colours, as a monochrome copy takes it:
    // groundColor where source's pixel is of colour ground, inkColor everywhere else.
    void AssignMask(const TBitmap& source, TColor ground, TColor inkColor, TColor groundColor);
    // Makes every pixel see-through: what is drawn afterwards covers what lies below the picture
    // where it is shown, the rest lets it show. Pixels reads a see-through pixel as black.
    void Clear();
    // Replaces the picture by source seen in a mirror: source column x becomes column width - 1 - x,
    // so a picture drawn for one hand serves the other.
    void AssignMirrored(const TBitmap& source);
    TCanvas& Canvas() { return canvas; }
    const TCanvas& Canvas() const { return canvas; }

    // Where buttons and menus show a transparent bitmap, every pixel of TransparentColor is left
    // out. The canvas still reads and draws every pixel.
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value) { transparent = value; }
    TColor TransparentColor() const { return transparentColor; }
    void SetTransparentColor(TColor value) { transparentColor = value; }

private:
    friend const QImage& BitmapImage(const TBitmap&);
    friend void SetBitmapImage(TBitmap&, const QImage&);

    std::unique_ptr<QImage> image;
    // Declared after the image: the canvas may hold a painter on it and must go first.
    TCanvas canvas;
    bool transparent = false;
    TColor transparentColor = clWhite;
};
