#pragma once

// The DIB canvas: an off-screen bitmap of 8 or 24 bits a pixel whose primitives write its bytes
// directly, copied to the screen in one block transfer, and the graphic control that owns one.

#include "audio/MMDIB.h"
#include "audio/MMObj.h"
#include "platform/ui/DIBSection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class EMMDIBError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TMMDIBGraphicControl;

// The canvas keeps its bitmap until its size, depth or background changes; the bitmap is made
// anew at the next BeginDraw or UpdateDIB. The primitives draw only between BeginDraw and
// EndDraw: one canvas of the process draws at a time, and outside that pair they draw nothing.
// Coordinates count from the top-left pixel; what falls outside the clip rectangle (the whole
// bitmap) is left out.
class TMMDIBCanvas : public TObject
{
public:
    // The owner names itself in the canvas's errors.
    explicit TMMDIBCanvas(const TMMDIBGraphicControl* AOwner);
    ~TMMDIBCanvas() override;

    // 8 or 24; any other depth raises EMMDIBError and leaves the depth as it was.
    int BitsPerPixel() const { return bitsPerPixel; }
    void SetBitsPerPixel(int Value);
    // Palettes are never realised on a true-colour screen: both are kept for the owner only.
    bool PaletteRealize() const { return paletteRealize; }
    void SetPaletteRealize(bool Value);
    bool PaletteMapped() const { return paletteMapped; }
    void SetPaletteMapped(bool Value) { paletteMapped = Value; }
    // The picture under the drawing, stretched over the bitmap or tiled at its own size; none (or
    // an empty picture) leaves the bitmap black.
    const TBitmap& BackGroundBitmap() const { return backGround; }
    void SetBackGroundBitmap(const TBitmap* Value);
    bool StretchBackGround() const { return stretchBackGround; }
    void SetStretchBackGround(bool Value);

    int Width() const { return width; }
    int Height() const { return height; }
    void SetWidth(int Value) { SetBounds(0, 0, Value, height); }
    void SetHeight(int Value) { SetBounds(0, 0, width, Value); }
    // Left and top mean nothing to a canvas; a size below 1 gives a bitmap of 1.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Makes the bitmap anew when a change asked for it.
    void UpdateDIB();
    const TLogPalette& Palette() const { return palette; }
    // The bits of the bitmap and of its background (none without a background picture), in the
    // layout of the platform's device-independent bitmaps, for DIBCopyRect; at the canvas's
    // present size unless it is drawing.
    const std::uint8_t* Bits();
    const std::uint8_t* BackGroundBits();

    // Copies Width x Height pixels from (SourceX, SourceY) onto the canvas at (X, Y).
    void CopyToDC(TCanvas& DC, int X, int Y, int Width, int Height, int SourceX, int SourceY) const;

    // The colour the primitives draw in: the colour itself at 24 bits, the nearest palette entry's
    // index at 8.
    void SetDrawColor(TColor Color);

    void BeginDraw();
    void EndDraw();

    // The colour is 0x00BBGGRR at 24 bits, a palette index at 8.
    void DIBSetPixel(int X, int Y, std::uint32_t Color);
    // -1 outside the clip rectangle.
    int DIBGetPixel(int X, int Y) const;
    void DIBMoveTo(int X, int Y);
    void DIBLineTo(int X, int Y);
    // Lines leave out their right-hand end point, or the lower one of a vertical line.
    void DIBLine(int X1, int Y1, int X2, int Y2);
    // Each pixel XOR the complement of the colour: drawn twice, the line is gone.
    void DIBXorLine(int X1, int Y1, int X2, int Y2);
    // Spans cover [X1, X2) along row Y, or [Y1, Y2) down column X.
    void DIBHLine(int X1, int X2, int Y);
    // Runs of 4 pixels on and 4 off; nothing for a span shorter than 4.
    void DIBDashedHLine(int X1, int X2, int Y);
    // One pixel, then Gap skipped (at least 1).
    void DIBDottedHLine(int X1, int X2, int Y, int Gap);
    void DIBVLine(int X, int Y1, int Y2);
    // Runs of 4 pixels on and 4 off, of any length.
    void DIBDashedVLine(int X, int Y1, int Y2);
    void DIBDottedVLine(int X, int Y1, int Y2, int Gap);
    void DIBXorVLine(int X, int Y1, int Y2);
    void DIBNotXorVLine(int X, int Y1, int Y2);
    // At 8 bits only: the first bytes of Source, as many as the clipped span [Y, Y + Count) holds,
    // down column X from its top.
    void DIBCopyColumn(int X, int Y, const std::uint8_t* Source, int Count);
    void DIBFrameRect(int Left, int Top, int Right, int Bottom);
    void DIBFillRect(const TRect& Rect);
    void DIBXorRect(const TRect& Rect);
    // Dotted: every second pixel of every second row, from the clipped top-left pixel.
    void DIBFillRectEx(const TRect& Rect, bool Dotted);
    // The whole bitmap, clip rectangle or not.
    void DIBClear();
    // Copies from Source, bits of this canvas's size and format (its own, or those of a canvas
    // of the same size and depth), each rectangle clipped on its own; overlapping rectangles copy
    // as through a separate buffer.
    void DIBCopyRect(const std::uint8_t* Source, int DestX, int DestY, int AWidth, int AHeight, int SourceX,
                     int SourceY);
    // The arc runs clockwise from Angle1 to Angle2, in whole degrees counted counter-clockwise
    // from 3 o'clock.
    void DIBArc(int CX, int CY, int Angle1, int Angle2, int RX, int RY);
    void DIBFillEllipse(int CX, int CY, int RX, int RY);

private:
    // How a primitive puts the colour into a pixel.
    enum TPixelOp
    {
        poCopy,
        poXor,
        poNotXor
    };

