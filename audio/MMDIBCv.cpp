/*
 * Draws lines, rectangles, ellipses and arcs straight into the memory of a bitmap of 8 or 24 bits
 * per pixel, and gives a control such a bitmap to paint with. Setters free and rebuild the bitmap
 * at once, while a new size only marks it for rebuilding at the next use. BeginDraw takes the
 * process-wide lock and copies the bitmap's geometry into the state that the primitives work from;
 * EndDraw clears that state and gives the lock back. Most primitives clip first and then go
 * through Address, Span and PutPixel, which check nothing themselves. The colour must be set for
 * the current depth before drawing.
 */
#include "audio/MMDIBCv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// One canvas of the process draws at a time. Recursive, as the critical section it stands for:
// a canvas's drawing may begin another's on the same thread.
std::recursive_mutex& DrawLock()
{
    // Created on first use, which the language makes thread-safe, so it is ready whenever the
    // first canvas draws.
    static std::recursive_mutex lock;
    return lock;
}

// The outcodes of the line clipping.
enum : unsigned
{
    ocLeft = 1,
    ocRight = 2,
    ocTop = 4,
    ocBottom = 8
};

// Sines of whole degrees in units of 1/8192, for the ellipse and the arc.
struct TSineTable
{
    TSineTable()
    {
        // Rounded to the nearest unit: 30 degrees give 4096 and 90 give 8192, well inside 16 bits.
        for (int i = 0; i < 360; ++i)
            Values[i] = static_cast<std::int16_t>(std::lround(std::sin(i * M_PI / 180) * 8192));
    }
    std::int16_t Values[360];
};

int Sine(int Degrees)
{
    static const TSineTable table;
    // Whole turns are added or taken off until the angle is a valid index, so -90 reads entry 270.
    while (Degrees < 0)
        Degrees += 360;
    while (Degrees >= 360)
        Degrees -= 360;
    return table.Values[Degrees];
}

// An angle's position on the way round the ellipse from 3 o'clock, growing counter-clockwise;
// y counts downwards, as the rows do.
int PseudoAngle(int X, int Y)
{
    // Each quadrant gets its own stretch of numbers, 2000 apart, and the value grows within each.
    // At radius 10 the rightmost point gives -10, the top 10, the leftmost 2010 and the bottom
    // 5990. The stretches stay apart while both coordinates are below 1000 in size.
    const int up = -Y;
    if (X >= 0 && up >= 0)
        return up - X;
    if (X < 0 && up >= 0)
        return 2000 - X - up;
    if (X < 0)
        return 4000 + X - up;
    return 6000 + X + up;
}

// The primitives take their sizes as 16-bit quantities, which also bounds the tracing of a
// curve.
int Radius16(int Radius)
{
    // Only the low 16 bits count, read as signed: 70000 becomes 4464, and 40000 becomes -25536,
    // which the callers refuse as not positive.
    return static_cast<std::int16_t>(Radius);
}

} // namespace

TMMDIBCanvas::TMMDIBCanvas(const TMMDIBGraphicControl* AOwner) : owner(AOwner)
{
    UpdateDIB();
}

TMMDIBCanvas::~TMMDIBCanvas() = default;

void TMMDIBCanvas::SetBitsPerPixel(int Value)
{
    if (Value != 8 && Value != 24)
        throw EMMDIBError("Bitlength not supported yet");
    // Checked before the field changes, so a refused call leaves the depth as it was.
    RefuseWhileDrawing();
    // Colour bytes already chosen are not converted to the new depth; SetDrawColor has to be
    // called again.
    bitsPerPixel = Value;
    RecreateDIB();
}

void TMMDIBCanvas::SetPaletteRealize(bool Value)
{
    if (Value == paletteRealize)
        return;
    RefuseWhileDrawing();
    paletteRealize = Value;
    RecreateDIB();
}

void TMMDIBCanvas::SetBackGroundBitmap(const TBitmap* Value)
{
    // Being handed its own picture would mean assigning the bitmap to itself.
    if (Value == &backGround)
        return;
    RefuseWhileDrawing();
    if (Value)
        backGround.Assign(*Value);
    else
        backGround.SetSize(0, 0);
    // The picture was copied above, so later changes to the caller's bitmap show only after
    // another call.
    RecreateDIB();
}

void TMMDIBCanvas::SetStretchBackGround(bool Value)
{
    if (Value == stretchBackGround)
        return;
    RefuseWhileDrawing();
    stretchBackGround = Value;
    // Without a picture the setting has no effect on the pixels, so the rebuild is spared.
    if (backGround.Width() > 0 && backGround.Height() > 0)
        RecreateDIB();
}

