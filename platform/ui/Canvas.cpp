#include "platform/ui/CanvasBackend.h"
#include "platform/ui/CanvasImpl.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/FontRealisation.h"
#include "platform/ui/GlyphMask.h"
#include "platform/ui/Graphics.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A dotted pen draws three pixels and skips three, restarting with every line.
constexpr int dotRun = 3;

QPainter::CompositionMode Composition(TPenMode mode)
{
    switch (mode) {
    case pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// A pen as Qt strokes it, for wide lines, curves and scaled canvases. Wide pens have round
// ends and joins, as the platform's wide pens do.
QPen StrokePen(const TPen& pen, bool thin)
{
    QPen stroke(ToQColor(pen.Color()));
    stroke.setWidth(thin ? 0 : std::max(1, pen.Width()));
    stroke.setCapStyle(thin ? Qt::SquareCap : Qt::RoundCap);
    stroke.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
    if (pen.Style() == psDot)
        stroke.setDashPattern({qreal(dotRun), qreal(dotRun)});
    return stroke;
}

// Calls plot(x, y, index) for every pixel of the line from a to b, b left out, in drawing order.
template <typename Plot> void ForEachLinePixel(TPoint a, TPoint b, Plot plot)
{
    const int dx = std::abs(b.X - a.X);
    const int dy = std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1;
    const int sy = a.Y < b.Y ? 1 : -1;
    const int steps = std::max(dx, dy);
    int error = dx - dy;
    int x = a.X;
    int y = a.Y;
    for (int i = 0; i < steps; ++i) {
        plot(x, y, i);
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
}

// The angle of (x, y) seen from the centre, counter-clockwise from three o'clock, in degrees.
double RayAngle(double centreX, double centreY, int x, int y)
{
    return std::atan2(centreY - y, x - centreX) * 180.0 / std::numbers::pi;
}

// The pixels of a line from a to b, b left out, when it runs along one row or column.
QRect AxisRun(TPoint a, TPoint b)
{
    if (a.Y == b.Y && a.X != b.X)
        return a.X < b.X ? QRect(QPoint(a.X, a.Y), QPoint(b.X - 1, a.Y))
                         : QRect(QPoint(b.X + 1, a.Y), QPoint(a.X, a.Y));
    if (a.X == b.X && a.Y != b.Y)
        return a.Y < b.Y ? QRect(QPoint(a.X, a.Y), QPoint(a.X, b.Y - 1))
                         : QRect(QPoint(a.X, b.Y + 1), QPoint(a.X, a.Y));
    return QRect();
}

// Sets area, within clip (which lies in the image), to color.
void FillPixels(QImage& image, const QRect& clip, const QRect& area, QRgb color)
{
    const QRect target = area & clip;
    if (target.isEmpty())
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + target.left(), target.width(), color);
}

// The box Qt's one-pixel outline needs to cover left..right-1 and top..bottom-1: it draws on
// both edges of the box it is given.
QRect OutlineBox(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 2, bottom - 2));
}

} // namespace

QPainter* TCanvas::Impl::Painter()
{
    if (bound)
        return bound;
    if (!own && image && !image->isNull()) {
        own = std::make_unique<QPainter>(image);
        PrepareAliasedPainter(*own);
    }
    if (own && drawn)
        drawn();
    return own.get();
}

QImage* TCanvas::Impl::OwnPixels()
{
    if (bound || !image || image->isNull() || image->format() != QImage::Format_RGB32)
        return nullptr;
    return image;
}

void TCanvas::Impl::EndPainting()
{
    own.reset();
}

void PrepareAliasedPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

