#include "audio/MMFFT.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double Pi = std::numbers::pi;

bool TableHolds(std::span<std::int32_t> Table, int Order)
{
    return Order >= 0 && Order <= 30 && Table.size() >= (std::size_t(1) << Order);
}

void FFTScale(std::size_t Count, float Factor, float* Data)
{
    for (std::size_t i = 0; i < Count; ++i)
        Data[i] *= Factor;
}

// Swaps the complex numbers at i and at its reversal once, from the lower index.
void FFTBitReverseComplex(int Order, const std::int32_t* Table, float* Data)
{
    const std::size_t count = std::size_t(1) << Order;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = std::size_t(Table[i]);
        if (i < j) {
            std::swap(Data[2 * i], Data[2 * j]);
            std::swap(Data[2 * i + 1], Data[2 * j + 1]);
        }
    }
}

// The twiddles come from a recurrence in double precision, which stays far below single
// precision's error over the longest table, instead of one sine and cosine per entry.
void FFTMakeKernelTwiddles(int Order, float* Table)
{
    const std::size_t n = std::size_t(1) << Order;
    const double theta = 2 * Pi / double(n);
    const double c1 = std::cos(theta), s1 = -std::sin(theta);
    const double c3 = std::cos(3 * theta), s3 = -std::sin(3 * theta);
    double wr = 1, wi = 0, w3r = 1, w3i = 0;
    for (std::size_t k = 1; k <= n / 4; ++k) {
        const double r = wr * c1 - wi * s1;
        wi = wr * s1 + wi * c1;
        wr = r;
        const double r3 = w3r * c3 - w3i * s3;
        w3i = w3r * s3 + w3i * c3;
        w3r = r3;
        float* entry = Table + 4 * (k - 1);
        entry[0] = float(wr);
        entry[1] = float(wi);
        entry[2] = float(w3r);
        entry[3] = float(w3i);
    }
}

void FFTMakeSplitTwiddles(int Order, float* Table)
{
    const std::size_t n = std::size_t(1) << Order;
    const double theta = Pi / double(n);
    const double c1 = std::cos(theta), s1 = std::sin(theta);
    double c = 1, s = 0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double r = c * c1 - s * s1;
        s = c * s1 + s * c1;
        c = r;
        Table[2 * (k - 1)] = float(0.5 * c);
        Table[2 * (k - 1) + 1] = float(0.5 - 0.5 * s);
    }
}

// A split-radix decimation-in-frequency step on L complex points: the even outputs go to the
// first half, outputs 4j + 1 and 4j + 3 to the last two quarters, each then transformed on its own.
// The results end in bit-reversed order. Stride is n / L, the step through the twiddles of n.
template <bool Inverse>
void FFTComplexKernel(float* Z, std::size_t L, const float* Twiddles, std::size_t Stride)
{
    if (L == 1)
        return;
    if (L == 2) {
        const float r = Z[0] - Z[2], i = Z[1] - Z[3];
        Z[0] += Z[2];
        Z[1] += Z[3];
        Z[2] = r;
        Z[3] = i;
        return;
    }
    const std::size_t q = L / 4;
    float* a = Z;
    float* b = Z + 2 * q;
    float* c = Z + 4 * q;
    float* d = Z + 6 * q;
    for (std::size_t k = 0; k < q; ++k) {
        const float ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
        const float cr = c[2 * k], ci = c[2 * k + 1], dr = d[2 * k], di = d[2 * k + 1];
        a[2 * k] = ar + cr;
        a[2 * k + 1] = ai + ci;
        b[2 * k] = br + dr;
        b[2 * k + 1] = bi + di;
        const float t1r = ar - cr, t1i = ai - ci, t2r = br - dr, t2i = bi - di;
        // Forward: u = t1 - i t2 feeds 4j + 1 and v = t1 + i t2 feeds 4j + 3; the inverse swaps them.
        float ur = t1r + t2i, ui = t1i - t2r, vr = t1r - t2i, vi = t1i + t2r;
        if constexpr (Inverse) {
            std::swap(ur, vr);
            std::swap(ui, vi);
        }
        if (k == 0) {
            c[0] = ur;
            c[1] = ui;
            d[0] = vr;
            d[1] = vi;
            continue;
        }
        const float* w = Twiddles + 4 * (k * Stride - 1);
        // The inverse turns the other way: the conjugate twiddles.
        const float w1i = Inverse ? -w[1] : w[1], w3i = Inverse ? -w[3] : w[3];
        c[2 * k] = ur * w[0] - ui * w1i;
        c[2 * k + 1] = ur * w1i + ui * w[0];
        d[2 * k] = vr * w[2] - vi * w3i;
        d[2 * k + 1] = vr * w3i + vi * w[2];
    }
    FFTComplexKernel<Inverse>(a, L / 2, Twiddles, Stride * 2);
    FFTComplexKernel<Inverse>(c, q, Twiddles, Stride * 4);
    FFTComplexKernel<Inverse>(d, q, Twiddles, Stride * 4);
}