void TMMDIBCanvas::SetBounds(int, int, int AWidth, int AHeight)
{
    if (AWidth == width && AHeight == height)
        return;
    width = AWidth;
    height = AHeight;
    // Only marked, not rebuilt: several size changes in a row cost one new bitmap, and a size
    // change during drawing leaves the bits in use alone. The position plays no part.
    needsRecreate = true;
}

void TMMDIBCanvas::UpdateDIB()
{
    if (needsRecreate)
        CreateDIB();
}

void TMMDIBCanvas::RefuseWhileDrawing() const
{
    if (drawing)
        throw EMMDIBError((owner ? owner->ClassName() : std::string("TMMDIBCanvas")) +
                          ": Attempt to create new DIB while initialized for drawing");
}

void TMMDIBCanvas::RecreateDIB()
{
    // Freeing first matters for the background: CreateDIB makes a background DIB when there is a
    // picture but does not remove an old one when there is none.
    FreeDIB();
    CreateDIB();
}

void TMMDIBCanvas::FreeDIB()
{
    backGroundDIB.reset();
    dib.reset();
    header.reset();
}

void TMMDIBCanvas::CreateDIB()
{
    // Only the header and colour table are wanted here, as the pixels belong to the DIB sections;
    // hence no image size.
    header = CreateBitmapInfo(bitsPerPixel, DIBBottomUp, width, false, height);
    if (!header)
        throw EMMDIBError("Unable to access DIB device context");
    // The layer's pictures carry no palette of their own, so the entries between the static
    // colours stay black, and a background picture at 8 bits takes the nearest of what is left.
    palette = CreateSystemPalette();
    std::array<TColor, 256> table;
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& entry = palette.palPalEntry[i];
        header->Colors[i] = {entry.peBlue, entry.peGreen, entry.peRed, 0};
        // The same colour in the other byte order, red lowest: (192, 220, 192) becomes 192 + 56320
        // + 12582912 = 12639424.
        table[i] = entry.peRed + 256 * entry.peGreen + 65536 * entry.peBlue;
    }
    // Taken from the header, which has raised sizes below 1 to 1, so a control of no size still
    // gets a bitmap of one pixel.
    const int w = header->Header.biWidth;
    const int h = header->Header.biHeight;
    if (backGround.Width() > 0 && backGround.Height() > 0) {
        backGroundDIB = std::make_unique<TDIBSection>(w, h, bitsPerPixel);
        backGroundDIB->SetColorTable(table);
        PaintBackGround(*backGroundDIB);
    }
    dib = std::make_unique<TDIBSection>(w, h, bitsPerPixel);
    dib->SetColorTable(table);
    // Cleared last, so that when UpdateDIB's attempt throws on the way, the next use tries again.
    needsRecreate = false;
}

void TMMDIBCanvas::PaintBackGround(TDIBSection& Target) const
{
    const int pictureWidth = backGround.Width();
    const int pictureHeight = backGround.Height();
    const int bytes = bitsPerPixel / 8;
    // The nearest entry is searched once for each distinct colour, since a search runs over the
    // whole palette for every pixel otherwise.
    std::unordered_map<TColor, std::uint8_t> indexes;
    for (int y = 0; y < Target.Height(); ++y) {
        // Rows lie bottom first in memory, so row 0 of the picture starts in the last one.
        // Starting afresh from the stride on each row also skips any padding.
        std::uint8_t* pixel =
            Target.Bits() + static_cast<std::ptrdiff_t>(Target.Height() - 1 - y) * Target.Stride();
        // Stretching takes the nearest picture pixel, as colour-on-colour stretching does; tiling
        // repeats the picture from the top-left corner.
        const int sourceY = stretchBackGround
                                ? static_cast<int>(std::int64_t(y) * pictureHeight / Target.Height())
                                : y % pictureHeight;
        // With a picture 100 wide on a target 200 wide, column 150 takes picture column 150 * 100
        // / 200 = 75 when stretched and 150 % 100 = 50 when tiled.
        for (int x = 0; x < Target.Width(); ++x, pixel += bytes) {
            const int sourceX = stretchBackGround
                                    ? static_cast<int>(std::int64_t(x) * pictureWidth / Target.Width())
                                    : x % pictureWidth;
            const TColor color = backGround.Canvas().Pixels(sourceX, sourceY);
            if (bytes == 1) {
                auto found = indexes.find(color);
                if (found == indexes.end())
                    found = indexes.emplace(color, NearestPaletteIndex(palette, color)).first;
                pixel[0] = found->second;
            } else {
                // Pixels of 24 bits are stored blue, green, red, while the colour has red in its
                // lowest byte.
                pixel[0] = static_cast<std::uint8_t>(color >> 16);
                pixel[1] = static_cast<std::uint8_t>(color >> 8);
                pixel[2] = static_cast<std::uint8_t>(color);
            }
        }
    }
}

