/*
 * Checks the pair of allpass chains that Quill::designHilbertPair builds for a sample rate, whose
 * outputs should stay 90 degrees apart across the band. Some tests compare the design's figures
 * and coefficients with fixed numbers. Others multiply the sections' responses into one chain
 * response and measure magnitude and phase. The rest run samples through processAllpassChain,
 * where the caller owns the state array and passes the same one for every sample. Each test makes
 * its own design, so none depends on another.
 */
#include "frequency_response.h"
#include "hilbert_allpass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// Sections run in series, so their responses multiply; an empty path would give 1.
std::complex<double> chainResponse (const std::vector<Quill::BiquadCoefficients>& path, double radiansPerSample)
{
    std::complex<double> h = 1.0;
    // The address of b0 is read as an array of five doubles, so the struct must keep b0, b1, a1,
    // b2, a2 adjacent and in this order.
    for (const auto& section : path)
        h *= biquadResponse (&section.b0, radiansPerSample);
    return h;
}

// Phase by which path A leads path B, in degrees, in (-180, 180].
double phaseLeadDegrees (const Quill::HilbertDesign& design, double fs, double hz)
{
    const double w = 2.0 * pi * hz / fs;
    // Dividing the responses subtracts the phases before arg wraps the result. Subtracting two
    // wrapped angles could be off by a full turn: -170 for A and 100 for B give -270, where the
    // lead is 90.
    return std::arg (chainResponse (design.pathA, w) / chainResponse (design.pathB, w)) * 180.0 / pi;
}
} // namespace

TEST (HilbertDesign, FiguresAtCommonRates)
{
    const struct
    {
        double fs, k, q;
        // Both m and pairs follow from the order n: 18 gives 18 | 1 = 19 and 18 >> 1 = 9. In each
        // row the two section counts add up to m, and flip is set where path A is the longer one.
        int n, m, pairs, sectionsA, sectionsB;
        bool flip;
    } cases[] = {
        { 22050, 0.885370, 0.0946068, 17, 17, 8, 8, 9, false },
        { 44100, 0.917524, 0.113301, 18, 19, 9, 10, 9, true },
        { 48000, 0.920807, 0.115610, 18, 19, 9, 10, 9, true },
        { 88200, 0.940954, 0.132257, 20, 21, 10, 10, 11, false },
        { 96000, 0.943333, 0.134581, 20, 21, 10, 10, 11, false },
        { 192000, 0.959591, 0.153565, 21, 21, 10, 10, 11, false },
    };
    for (const auto& c : cases)
    {
        const Quill::HilbertDesign d = Quill::designHilbertPair (c.fs);
        EXPECT_NEAR (d.selectivity, c.k, 0.0000005) << c.fs;
        EXPECT_NEAR (d.nome, c.q, 0.0000005) << c.fs;
        EXPECT_EQ (d.order, c.n) << c.fs;
        EXPECT_EQ (d.order | 1, c.m) << c.fs;
        EXPECT_EQ (d.order >> 1, c.pairs) << c.fs;
        EXPECT_EQ (d.pathA.size(), (size_t) c.sectionsA) << c.fs;
        EXPECT_EQ (d.pathB.size(), (size_t) c.sectionsB) << c.fs;
        EXPECT_EQ (d.flipped, c.flip) << c.fs;
    }

    const Quill::HilbertDesign highest = Quill::designHilbertPair (384000);
    EXPECT_EQ (highest.pathA.size(), 12u);
    EXPECT_EQ (highest.pathB.size(), 11u);
    EXPECT_TRUE (highest.flipped);
}

TEST (HilbertDesign, CoefficientsAt44100)
{
    const Quill::HilbertDesign d = Quill::designHilbertPair (44100);
    // The same number is the first coefficient of path B below.
    EXPECT_NEAR (d.warp, -0.875787204464, 1e-11);

    const double expectedA[] = { -0.807127959842, -0.921072399898, -0.565434879165, -0.968899369452, -0.156559901926,
                                 -0.988046202497, 0.345759785795,  -0.995745579632, 0.854873108625,  -0.999314069295 };
    const double expectedB[] = { -0.875787204464, -0.706393107862, -0.950297387663, -0.380487450799, -0.980646705512,
                                 0.091591993783,  -0.99272832868,  0.596335073465,  -0.997784808883 };
    // These must stop the test on a mismatch, because the loops below index the expected arrays by
    // the path's own size.
    ASSERT_EQ (d.pathA.size(), std::size (expectedA));
    ASSERT_EQ (d.pathB.size(), std::size (expectedB));

    // Expects a first-order allpass, (c + z^-1) / (1 + c z^-1), held in a biquad record with b2
    // and a2 at 0. The sign multiplies the numerator only, so a flipped section keeps its pole and
    // unit magnitude and just inverts its output.
    const auto expectSection = [] (const Quill::BiquadCoefficients& s, double c, double sign, const char* where)
    {
        EXPECT_NEAR (s.b0, sign * c, 1e-11) << where;
        EXPECT_EQ (s.b1, sign) << where;
        EXPECT_NEAR (s.a1, c, 1e-11) << where;
        EXPECT_EQ (s.b2, 0.0) << where;
        EXPECT_EQ (s.a2, 0.0) << where;
    };
    for (size_t i = 0; i < d.pathA.size(); ++i)
        expectSection (d.pathA[i], expectedA[i], 1.0, ("A" + std::to_string (i)).c_str());
    // The first section of path B is stored negated (the sign flip at this rate).
    for (size_t i = 0; i < d.pathB.size(); ++i)
        expectSection (d.pathB[i], expectedB[i], i == 0 ? -1.0 : 1.0, ("B" + std::to_string (i)).c_str());
}

