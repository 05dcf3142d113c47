#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

// a * b / c rounded to the nearest, halves away from zero, as the platform's fonts convert
// between points and pixels.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    const long long magnitude = (std::llabs(product) + half) / c;
    return int(product < 0 ? -magnitude : magnitude);
}

} // namespace

int TFont::Size() const
{
    return -MulDiv(height, 72, pixelsPerInch);
}

void TFont::SetSize(int points)
{
    height = -MulDiv(points, pixelsPerInch, 72);
}

void TFont::SetPixelsPerInch(int value)
{
    // A resolution of zero would make every size conversion divide by zero.
    pixelsPerInch = std::max(1, value);
}
