#pragma once

#include <vector>

// The rows of one line of the score view, top to bottom: a row for each drawn track, the lyrics
// track's taller than the others by the room its lyric lines take. Vertical scroll positions count
// rows, line after line; the stack turns a position into the score y where its row starts and back.
class TRowStack
{
public:
    // Takes the heights of a line's rows, top to bottom.
    void Assign(const std::vector<int>& heights);

    int Count() const { return static_cast<int>(tops.size()) - 1; }
    // A line's height: its rows together.
    int LineHeight() const { return tops.back(); }
    // The top of the row (1 for the first of a line) from the line's top.
    int Top(int row) const;
    int TallestRow() const;

    // The row of the line (from 1) that a scroll position shows at the view's top.
    int Row(int position) const;
    // The score y where the row at a scroll position starts.
    int Y(int position) const;
    // The height of the row at a scroll position.
    int Height(int position) const;
    // The scroll position of the row that holds the score y; 0 above the first line and with no row.
    int Position(int y) const;

    bool operator==(const TRowStack&) const = default;

private:
    // tops[k - 1] is where row k starts in its line; the last one is the line's height.
    std::vector<int> tops{0};
};