const std::uint8_t* TMMDIBCanvas::Bits()
{
    // A canvas that is drawing keeps the bits it draws on until EndDraw.
    if (!drawing)
        UpdateDIB();
    return dib->Bits();
}

const std::uint8_t* TMMDIBCanvas::BackGroundBits()
{
    // Called for its effect: outside drawing it brings both DIBs up to the current size.
    Bits();
    return backGroundDIB ? backGroundDIB->Bits() : nullptr;
}

void TMMDIBCanvas::CopyToDC(TCanvas& DC, int X, int Y, int AWidth, int AHeight, int SourceX,
                            int SourceY) const
{
    // Being const, this copies the bitmap as it stands and does not rebuild one marked for a new
    // size.
    if (dib)
        dib->CopyTo(DC, X, Y, AWidth, AHeight, SourceX, SourceY);
}

void TMMDIBCanvas::SetDrawColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    // The colour is turned into the bytes a pixel holds once, here, and the primitives then only
    // copy or combine them. At 8 bits that is a single palette index.
    if (bitsPerPixel == 8) {
        colorBytes[0] = static_cast<std::uint8_t>(NearestPaletteIndex(palette, rgb));
        return;
    }
    colorBytes[0] = static_cast<std::uint8_t>(rgb >> 16);
    colorBytes[1] = static_cast<std::uint8_t>(rgb >> 8);
    colorBytes[2] = static_cast<std::uint8_t>(rgb);
}

void TMMDIBCanvas::BeginDraw()
{
    // The guard gives the lock back if UpdateDIB throws; only when everything is in place does the
    // release below hand it over to EndDraw.
    std::unique_lock lock(DrawLock());
    UpdateDIB();
    // A copy of the geometry for the whole drawing, so that a call to SetBounds in between cannot
    // move the rows under the primitives.
    state.BytesPerPixel = dib->BitsPerPixel() / 8;
    state.Width = dib->Width();
    state.Height = dib->Height();
    state.Stride = dib->Stride();
    state.Bits = dib->Bits();
    state.Pen = TPoint{0, 0};
    state.Clip = Rect(0, 0, state.Width, state.Height);
    // A flag and not a count: pairs of BeginDraw and EndDraw on one canvas do not nest.
    drawing = true;
    // Held until EndDraw.
    lock.release();
}

void TMMDIBCanvas::EndDraw()
{
    // Without a matching BeginDraw there is no lock to give back. With one, EndDraw must run on
    // the same thread, as a mutex may only be unlocked by the thread that holds it.
    if (!drawing)
        return;
    state = TDrawState{};
    drawing = false;
    DrawLock().unlock();
}

std::uint8_t* TMMDIBCanvas::Address(int X, int Y) const
{
    // The bottom row comes first in memory.
    return state.Bits + static_cast<std::ptrdiff_t>(state.Height - 1 - Y) * state.Stride +
           static_cast<std::ptrdiff_t>(X) * state.BytesPerPixel;
}

void TMMDIBCanvas::PutPixel(std::uint8_t* Pixel, TPixelOp Op) const
{
    for (int i = 0; i < state.BytesPerPixel; ++i) {
        // Both exclusive-or forms undo themselves when repeated: under poNotXor with colour byte
        // 0, 200 turns into 55 and then back into 200. At 8 bits they combine palette indexes, not
        // colours.
        switch (Op) {
        case poCopy:
            Pixel[i] = colorBytes[i];
            break;
        case poXor:
            Pixel[i] ^= colorBytes[i];
            break;
        case poNotXor:
            Pixel[i] ^= static_cast<std::uint8_t>(~colorBytes[i]);
            break;
        }
    }
}

