#pragma once

// Inside the layer only: a TFont made real. Every metric the painters see is an integer taken
// from the font's own tables by one fixed rule, so layouts do not move with the toolkit's
// version or hinting:
// - ascent and descent are the font's Windows ascent and descent (OS/2 table; the horizontal
//   header when there is none) scaled to the pixel size and each rounded up, so every glyph's
//   ink fits in the cell; the text height is their sum;
// - each glyph stands at the sum of the design advances before it, scaled to the pixel size and
//   rounded to the nearest pixel (halves up), and the text ends at its last glyph's position
//   plus that glyph's advance rounded the same way: text is as wide as its design at any size,
//   give or take a pixel, so a text measured at one size and drawn at another keeps to the
//   measure scaled; its glyphs still stand on whole pixels and the drawn text is as wide as
//   TextWidth says;
// - but a word after a blank stands no nearer than the font's hinted cells would set it, since
//   the glyphs' pictures are hinted and a glyph widened by hinting would otherwise eat the space;
// - and a glyph right after a drawn one stands no further than the hinted cell of the one before
//   ends, since a glyph narrowed by hinting would otherwise leave a blank column inside a word;
//   the width still counts it where its design puts it, so the ink only moves inside the width;
// - and at a few pixels to the em, where even the hinted cells leave uneven blanks, the letters of
//   a word share the blank columns between them evenly, its first and last letters in place.
// A realisation keeps the layouts of the texts it was asked for and the pixels of its glyphs:
// the painters ask for the same few texts (fret numbers, note names) many times per repaint.

#include "platform/ui/GlyphMask.h"

#include <QByteArray>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>
#include <string>
#include <unordered_map>

class TFont;

// The faces the program names, as this machine has them: metric-compatible or close stand-ins.
QString MappedFace(const std::string& face);

struct TextLayout
{
    QVector<quint32> glyphs;
    QVector<QPointF> positions; // of each glyph's origin, from the start of the baseline
    int width = 0;
};

class RealizedFont
{
public:
    RealizedFont(const QRawFont& raw, int pixelSize);

    const QRawFont& Raw() const { return raw; }
    int Ascent() const { return ascent; }
    int Descent() const { return descent; }
    int Height() const { return ascent + descent; }
    // The space between lines that the font asks for beyond its cell.
    int ExternalLeading() const { return externalLeading; }
    // Rows of the underline: its top below the baseline and its thickness.
    int UnderlineOffset() const { return underlineOffset; }
    int UnderlineThickness() const { return underlineThickness; }

    // The reference holds until the next call.
    const TextLayout& Layout(const std::string& utf8) const;
    const GlyphMask& Mask(quint32 glyph) const;

private:
    TextLayout MakeLayout(const std::string& utf8) const;
    // Shares the blank columns between the letters glyphs first to end - 1 of a word evenly; text
    // holds the letters, one to a glyph, or nothing where they are not known one to a glyph.
    void ShareOutBlanks(TextLayout& layout, const QString& text, int first, int end) const;
    // A glyph's advance in pixels: its design advance from the font's horizontal metrics scaled to
    // the pixel size, or the toolkit's when the font has no such table.
    double DesignAdvance(quint32 glyph, double toolkit) const;

    QRawFont raw;
    int pixelSize = 0;
    int unitsPerEm = 1;
    QByteArray horizontalMetrics;
    int horizontalMetricCount = 0;
    int ascent = 0;
    int descent = 0;
    int underlineOffset = 1;
    int underlineThickness = 1;
    int externalLeading = 0;
    mutable std::unordered_map<std::string, TextLayout> layouts;
    mutable std::unordered_map<quint32, GlyphMask> masks;
};

// The realisation of font, made once per face, pixel size and weight and kept until
// ReleaseRealizedFonts.
const RealizedFont& RealizeFont(const TFont& font);

// Frees every realisation; called before the toolkit ends, since fonts cannot outlive it.
void ReleaseRealizedFonts();