namespace {

// One drawing call's view of the canvas: the painter, whether it is scaled, and the fills and
// strokes the GDI rules are built from. On a bitmap's own pixels, fills, thin lines and text are
// written straight into the image (a repaint makes tens of thousands of such calls, and the
// painter's per-call state handling would cost more than the pixels); the rest goes through
// the painter, whose state is saved on first use and restored when the call ends.
class Drawing
{
public:
    Drawing(TCanvas::Impl& impl, const TPen& pen, const TBrush& brush)
        : painter(impl.Painter()), pixels(painter ? impl.OwnPixels() : nullptr), pen(pen), brush(brush)
    {
        if (pixels)
            clip = pixels->rect();
        else if (painter)
            scaled = painter->transform().isScaling();
    }
    ~Drawing()
    {
        if (saved)
            painter->restore();
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    explicit operator bool() const { return painter != nullptr; }
    QPainter& Painter()
    {
        if (!saved) {
            painter->save();
            saved = true;
        }
        return *painter;
    }
    // Lines of one pixel are set pixel by pixel; anything wider or scaled is stroked by Qt.
    bool ThinPen() const { return pen.Width() <= 1 && !scaled; }
    bool HasPen() const { return pen.Style() != psClear; }
    bool HasBrush() const { return brush.Style() != bsClear; }

    // Keeps what follows inside area.
    void ClipTo(const QRect& area)
    {
        if (pixels)
            clip &= area;
        else
            Painter().setClipRect(area, Qt::IntersectClip);
    }

    void Fill(const QRect& rect, TColor color, TPenMode mode = pmCopy)
    {
        if (rect.isEmpty())
            return;
        if (pixels && mode == pmCopy) {
            FillPixels(*pixels, clip, rect, ToQRgb(color));
            return;
        }
        QPainter& target = Painter();
        target.setCompositionMode(Composition(mode));
        target.fillRect(rect, ToQColor(color));
    }

    // A line of the pen from a to b with b left out: runs of pixels on one row or column are
    // filled at once, and the gaps of a dotted pen take the brush colour when the brush is solid.
    void ThinLine(TPoint a, TPoint b)
    {
        const bool dotted = pen.Style() == psDot;
        if (!dotted && (a.X == b.X || a.Y == b.Y)) {
            Fill(AxisRun(a, b), pen.Color(), pen.Mode());
            return;
        }
        QRect run;
        bool runOn = true;
        auto flush = [&] {
            if (!run.isEmpty() && (runOn || HasBrush()))
                Fill(run, runOn ? pen.Color() : brush.Color(), pen.Mode());
            run = QRect();
        };
        ForEachLinePixel(a, b, [&](int x, int y, int index) {
            const bool on = !dotted || (index / dotRun) % 2 == 0;
            const QRect pixel(x, y, 1, 1);
            const bool joins =
                !run.isEmpty() && on == runOn &&
                ((y == run.top() && run.height() == 1 && (x == run.left() - 1 || x == run.right() + 1)) ||
                 (x == run.left() && run.width() == 1 && (y == run.top() - 1 || y == run.bottom() + 1)));
            if (joins) {
                run = run.united(pixel);
                return;
            }
            flush();
            run = pixel;
            runOn = on;
        });
        flush();
    }

    void StrokeLine(TPoint a, TPoint b)
    {
        SetOutline();
        Painter().drawLine(QPointF(a.X + 0.5, a.Y + 0.5), QPointF(b.X + 0.5, b.Y + 0.5));
    }

    void Line(TPoint a, TPoint b)
    {
        if (!HasPen())
            return;
        if (ThinPen())
            ThinLine(a, b);
        else
            StrokeLine(a, b);
    }

    // Draws a closed shape that Qt outlines on both edges of its box: with the pen over
    // left..right-1, or, without a pen, the brush alone over one pixel less each way (its
    // outline in the brush colour, as Qt's aliased fill alone misses rows at the edges).
    template <typename Shape> void ClosedShape(int left, int top, int right, int bottom, Shape shape)
    {
        if (right <= left || bottom <= top || (!HasPen() && !HasBrush()))
            return;
        Painter().setBrush(HasBrush() ? QBrush(ToQColor(brush.Color())) : QBrush(Qt::NoBrush));
        if (HasPen()) {
            SetStroke();
            shape(OutlineBox(left, top, right, bottom));
        } else if (right - left > 1 && bottom - top > 1) {
            Painter().setPen(QPen(ToQColor(brush.Color()), 0));
            shape(OutlineBox(left, top, right - 1, bottom - 1));
        }
    }

    void SetOutline()
    {
        SetStroke();
        Painter().setBrush(Qt::NoBrush);
    }

    // Text with the point align names at (x, y), turned about it by the font's escapement, on the
    // brush's cell when opaque.
    void Text(int x, int y, const RealizedFont& realized, const TextLayout& layout, const TFont& font,
              bool opaque, unsigned align)
    {
        // The cell's top-left corner seen from the aligned point, along and across the text's run.
        const int along = (align & TA_CENTER) == TA_CENTER ? -layout.width / 2
                          : (align & TA_RIGHT)             ? -layout.width
                                                           : 0;
        const int across = (align & TA_BASELINE) == TA_BASELINE ? -realized.Ascent()
                           : (align & TA_BOTTOM)                ? -realized.Height()
                                                                : 0;
        if (font.Escapement() % 3600 == 0)
            UprightText(x + along, y + across, realized, layout, font, opaque);
        else
            TurnedText(QPoint(x, y), QPoint(along, across), realized, layout, font, opaque);
    }

private:
    // Text with its cell's top-left corner at (x, y).
    void UprightText(int x, int y, const RealizedFont& realized, const TextLayout& layout, const TFont& font,
                     bool opaque)
    {
        if (opaque)
            Fill(QRect(x, y, layout.width, realized.Height()), brush.Color());
        const int baseline = y + realized.Ascent();
        if (pixels) {
            const QRgb color = ToQRgb(font.Color());
            for (qsizetype i = 0; i < layout.glyphs.size(); ++i)
                PaintGlyphMask(*pixels, clip, realized.Mask(layout.glyphs[i]),
                               QPoint(x + int(layout.positions[i].x()), baseline), color);
        } else {
            DrawGlyphs(QPointF(x, baseline), realized, layout, font);
        }
        if ((font.Style() & fsUnderline) && !layout.glyphs.isEmpty())
            Fill(QRect(x, baseline + realized.UnderlineOffset(), layout.width, realized.UnderlineThickness()),
                 font.Color());
    }

    // Text laid out upright with its cell's corner at cell from the origin, then turned about the
    // origin: the glyph masks are upright only, so the painter turns the glyphs' outlines.
    void TurnedText(QPoint origin, QPoint cell, const RealizedFont& realized, const TextLayout& layout,
                    const TFont& font, bool opaque)
    {
        QPainter& target = Painter();
        // Drawing straight into the pixels keeps its clip itself; the painter needs it told.
        if (pixels)
            target.setClipRect(clip);
        target.translate(origin);
        target.rotate(-font.Escapement() / 10.0);
        if (opaque)
            target.fillRect(QRect(cell.x(), cell.y(), layout.width, realized.Height()),
                            ToQColor(brush.Color()));
        const int baseline = cell.y() + realized.Ascent();
        DrawGlyphs(QPointF(cell.x(), baseline), realized, layout, font);
        if ((font.Style() & fsUnderline) && !layout.glyphs.isEmpty())
            target.fillRect(QRect(cell.x(), baseline + realized.UnderlineOffset(), layout.width,
                                  realized.UnderlineThickness()),
                            ToQColor(font.Color()));
    }

    void DrawGlyphs(QPointF baseline, const RealizedFont& realized, const TextLayout& layout,
                    const TFont& font)
    {
        if (layout.glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(realized.Raw());
        run.setGlyphIndexes(layout.glyphs);
        run.setPositions(layout.positions);
        Painter().setPen(ToQColor(font.Color()));
        Painter().drawGlyphRun(baseline, run);
    }

    void SetStroke()
    {
        Painter().setPen(StrokePen(pen, ThinPen()));
        Painter().setCompositionMode(Composition(pen.Mode()));
    }

    QPainter* painter;
    // The bitmap's own pixels when they can be written directly, and the part drawing may reach.
    QImage* pixels;
    QRect clip;
    const TPen& pen;
    const TBrush& brush;
    bool scaled = false;
    bool saved = false;
};

} // namespace

TCanvas::TCanvas() : impl(std::make_unique<Impl>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y)
{
    penPos = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y)
{
    Drawing drawing(*impl, pen, brush);
    if (drawing)
        drawing.Line(penPos, TPoint{x, y});
    penPos = TPoint{x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing)
        return;
    for (size_t i = 1; i < points.size(); ++i)
        drawing.Line(points[i - 1], points[i]);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing || points.size() < 2)
        return;
    QPolygon polygon;
    for (const TPoint& point : points)
        polygon << QPoint(point.X, point.Y);
    if (drawing.HasBrush()) {
        QPainter& painter = drawing.Painter();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(brush.Color()));
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    if (!drawing.HasPen())
        return;
    if (drawing.ThinPen()) {
        for (size_t i = 0; i < points.size(); ++i)
            drawing.ThinLine(points[i], points[(i + 1) % points.size()]);
        return;
    }
    drawing.SetOutline();
    drawing.Painter().drawPolygon(polygon);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing || right <= left || bottom <= top)
        return;
    if (!drawing.HasPen()) {
        if (drawing.HasBrush())
            drawing.Fill(QRect(left, top, right - left - 1, bottom - top - 1), brush.Color());
        return;
    }
    if (pen.Style() == psDot && drawing.ThinPen()) {
        // The outline as one closed path, so each corner is set once and the dots run around.
        if (drawing.HasBrush())
            drawing.Fill(QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), brush.Color());
        const TPoint corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        for (int i = 0; i < 4; ++i)
            drawing.ThinLine(corners[i], corners[(i + 1) % 4]);
        return;
    }
    // A solid pen of width w is a frame w pixels thick centred on the outline, which for one
    // pixel is the outline itself; the brush fills what lies inside the frame.
    const int width = std::max(1, pen.Width());
    const QRect outer(QPoint(left - width / 2, top - width / 2),
                      QPoint(right - 1 + (width - 1) / 2, bottom - 1 + (width - 1) / 2));
    const QRect inner = outer.adjusted(width, width, -width, -width);
    if (drawing.HasBrush())
        drawing.Fill(inner, brush.Color());
    if (inner.isEmpty()) {
        drawing.Fill(outer, pen.Color(), pen.Mode());
        return;
    }
    drawing.Fill(QRect(outer.left(), outer.top(), outer.width(), width), pen.Color(), pen.Mode());
    drawing.Fill(QRect(outer.left(), inner.bottom() + 1, outer.width(), width), pen.Color(), pen.Mode());
    drawing.Fill(QRect(outer.left(), inner.top(), width, inner.height()), pen.Color(), pen.Mode());
    drawing.Fill(QRect(inner.right() + 1, inner.top(), width, inner.height()), pen.Color(), pen.Mode());
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    Drawing drawing(*impl, pen, brush);
    if (drawing)
        drawing.ClosedShape(left, top, right, bottom, [&](const QRect& box) {
            drawing.Painter().drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0);
        });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Drawing drawing(*impl, pen, brush);
    if (drawing)
        drawing.ClosedShape(left, top, right, bottom,
                            [&](const QRect& box) { drawing.Painter().drawEllipse(box); });
}

