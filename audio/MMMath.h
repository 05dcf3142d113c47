#pragma once

// The floating-point helpers of the level, slider and meter controls and of the FFT tables, in the
// widest floating type. Log2, Log10 and Power are defined for positive arguments only; outside
// that they give the processor's invalid result (NaN or an infinity).

#include <cmath>

constexpr long double MaxExt(long double a, long double b)
{
    return b >= a ? b : a;
}

// The largest integer not above x.
inline int Floor(long double x)
{
    const long double whole = std::trunc(x);
    return static_cast<int>(whole) - (x - whole < 0 ? 1 : 0);
}

inline long double Log2(long double x)
{
    return std::log2(x);
}

inline long double Log10(long double x)
{
    return std::log10(x);
}

// Base raised to Exponent, for a Base above 0.
inline long double Power(long double Base, long double Exponent)
{
    return std::exp2(Exponent * std::log2(Base));
}
