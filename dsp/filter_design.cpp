/*
 * Turns a filter type, sample rate, cutoff in Hz and, for the second-order types, a quality into
 * five biquad coefficients normalised so that a0 is 1. prewarped is the only way in: it picks one
 * design helper, which computes its values from the arguments alone and ends in writeCoefficients,
 * so no state survives a call. The low passes and the second-order high pass evaluate analog gains
 * at chosen frequencies and solve for a digital filter that has them too. Those three also divide
 * by the cutoff, so it must be above zero.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

// Bracketing below is deliberate: results are compared with reference values that
// were computed in exactly this order of evaluation.

namespace Quill::DSP
{
namespace
{
    constexpr double twoPi = 6.283185307179586;
    constexpr double pi = 3.141592653589793;

    // First-order designs pass 0 for b2 and a2, which keeps the second memory of a biquad at zero.
    void writeCoefficients (double* coeffs, double b0, double b1, double a1, double b2, double a2)
    {
        coeffs[0] = b0;
        coeffs[1] = b1;
        coeffs[2] = a1;
        coeffs[3] = b2;
        coeffs[4] = a2;
    }

    // Magnitude of the analog second-order low pass with cutoff w and quality q at omega.
    // The high pass design evaluates the same expression with the roles of the two
    // frequencies exchanged.
    double prototypeMagnitude (double omega, double w, double q)
    {
        // At the cutoff itself r is 1, the real part vanishes and the result is q, so q = 0.7071
        // gives the usual -3 dB.
        const double r = omega / w;
        const double real = 1.0 - r * r;
        const double imag = omega / (q * w);
        return 1.0 / std::sqrt (real * real + imag * imag);
    }

    // Fixes the gain at three points: 1 at DC, gc at Nyquist and m at one frequency between them.
    void designLowPass1 (double* coeffs, double fs, double f)
    {
        const double omega = twoPi * f;
        const double ratio = fs / f;
        // The analog one-pole gain at fs / 2. For fs = 48000 and f = 12000 the ratio is 4 and the
        // gain 2 / sqrt(20), about 0.447.
        const double nyquistGain = 2.0 / std::sqrt (ratio * ratio + 4.0);
        // The cap keeps gc below sqrt(gc) and m below 1, so the root below stays real and its
        // divisor 1 - m2 stays above zero.
        const double gc = std::min (nyquistGain, 0.999999);
        // Match the -3 dB point unless the Nyquist gain is already above it.
        const double m = std::max (std::sqrt (gc), 0.7071067811865476);
        const double m2 = m * m;
        // The analog gain falls to m at omega * sqrt(1 - m2) / m, which is omega itself when m is
        // 0.7071. At f = fs / 2, gc is 0.707 and m 0.841, so the match moves down to about 0.64 f.
        const double t = std::tan (((omega * std::sqrt (1.0 - m2)) / m) / (2.0 * fs));
        const double b = (std::sqrt ((m2 - gc * gc) * (1.0 - m2)) * t) / (1.0 - m2);
        const double a0 = 1.0 + b;
        writeCoefficients (coeffs, (gc + b) / a0, (b - gc) / a0, (b - 1.0) / a0, 0.0, 0.0);
    }

    struct FirstOrderAngle
    {
        double s, c;
    };

    // Sine and cosine of the digital frequency, limited to just below Nyquist.
    FirstOrderAngle firstOrderAngle (double fs, double f)
    {
        // At Nyquist the sine is 0 and the cosine -1, which would make a0 zero in the designs that
        // use this angle. At 48000 Hz the limit is 23880 Hz.
        const double w0 = (std::min (f, (0.995 * fs) * 0.5) * twoPi) / fs;
        return { std::sin (w0), std::cos (w0) };
    }

    // b1 is -b0, which puts a zero at DC, and the gain at Nyquist is 1. s / (1 + c) is the tangent
    // of half the angle, so this is the bilinear transform.
    void designHighPass1 (double* coeffs, double fs, double f)
    {
        const auto [s, c] = firstOrderAngle (fs, f);
        const double a0 = (1.0 + s) + c;
        writeCoefficients (coeffs, (c + 1.0) / a0, (-1.0 - c) / a0, ((s - 1.0) - c) / a0, 0.0, 0.0);
    }

    // b0 comes out as 1 and b1 equals a1, so numerator and denominator cancel and the gain is 1 at
    // every frequency.
    void designFlatFirstOrder (double* coeffs, double fs, double f)
    {
        const auto [s, c] = firstOrderAngle (fs, f);
        const double a0 = s + (c + 1.0);
        const double pole = (s - (c + 1.0)) / a0;
        writeCoefficients (coeffs, ((c + 1.0) + s) / a0, pole, pole, 0.0, 0.0);
    }

    // Numerator and denominator hold the same two values in opposite order, so only the phase
    // changes. At f = fs / 4 the pole is practically 0 and the filter is a one-sample delay, 90
    // degrees at that frequency.
    void designAllPass1 (double* coeffs, double fs, double f)
    {
        const auto [s, c] = firstOrderAngle (fs, f);
        const double a0 = (c + 1.0) + s;
        const double pole = (s - (c + 1.0)) / a0;
        writeCoefficients (coeffs, pole, 1.0, pole, 0.0, 0.0);
    }

    // Prewarped frequency for a resonant prototype: placed from the resonance peak.
    double resonantWarp (double fs, double omega, double q, double gm)
    {
        // The root needs q above 0.7071, which the caller checks. The upper limit is 0.995 of
        // Nyquist in radians per second, so the tangent below stays finite.
        const double peak = std::min (std::sqrt (1.0 - 1.0 / (2.0 * (q * q))) * omega, 3.1258846903218442 * fs);
        // Holding gp above gm keeps the difference of squares below positive.
        const double gp = std::max (prototypeMagnitude (peak, omega, q), 1.000001 * gm);
        const double tp = std::clamp (std::abs (std::tan (peak / (2.0 * fs))), 0.000001, 1000000.0);
        const double gp2 = gp * gp;
        return tp * std::sqrt (std::sqrt ((gp2 - gm * gm) / (gp2 - 1.0)));
    }

    // Prewarped frequency for a non-resonant prototype: where its magnitude is sqrt(gm).
    double nonResonantWarp (double fs, double omega, double q, double gm)
    {
        const double q2 = q * q;
        const double inner = std::sqrt ((1.0 - 4.0 * q2) / (q2 * q2) + 4.0 / gm) + (2.0 - 1.0 / q2);
        const double omegaM = std::sqrt (0.5 * inner) * omega;
        const double fromNyquistGain = (std::sqrt (std::sqrt (1.0 - gm * gm)) * omega) / (2.0 * fs);
        return std::min (fromNyquistGain, std::tan (omegaM / (2.0 * fs)));
    }

    // Builds a section with gain 1 at DC and gm at Nyquist, then chooses the quality of its poles
    // (p) and zeros (r) to match the analog gain at two more frequencies.
    void designLowPass2 (double* coeffs, double fs, double f, double q)
    {
        const double omega = twoPi * f;
        const double x = ((0.7071067811865476 * fs) / f) * ((0.7071067811865476 * fs) / f);
        const double damping = fs / (f * q);
        // The analog gain at Nyquist. With fs / f = 4 and q = 1, x is 8, damping 4 and g = 2 /
        // sqrt(52), about 0.277.
        const double g = 2.0 / std::sqrt (damping * damping + (2.0 - x) * (2.0 - x));
        // Keeps the divisions by (gm - 1) below finite.
        const double gm = std::abs (g - 1.0) < 0.000001 ? (g < 1.0 ? 0.999999 : 1.000001) : g;

        const double w = q > 0.7071077811865476 ? resonantWarp (fs, omega, q, gm) : nonResonantWarp (fs, omega, q, gm);

        const double sqrtGm = std::sqrt (gm);
        // 2 * atan(...) * fs turns a prewarped value back into radians per second, the unit
        // prototypeMagnitude expects.
        const double ma = prototypeMagnitude (2.0 * std::atan (w / sqrtGm) * fs, omega, q);
        const double mb = prototypeMagnitude (2.0 * std::atan (w) * fs, omega, q);
        const double ma2 = ma * ma;
        const double mb2 = mb * mb;
        const double gm1Squared = (gm - 1.0) * (gm - 1.0);
        const double p = std::sqrt (((mb2 - ma2) * gm) / (gm1Squared * (gm + ma2)));
        const double r = std::sqrt (((mb2 - ma2) * (gm * gm)) / (gm1Squared * ((gm + mb2) * ma2)));

        const double w2 = w * w;
        // Every coefficient is multiplied through by p * r, so neither quality appears as a
        // divisor of its own.
        const double a0 = r * ((w2 * p + w) + p);
        writeCoefficients (coeffs, (p * ((gm * r + w2 * r) + sqrtGm * w)) / a0, ((2.0 * p) * (w2 * r - gm * r)) / a0,
                           ((2.0 * r) * (w2 * p - p)) / a0, (p * ((gm * r + w2 * r) - sqrtGm * w)) / a0,
                           (r * ((w2 * p - w) + p)) / a0);
    }

    // Has a double zero at DC and matches the analog gain at wc and at u.
    void designHighPass2 (double* coeffs, double fs, double f, double q)
    {
        const double omega = twoPi * f;
        // The limit is 0.85 of Nyquist, 20400 Hz at 48000 Hz. Above it, m0 is the analog gain at
        // the limit rather than at the cutoff.
        const double wc = std::min (omega, (pi * fs) * 0.85);
        const double u = std::sqrt (wc); // a second, much lower match frequency
        const double m0 = prototypeMagnitude (omega, wc, q);
        const double m1 = prototypeMagnitude (omega, u, q);
        const double tA = std::tan (wc / (2.0 * fs));
        const double tB = std::tan (u / (2.0 * fs));
        const double tA2 = tA * tA;
        const double scaled = (m0 / m1) * tB;
        // Solves for the quality that gives gain m1 at u once the gain at wc is m0. The floor
        // keeps the root real and the quality nonzero, since g divides by it.
        const double effectiveQ = (std::sqrt (std::max (scaled * scaled - tA2, 0.000001)) * tB) / (tA2 - tB * tB);
        // The section's gain at wc is g * effectiveQ, so this sets it to m0.
        const double g = m0 / effectiveQ;
        const double a0 = (tA2 + tA / effectiveQ) + 1.0;
        writeCoefficients (coeffs, g / a0, (-2.0 * g) / a0, ((tA2 - 1.0) * 2.0) / a0, g / a0,
                           ((tA2 - tA / effectiveQ) + 1.0) / a0);
    }
} // namespace

void prewarped (double* coeffs, PrototypeFilterType type, double sampleRate, double frequency, double q, double, double)
{
    // Only the two second-order designs read q.
    switch (type)
    {
        case LowPass1: designLowPass1 (coeffs, sampleRate, frequency); return;
        case HighPass1: designHighPass1 (coeffs, sampleRate, frequency); return;
        case FlatFirstOrderA:
        case FlatFirstOrderB: designFlatFirstOrder (coeffs, sampleRate, frequency); return;
        case AllPass1: designAllPass1 (coeffs, sampleRate, frequency); return;
        case LowPass2: designLowPass2 (coeffs, sampleRate, frequency, q); return;
        case HighPass2: designHighPass2 (coeffs, sampleRate, frequency, q); return;
        case None:
        default: writeCoefficients (coeffs, 1.0, 0.0, 0.0, 0.0, 0.0); return;
    }
}
} // namespace Quill::DSP
