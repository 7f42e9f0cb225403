/*
 * Checks the biquad coefficients that Quill::DSP::prewarped writes, both against fixed numbers and
 * against what an analog prototype does at chosen frequencies. Each test gets its record through
 * design(), in the order b0, b1, a1, b2, a2. Gains at DC and Nyquist are then taken from sums of
 * the coefficients, gains elsewhere through biquadResponse. The expected gains come from closed
 * formulas written out here, not from the design code. The tests share only constants and helpers,
 * so they can run in any order.
 */
#include "dsp.h"
#include "frequency_response.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using Quill::DSP::PrototypeFilterType;
using Coefficients = std::array<double, 5>;

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double minimumQ = 0.7071067811865475;
// Lies 1e-6 above minimumQ, so a design with the default q falls on the non-resonant side.
constexpr double resonanceSwitchQ = 0.7071077811865476;

Coefficients design (PrototypeFilterType type, double fs, double f, double q = minimumQ)
{
    // Filled with a value that no expected record holds, so a coefficient that prewarped leaves
    // unwritten fails a comparison instead of passing as a stray 0.
    Coefficients c { -99.0, -99.0, -99.0, -99.0, -99.0 };
    Quill::DSP::prewarped (c.data(), type, fs, f, q);
    return c;
}

double magnitudeAt (const Coefficients& c, double fs, double hz)
{
    // Hz become radians per sample here: fs / 2 maps to pi.
    return std::abs (biquadResponse (c.data(), twoPi * hz / fs));
}

// The analog second-order low pass's magnitude, independent of the code under test.
double analogLowPass (double omega, double cutoff, double q)
{
    // Only the ratio counts, so both frequencies may be in rad/s or both in Hz. At r = 1 the first
    // term vanishes and the gain is q, which the high-pass test relies on.
    const double r = omega / cutoff;
    return 1.0 / std::sqrt ((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q));
}
} // namespace