void TMMDIBCanvas::Span(std::uint8_t* Pixel, std::ptrdiff_t Step, int Count, TPixelOp Op, int On,
                        int Off) const
{
    // A step of 1 means a row of one-byte pixels, and a solid copy of those is a plain fill. The
    // other operations have to read each pixel first.
    if (Op == poCopy && Step == 1 && Off == 0) {
        std::memset(Pixel, colorBytes[0], static_cast<std::size_t>(Count));
        return;
    }
    for (int i = 0; i < Count; ++i, Pixel += Step)
        if (i % (On + Off) < On)
            PutPixel(Pixel, Op);
}

void TMMDIBCanvas::HSpan(int X1, int X2, int Y, TPixelOp Op, int On, int Off)
{
    // The ends may come in either order and the larger one is left out: 3 to 7 and 7 to 3 both
    // draw 3, 4, 5 and 6.
    if (X1 > X2)
        std::swap(X1, X2);
    const TRect& clip = state.Clip;
    if (Y < clip.Top || Y >= clip.Bottom || X2 < clip.Left || X1 > clip.Right)
        return;
    X1 = std::max(X1, clip.Left);
    X2 = std::min(X2, clip.Right);
    // A dash pattern begins at the first visible pixel, as the left end has been clipped by now. A
    // start equal to the clip's right edge passes the earlier test and is stopped here.
    if (X2 > X1)
        Span(Address(X1, Y), state.BytesPerPixel, X2 - X1, Op, On, Off);
}

void TMMDIBCanvas::VSpan(int X, int Y1, int Y2, TPixelOp Op, int On, int Off)
{
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const TRect& clip = state.Clip;
    if (X < clip.Left || X >= clip.Right || Y2 < clip.Top || Y1 > clip.Bottom)
        return;
    Y1 = std::max(Y1, clip.Top);
    Y2 = std::min(Y2, clip.Bottom);
    // The step is negative because the next row down the screen lies one stride earlier in memory.
    if (Y2 > Y1)
        Span(Address(X, Y1), -state.Stride, Y2 - Y1, Op, On, Off);
}

void TMMDIBCanvas::DIBSetPixel(int X, int Y, std::uint32_t Color)
{
    if (!PtInRect(state.Clip, TPoint{X, Y}))
        return;
    std::uint8_t* pixel = Address(X, Y);
    // At 8 bits the value is written as a palette index, without any search for a matching colour.
    if (state.BytesPerPixel == 1) {
        pixel[0] = static_cast<std::uint8_t>(Color);
        return;
    }
    pixel[0] = static_cast<std::uint8_t>(Color >> 16);
    pixel[1] = static_cast<std::uint8_t>(Color >> 8);
    pixel[2] = static_cast<std::uint8_t>(Color);
}

int TMMDIBCanvas::DIBGetPixel(int X, int Y) const
{
    if (!PtInRect(state.Clip, TPoint{X, Y}))
        return -1;
    const std::uint8_t* pixel = Address(X, Y);
    if (state.BytesPerPixel == 1)
        return pixel[0];
    // The form DIBSetPixel takes: red 1, green 2, blue 3 read back as 1 + 512 + 196608 = 197121.
    // Being positive, it cannot be confused with the -1 for a point outside the clip.
    return pixel[2] | pixel[1] << 8 | pixel[0] << 16;
}

void TMMDIBCanvas::DIBMoveTo(int X, int Y)
{
    state.Pen = TPoint{X, Y};
}

void TMMDIBCanvas::DIBLineTo(int X, int Y)
{
    DIBLine(state.Pen.X, state.Pen.Y, X, Y);
    // The pen moves on even when nothing of the line was visible, so a course that leaves the clip
    // returns at the right place.
    state.Pen = TPoint{X, Y};
}

void TMMDIBCanvas::DIBLine(int X1, int Y1, int X2, int Y2)
{
    Line(X1, Y1, X2, Y2, poCopy);
}

void TMMDIBCanvas::DIBXorLine(int X1, int Y1, int X2, int Y2)
{
    Line(X1, Y1, X2, Y2, poNotXor);
}

