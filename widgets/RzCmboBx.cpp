#include "widgets/RzCmboBx.h"

#include <algorithm>

TRzColorComboBox::TRzColorComboBox(TComponent* AOwner)
    : TPaintBox(AOwner), swatches{clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                  clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                  clBlue,  clFuchsia, clAqua,   clWhite, clBlack}
{
    SetBounds(0, 0, SwatchCount * SwatchSize, SwatchSize);
    OnPaint = [this](TObject*) { Paint(); };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) { Choose(x); };
}

void TRzColorComboBox::SetSelectedColor(TColor value)
{
    const auto basic = std::find(swatches.begin(), swatches.end() - 1, value);
    if (basic != swatches.end() - 1) {
        selected = static_cast<int>(basic - swatches.begin());
    } else {
        swatches.back() = value;
        selected = SwatchCount - 1;
    }
    Invalidate();
}

void TRzColorComboBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    for (int i = 0; i < SwatchCount; ++i) {
        const int x = i * SwatchSize;
        canvas.Brush().SetColor(i == selected ? clBlack : clSilver);
        canvas.FillRect(TRect{x, 0, x + SwatchSize, SwatchSize});
        canvas.Brush().SetColor(swatches[static_cast<size_t>(i)]);
        canvas.FillRect(TRect{x + 2, 2, x + SwatchSize - 2, SwatchSize - 2});
    }
}

void TRzColorComboBox::Choose(int x)
{
    const int index = x / SwatchSize;
    if (index < 0 || index >= SwatchCount || index == selected) {
        return;
    }
    selected = index;
    Invalidate();
}
