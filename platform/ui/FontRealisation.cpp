#include "platform/ui/FontRealisation.h"

#include "platform/ui/Graphics.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

QString MappedFace(const std::string& face)
{
    const QString name = QString::fromStdString(face);
    if (name.compare("Arial", Qt::CaseInsensitive) == 0)
        return "Liberation Sans";
    if (name.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
        name.compare("Small Fonts", Qt::CaseInsensitive) == 0)
        return "DejaVu Sans";
    // The fixed-pitch face of text that lines up in columns, such as ASCII tablature.
    if (name.compare("Courier", Qt::CaseInsensitive) == 0 ||
        name.compare("Courier New", Qt::CaseInsensitive) == 0)
        return "Liberation Mono";
    return name;
}

namespace {

int ReadUint16(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size())
        return -1;
    return (static_cast<unsigned char>(table[offset]) << 8) | static_cast<unsigned char>(table[offset + 1]);
}

int ReadInt16(const QByteArray& table, int offset)
{
    const int value = ReadUint16(table, offset);
    return value >= 0x8000 ? value - 0x10000 : value;
}

// The font's Windows ascent and descent in font units, both positive.
std::pair<int, int> DesignCell(const QRawFont& raw)
{
    const QByteArray os2 = raw.fontTable("OS/2");
    const int winAscent = ReadUint16(os2, 74);
    const int winDescent = ReadUint16(os2, 76);
    if (winAscent >= 0 && winDescent >= 0 && winAscent + winDescent > 0)
        return {winAscent, winDescent};
    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() >= 8)
        return {ReadInt16(hhea, 4), -ReadInt16(hhea, 6)};
    // No tables to read (not a font file we know): the toolkit's own figures.
    if (!raw.isValid() || raw.pixelSize() <= 0)
        return {0, 0};
    const qreal units = raw.unitsPerEm();
    return {int(std::ceil(raw.ascent() * units / raw.pixelSize())),
            int(std::ceil(raw.descent() * units / raw.pixelSize()))};
}

int UnitsPerEm(const QRawFont& raw)
{
    return std::max(1, int(std::lround(raw.unitsPerEm())));
}

// Font units to pixels, rounded up, in whole numbers so no floating rounding can tip it.
int ScaleUp(int units, int pixelSize, int unitsPerEm)
{
    const long long scaled = static_cast<long long>(units) * pixelSize;
    return scaled >= 0 ? int((scaled + unitsPerEm - 1) / unitsPerEm) : -int(-scaled / unitsPerEm);
}

int ScaleNearest(int units, int pixelSize, int unitsPerEm)
{
    return int(std::floor(static_cast<double>(units) * pixelSize / unitsPerEm + 0.5));
}

QRawFont LoadRaw(const QString& face, int pixelSize, bool bold, bool italic)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Aliased glyphs: the painters' pictures have no grey pixels.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return QRawFont::fromFont(font, QFontDatabase::Latin);
}

using FontKey = std::tuple<QString, int, bool, bool>;
std::map<FontKey, std::unique_ptr<RealizedFont>> realized;

// What each requested font (name as given, height, bold, italic) came to, so that asking again
// needs neither the face mapping nor the cell search.
using RequestKey = std::tuple<std::string, int, bool, bool>;
std::map<RequestKey, const RealizedFont*> requests;

const RealizedFont& Realize(const QString& face, int pixelSize, bool bold, bool italic)
{
    auto& slot = realized[FontKey{face, pixelSize, bold, italic}];
    if (!slot)
        slot = std::make_unique<RealizedFont>(LoadRaw(face, pixelSize, bold, italic), pixelSize);
    return *slot;
}

const RealizedFont& RealizeRequest(const TFont& font, bool bold, bool italic)
{
    const QString face = MappedFace(font.Name());
    int pixelSize = -font.Height();
    if (font.Height() > 0) {
        // A positive height asks for the whole cell: find the em that gives that cell.
        const RealizedFont& probe = Realize(face, font.Height(), bold, italic);
        const auto [designAscent, designDescent] = DesignCell(probe.Raw());
        // The largest em whose cell, rounded as text heights are, is not taller than asked.
        const int units = UnitsPerEm(probe.Raw());
        const int cell = designAscent + designDescent;
        pixelSize = cell > 0 ? int(static_cast<long long>(font.Height()) * units / cell) : font.Height();
        while (pixelSize > 1 &&
               ScaleUp(designAscent, pixelSize, units) + ScaleUp(designDescent, pixelSize, units) >
                   font.Height())
            --pixelSize;
    }
    // A zero height (a size rounded down at a tiny zoom) still needs a real font.
    return Realize(face, std::max(1, pixelSize), bold, italic);
}