void TMMDIBCanvas::Line(int X1, int Y1, int X2, int Y2, TPixelOp Op)
{
    const TRect& clip = state.Clip;
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom)
        return;
    // Both ends are brought inside the clip rectangle, the last column included: a course along
    // x = clip right would write past the end of its row.
    const auto code = [&](int x, int y) {
        unsigned c = 0;
        if (x < clip.Left)
            c |= ocLeft;
        else if (x >= clip.Right)
            c |= ocRight;
        if (y < clip.Top)
            c |= ocTop;
        else if (y >= clip.Bottom)
            c |= ocBottom;
        return c;
    };
    // Each move takes one side off an end; the quotient's truncation can at most bring a side
    // back once more, so a few rounds settle every line.
    for (int round = 0;; ++round) {
        const unsigned c1 = code(X1, Y1);
        const unsigned c2 = code(X2, Y2);
        if ((c1 | c2) == 0)
            break;
        // Both ends beyond the same side means that no part is visible. Past this test an end
        // above or below has its partner off that side, so dy is not 0 in the division below; the
        // same holds for dx at the left and right.
        if ((c1 & c2) != 0 || round == 8)
            return;
        const unsigned c = c1 ? c1 : c2;
        const std::int64_t dx = X2 - X1;
        const std::int64_t dy = Y2 - Y1;
        int x;
        int y;
        if (c & (ocBottom | ocTop)) {
            y = (c & ocBottom) ? clip.Bottom - 1 : clip.Top;
            // With a clip of 100 x 100, the line from (-50, 10) to (50, 60) is moved to x = 0 in
            // the branch below, where y = 10 + 50 * 50 / 100 = 35.
            x = static_cast<int>(X1 + dx * (y - Y1) / dy);
        } else {
            x = (c & ocRight) ? clip.Right - 1 : clip.Left;
            y = static_cast<int>(Y1 + dy * (x - X1) / dx);
        }
        if (c == c1) {
            X1 = x;
            Y1 = y;
        } else {
            X2 = x;
            Y2 = y;
        }
    }
    if (X1 == X2) {
        // The lower end is left out, as the right end is in the cases below, whichever was given
        // first. A line whose two ends are the same point draws nothing.
        Span(Address(X1, std::min(Y1, Y2)), -state.Stride, std::abs(Y2 - Y1), Op, 1, 0);
        return;
    }
    // Running from left to right leaves only the direction of y to be told apart.
    if (X1 > X2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    if (Y1 == Y2) {
        Span(Address(X1, Y1), state.BytesPerPixel, X2 - X1, Op, 1, 0);
        return;
    }
    const int dx = X2 - X1;
    const int dy = std::abs(Y2 - Y1);
    const int stepY = Y2 > Y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    // Twice the usual error, to stay in whole numbers. From (0, 0) to (5, 2) it starts at 4 - 5 =
    // -1, and the pixels are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
    int d = 2 * minor - major;
    int x = X1;
    int y = Y1;
    for (int i = 0; i < major; ++i) {
        PutPixel(Address(x, y), Op);
        // Decided before d changes, since both the error and the position below depend on the same
        // answer.
        const bool minorStep = d >= 0;
        d += minorStep ? 2 * minor - 2 * major : 2 * minor;
        if (xMajor || minorStep)
            ++x;
        if (!xMajor || minorStep)
            y += stepY;
    }
}

void TMMDIBCanvas::DIBHLine(int X1, int X2, int Y)
{
    HSpan(X1, X2, Y, poCopy, 1, 0);
}

void TMMDIBCanvas::DIBDashedHLine(int X1, int X2, int Y)
{
    // Measured before clipping: a line shorter than one dash is not drawn at all.
    if (std::abs(X2 - X1) >= 4)
        HSpan(X1, X2, Y, poCopy, 4, 4);
}

void TMMDIBCanvas::DIBDottedHLine(int X1, int X2, int Y, int Gap)
{
    // A gap of 3 draws every fourth pixel; gaps below 1 count as 1, so every second pixel is
    // drawn.
    HSpan(X1, X2, Y, poCopy, 1, std::max(Gap, 1));
}

void TMMDIBCanvas::DIBVLine(int X, int Y1, int Y2)
{
    VSpan(X, Y1, Y2, poCopy, 1, 0);
}

void TMMDIBCanvas::DIBDashedVLine(int X, int Y1, int Y2)
{
    VSpan(X, Y1, Y2, poCopy, 4, 4);
}

void TMMDIBCanvas::DIBDottedVLine(int X, int Y1, int Y2, int Gap)
{
    VSpan(X, Y1, Y2, poCopy, 1, std::max(Gap, 1));
}

void TMMDIBCanvas::DIBXorVLine(int X, int Y1, int Y2)
{
    // Drawing the same line again with the same colour restores what was there, as long as nothing
    // was drawn over it meanwhile.
    VSpan(X, Y1, Y2, poXor, 1, 0);
}

void TMMDIBCanvas::DIBNotXorVLine(int X, int Y1, int Y2)
{
    VSpan(X, Y1, Y2, poNotXor, 1, 0);
}

