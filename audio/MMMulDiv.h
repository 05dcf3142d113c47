#pragma once

// Multiply-divide on integers through a wider intermediate, so that a product that overflows its
// type still divides correctly: sample counts times rates, byte counts times milliseconds.

#include <cstdint>

// (a x b) div c on the 64-bit product, the quotient truncated toward zero.
constexpr std::int32_t MulDiv32(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return static_cast<std::int32_t>(std::int64_t{a} * b / c);
}

// (a x b) / c to the nearest integer, halves away from zero: the truncated quotient moves by one
// when the doubled remainder reaches the divisor, whatever the signs.
constexpr std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int64_t product = std::int64_t{a} * b;
    return static_cast<std::int32_t>(product / c + 2 * (product % c) / c);
}

// a shifted right by n mod 32 places, the sign bit copied in.
constexpr std::int32_t ShiftRight(std::int32_t a, int n)
{
    return a >> (n & 31);
}

// (a x b) / c truncated toward zero; the product is taken in the widest floating type, so it never
// overflows, at the cost of the low bits of very large results.
constexpr std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return static_cast<std::int64_t>(static_cast<long double>(a) * static_cast<long double>(b) /
                                     static_cast<long double>(c));
}