// Two letters that, touching, read as one other letter: "rn" as "m", "cl" as "d", "vv" as "w".
constexpr std::array<const char*, 5> MisreadWhenTouching{"rn", "rm", "cl", "vv", "VV"};

// The columns a glyph's picture inks, from its origin.
struct GlyphInk
{
    bool empty = true;
    int left = 0;
    int right = -1;
};

GlyphInk InkOf(const GlyphMask& mask)
{
    GlyphInk ink;
    for (const GlyphSpan& span : mask.spans) {
        ink.left = ink.empty ? span.x : std::min(ink.left, span.x);
        ink.right = ink.empty ? span.x + span.length - 1 : std::max(ink.right, span.x + span.length - 1);
        ink.empty = false;
    }
    return ink;
}

// Per row of a glyph's picture, the first and last column it inks, from its origin.
using RowInk = std::map<int, std::pair<int, int>>;

RowInk RowsInked(const GlyphMask& mask)
{
    RowInk rows;
    for (const GlyphSpan& span : mask.spans) {
        const int right = span.x + span.length - 1;
        const auto [row, added] = rows.try_emplace(span.y, span.x, right);
        if (!added)
            row->second = {std::min(row->second.first, span.x), std::max(row->second.second, right)};
    }
    return rows;
}

// The blank columns between a glyph's ink and the ink of one standing offset further on, on the
// rows both ink: the least of them, which is what the eye reads as the space between two letters,
// upright or slanted. None when no row holds both.
std::optional<int> BlankBetween(const RowInk& before, const RowInk& after, int offset)
{
    std::optional<int> blank;
    for (const auto& [y, columns] : after) {
        const auto row = before.find(y);
        if (row == before.end())
            continue;
        const int gap = offset + columns.first - row->second.second - 1;
        blank = blank ? std::min(*blank, gap) : gap;
    }
    return blank;
}

} // namespace

RealizedFont::RealizedFont(const QRawFont& raw, int pixelSize) : raw(raw), pixelSize(pixelSize)
{
    if (!raw.isValid())
        return;
    const int units = UnitsPerEm(raw);
    unitsPerEm = units;
    horizontalMetrics = raw.fontTable("hmtx");
    const QByteArray horizontalHeader = raw.fontTable("hhea");
    horizontalMetricCount = std::max(0, ReadUint16(horizontalHeader, 34));
    horizontalMetricCount = std::min<int>(horizontalMetricCount, int(horizontalMetrics.size() / 4));
    const auto [designAscent, designDescent] = DesignCell(raw);
    ascent = ScaleUp(designAscent, pixelSize, units);
    descent = ScaleUp(designDescent, pixelSize, units);
    const QByteArray post = raw.fontTable("post");
    if (post.size() >= 12) {
        underlineOffset = std::max(1, -ScaleNearest(ReadInt16(post, 8), pixelSize, units));
        underlineThickness = std::max(1, ScaleNearest(ReadInt16(post, 10), pixelSize, units));
    }
    // The line gap of the horizontal header less what the Windows cell already adds to the
    // typographic height, never negative.
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    if (hhea.size() >= 10 && os2.size() >= 78) {
        const int typographic = ReadInt16(hhea, 4) - ReadInt16(hhea, 6);
        const int cell = ReadUint16(os2, 74) + ReadUint16(os2, 76);
        externalLeading =
            ScaleNearest(std::max(0, ReadInt16(hhea, 8) - (cell - typographic)), pixelSize, units);
    }
}

const TextLayout& RealizedFont::Layout(const std::string& utf8) const
{
    // Texts typed by the user (lyrics, titles) are many and rarely repeat: start over rather
    // than let the kept layouts grow without bound.
    constexpr size_t keptLayouts = 4096;
    const auto found = layouts.find(utf8);
    if (found != layouts.end())
        return found->second;
    if (layouts.size() >= keptLayouts)
        layouts.clear();
    return layouts.emplace(utf8, MakeLayout(utf8)).first->second;
}

