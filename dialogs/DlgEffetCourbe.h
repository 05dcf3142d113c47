#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the bend and tremolo-bar dialogs share: a curve on a grid of 61 positions across the note, its
// type and value, the list of values to choose from and the label that shows the note's length.
class TFEffetCourbe : public TForm
{
public:
    static constexpr int PositionCount = 61;

    TLabel* LibNoteDuration;
    TListBox* ValueList;
    TButton* BT_OK;
    TButton* BT_Annuler;

    // The curve under edit: type 0 is no curve; a position without a point holds EmptyValue.
    uint8_t Type = 0;
    int Value = 0;
    std::array<int, PositionCount> PointValues{};
    std::array<int8_t, PositionCount> PointVibratos{};
    const int EmptyValue;

    void ClearPoints();

protected:
    // values: the texts of ValueList from the largest value down.
    TFEffetCourbe(TComponent* AOwner, const std::string& caption, const std::vector<std::string>& values,
                  int emptyValue);
};
