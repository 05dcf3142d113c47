/*
 * Turns a font glyph into horizontal runs of inked pixels and paints them in one solid colour.
 * RenderGlyphMask draws the glyph white on black and enlarges the scratch image while ink touches
 * its edge. The runs are stored relative to the glyph's origin, so PaintGlyphMask can place one
 * mask anywhere without the font.
 */
#include "platform/vcl/GlyphMask.h"

#include "platform/vcl/CanvasImpl.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr QRgb background = 0xFF000000;

// The glyph drawn alone with its origin at (0, 0) of area, which is in pixels around the origin.
QImage DrawAlone(const QRawFont& raw, quint32 glyph, const QRect& area)
{
    QImage scratch(area.size(), QImage::Format_RGB32);
    scratch.fill(background);
    QPainter painter(&scratch);
    PrepareAliasedPainter(painter);
    painter.setPen(Qt::white);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    // Moves the origin into the image: with area.left() at -3 it lands on x = 3.
    painter.drawGlyphRun(QPointF(-area.left(), -area.top()), run);
    return scratch;
}

bool InkOnEdge(const QImage& image)
{
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (int x = 0; x <= right; ++x)
        if (image.pixel(x, 0) != background || image.pixel(x, bottom) != background)
            return true;
    for (int y = 0; y <= bottom; ++y)
        if (image.pixel(0, y) != background || image.pixel(right, y) != background)
            return true;
    return false;
}

GlyphMask Spans(const QImage& image, const QPoint& topLeft)
{
    GlyphMask mask;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (row[x] == background) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && row[x] != background)
                ++x;
            // With topLeft.x() at -3, ink in columns 4 to 6 becomes a span at x = 1 of length 3.
            mask.spans.push_back(GlyphSpan{topLeft.y() + y, topLeft.x() + start, x - start});
        }
    }
    return mask;
}

} // namespace

GlyphMask RenderGlyphMask(const QRawFont& raw, quint32 glyph)
{
    // The outline's box, widened for what hinting moves; widened again while ink reaches the
    // edge, up to a bound so that a font with nonsense bounds still ends.
    const QRect outline = raw.boundingRect(glyph).toAlignedRect();
    const int pixelSize = std::max(1, int(raw.pixelSize()));
    // At 16 pixels the margin starts at 4 and doubles up to 128, the first value above 4 * 16,
    // where the loop ends regardless.
    int margin = 2 + pixelSize / 8;
    for (;;) {
        const QRect area = outline.adjusted(-margin, -margin, margin, margin);
        const QImage scratch = DrawAlone(raw, glyph, area);
        if (!InkOnEdge(scratch) || margin > 4 * pixelSize)
            return Spans(scratch, area.topLeft());
        margin *= 2;
    }
}

// The clip is the only bound on the writes, so it must lie inside the image, whose pixels must be
// 32-bit.
void PaintGlyphMask(QImage& image, const QRect& clip, const GlyphMask& mask, const QPoint& origin, QRgb color)
{
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const GlyphSpan& span : mask.spans) {
        const int y = origin.y() + span.y;
        if (y < clip.top() || y > clip.bottom())
            continue;
        const int left = std::max(origin.x() + span.x, clip.left());
        // QRect::right() is inclusive, hence the + 1: a span at 8 of length 5, clipped to 0..9,
        // fills 2 pixels.
        const int right = std::min(origin.x() + span.x + span.length, clip.right() + 1);
        if (left < right)
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + left, right - left, color);
    }
}