void TCanvas::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing || !drawing.HasPen() || right <= left || bottom <= top)
        return;
    const double centreX = (left + right - 1) / 2.0;
    const double centreY = (top + bottom - 1) / 2.0;
    const double start = RayAngle(centreX, centreY, startX, startY);
    double span = RayAngle(centreX, centreY, endX, endY) - start;
    // Equal rays give the whole ellipse.
    if (span <= 0)
        span += 360;
    drawing.SetOutline();
    drawing.Painter().drawArc(OutlineBox(left, top, right, bottom), int(std::lround(start * 16)),
                              int(std::lround(span * 16)));
}

void TCanvas::FillRect(const TRect& rect)
{
    Drawing drawing(*impl, pen, brush);
    if (drawing && drawing.HasBrush())
        drawing.Fill(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
                     brush.Color());
}

void TCanvas::FrameRect(const TRect& rect)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing || !drawing.HasBrush() || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    const TColor color = brush.Color();
    drawing.Fill(QRect(rect.Left, rect.Top, rect.Width(), 1), color);
    drawing.Fill(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), color);
    drawing.Fill(QRect(rect.Left, rect.Top + 1, 1, rect.Height() - 2), color);
    drawing.Fill(QRect(rect.Right - 1, rect.Top + 1, 1, rect.Height() - 2), color);
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    QPainter& painter = drawing.Painter();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const auto invert = [&painter](int x, int y) {
        if (((x + y) & 1) == 0)
            painter.fillRect(QRect(x, y, 1, 1), Qt::white);
    };
    const int right = rect.Right - 1;
    const int bottom = rect.Bottom - 1;
    // Each pixel of the outline once, so that a one-pixel-wide rect is not inverted back.
    for (int x = rect.Left; x <= right; ++x) {
        invert(x, rect.Top);
        if (bottom != rect.Top)
            invert(x, bottom);
    }
    for (int y = rect.Top + 1; y < bottom; ++y) {
        invert(rect.Left, y);
        if (right != rect.Left)
            invert(right, y);
    }
}