void TMMDIBCanvas::DIBCopyColumn(int X, int Y, const std::uint8_t* Source, int Count)
{
    const TRect& clip = state.Clip;
    // The source holds one byte per pixel, palette indexes, so at 24 bits nothing is drawn.
    if (state.BytesPerPixel != 1 || X < clip.Left || X >= clip.Right)
        return;
    const int top = std::max(Y, clip.Top);
    const int bottom = std::min(Y + Count, clip.Bottom);
    if (bottom <= top)
        return;
    std::uint8_t* pixel = Address(X, top);
    for (int i = 0; i < bottom - top; ++i, pixel -= state.Stride)
        *pixel = Source[i];
}

void TMMDIBCanvas::DIBFrameRect(int Left, int Top, int Right, int Bottom)
{
    DIBHLine(Left, Right, Top);
    // Right and Bottom lie just outside the frame: (0, 0, 10, 5) draws rows 0 and 4 and columns 0
    // and 9.
    DIBHLine(Left, Right, Bottom - 1);
    DIBVLine(Left, Top, Bottom);
    DIBVLine(Right - 1, Top, Bottom);
}

bool TMMDIBCanvas::ClipRect(TRect& Rect) const
{
    // Edges given the wrong way round are swapped before clipping. The caller's rectangle is
    // changed even when the answer is false, which means that nothing of it is visible.
    if (Rect.Left > Rect.Right)
        std::swap(Rect.Left, Rect.Right);
    if (Rect.Top > Rect.Bottom)
        std::swap(Rect.Top, Rect.Bottom);
    const TRect& clip = state.Clip;
    Rect.Left = std::max(Rect.Left, clip.Left);
    Rect.Top = std::max(Rect.Top, clip.Top);
    Rect.Right = std::min(Rect.Right, clip.Right);
    Rect.Bottom = std::min(Rect.Bottom, clip.Bottom);
    return Rect.Left < Rect.Right && Rect.Top < Rect.Bottom;
}

void TMMDIBCanvas::FillRows(const TRect& Rect, TPixelOp Op)
{
    TRect rect = Rect;
    if (!ClipRect(rect))
        return;
    // Row by row, because padding may follow the pixels of a row and must not be counted as
    // pixels.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        Span(Address(rect.Left, y), state.BytesPerPixel, rect.Width(), Op, 1, 0);
}

void TMMDIBCanvas::DIBFillRect(const TRect& Rect)
{
    FillRows(Rect, poCopy);
}

void TMMDIBCanvas::DIBXorRect(const TRect& Rect)
{
    FillRows(Rect, poXor);
}

void TMMDIBCanvas::DIBFillRectEx(const TRect& Rect, bool Dotted)
{
    if (!Dotted) {
        DIBFillRect(Rect);
        return;
    }
    TRect rect = Rect;
    if (!ClipRect(rect))
        return;
    // Every second pixel of every second row, counted from the clipped corner, so about a quarter
    // of the pixels take the colour and the rest keep theirs.
    for (int y = rect.Top; y < rect.Bottom; y += 2)
        Span(Address(rect.Left, y), state.BytesPerPixel, rect.Width(), poCopy, 1, 1);
}

void TMMDIBCanvas::DIBClear()
{
    // Covers the whole bitmap and does not look at the clip rectangle.
    for (int y = 0; y < state.Height; ++y)
        Span(Address(0, y), state.BytesPerPixel, state.Width, poCopy, 1, 0);
}

void TMMDIBCanvas::DIBCopyRect(const std::uint8_t* Source, int DestX, int DestY, int AWidth, int AHeight,
                               int SourceX, int SourceY)
{
    // Sizes of 0 or less have to go here, as ClipRect would swap the edges and make a real
    // rectangle of a negative size.
    if (AWidth <= 0 || AHeight <= 0 || !Source || !state.Bits)
        return;
    TRect source = Rect(SourceX, SourceY, SourceX + AWidth, SourceY + AHeight);
    TRect dest = Rect(DestX, DestY, DestX + AWidth, DestY + AHeight);
    // Each rectangle is cut on its own: the origins are not moved against each other.
    if (!ClipRect(source) || !ClipRect(dest))
        return;
    const int w = std::min(source.Width(), dest.Width());
    const int h = std::min(source.Height(), dest.Height());
    const std::size_t rowBytes = static_cast<std::size_t>(w) * state.BytesPerPixel;
    // The place is worked out in this canvas's own bits and then applied to Source, so Source must
    // have the same height, stride and depth.
    const std::ptrdiff_t offset = Address(source.Left, source.Top) - state.Bits;
    // Rows are taken from the bottom when the copy moves down, so that a copy within the same
    // bits reads no row it has already written; memmove takes care of moves along a row.
    const bool upwards = dest.Top > source.Top;
    for (int i = 0; i < h; ++i) {
        // Moving 100 full rows down by one within the same bits leaves 99 to copy; row 98 goes to
        // 99 first, then 97 to 98.
        const int row = upwards ? h - 1 - i : i;
        const std::uint8_t* from = Source + offset - static_cast<std::ptrdiff_t>(row) * state.Stride;
        std::memmove(Address(dest.Left, dest.Top + row), from, rowBytes);
    }
}

