#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The kit's spectral routines: the analysis windows, a bit-reversal table, and a real-input FFT
// of N = 2^m points computed through an N/2-point complex FFT.
//
// Window kinds are the ordinals of TMMFFTWindow: 0 rectangular, 1 Hamming, 2 Hanning, 3 Blackman,
// 4 Gaussian, 5 Welch, 6 Parzen; any other value is the rectangular window.

// The window's value at sample i of N, in single precision. The Hamming and Hanning windows are
// periodic: they do not come back to their first value at i = N - 1.
float FFTWindowValue(int Kind, int i, int N);

// Fills the first 2^Order entries with the window in fixed point (32767 = 1.0). False, and nothing
// written, when Order is outside 0 .. 30 or the table is shorter than that.
bool BuildFFTWindow(std::span<std::int32_t> Table, int Kind, int Order);

// Entry i of 2^Order is i with its Order lowest bits in reverse order. False, and nothing written,
// when Order is outside 0 .. 30 or the table is shorter than that.
bool BuildBitReverseTable(std::span<std::int32_t> Table, int Order);

// The tables of one transform length, made once so that a transform computes no sine.
struct TFFTPlan
{
    int Order = 0;
    std::size_t N = 0;
    float InvN = 0;
    // Of order m - 1: it puts the half-size complex transform's results in natural order.
    std::vector<std::int32_t> BitReverse;
    // For k = 1 .. N/8 the pair e^(-2 pi i k/n), e^(-2 pi i 3k/n) with n = N/2, at 4 (k - 1).
    std::vector<float> KernelTwiddles;
    // For k = 1 .. N/4 the pair 0.5 cos (pi k/n), 0.5 - 0.5 sin (pi k/n), at 2 (k - 1).
    std::vector<float> SplitTwiddles;
};

// A plan for 2^Order points; none when Order is outside 1 .. 31.
std::unique_ptr<TFFTPlan> CreateFFTPlan(int Order);

// Transforms the plan's N reals in place; nothing without a plan or with fewer than N values.
// Forward (Direction >= 0): bin k (0 <= k < N/2) of X[k] = sum x[j] e^(-2 pi i jk/N), unscaled,
// at elements 2k (real) and 2k + 1 (imaginary), except that element 0 holds bin 0 and element 1
// holds 0: bin N/2 is not kept.
// Inverse (Direction < 0): takes that layout, with bin N/2 (real) in element 1, and gives back
// the N reals.
void RealFFT(const TFFTPlan* Plan, std::span<float> Data, int Direction);
