/*
 * Checks the real FFT and its tables against hand-worked values, pure tones, its own inverse and
 * numpy. A forward transform works in place: element 0 holds bin 0, elements 2k and 2k + 1 hold
 * the real and imaginary parts of bin k, and element 1 becomes 0 because the Nyquist bin is
 * dropped. The inverse does read element 1 as that bin, so a round trip restores only samples
 * without energy there. The plan fixes the length, two to the power of its order.
 */
#include "audio/MMFFT.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The ordinals of the window kinds.
constexpr int Rectangular = 0, Hamming = 1, Hanning = 2;

// The size has to be a power of two, since the order is its base-2 logarithm cut to a whole
// number: 8 samples give order 3. The argument is a copy, which the transform overwrites.
std::vector<float> Forward(std::vector<float> samples)
{
    const int order = int(std::log2(double(samples.size())));
    const auto plan = CreateFFTPlan(order);
    RealFFT(plan.get(), samples, 1);
    return samples;
}

// A plain function pointer takes only lambdas without captures, which is why n is handed to value
// as an argument.
std::vector<float> Samples(std::size_t n, double (*value)(std::size_t j, std::size_t n))
{
    std::vector<float> samples(n);
    for (std::size_t j = 0; j < n; ++j)
        samples[j] = float(value(j, n));
    return samples;
}

// Every element as expected, within single precision's error on transforms of this size.
void ExpectLayout(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "element " << i;
}

} // namespace

