/*
 * Captions are broken into lines, stripped of their "&" markers, measured and painted, upright or
 * turned. DrawText and CalcTextRect both take their lines from LinesOf, so a measured size follows
 * the same breaks as the drawing. DrawText places each line with PlaceLine, writes it, and has
 * Underline mark the byte range that StripAccelerators found. DrawRotatedText runs DrawText on a
 * scratch bitmap and carries the black pixels over one by one. Drawing leaves the canvas's pen and
 * pen position as they were.
 */
#include "platform/ui/DrawText.h"

#include "platform/ui/FontRealisation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct PlacedLine
{
    TStrippedText shown;
    int x = 0;
    int y = 0;
    int width = 0;
};

// Where a single line of text goes in rect.
PlacedLine PlaceLine(const TCanvas& canvas, const std::string& text, const TRect& rect, unsigned format)
{
    PlacedLine line;
    // With DT_NOPREFIX the accelerator length is 0, and that is what keeps DrawText from
    // underlining anything.
    line.shown = format & DT_NOPREFIX ? TStrippedText{text, 0, 0} : StripAccelerators(text);
    line.width = canvas.TextWidth(line.shown.text);
    const int height = canvas.TextHeight(line.shown.text);
    line.x = rect.Left;
    if (format & DT_CENTER)
        line.x = rect.Left + (rect.Width() - line.width) / 2;
    else if (format & DT_RIGHT)
        line.x = rect.Right - line.width;
    line.y = format & DT_VCENTER ? rect.Top + (rect.Height() - height) / 2 : rect.Top;
    return line;
}

// The accelerator's underline, in the pen's place for the length of one call.
void Underline(TCanvas& canvas, const PlacedLine& line, TColor color)
{
    const std::string& text = line.shown.text;
    const size_t at = line.shown.accelerator;
    // Both ends come from the width of the text up to that point. If the text before the
    // accelerator is 10 wide and the text through it 18, the line runs from x + 10 to x + 17.
    const int from = line.x + canvas.TextWidth(text.substr(0, at));
    const int to = line.x + canvas.TextWidth(text.substr(0, at + line.shown.acceleratorLength)) - 1;
    const int y = line.y + GetTextMetric(canvas).Ascent + 1;
    const TPen saved = canvas.Pen();
    const TPoint savedPos = canvas.PenPos();
    // A fresh pen keeps the width and style of the caller's pen out of the underline.
    canvas.Pen() = TPen();
    canvas.Pen().SetColor(color);
    canvas.MoveTo(from, y);
    canvas.LineTo(to, y);
    canvas.Pen() = saved;
    canvas.MoveTo(savedPos.X, savedPos.Y);
}

// The width a line shows: without its accelerator markers, unless "&" is an ordinary character.
int LineWidth(const TCanvas& canvas, const std::string& line, unsigned format)
{
    return canvas.TextWidth(format & DT_NOPREFIX ? line : StripAccelerators(line).text);
}

// LinesOf and DrawText must agree on this answer: it decides both the breaking and whether
// vertical centring is dropped.
bool BreaksWords(unsigned format)
{
    return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
}

// The lines the text is drawn in at the rectangle's width.
std::vector<std::string> LinesOf(const TCanvas& canvas, const std::string& text, const TRect& rect,
                                 unsigned format)
{
    if (!BreaksWords(format))
        return {text};
    std::vector<std::string> lines;
    std::string line;
    // Reaching start == size is allowed so that an empty text still passes once. In "ab cd" the
    // words end at 2 and 5, and start goes 0, 3, 6, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        std::string joined = line.empty() ? word : line + ' ' + word;
        // The test for an empty line keeps a word that is too wide from pushing a blank line ahead
        // of itself.
        if (!line.empty() && LineWidth(canvas, joined, format) > rect.Width()) {
            lines.push_back(line);
            joined = word;
        }
        line = std::move(joined);
        start = end + 1;
    }
    // The last line is pushed even when empty, so the result has at least one line and the
    // callers' heights are never zero lines high.
    lines.push_back(line);
    return lines;
}

} // namespace

size_t Utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    // The cast matters where char is signed: 0xC3, which starts a two-byte character, would
    // otherwise be negative and count as 1. ASCII and continuation bytes give 1.
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