const GlyphMask& RealizedFont::Mask(quint32 glyph) const
{
    auto found = masks.find(glyph);
    if (found == masks.end())
        found = masks.emplace(glyph, RenderGlyphMask(raw, glyph)).first;
    return found->second;
}

TextLayout RealizedFont::MakeLayout(const std::string& utf8) const
{
    TextLayout layout;
    if (!raw.isValid() || utf8.empty())
        return layout;
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    layout.glyphs = raw.glyphIndexesForString(text);
    // The letters of each glyph, where they go one to one.
    const QString letters = text.size() == layout.glyphs.size() ? text : QString();
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(
        layout.glyphs, QRawFont::LayoutFlags(QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics));
    const QVector<QPointF> hinted = raw.advancesForGlyphIndexes(layout.glyphs, QRawFont::SeparateAdvances);
    // Each glyph stands at the whole pixel nearest to the sum of the design advances before it,
    // not at a sum of rounded advances: at a few pixels to the em, rounding every advance (half a
    // pixel up or down each) would draw a long word pixels wider or narrower than the same word
    // measured at another size, scaled. The text ends where its last glyph's rounded advance
    // ends, so that no glyph's ink lies past the width.
    // The glyphs' pictures are hinted, though, and hinting may widen a glyph by more than a pixel
    // (a small "s" takes 7 pixels at 11 to the em where its design gives it 5.73): set at its
    // design advance its ink eats into the blank after it, and words run together. So a word
    // after a blank stands no nearer than the hinted cells would set it: the previous glyph's
    // hinted cell (or its ink, should that reach further) and the blank's hinted advances.
    // The reverse holds inside a word: a glyph that hinting narrowed below its design advance (an
    // "i" or a "v" of a few pixels) would leave its share as a blank column between two letters,
    // and two such shares rounded together break the word apart. So a glyph right after a drawn
    // one stands no further than the previous glyph's hinted cell ends. The pen and the text's
    // width keep to the design, so the next glyph returns to it as soon as the hinted cells let
    // it, and a text measured at one size still keeps to its measure scaled at another: no glyph
    // moves right of where the last one's width was counted.
    layout.positions.reserve(layout.glyphs.size());
    // At a few pixels to the em the hinted cells still leave uneven blanks between letters: a "v"
    // or a "w" of 8 or 9 pixels inks a column less than its cell and the next letter keeps its own
    // blank column, so the word reads as two ("counterrev olutionary"), while an italic "r" may
    // touch the "i" after it ("let ning"). There the letters of each word share out the blank
    // columns between them as a pixel font sets them, evenly, with the word's first and last
    // letters where they stand, so that the word keeps its measure.
    constexpr int evenlySpacedPixels = 12;
    int wordStart = -1; // the first drawn glyph of the word being laid out
    const auto endWord = [&](qsizetype end) {
        if (wordStart >= 0 && pixelSize <= evenlySpacedPixels)
            ShareOutBlanks(layout, letters, wordStart, int(end));
        wordStart = -1;
    };
    double pen = 0;
    int cell = 0;       // where the last drawn glyph's hinted cell ends
    int reach = 0;      // where the last drawn glyph's hinted cell or ink ends
    int blank = 0;      // the hinted advances of the blank glyphs since, in whole pixels
    bool inked = false; // whether a drawn glyph came before
    for (qsizetype i = 0; i < layout.glyphs.size(); ++i) {
        // A damaged font may give a glyph a negative advance, by its metrics or its hinting: text
        // runs left to right here, and a width below zero would lay out nothing after it.
        const double advance = std::max(0.0, DesignAdvance(layout.glyphs[i], advances[i].x()));
        const int hintedAdvance = std::max(0, int(std::floor(hinted[i].x() + 0.5)));
        int position = int(std::floor(pen + 0.5));
        // A blank has no outline; a glyph with one may still ink nothing at a few pixels to the em.
        if (raw.boundingRect(layout.glyphs[i]).width() > 0) {
            const GlyphInk ink = InkOf(Mask(layout.glyphs[i]));
            if (inked && blank > 0 && position + std::min(0, ink.left) < reach + blank) {
                position = reach + blank - std::min(0, ink.left);
                pen = position;
            }
            if (inked && blank == 0)
                position = std::min(position, cell);
            cell = position + hintedAdvance;
            reach = position + std::max(hintedAdvance, ink.right + 1);
            blank = 0;
            inked = true;
            if (wordStart < 0)
                wordStart = int(i);
        } else {
            blank += hintedAdvance;
            endWord(i);
        }
        layout.positions.append(QPointF(position, 0));
        // Where the pen stands, not where the glyph was pulled back to.
        layout.width = int(std::floor(pen + 0.5)) + int(std::floor(advance + 0.5));
        pen += advance;
    }
    endWord(layout.glyphs.size());
    return layout;
}

