/*
 * Turns row heights into running sums, so a row's height is the difference of two neighbouring
 * tops and a position splits into whole lines plus a row by division by the row count.
 */
#include "render/uRowStack.h"

#include <algorithm>

void TRowStack::Assign(const std::vector<int>& heights)
{
    tops.assign(1, 0);
    for (const int height : heights) {
        tops.push_back(tops.back() + height);
    }
}

int TRowStack::Top(int row) const
{
    // The clamp also admits Count() + 1, whose top is the line's height; the height methods need
    // it for the last row.
    return tops[static_cast<std::size_t>(std::clamp(row - 1, 0, Count()))];
}

int TRowStack::TallestRow() const
{
    int tallest = 0;
    for (int row = 1; row <= Count(); ++row) {
        tallest = std::max(tallest, Top(row + 1) - Top(row));
    }
    return tallest;
}

int TRowStack::Row(int position) const
{
    return Count() > 0 ? std::max(position, 0) % Count() + 1 : 1;
}

int TRowStack::Y(int position) const
{
    if (Count() == 0) {
        return 0;
    }
    position = std::max(position, 0);
    return position / Count() * LineHeight() + Top(Row(position));
}

int TRowStack::Height(int position) const
{
    const int row = Row(position);
    return Top(row + 1) - Top(row);
}

int TRowStack::Position(int y) const
{
    if (Count() == 0 || LineHeight() <= 0 || y <= 0) {
        return 0;
    }
    const int line = y / LineHeight();
    const int inLine = y - line * LineHeight();
    // The last row of the line whose top lies at or above the y.
    const auto after = std::upper_bound(tops.begin(), tops.end() - 1, inLine);
    return line * Count() + static_cast<int>(after - tops.begin()) - 1;
}