TPoint TMMDIBCanvas::EllipsePoint(int Angle, int RX, int RY) const
{
    // The sine 90 degrees further on is the cosine, and the shift by 13 divides by the table's
    // 8192. Y is negated because rows count downwards.
    return TPoint{(Sine(Angle + 90) * RX) >> 13, -((Sine(Angle) * RY) >> 13)};
}

void TMMDIBCanvas::TraceEllipse(int RX, int RY, const std::function<void(int X, int Y)>& Visit) const
{
    // The midpoint method over one quadrant, from (0, RY) to (RX, 0), its decision values four
    // times the usual ones so that they stay whole.
    const std::int64_t rx2 = std::int64_t(RX) * RX;
    const std::int64_t ry2 = std::int64_t(RY) * RY;
    int x = 0;
    int y = RY;
    std::int64_t px = 0;
    std::int64_t py = 2 * rx2 * y;
    // The curve equation at (1, RY - 1/2), times four. Radii of at most 32767 keep the largest
    // term, 4 * rx2 * ry2, near 4.6e18 and so within 64 bits.
    std::int64_t p = 4 * ry2 - 4 * rx2 * RY + rx2;
    Visit(x, y);
    // While the curve is flatter than 45 degrees x advances at each step and y only sometimes; the
    // second loop has it the other way round. Radii of 2 visit (0, 2), (1, 2), (2, 1) and (2, 0).
    while (px < py) {
        ++x;
        px += 2 * ry2;
        if (p < 0) {
            p += 4 * (ry2 + px);
        } else {
            --y;
            py -= 2 * rx2;
            p += 4 * (ry2 + px - py);
        }
        Visit(x, y);
    }
    // The decision value is worked out anew at (x + 1/2, y - 1), because the steps now go along y.
    p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y > 0) {
        --y;
        py -= 2 * rx2;
        if (p > 0) {
            p += 4 * (rx2 - py);
        } else {
            ++x;
            px += 2 * ry2;
            p += 4 * (rx2 - py + px);
        }
        Visit(x, y);
    }
}

void TMMDIBCanvas::DIBFillEllipse(int CX, int CY, int RX, int RY)
{
    RX = Radius16(RX);
    RY = Radius16(RY);
    if (RX <= 0 || RY <= 0)
        return;
    std::vector<std::pair<int, int>> spans;
    TraceEllipse(RX, RY, [&](int x, int y) { spans.emplace_back(x, y); });
    for (const auto& [x, y] : spans) {
        // One more on the right, as DIBHLine leaves its end out. Flat parts of the curve visit a
        // row several times, which is harmless for copying but would cancel out under an
        // exclusive-or.
        DIBHLine(CX - x, CX + x + 1, CY - y);
        DIBHLine(CX - x, CX + x + 1, CY + y);
    }
}

