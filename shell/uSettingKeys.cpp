#include "shell/uSettingKeys.h"

#include <climits>
#include <cmath>

int RoundSetting(double value)
{
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (!(rounded > double(INT_MIN)))
        return INT_MIN;
    if (!(rounded < double(INT_MAX)))
        return INT_MAX;
    return int(rounded);
}
