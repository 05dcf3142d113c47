#pragma once

#include "PainterFixture.h"
#include "platform/ui/MusicFont.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"

#include <string>
#include <vector>

// A font as the test expects the painter to choose it: realised at 96 pixels per inch, black.
struct FontSpec
{
    const char* Face;
    int Points;
    TFontStyles Style = 0;
};

inline constexpr FontSpec Glyphs25{MusicFontFace, 25};
inline constexpr FontSpec Glyphs20{MusicFontFace, 20};

// A 752 x 1080 page at 4 pixels per print unit (paper 188 units wide), proportion and zoom 1, left
// and right margins 10 (the right one at column 712), top 15, bottom 10: x print units from the left margin
// are column 4 (x + 10), y is row 4 y. The page is 188 x 270 print units. The tablature's first string line
// is at y = 20 (row 80); with six strings 2.75 apart the last is at 33.75 (row 135). A second bitmap receives
// what the painter should have drawn, put there by hand, and the two are compared pixel for pixel.
class PrintFixture : public PainterFixture
{
protected:
    void SetUp() override
    {
        PainterFixture::SetUp();
        Bitmap.SetSize(752, 1080);
        ClearBitmap();
        Expected.SetSize(752, 1080);
        Clear(Expected);
        PrintCanvas = &Bitmap.Canvas();
        PageWidthPx = 752;
        PageHeightPx = 1080;
        ParamImp = TZoneImpression{};
        ParamImp.Scale = 4;
        ParamImp.PenY = 20;
        PaperWidthMM = 188;
        Affichage->ShowNotation = 0;
        Affichage->MultitrackView = 0;
        SystemFirstBar = 1;
    }
    void TearDown() override
    {
        PrintCanvas = nullptr;
        PaperWidthMM = 0;
        ParamImp = TZoneImpression{};
        PainterFixture::TearDown();
    }

    static void Clear(TBitmap& bitmap)
    {
        bitmap.Canvas().Brush().SetColor(clWhite);
        bitmap.Canvas().Brush().SetStyle(bsSolid);
        bitmap.Canvas().FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
    }

    TCanvas& Reference(const FontSpec& font)
    {
        TCanvas& canvas = Expected.Canvas();
        canvas.Font().SetName(font.Face);
        canvas.Font().SetPixelsPerInch(96);
        canvas.Font().SetSize(font.Points);
        canvas.Font().SetStyle(font.Style);
        canvas.Font().SetColor(clBlack);
        return canvas;
    }
    int Width(const FontSpec& font, const std::string& text) { return Reference(font).TextWidth(text); }
    int Height(const FontSpec& font, const std::string& text) { return Reference(font).TextHeight(text); }
    void Write(const FontSpec& font, int left, int top, const std::string& text, bool opaque = false)
    {
        TCanvas& canvas = Reference(font);
        canvas.Brush().SetColor(clWhite);
        canvas.Brush().SetStyle(opaque ? bsSolid : bsClear);
        canvas.TextOut(left, top, text);
    }
    // Text with its cell's middle on the row and its left edge, right edge or middle at the column.
    void WriteCentredOn(const FontSpec& font, int left, int row, const std::string& text)
    {
        Write(font, left, row - Rnd(Height(font, text) / 2.0), text);
    }
    void WriteRightOf(const FontSpec& font, int right, int top, const std::string& text, bool opaque = false)
    {
        Write(font, right - Width(font, text), top, text, opaque);
    }
    void WriteMiddleAt(const FontSpec& font, int middle, int top, const std::string& text)
    {
        Write(font, middle - Rnd(Width(font, text) / 2.0), top, text);
    }
    // Black pixels over the columns left..right and the rows top..bottom, both included.
    void Fill(int left, int top, int right, int bottom)
    {
        TCanvas& canvas = Expected.Canvas();
        canvas.Brush().SetColor(clBlack);
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(TRect{left, top, right + 1, bottom + 1});
    }

    // The pixels where the drawing and the expected picture differ, in a rectangle (right and bottom
    // included) but outside an excluded one.
    int DifferencesIn(int left, int top, int right, int bottom, TRect excluded = {}) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const bool skipped =
                    x >= excluded.Left && x < excluded.Right && y >= excluded.Top && y < excluded.Bottom;
                count += !skipped && Bitmap.Canvas().Pixels(x, y) != Expected.Canvas().Pixels(x, y);
            }
        }
        return count;
    }
    int Differences() const { return DifferencesIn(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1); }
    // The middle rows of the runs of ink down a column between two rows.
    std::vector<double> InkRuns(int column, int top, int bottom) const
    {
        std::vector<double> middles;
        int start = -1;
        for (int y = top; y <= bottom + 1; ++y) {
            const bool ink = y <= bottom && PixelAt(column, y) != clWhite;
            if (ink && start < 0) {
                start = y;
            } else if (!ink && start >= 0) {
                middles.push_back((start + y - 1) / 2.0);
                start = -1;
            }
        }
        return middles;
    }

    cPiste& Track() { return *Cell()->Track; }
    void SetTuning(const std::vector<int>& tuning)
    {
        Track().StringCount = static_cast<int>(tuning.size());
        for (std::size_t s = 0; s < tuning.size(); ++s) {
            Track().Tuning[s + 1] = tuning[s];
        }
    }

    TBitmap Expected;
};