void TMMDIBCanvas::DIBArc(int CX, int CY, int Angle1, int Angle2, int RX, int RY)
{
    RX = Radius16(RX);
    RY = Radius16(RY);
    // Kept modulo 65536: 0 to 360 gives 360, and 90 to 0 gives 65446. Equal angles draw nothing.
    const auto sweep = static_cast<std::uint16_t>(Angle2 - Angle1);
    if (RX <= 0 || RY <= 0 || sweep == 0)
        return;
    const TPoint start = EllipsePoint(Angle1, RX, RY);
    const TPoint end = EllipsePoint(Angle2, RX, RY);
    const auto put = [&](int x, int y) {
        if (PtInRect(state.Clip, TPoint{CX + x, CY + y}))
            PutPixel(Address(CX + x, CY + y), poCopy);
    };
    const bool same = start.X == end.X && start.Y == end.Y;
    // Ends on the same pixel are either a tiny arc, drawn as one point, or nearly a full turn or
    // more, drawn as the whole ellipse.
    if ((same && sweep < 350) || (!same && sweep < 2)) {
        put(start.X, start.Y);
        return;
    }
    const int from = PseudoAngle(start.X, start.Y);
    const int to = PseudoAngle(end.X, end.Y);
    const auto onArc = [&](int x, int y) {
        if (same)
            return true;
        const int p = PseudoAngle(x, y);
        // Keeps the points met going counter-clockwise from the end to the start. For angles 90
        // and 0 at radius 10, from is 10 and to is -10, which is the top right quarter. The second
        // form is for a stretch that passes 3 o'clock, where the numbering begins again.
        return from > to ? to <= p && p <= from : p >= to || p <= from;
    };
    TraceEllipse(RX, RY, [&](int x, int y) {
        // Each quadrant's mirror of the point, a point on an axis once.
        const int xs[2] = {x, -x};
        const int ys[2] = {y, -y};
        for (int i = 0; i < (x == 0 ? 1 : 2); ++i)
            for (int j = 0; j < (y == 0 ? 1 : 2); ++j)
                if (onArc(xs[i], ys[j]))
                    put(xs[i], ys[j]);
    });
}

TMMDIBGraphicControl::TMMDIBGraphicControl(TComponent* AOwner)
    : TMMGraphicControl(AOwner), dibCanvas(std::make_unique<TMMDIBCanvas>(this))
{
}

TMMDIBGraphicControl::~TMMDIBGraphicControl() = default;

void TMMDIBGraphicControl::SetBitsPerPixel(int Value)
{
    dibCanvas->SetBitsPerPixel(Value);
    // Reached only when the canvas took the depth; a refused value throws and asks for no repaint.
    Invalidate();
}

void TMMDIBGraphicControl::SetPaletteRealize(bool Value)
{
    if (Value == PaletteRealize())
        return;
    dibCanvas->SetPaletteRealize(Value);
    Invalidate();
}

void TMMDIBGraphicControl::SetPaletteMapped(bool Value)
{
    if (Value == PaletteMapped())
        return;
    dibCanvas->SetPaletteMapped(Value);
    Invalidate();
}

void TMMDIBGraphicControl::SetUseBackGround(bool Value)
{
    if (Value == useBackGround)
        return;
    // Asking for a background while there is no picture leaves the setting off.
    useBackGround = Value && backGround.Width() > 0 && backGround.Height() > 0;
    dibCanvas->SetPaletteRealize(useBackGround);
    ApplyBackGround();
}

void TMMDIBGraphicControl::SetBackGround(const TBitmap& Value)
{
    backGround.Assign(Value);
    if (Designing()) {
        // Placing a picture on a designed control shows it at once; taking it away leaves the
        // plain colour and palette.
        useBackGround = backGround.Width() > 0 && backGround.Height() > 0;
        dibCanvas->SetPaletteRealize(useBackGround);
        if (!useBackGround)
            dibCanvas->SetPaletteMapped(false);
    }
    ApplyBackGround();
}

void TMMDIBGraphicControl::ApplyBackGround()
{
    // The canvas holds its own copy of the picture, so this has to follow each change of the
    // picture or of the setting.
    dibCanvas->SetBackGroundBitmap(useBackGround ? &backGround : nullptr);
    Invalidate();
}

void TMMDIBGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TMMGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The canvas is only marked here; its new bitmap is made at the next use.
    dibCanvas->SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TMMDIBGraphicControl::PaintDirect()
{
    // Nothing here draws on a window's surface from outside its paint event: an immediate
    // repaint shows the frame as soon.
    if (Visible() && Parent() && Parent()->Handle() != 0)
        Repaint();
}

void TMMDIBGraphicControl::DrawBackGround()
{
    TMMDIBCanvas& canvas = *dibCanvas;
    // To be called between BeginDraw and EndDraw, as both ways of filling use the drawing state.
    // CreateDIB makes the background DIB with the same size and depth as the one drawn on, which
    // DIBCopyRect relies on.
    if (const std::uint8_t* back = canvas.BackGroundBits()) {
        canvas.DIBCopyRect(back, 0, 0, canvas.Width(), canvas.Height(), 0, 0);
        return;
    }
    // On this path the draw colour stays changed afterwards, so the caller sets its own after the
    // call.
    canvas.SetDrawColor(Color());
    canvas.DIBClear();
}
