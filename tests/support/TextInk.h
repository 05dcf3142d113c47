#pragma once

#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <string>

// The rightmost column a text inks in a font, drawn from column 0 of a blank picture in black; -1
// when it inks nothing.
inline int InkRight(const TFont& font, const std::string& text)
{
    TBitmap picture;
    picture.SetSize(400, 60);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().Assign(font);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, text);
    int right = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (canvas.Pixels(x, y) != clWhite)
                right = std::max(right, x);
    return right;
}