// Turns Z, the n-point transform of the reals read as complex pairs, into the real transform's
// bins 1 .. n - 1, each pair k and n - k at once.
void FFTRealSplitForward(std::size_t n, const float* Twiddles, float* Data)
{
    for (std::size_t k = 1; k < n / 2; ++k) {
        const float A = Twiddles[2 * (k - 1)], B = Twiddles[2 * (k - 1) + 1];
        float* x = Data + 2 * k;
        float* y = Data + 2 * (n - k);
        const float d = x[0], e = x[1], p = y[0], f = y[1];
        const float l = e + f, delta = d - p;
        const float mu = delta * B + l * A, lambda = l * B - A * delta;
        x[0] = p + mu;
        y[0] = d - mu;
        x[1] = lambda - f;
        y[1] = lambda - e;
    }
    if (n >= 2)
        Data[n + 1] = -Data[n + 1];
}

// The forward split undone, doubled: Z[k] = (X[k] + conj X[n - k]) + i (X[k] - conj X[n - k])
// e^(pi i k/n), with bin 0 and bin n (in element 1) forming Z[0]. The doubling makes the
// unscaled inverse transform give N times the input, which the final 1/N scale takes back.
void FFTRealSplitInverse(std::size_t n, const float* Twiddles, float* Data)
{
    const float first = Data[0], nyquist = Data[1];
    Data[0] = first + nyquist;
    Data[1] = first - nyquist;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const float cosine = 2 * Twiddles[2 * (k - 1)], sine = 1 - 2 * Twiddles[2 * (k - 1) + 1];
        float* x = Data + 2 * k;
        float* y = Data + 2 * (n - k);
        const float d = x[0], e = x[1], p = y[0], f = y[1];
        const float l = e + f, delta = d - p;
        const float mu = delta * sine + l * cosine, nu = delta * cosine - l * sine;
        x[0] = d + p - mu;
        x[1] = e - f + nu;
        y[0] = d + p + mu;
        y[1] = f - e + nu;
    }
    if (n >= 2) {
        Data[n] *= 2;
        Data[n + 1] *= -2;
    }
}

} // namespace

float FFTWindowValue(int Kind, int i, int N)
{
    const double phi = 2 * Pi * i / N;
    const double d = double(2 * i - N) / (N + 1);
    switch (Kind) {
    case 1:
        return float(0.54 - 0.46 * std::cos(phi));
    case 2:
        return float(0.5 - 0.5 * std::cos(phi));
    case 3:
        return float(0.42 - 0.5 * std::cos(phi) + 0.08 * std::cos(2 * phi));
    case 4: {
        const double u = double(2 * i - N) / N;
        return float(std::exp2(-5 * u * u * std::numbers::log2e));
    }
    case 5:
        return float(1 - d * d);
    case 6:
        return float(1 - std::abs(d));
    default:
        return 1;
    }
}

bool BuildFFTWindow(std::span<std::int32_t> Table, int Kind, int Order)
{
    if (!TableHolds(Table, Order))
        return false;
    const int n = 1 << Order;
    for (int i = 0; i < n; ++i)
        Table[std::size_t(i)] = std::int32_t(std::floor(double(FFTWindowValue(Kind, i, n)) * 32767 + 0.5));
    return true;
}

bool BuildBitReverseTable(std::span<std::int32_t> Table, int Order)
{
    if (!TableHolds(Table, Order))
        return false;
    const std::uint32_t count = std::uint32_t(1) << Order;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t reversed = 0;
        for (int bit = 0; bit < Order; ++bit)
            reversed |= ((i >> bit) & 1) << (Order - 1 - bit);
        Table[i] = std::int32_t(reversed);
    }
    return true;
}

std::unique_ptr<TFFTPlan> CreateFFTPlan(int Order)
{
    if (Order <= 0 || Order >= 32)
        return nullptr;
    auto plan = std::make_unique<TFFTPlan>();
    plan->Order = Order;
    plan->N = std::size_t(1) << Order;
    plan->InvN = float(1.0 / double(plan->N));
    plan->BitReverse.resize(plan->N / 2);
    BuildBitReverseTable(plan->BitReverse, Order - 1);
    plan->KernelTwiddles.resize(plan->N / 2);
    FFTMakeKernelTwiddles(Order - 1, plan->KernelTwiddles.data());
    plan->SplitTwiddles.resize(plan->N / 2);
    FFTMakeSplitTwiddles(Order - 1, plan->SplitTwiddles.data());
    return plan;
}

void RealFFT(const TFFTPlan* Plan, std::span<float> Data, int Direction)
{
    if (!Plan || Data.size() < Plan->N)
        return;
    const std::size_t n = Plan->N / 2;
    float* data = Data.data();
    if (std::clamp(Direction, -1, 1) >= 0) {
        FFTComplexKernel<false>(data, n, Plan->KernelTwiddles.data(), 1);
        FFTBitReverseComplex(Plan->Order - 1, Plan->BitReverse.data(), data);
        data[0] += data[1];
        data[1] = 0;
        FFTRealSplitForward(n, Plan->SplitTwiddles.data(), data);
        return;
    }
    FFTRealSplitInverse(n, Plan->SplitTwiddles.data(), data);
    FFTComplexKernel<true>(data, n, Plan->KernelTwiddles.data(), 1);
    FFTBitReverseComplex(Plan->Order - 1, Plan->BitReverse.data(), data);
    FFTScale(Plan->N, Plan->InvN, data);
}