TColor TCanvas::Pixels(int x, int y) const
{
    // Only a picture in memory, unscaled, has pixels to read back.
    const QImage* pixels = impl->image;
    QPoint at(x, y);
    if (impl->bound) {
        const QPainter& painter = *impl->bound;
        pixels = painter.device() && painter.device()->devType() == QInternal::Image &&
                         !painter.transform().isScaling()
                     ? static_cast<const QImage*>(painter.device())
                     : nullptr;
        at = painter.transform().map(at);
    }
    if (!pixels || !pixels->valid(at))
        return clInvalidPixel;
    return FromQRgb(pixels->pixel(at));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    Drawing drawing(*impl, pen, brush);
    if (drawing)
        drawing.Fill(QRect(x, y, 1, 1), color);
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    const RealizedFont& realized = RealizeFont(font);
    const TextLayout& layout = realized.Layout(text);
    penPos = TPoint{x + layout.width, y};
    Drawing drawing(*impl, pen, brush);
    if (drawing)
        drawing.Text(x, y, realized, layout, font, drawing.HasBrush(), textAlign);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    Drawing drawing(*impl, pen, brush);
    if (!drawing)
        return;
    const QRect clip(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
    if (drawing.HasBrush())
        drawing.Fill(clip, brush.Color());
    // The rect is already filled: the text itself goes on without a cell of its own, and the
    // pen position stays where it was.
    drawing.ClipTo(clip);
    const RealizedFont& realized = RealizeFont(font);
    drawing.Text(x, y, realized, realized.Layout(text), font, false, textAlign);
}

int TCanvas::TextWidth(const std::string& text) const
{
    return RealizeFont(font).Layout(text).width;
}

int TCanvas::TextHeight(const std::string&) const
{
    return RealizeFont(font).Height();
}

TSize TCanvas::TextExtent(const std::string& text) const
{
    return TSize{TextWidth(text), TextHeight(text)};
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect)
{
    const QImage* pixels = source.impl->image;
    QPainter* painter = impl->Painter();
    if (!painter || !pixels || pixels->isNull() || dest.Width() <= 0 || dest.Height() <= 0 ||
        sourceRect.Width() <= 0 || sourceRect.Height() <= 0)
        return;
    const QRect from(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
    const QRect to(dest.Left, dest.Top, dest.Width(), dest.Height());
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    if (&source == this)
        painter->drawImage(to, pixels->copy(from)); // the image it reads is the one it writes
    else
        painter->drawImage(to, *pixels, from);
    painter->restore();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    const QImage& pixels = BitmapImage(bitmap);
    QPainter* painter = impl->Painter();
    if (painter && !pixels.isNull())
        painter->drawImage(QPoint(x, y), pixels);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap)
{
    const QImage& pixels = BitmapImage(bitmap);
    QPainter* painter = impl->Painter();
    if (painter && !pixels.isNull() && dest.Width() > 0 && dest.Height() > 0)
        painter->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), pixels);
}

void TCanvas::DrawTransparent(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                              TColor transparent)
{
    const QImage& pixels = BitmapImage(bitmap);
    QPainter* painter = impl->Painter();
    if (!painter || pixels.isNull() || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    const QImage part = pixels.copy(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
    painter->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()),
                       WithoutColour(part, transparent));
}

TRect TCanvas::ClipRect() const
{
    QRect area;
    if (impl->bound) {
        const QPainter& painter = *impl->bound;
        if (painter.hasClipping())
            area = painter.clipBoundingRect().toAlignedRect();
        else if (painter.device())
            area = painter.transform().inverted().mapRect(
                QRect(0, 0, painter.device()->width(), painter.device()->height()));
    } else if (impl->image) {
        area = impl->image->rect();
    }
    return TRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}
