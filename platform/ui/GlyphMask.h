#pragma once

// Inside the layer only: the pixels one glyph sets when the toolkit draws it aliased, taken once
// per glyph so that text can be written straight into a bitmap. Aliased glyphs at whole-pixel
// positions come out the same wherever they are drawn, so a glyph drawn alone and moved gives the
// very pixels the toolkit would set.

#include <QRawFont>
#include <QRgb>
#include <vector>

class QImage;
class QPoint;
class QRect;

// A run of set pixels on one row, relative to the glyph's origin on the baseline.
struct GlyphSpan
{
    int y;
    int x;
    int length;
};

struct GlyphMask
{
    std::vector<GlyphSpan> spans;
};

GlyphMask RenderGlyphMask(const QRawFont& raw, quint32 glyph);

// Sets the glyph's pixels to color with its origin at origin, inside clip (which lies in the image).
void PaintGlyphMask(QImage& image, const QRect& clip, const GlyphMask& mask, const QPoint& origin,
                    QRgb color);