void RealizedFont::ShareOutBlanks(TextLayout& layout, const QString& text, int first, int end) const
{
    // Two letters have one blank between them, which has nothing to share with (most fret numbers).
    if (end - first < 3)
        return;
    // The blank columns between each letter and the next, where both ink a common row; two letters
    // whose ink overlaps or shares no row keep their places to each other.
    std::vector<RowInk> rows;
    for (int i = first; i < end; ++i)
        rows.push_back(RowsInked(Mask(layout.glyphs[i])));
    std::vector<int> shared; // the letters whose blank before them is shared out
    std::vector<int> blanks;
    for (int i = first + 1; i < end; ++i) {
        const int offset = int(layout.positions[i].x() - layout.positions[i - 1].x());
        const std::optional<int> blank = BlankBetween(rows[i - 1 - first], rows[i - first], offset);
        if (blank && *blank >= 0) {
            shared.push_back(i);
            blanks.push_back(*blank);
        }
    }
    if (shared.size() < 2)
        return;
    // Each blank gets its even share; the columns left over go first to the letters that touching
    // would read as another letter, then to the blanks widest by design. A word too tight for a blank
    // between every two letters so keeps the r and the n of "internationalisation" apart, where they
    // read "intemationalisation".
    const int count = int(shared.size());
    const int total = std::accumulate(blanks.begin(), blanks.end(), 0);
    const auto misread = [&](int k) {
        if (text.isEmpty())
            return false;
        const QStringView pair = QStringView(text).mid(shared[std::size_t(k)] - 1, 2);
        return std::ranges::any_of(MisreadWhenTouching, [&](const char* letters) {
            return pair.compare(QLatin1String(letters)) == 0;
        });
    };
    std::vector<int> widest(count);
    std::iota(widest.begin(), widest.end(), 0);
    std::stable_sort(widest.begin(), widest.end(), [&](int a, int b) {
        return std::pair(misread(a), blanks[a]) > std::pair(misread(b), blanks[b]);
    });
    std::vector<int> share(count, total / count);
    for (int k = 0; k < total % count; ++k)
        ++share[widest[k]];
    int shift = 0;
    int k = 0;
    for (int i = first + 1; i < end; ++i) {
        if (k < count && shared[k] == i) {
            shift += share[k] - blanks[k];
            ++k;
        }
        layout.positions[i].rx() += shift;
    }
}

double RealizedFont::DesignAdvance(quint32 glyph, double toolkit) const
{
    // The toolkit gives advances in 64ths of a pixel, each rounded: summed over a long word at a
    // few pixels to the em they drift by a fraction of a pixel from the design's.
    if (horizontalMetricCount == 0)
        return toolkit;
    // Glyphs past the table's last full entry share its advance.
    const int entry = int(std::min<quint32>(glyph, quint32(horizontalMetricCount - 1)));
    return static_cast<double>(ReadUint16(horizontalMetrics, 4 * entry)) * pixelSize / unitsPerEm;
}

const RealizedFont& RealizeFont(const TFont& font)
{
    const bool bold = (font.Style() & fsBold) != 0;
    const bool italic = (font.Style() & fsItalic) != 0;
    const RealizedFont*& slot = requests[RequestKey{font.Name(), font.Height(), bold, italic}];
    if (!slot)
        slot = &RealizeRequest(font, bold, italic);
    return *slot;
}

void ReleaseRealizedFonts()
{
    requests.clear();
    realized.clear();
}
