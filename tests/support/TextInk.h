#pragma once

#include "platform/ui/Graphics.h"

#include <algorithm>
#include <string>
#include <vector>

// Which pixels of a 400 by 60 picture, row by row, hold ink when a text is drawn in a font from
// the top of the blank picture, left columns in (for ink left of the first glyph's origin), in black.
inline std::vector<std::vector<bool>> InkedPixels(const TFont& font, const std::string& text, int left = 0)
{
    TBitmap picture;
    picture.SetSize(400, 60);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().Assign(font);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(left, 0, text);
    std::vector<std::vector<bool>> rows(static_cast<std::size_t>(picture.Height()),
                                        std::vector<bool>(static_cast<std::size_t>(picture.Width())));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = canvas.Pixels(x, y) != clWhite;
    return rows;
}

// Whether each of the first 400 columns holds ink when a text is drawn in a font from column 0 of
// a blank picture, in black.
inline std::vector<bool> InkedColumns(const TFont& font, const std::string& text)
{
    const std::vector<std::vector<bool>> rows = InkedPixels(font, text);
    std::vector<bool> columns(rows.front().size());
    for (const std::vector<bool>& row : rows)
        for (std::size_t x = 0; x < row.size(); ++x)
            if (row[x])
                columns[x] = true;
    return columns;
}

// The rightmost column a text inks in a font, drawn from column 0 of a blank picture in black; -1
// when it inks nothing.
inline int InkRight(const TFont& font, const std::string& text)
{
    const std::vector<bool> columns = InkedColumns(font, text);
    return int(std::find(columns.rbegin(), columns.rend(), true).base() - columns.begin()) - 1;
}