    // What BeginDraw takes from the canvas for the primitives.
    struct TDrawState
    {
        int BytesPerPixel = 0;
        int Width = 0;
        int Height = 0;
        int Stride = 0;
        std::uint8_t* Bits = nullptr;
        TPoint Pen;
        TRect Clip;
    };

    // A new bitmap would pull the bits from under the primitives: every writer that makes one
    // asks first, and leaves its property as it was when refused.
    void RefuseWhileDrawing() const;
    void RecreateDIB();
    void CreateDIB();
    void FreeDIB();
    void PaintBackGround(TDIBSection& Target) const;
    std::uint8_t* Address(int X, int Y) const;
    void PutPixel(std::uint8_t* Pixel, TPixelOp Op) const;
    // Count pixels from Pixel, Step bytes apart, in runs of On put and Off left.
    void Span(std::uint8_t* Pixel, std::ptrdiff_t Step, int Count, TPixelOp Op, int On, int Off) const;
    void HSpan(int X1, int X2, int Y, TPixelOp Op, int On, int Off);
    void VSpan(int X, int Y1, int Y2, TPixelOp Op, int On, int Off);
    void Line(int X1, int Y1, int X2, int Y2, TPixelOp Op);
    // The rectangle put in order and cut to the clip rectangle; false when nothing is left.
    bool ClipRect(TRect& Rect) const;
    void FillRows(const TRect& Rect, TPixelOp Op);
    void TraceEllipse(int RX, int RY, const std::function<void(int X, int Y)>& Visit) const;
    // The offset from the centre of the point at the angle.
    TPoint EllipsePoint(int Angle, int RX, int RY) const;

    const TMMDIBGraphicControl* owner;
    int bitsPerPixel = 8;
    bool paletteRealize = false;
    bool paletteMapped = false;
    TBitmap backGround;
    bool stretchBackGround = true;
    int width = 1;
    int height = 1;
    bool needsRecreate = true;
    bool drawing = false;
    std::unique_ptr<TBitmapInfo> header;
    TLogPalette palette;
    std::unique_ptr<TDIBSection> dib;
    std::unique_ptr<TDIBSection> backGroundDIB;
    // The colour's bytes as the pixels hold them: the index, or blue, green and red.
    std::uint8_t colorBytes[3] = {0, 0, 0};
    TDrawState state;
};

// A graphic control that draws through a DIB canvas of its own size.
class TMMDIBGraphicControl : public TMMGraphicControl
{
public:
    explicit TMMDIBGraphicControl(TComponent* AOwner);
    ~TMMDIBGraphicControl() override;

    // The name the control's errors begin with.
    virtual std::string ClassName() const { return "TMMDIBGraphicControl"; }

    TMMDIBCanvas& DIBCanvas() { return *dibCanvas; }

    int BitsPerPixel() const { return dibCanvas->BitsPerPixel(); }
    virtual void SetBitsPerPixel(int Value);
    bool PaletteRealize() const { return dibCanvas->PaletteRealize(); }
    void SetPaletteRealize(bool Value);
    bool PaletteMapped() const { return dibCanvas->PaletteMapped(); }
    void SetPaletteMapped(bool Value);
    // With it, the canvas draws over the background picture.
    bool UseBackGround() const { return useBackGround; }
    void SetUseBackGround(bool Value);
    const TBitmap& BackGround() const { return backGround; }
    // While the control is designed, a picture also turns UseBackGround on, and an empty one
    // turns it off.
    void SetBackGround(const TBitmap& Value);

    int Tag2() const { return tag2; }
    void SetTag2(int Value) { tag2 = Value; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Shows the control's frame at once rather than at the next repaint, when it can be seen.
    void PaintDirect();

protected:
    // The background picture, or the control's colour, over the whole canvas; inside the
    // canvas's BeginDraw and EndDraw.
    virtual void DrawBackGround();

private:
    // Gives the canvas the picture, or none, as the flag says.
    void ApplyBackGround();

    std::unique_ptr<TMMDIBCanvas> dibCanvas;
    TBitmap backGround;
    bool useBackGround = false;
    int tag2 = 0;
};
