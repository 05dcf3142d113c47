#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// A colour chooser without names: a row of swatches of the basic colours, the chosen one framed. A
// colour given that is not among them takes the last swatch, so it is shown and kept as it is.
class TRzColorComboBox : public TPaintBox
{
public:
    static constexpr int SwatchSize = 16;
    static constexpr int SwatchCount = 17;

    explicit TRzColorComboBox(TComponent* AOwner);

    TColor SelectedColor() const { return swatches[selected]; }
    void SetSelectedColor(TColor value);

private:
    void Paint();
    void Choose(int x);

    // The sixteen basic colours, then a place for any other colour.
    std::array<TColor, SwatchCount> swatches;
    int selected = 0;
};

// A drop-down list of texts that cannot be edited, used through its items and ItemIndex.
class TRzLineComboBox : public TComboBox
{
public:
    explicit TRzLineComboBox(TComponent* AOwner) : TComboBox(AOwner) { SetStyle(csDropDownList); }
};