TStrippedText StripAccelerators(const std::string& caption)
{
    TStrippedText result;
    result.text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            result.text += caption[i];
            continue;
        }
        // Steps over the marker to the character it marks; a lone "&" at the end of the caption is
        // dropped.
        if (++i == caption.size())
            break;
        // "Save &As" gives "Save As" with the accelerator at 5 and length 1. Only the first byte
        // of a longer character is added here, the next passes add the rest, and the minimum keeps
        // the range inside a caption cut off in mid-character.
        if (caption[i] != '&') {
            result.accelerator = result.text.size();
            result.acceleratorLength = std::min(Utf8SequenceLength(caption[i]), caption.size() - i);
        }
        result.text += caption[i];
    }
    return result;
}

bool IsAccelerator(unsigned key, const std::string& caption)
{
    const TStrippedText shown = StripAccelerators(caption);
    // Accelerators of several bytes never match a key. This also rules out a caption without one,
    // whose offset could lie outside the text.
    if (shown.acceleratorLength != 1)
        return false;
    return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(shown.text[shown.accelerator]))) ==
           key;
}

TTextMetric GetTextMetric(const TCanvas& canvas)
{
    const RealizedFont& realized = RealizeFont(canvas.Font());
    return TTextMetric{realized.Height(), realized.Ascent(), realized.Descent(), realized.ExternalLeading()};
}

int DrawText(TCanvas& canvas, const std::string& text, const TRect& rect, unsigned format)
{
    const std::vector<std::string> lines = LinesOf(canvas, text, rect, format);
    // Broken lines run from the top.
    const unsigned lineFormat = BreaksWords(format) ? format & ~DT_VCENTER : format;
    // The height is taken from the whole text, as in CalcTextRect, so the two agree on the total.
    const int lineHeight = canvas.TextHeight(text);
    TRect lineRect = rect;
    for (const std::string& part : lines) {
        const PlacedLine line = PlaceLine(canvas, part, lineRect, lineFormat);
        const TPoint savedPos = canvas.PenPos();
        canvas.TextOut(line.x, line.y, line.shown.text);
        canvas.MoveTo(savedPos.X, savedPos.Y);
        if (line.shown.acceleratorLength > 0 && !(format & DT_HIDEPREFIX))
            Underline(canvas, line, ColorToRGB(canvas.Font().Color()));
        // Only Top moves, so the rectangle gets shorter line by line; that would upset vertical
        // centring, which lineFormat has removed for broken text.
        lineRect.Top += lineHeight;
    }
    return lineHeight * static_cast<int>(lines.size());
}

TRect CalcTextRect(const TCanvas& canvas, const std::string& text, const TRect& rect, unsigned format)
{
    const std::vector<std::string> lines = LinesOf(canvas, text, rect, format);
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, LineWidth(canvas, line, format));
    return Rect(rect.Left, rect.Top, rect.Left + width,
                rect.Top + canvas.TextHeight(text) * static_cast<int>(lines.size()));
}

void DrawRotatedText(TCanvas& canvas, const std::string& caption, const TRect& rect, bool hidePrefix)
{
    // The line is drawn upright in black on white, then each black pixel is set turned.
    TBitmap upright;
    upright.Canvas().Font() = canvas.Font();
    // The copying loop looks for pure black, so the scratch text must be black whatever the
    // caller's font colour; that colour is applied as ink at the end.
    upright.Canvas().Font().SetColor(clBlack);
    const TStrippedText shown = StripAccelerators(caption);
    const int width = upright.Canvas().TextWidth(shown.text);
    const int height = upright.Canvas().TextHeight(shown.text);
    if (width <= 0 || height <= 0)
        return;
    upright.Canvas().Brush().SetColor(clWhite);
    upright.SetSize(width, height);
    upright.Canvas().Brush().SetStyle(bsClear);
    DrawText(upright.Canvas(), caption, Rect(0, 0, width, height), hidePrefix ? DT_HIDEPREFIX : 0);

    // Turned text is height wide and width high, so the two change places in the centring.
    const int left = rect.Left + (rect.Width() - height) / 2;
    const int top = rect.Top + (rect.Height() - width) / 2;
    const TColor ink = ColorToRGB(canvas.Font().Color());
    // With a height of 13, the pixel (0, 0) goes to column left + 12 and (0, 12) to column left,
    // both in row top: the top of the letters ends up at the right.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (upright.Canvas().Pixels(x, y) == clBlack)
                canvas.SetPixels(left + height - 1 - y, top + x, ink);
}