TEST (FilterDesign, ReferenceCoefficients)
{
    const struct
    {
        PrototypeFilterType type;
        double fs, f, q;
        Coefficients expected;
    } cases[] = {
        { Quill::DSP::HighPass2,
          48000,
          100,
          minimumQ,
          { 0.99081477859, -1.98162955718, -1.98148798935, 0.99081477859, 0.98165776278 } },
        { Quill::DSP::HighPass2,
          44100,
          1000,
          1.4142135623730951,
          { 0.950433555088, -1.90086711018, -1.8847924539, 0.950433555088, 0.904085653614 } },
        { Quill::DSP::LowPass2,
          48000,
          10000,
          minimumQ,
          { 0.501623915509, 0.200703411977, -0.462129043527, -0.0273710126131, 0.1370853584 } },
        { Quill::DSP::LowPass2,
          48000,
          10000,
          1.2,
          { 0.652719535119, 0.281284732061, -0.419435612036, -0.034800866645, 0.318639012571 } },
        { Quill::DSP::LowPass2,
          44100,
          35000,
          minimumQ,
          { 0.983376202339, 0.384744933333, 0.364848149971, -0.0742416753745, -0.0709686896731 } },
        { Quill::DSP::LowPass1, 48000, 1000, minimumQ, { 0.100485567744, 0.0223376768974, -0.877176755359, 0, 0 } },
        { Quill::DSP::HighPass1, 48000, 1000, minimumQ, { 0.938488231496, -0.938488231496, -0.876976462993, 0, 0 } },
        { Quill::DSP::AllPass1, 48000, 1000, minimumQ, { -0.876976462993, 1, -0.876976462993, 0, 0 } },
        { Quill::DSP::FlatFirstOrderA, 48000, 1000, minimumQ, { 1, -0.876976462993, -0.876976462993, 0, 0 } },
        { Quill::DSP::FlatFirstOrderB, 48000, 1000, minimumQ, { 1, -0.876976462993, -0.876976462993, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        // The tolerance below is relative, so an expected 0 allows no error: the first-order types
        // must give b2 and a2 of exactly 0.
        const Coefficients actual = design (c.type, c.fs, c.f, c.q);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR (actual[i], c.expected[i], 1e-9 * std::abs (c.expected[i]))
                << "type " << c.type << " fs " << c.fs << " f " << c.f << " q " << c.q << " coefficient " << i;
    }
}

TEST (FilterDesign, UnknownTypesGiveIdentity)
{
    for (int type : { 0, 8, 9, -1, -100, 1000 })
    {
        const Coefficients c = design (static_cast<PrototypeFilterType> (type), 48000, 1000, 1.0);
        // Compared exactly: b0 = 1 with the rest 0 passes the input through unchanged.
        EXPECT_EQ (c, (Coefficients { 1, 0, 0, 0, 0 })) << type;
    }
}

// Unit gain at DC and the prototype's own Nyquist gain, over the compressor's whole
// high-cut range, including cutoffs above Nyquist and resonant settings.
TEST (FilterDesign, LowPass2HasUnitDcGainAndPrototypeNyquistGain)
{
    for (double fs : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        for (double f : { 2500.0, 6000.0, 10000.0, 20000.0, 35000.0 })
            for (double q : { minimumQ, 0.9, 1.2, 1.4142135623730951 })
            {
                const Coefficients c = design (Quill::DSP::LowPass2, fs, f, q);
                // At DC z^-1 is 1, so the gain is the plain sum of the numerator over that of the
                // denominator. At Nyquist z^-1 is -1 and its square is 1, so only b1 and a1 change
                // sign.
                const double dc = (c[0] + c[1] + c[3]) / (1.0 + c[2] + c[4]);
                const double nyquist = (c[0] - c[1] + c[3]) / (1.0 - c[2] + c[4]);
                // For fs 48000, f 10000 and q = minimumQ the ratio is 2.4, and g is 1 / sqrt (1 +
                // 2.4^4), about 0.171.
                double g = analogLowPass (twoPi * fs / 2.0, twoPi * f, q);
                // The expected gain is held at least 1e-6 away from 1; a g of exactly 1 goes up to
                // 1.000001.
                if (std::abs (g - 1.0) < 0.000001)
                    g = g < 1.0 ? 0.999999 : 1.000001;
                EXPECT_NEAR (dc, 1.0, 1e-9) << fs << " " << f << " " << q;
                EXPECT_NEAR (nyquist, g, 1e-9 * g) << fs << " " << f << " " << q;
            }
}

// The switch sits exactly at 0.7071077811865476: at and below it the non-resonant
// branch, above it the resonant one, and the two designs nearly agree there.
TEST (FilterDesign, LowPass2ResonanceSwitch)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
        for (double f : { 2500.0, 10000.0, 35000.0 })
        {
            // The outer two q values are the doubles next to the switch value, so q moves by only
            // about 1e-16 and a much larger change in the coefficients has to come from the choice
            // of branch.
            const Coefficients below = design (Quill::DSP::LowPass2, fs, f, std::nextafter (resonanceSwitchQ, 0.0));
            const Coefficients at = design (Quill::DSP::LowPass2, fs, f, resonanceSwitchQ);
            const Coefficients above = design (Quill::DSP::LowPass2, fs, f, std::nextafter (resonanceSwitchQ, 2.0));
            double sameSide = 0.0, acrossSwitch = 0.0;
            for (size_t i = 0; i < 5; ++i)
            {
                sameSide = std::max (sameSide, std::abs (at[i] - below[i]));
                acrossSwitch = std::max (acrossSwitch, std::abs (above[i] - at[i]));
            }
            EXPECT_LT (sameSide, 1e-12) << fs << " " << f;
            // This lower bound shows that a different branch ran; without it, a switch sitting at
            // some other q would go unnoticed.
            EXPECT_GT (acrossSwitch, 1e-7) << fs << " " << f;
            EXPECT_LT (acrossSwitch, 1e-4) << fs << " " << f;
        }
}

// The high pass matches the analog prototype at its cutoff and at the square root of
// the cutoff in rad/s (3.99 Hz for a 100 Hz cutoff). The low match frequency sits where
// the poles are close to z = 1, so the response is evaluated less accurately there.
TEST (FilterDesign, HighPass2MatchesPrototypeAtTwoFrequencies)
{
    const struct
    {
        double fs, f, q;
    } cases[] = {
        { 48000, 100, minimumQ }, { 44100, 20, minimumQ },   { 44100, 1000, 1.4142135623730951 },
        { 96000, 300, 1.0 },      { 22050, 1000, minimumQ }, { 384000, 20, 1.2 },
    };
    for (const auto& c : cases)
    {
        const Coefficients coeffs = design (Quill::DSP::HighPass2, c.fs, c.f, c.q);
        const double omega = twoPi * c.f;
        const double lowMatch = std::sqrt (omega);
        // A high pass is r^2 times the low pass of equal cutoff and q. With lowMatch = sqrt
        // (omega), r^2 is 1 / omega: for 100 Hz, 1 / 628.3 or about 0.00159, the figure pinned as
        // a literal after the loop.
        const double analogAtLowMatch = (lowMatch / omega) * (lowMatch / omega) * analogLowPass (lowMatch, omega, c.q);
        EXPECT_NEAR (magnitudeAt (coeffs, c.fs, c.f), c.q, 1e-9) << c.fs << " " << c.f;
        EXPECT_NEAR (magnitudeAt (coeffs, c.fs, lowMatch / twoPi), analogAtLowMatch, 1e-6 * analogAtLowMatch)
            << c.fs << " " << c.f;
    }

    const Coefficients hundredHz = design (Quill::DSP::HighPass2, 48000, 100, minimumQ);
    EXPECT_NEAR (magnitudeAt (hundredHz, 48000, 3.99), 0.001592, 0.000001);
}

TEST (FilterDesign, LowPass1MatchesPrototypeAtDcAndNyquist)
{
    for (double fs : { 44100.0, 48000.0, 192000.0 })
        for (double f : { 100.0, 1000.0, 15000.0 })
        {
            const Coefficients c = design (Quill::DSP::LowPass1, fs, f);
            // The first-order gain 1 / sqrt (1 + r^2) at r = fs / (2 f), with numerator and
            // denominator doubled, then capped below 1. For 48000 and 1000 it is 2 / sqrt (2304 +
            // 4), about 0.0416.
            const double nyquistGain = std::min (2.0 / std::sqrt ((fs / f) * (fs / f) + 4.0), 0.999999);
            EXPECT_NEAR ((c[0] + c[1]) / (1.0 + c[2]), 1.0, 1e-12) << fs << " " << f;
            EXPECT_NEAR ((c[0] - c[1]) / (1.0 - c[2]), nyquistGain, 1e-12) << fs << " " << f;
        }
}