// Both chains are allpass, and A leads B by 90 degrees across 20 Hz to 0.4 fs. The
// bounds at 44.1, 48 and 192 kHz are the design targets, the others pin this design's
// own figures; all are given to two digits, hence the half-unit allowance.
TEST (HilbertDesign, QuadratureAcrossTheBand)
{
    const struct
    {
        double fs, maxDeviationDegrees;
    } cases[] = {
        { 22050, 0.0102 }, { 44100, 0.0074 },  { 48000, 0.0081 },  { 88200, 0.0056 },
        { 96000, 0.0061 }, { 192000, 0.0123 }, { 384000, 0.0093 },
    };
    for (const auto& c : cases)
    {
        const Quill::HilbertDesign d = Quill::designHilbertPair (c.fs);
        const double lo = 20.0, hi = 0.4 * c.fs;
        const int points = 4000;
        double worst = 0.0;
        for (int i = 0; i <= points; ++i)
        {
            // Spaces the points evenly in pitch, both ends included: i = 0 gives 20 Hz and i =
            // points gives 0.4 fs. At 44100 the middle point is sqrt (20 * 17640), about 594 Hz.
            // Linear steps would leave the low end thinly covered.
            const double hz = lo * std::pow (hi / lo, (double) i / points);
            const double w = 2.0 * pi * hz / c.fs;
            EXPECT_NEAR (std::abs (chainResponse (d.pathA, w)), 1.0, 1e-12);
            EXPECT_NEAR (std::abs (chainResponse (d.pathB, w)), 1.0, 1e-12);
            worst = std::max (worst, std::abs (phaseLeadDegrees (d, c.fs, hz) - 90.0));
        }
        // The added 0.00005 is half a unit in the fourth decimal, the last one the bounds are
        // given to.
        EXPECT_LE (worst, c.maxDeviationDegrees + 0.00005) << c.fs;
    }

    // Outside the band the difference drifts away from 90 degrees.
    const Quill::HilbertDesign d = Quill::designHilbertPair (44100);
    EXPECT_NEAR (phaseLeadDegrees (d, 44100, 5.0), 111.0, 1.0);
    EXPECT_NEAR (phaseLeadDegrees (d, 44100, 0.49 * 44100), 34.0, 1.0);
}

TEST (HilbertDesign, HalfMagnitudeOfAnalyticSineAt1kHz)
{
    const double fs = 44100;
    const Quill::HilbertDesign d = Quill::designHilbertPair (fs);
    // One state value per section, starting from silence.
    std::vector<double> stateA (d.pathA.size()), stateB (d.pathB.size());
    double lowest = 1.0, highest = 0.0;
    for (int n = 0; n < (int) fs; ++n)
    {
        const double x = 0.5 * std::sin (2.0 * pi * 1000.0 * n / fs);
        const double a = Quill::processAllpassChain (d.pathA.data(), (int) d.pathA.size(), stateA.data(), 1, x);
        const double b = Quill::processAllpassChain (d.pathB.data(), (int) d.pathB.size(), stateB.data(), 1, x);
        // Measures the second half only, once the start-up transient has died away. The slowest
        // section of path A at this rate has its pole at about 0.99931, which decays to less than
        // 1e-6 in 22050 samples.
        if (n >= (int) fs / 2)
        {
            // With a and b equal in amplitude and 90 degrees apart, a^2 + b^2 stays constant, so
            // an input of amplitude 0.5 gives 0.25 at every sample. An error in the phase
            // difference shows up as ripple around that value.
            const double amplitude = 0.5 * std::sqrt (a * a + b * b);
            lowest = std::min (lowest, amplitude);
            highest = std::max (highest, amplitude);
        }
    }
    EXPECT_GE (lowest, 0.249992);
    EXPECT_LE (highest, 0.250008);
}

// Several channels share one state array, section-major: channels must not interact.
TEST (HilbertDesign, InterleavedChannelsRunIndependently)
{
    const Quill::HilbertDesign d = Quill::designHilbertPair (48000);
    const int count = (int) d.pathA.size();
    // The shared array holds two values per section. Channel 0 starts at offset 0 and channel 1 at
    // offset 1, both with a stride of 2.
    std::vector<double> shared ((size_t) count * 2), alone ((size_t) count);
    for (int n = 0; n < 200; ++n)
    {
        const double x = std::sin (0.1 * n);
        const double y0 = Quill::processAllpassChain (d.pathA.data(), count, shared.data(), 2, x);
        // The second channel gets a different signal, so state leaking from it would alter channel
        // 0 on a later sample.
        Quill::processAllpassChain (d.pathA.data(), count, shared.data() + 1, 2, -3.0 * x + 0.2);
        // Exact equality is fair here, since both runs do the same arithmetic on the same input
        // and differ only in stride.
        EXPECT_EQ (y0, Quill::processAllpassChain (d.pathA.data(), count, alone.data(), 1, x)) << n;
    }
}

// Rates no host uses must not make the order computation undefined or huge.
TEST (HilbertDesign, NonsenseRatesGiveBoundedChains)
{
    // Covers zero, negative, tiny, huge and non-finite rates. The limit of 64 sections in total
    // leaves ample room above the 23 that 384000 needs.
    for (double fs : { 0.0, -48000.0, 1.0, 1e12, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity() })
    {
        const Quill::HilbertDesign d = Quill::designHilbertPair (fs);
        EXPECT_GE (d.pathB.size(), 1u) << fs;
        EXPECT_LE (d.pathA.size() + d.pathB.size(), 64u) << fs;
    }
}
