#include "platform/ui/GlyphMask.h"

#include "platform/ui/CanvasImpl.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr QRgb background = 0xFF000000;

constexpr QRgb ink = 0xFFFFFFFF;

void DrawGlyph(QPainter& painter, const QRawFont& raw, quint32 glyph, const QRect& area)
{
    painter.setPen(Qt::white);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(QPointF(-area.left(), -area.top()), run);
}

// A slanted face's glyph. Unsmoothed, the hinter snaps each row of a slanted stem to whole
// columns, and at a few pixels to the em its steps jog a column left and back right: an italic
// "t" reads as a "!". Drawn smoothly with only its rows hinted (so that crossbars stay whole
// rows) and cut at half coverage, the stem follows its slant. A row the cut leaves empty keeps
// its strongest pixel of a quarter or more that touches the ink of the row above or below, so
// that a faint tip, such as the top of a "t", is not lost. A null picture when the face cannot be
// had smoothed.
QImage DrawSlanted(const QRawFont& raw, quint32 glyph, const QRect& area)
{
    QFont font(raw.familyName());
    font.setPixelSize(int(raw.pixelSize()));
    font.setWeight(QFont::Weight(raw.weight()));
    font.setStyle(raw.style());
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QRawFont smooth = QRawFont::fromFont(font, QFontDatabase::Latin);
    if (smooth.familyName() != raw.familyName() || smooth.styleName() != raw.styleName())
        return {};
    QImage coverage(area.size(), QImage::Format_RGB32);
    coverage.fill(background);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        DrawGlyph(painter, smooth, glyph, area);
    }
    constexpr int half = 128;
    constexpr int quarter = 64;
    const auto solid = [&coverage](int x, int y) {
        return y >= 0 && y < coverage.height() && qGray(coverage.pixel(x, y)) >= half;
    };
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    for (int y = 0; y < area.height(); ++y) {
        int tip = -1;
        int strongest = quarter;
        bool inked = false;
        for (int x = 0; x < area.width(); ++x) {
            const int covered = qGray(coverage.pixel(x, y));
            if (covered >= half) {
                picture.setPixel(x, y, ink);
                inked = true;
            } else if (covered >= strongest && (solid(x, y - 1) || solid(x, y + 1))) {
                tip = x;
                strongest = covered;
            }
        }
        if (!inked && tip >= 0)
            picture.setPixel(tip, y, ink);
    }
    return picture;
}

// The glyph drawn alone with its origin at (0, 0) of area, which is in pixels around the origin.
QImage DrawAlone(const QRawFont& raw, quint32 glyph, const QRect& area)
{
    if (raw.style() != QFont::StyleNormal) {
        QImage slanted = DrawSlanted(raw, glyph, area);
        if (!slanted.isNull())
            return slanted;
    }
    QImage scratch(area.size(), QImage::Format_RGB32);
    scratch.fill(background);
    QPainter painter(&scratch);
    PrepareAliasedPainter(painter);
    DrawGlyph(painter, raw, glyph, area);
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
    int margin = 2 + pixelSize / 8;
    for (;;) {
        const QRect area = outline.adjusted(-margin, -margin, margin, margin);
        const QImage scratch = DrawAlone(raw, glyph, area);
        if (!InkOnEdge(scratch) || margin > 4 * pixelSize)
            return Spans(scratch, area.topLeft());
        margin *= 2;
    }
}

void PaintGlyphMask(QImage& image, const QRect& clip, const GlyphMask& mask, const QPoint& origin, QRgb color)
{
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const GlyphSpan& span : mask.spans) {
        const int y = origin.y() + span.y;
        if (y < clip.top() || y > clip.bottom())
            continue;
        const int left = std::max(origin.x() + span.x, clip.left());
        const int right = std::min(origin.x() + span.x + span.length, clip.right() + 1);
        if (left < right)
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + left, right - left, color);
    }
}