TEST(RealFFT, SmallTransformsWorkedByHand)
{
    const struct
    {
        const char* name;
        std::vector<float> samples, layout;
    } cases[] = {
        {"two points: the sum, then 0", {3, 5}, {8, 0}},
        // X1 = 1 - 2i - 3 + 4i; the middle bin X1 comes out of the split step with its sign turned.
        {"four points", {1, 2, 3, 4}, {10, 0, -2, 2}},
        // An impulse at 1 gives e^(-2 pi i k/8): bin 2 is -i, and bin 4 is not kept.
        {"impulse at one of eight",
         {0, 1, 0, 0, 0, 0, 0, 0},
         {1, 0, float(std::sqrt(0.5)), -float(std::sqrt(0.5)), 0, -1, -float(std::sqrt(0.5)),
          -float(std::sqrt(0.5))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLayout(Forward(c.samples), c.layout);
    }
}

TEST(RealFFT, PureInputsLandInTheirBin)
{
    for (std::size_t n : {16u, 64u, 1024u}) {
        SCOPED_TRACE(n);
        std::vector<float> ones(n, 0.0f), cosine(n, 0.0f), sine(n, 0.0f), nyquist(n, 0.0f);
        ones[0] = float(n);
        // Four whole cycles fall in bin 4, elements 8 and 9. With n = 16 the cosine gives a real
        // part of 8 and the sine an imaginary part of -8; the Nyquist bin is then 8, so bin 4 is
        // still kept.
        cosine[8] = float(n) / 2;
        sine[9] = -float(n) / 2;
        ExpectLayout(Forward(Samples(n, [](std::size_t, std::size_t) { return 1.0; })), ones);
        ExpectLayout(
            Forward(Samples(n, [](std::size_t j, std::size_t n) { return std::cos(2 * Pi * 4 * j / n); })),
            cosine);
        ExpectLayout(
            Forward(Samples(n, [](std::size_t j, std::size_t n) { return std::sin(2 * Pi * 4 * j / n); })),
            sine);
        // All its energy is in bin N/2, which is not kept.
        ExpectLayout(Forward(Samples(n, [](std::size_t j, std::size_t) { return j % 2 ? -1.0 : 1.0; })),
                     nyquist);
    }
}

TEST(RealFFT, InverseGivesTheSamplesBack)
{
    // Bin 0 = 10, bin 2 (the Nyquist bin, in element 1) = 1 - 2 + 3 - 4, bin 1 = -2 + 2i.
    std::vector<float> bins{10, -2, -2, 2};
    const auto plan = CreateFFTPlan(2);
    // The inverse also divides by N, and bin 1 counts twice for its mirror image: sample 0 is (10
    // - 2 - 2 - 2) / 4 = 1.
    RealFFT(plan.get(), bins, -1);
    ExpectLayout(bins, {1, 2, 3, 4});

    // Without energy at the Nyquist frequency, a forward transform followed by an inverse one is
    // the identity.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<float> samples(256);
    // Equal neighbours cancel in x0 - x1 + x2 - ..., which is the Nyquist bin, so the forward
    // transform loses nothing here.
    for (std::size_t j = 0; j < samples.size(); j += 2)
        samples[j] = samples[j + 1] = value(random);
    auto round = samples;
    const auto plan8 = CreateFFTPlan(8);
    RealFFT(plan8.get(), round, 1);
    RealFFT(plan8.get(), round, -1);
    ExpectLayout(round, samples);
}

TEST(RealFFT, MissingPlanOrShortDataChangesNothing)
{
    const std::vector<float> samples{1, 2, 3, 4, 5, 6, 7};
    auto data = samples;
    RealFFT(nullptr, data, 1);
    EXPECT_EQ(data, samples);
    const auto plan = CreateFFTPlan(3);
    RealFFT(plan.get(), data, 1);
    EXPECT_EQ(data, samples);
}

TEST(FFTPlan, OrdersOutsideOneToThirtyOneGiveNone)
{
    EXPECT_EQ(CreateFFTPlan(-1), nullptr);
    EXPECT_EQ(CreateFFTPlan(0), nullptr);
    EXPECT_EQ(CreateFFTPlan(32), nullptr);
    const auto plan = CreateFFTPlan(1);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->N, 2u);
    EXPECT_EQ(plan->InvN, 0.5f);
}

TEST(FFTTables, WindowsAndBitReversalOfOrderThree)
{
    const struct
    {
        const char* name;
        int kind;
        // Entries are the window scaled to 32767 and rounded: Hanning at 1 is 32767 x (1 - cos
        // 45°) / 2 = 4798.6, stored as 4799. The period is 8 and not 7, so the peak stands alone
        // at entry 4.
        std::vector<std::int32_t> table;
    } windows[] = {
        {"Hanning", Hanning, {0, 4799, 16384, 27968, 32767, 27968, 16384, 4799}},
        {"Hamming", Hamming, {2621, 7036, 17694, 28352, 32767, 28352, 17694, 7036}},
        {"rectangular", Rectangular, std::vector<std::int32_t>(8, 32767)},
        {"unknown kind", 7, std::vector<std::int32_t>(8, 32767)},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::vector<std::int32_t> table(8, -1);
        ASSERT_TRUE(BuildFFTWindow(table, w.kind, 3));
        EXPECT_EQ(table, w.table);
    }

    std::vector<std::int32_t> reversal(8, -1);
    ASSERT_TRUE(BuildBitReverseTable(reversal, 3));
    // Each index has its three bits reversed: 1 = 001 becomes 100 = 4, and 3 = 011 becomes 110 =
    // 6.
    EXPECT_EQ(reversal, (std::vector<std::int32_t>{0, 4, 2, 6, 1, 5, 3, 7}));
}

TEST(FFTTables, TooShortATableIsLeftAlone)
{
    // Order 3 needs 8 entries. All seven must still be -1 afterwards, so a refusal may not leave a
    // partly filled table.
    std::vector<std::int32_t> table(7, -1);
    EXPECT_FALSE(BuildFFTWindow(table, Hanning, 3));
    EXPECT_FALSE(BuildBitReverseTable(table, 3));
    EXPECT_FALSE(BuildBitReverseTable(table, -1));
    EXPECT_EQ(table, std::vector<std::int32_t>(7, -1));
}

TEST(FFTTables, WindowValuesAtTheirKnownPoints)
{
    // N = 4: d = (2i - 4) / 5, so i = 0 gives d = -0.8 and i = 2 gives d = 0.
    const struct
    {
        const char* name;
        // Welch is 1 - d² and Parzen 1 - |d|. The Gaussian does not use this d: -5 x 0.64 would
        // give an exponent of -3.2, while the expected -5 fits (2i - 4) / 4 = -1, squared.
        int kind, i;
        float value;
    } cases[] = {
        {"Blackman at 0", 3, 0, 0.0f},          {"Blackman at the middle", 3, 2, 1.0f},
        {"Gaussian at the middle", 4, 2, 1.0f}, {"Gaussian at 0: exp(-5)", 4, 0, float(std::exp(-5.0))},
        {"Welch at 0: 1 - 0.64", 5, 0, 0.36f},  {"Parzen at 0: 1 - 0.8", 6, 0, 0.2f},
        {"Parzen at the middle", 6, 2, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FFTWindowValue(c.kind, c.i, 4), c.value, 1e-6) << c.name;
}

namespace {

// Runs Debian's numpy over every input in the folder; false when it could not.
bool RunNumpy(const std::string& folder)
{
    // FRETSCRIPT_SOURCE_DIR has to be a string literal, as the pieces are joined at compile time.
    // The single quotes keep a folder path with spaces in one argument.
    const std::string command =
        "/usr/bin/python3 " FRETSCRIPT_SOURCE_DIR "/tests/audio/rfft_check.py '" + folder + "'";
    return std::system(command.c_str()) == 0;
}

template <class T> std::string Bytes(const std::vector<T>& values)
{
    // The length is passed because the bytes of a number can be zero; they stay in the machine's
    // own byte order.
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

} // namespace

TEST(RealFFT, AgreesWithNumpyOnRandomImpulseAndChirpInputs)
{
    TempFolder folder;
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> noise(-1, 1);
    std::vector<std::pair<std::string, std::vector<float>>> inputs;
    for (std::size_t n = 8; n <= 16384; n *= 2) {
        std::vector<float> randomInput(n), impulse(n, 0.0f), chirp(n);
        for (float& x : randomInput)
            x = noise(random);
        impulse[n / 3] = 1;
        // Sweeps from 0 up to the Nyquist frequency.
        for (std::size_t j = 0; j < n; ++j)
            chirp[j] = float(std::cos(Pi * double(j) * double(j) / double(2 * n)));
        for (auto& [kind, samples] :
             {std::pair{"random", randomInput}, std::pair{"impulse", impulse}, std::pair{"chirp", chirp}})
            inputs.emplace_back(kind + std::to_string(n), samples);
    }
    // The inputs are all written first, so python starts once for the 36 of them, three for each
    // of twelve sizes. The file names, such as chirp1024, have to stay distinct.
    for (const auto& [name, samples] : inputs)
        WriteTestFile(folder.File(name + ".in"), Bytes(samples));
    // The system's python, which scripts/install-deps.sh gives numpy; a python of the user's own
    // found first on the path may lack it.
    ASSERT_TRUE(RunNumpy(folder.Path())) << "/usr/bin/python3 with numpy (python3-numpy) is needed";

    for (const auto& [name, samples] : inputs) {
        SCOPED_TRACE(name);
        const std::string expectedBytes = ReadTestFile(folder.File(name + ".out"));
        ASSERT_EQ(expectedBytes.size(), samples.size() * sizeof(double));
        std::vector<double> expected(samples.size());
        std::memcpy(expected.data(), expectedBytes.data(), expectedBytes.size());
        const std::vector<float> actual = Forward(samples);

        // The tolerance scales with the largest bin, as rounding error grows with the values. An
        // impulse of 1 has magnitude 1 in its bins, so there an element has to be within 1e-5.
        double largest = 0, error = 0;
        for (std::size_t k = 0; k < samples.size(); k += 2)
            largest = std::max(largest, std::hypot(expected[k], expected[k + 1]));
        for (std::size_t i = 0; i < samples.size(); ++i)
            error = std::max(error, std::abs(double(actual[i]) - expected[i]));
        EXPECT_LT(error, 1e-5 * largest);
    }
}
