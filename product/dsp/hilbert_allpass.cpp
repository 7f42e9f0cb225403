#include "hilbert_allpass.h"

#include <array>
#include <cmath>

// Bracketing below is deliberate: the reference coefficients were computed in exactly
// this order of evaluation.

namespace Quill
{
namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double quarterPi = 0.7853981633974483;

    // More sections than any audio rate needs; bounds the design for nonsense rates.
    constexpr int maxOrder = 63;

    struct Band
    {
        double tLo, tHi; // prewarped tangents of the band edges, 20 Hz and 0.4 fs
    };

    Band bandEdges (double fs)
    {
        return { std::tan (62.83185307179586 / fs), std::tan ((((0.8 * fs) * 0.5) * pi) / fs) };
    }

    double selectivityOf (Band band)
    {
        const double theta1 = std::atan (std::sqrt (band.tLo / band.tHi)) - quarterPi;
        const double theta2 = std::atan (std::sqrt (band.tHi / band.tLo)) + quarterPi;
        return std::tan (theta1) / std::tan (theta2);
    }

    double nomeOf (double k)
    {
        const double kk = std::sqrt (std::sqrt (1.0 - k * k));
        const double e = (1.0 - kk) / ((kk + 1.0) * 2.0);
        double q = (std::pow (e, 5.0) + std::pow (e, 5.0)) + e;
        q = std::pow (e, 9.0) * 15.0 + q;
        q = std::pow (e, 13.0) * 150.0 + q;
        return q;
    }

    // The constant sets the approximation accuracy (the ripple around 90 degrees).
    int orderFor (double q)
    {
        const double n = std::ceil (-38.702402657402345 / std::log (q));
        if (! (n >= 1.0))
            return 1;
        return n > maxOrder ? maxOrder : static_cast<int> (n);
    }

    // Powers of the nome used by the theta series, indexed by exponent.
    struct NomePowers
    {
        std::array<double, 43> p {};

        explicit NomePowers (double q)
        {
            p[1] = q;
            p[2] = q * q;
            for (int n : { 4, 6, 9, 12, 16, 20, 25, 30, 36, 42 })
                p[(size_t) n] = std::pow (q, (double) n);
        }

        double operator[] (int n) const { return p[(size_t) n]; }
    };

    // The half-band allpass coefficient of pole pair l, as its square root.
    double halfBandCoefficient (int l, int oddOrder, double q, double k, const NomePowers& qp)
    {
        const auto angle = [&] (int n) { return ((double) (l * n) * pi) / oddOrder; };

        double s = std::sin (angle (1)) + 0.0;
        s = s + -qp[2] * std::sin (angle (3));
        s = s + qp[6] * std::sin (angle (5));
        s = s + -qp[12] * std::sin (angle (7));
        s = s + qp[20] * std::sin (angle (9));
        s = s + -qp[30] * std::sin (angle (11));
        s = s + qp[42] * std::sin (angle (13));
        const double num = s * (std::sqrt (std::sqrt (q)) * 2.0);

        // The negative of the usual theta sum; only (num/den)^2 is used.
        double d = -std::cos (0.0);
        d = d + qp[1] * std::cos (angle (2));
        d = d + -qp[4] * std::cos (angle (4));
        d = d + qp[9] * std::cos (angle (6));
        d = d + -qp[16] * std::cos (angle (8));
        d = d + qp[25] * std::cos (angle (10));
        d = d + -qp[36] * std::cos (angle (12));
        const double den = 2.0 * d + 1.0;

        const double ratio = num / den;
        const double ww = ratio * ratio;
        const double x2 = (2.0 * std::sqrt ((1.0 - ww / k) * ((-k) * ww + 1.0))) / (ww + 1.0);
        return std::sqrt ((2.0 - x2) / (x2 + 2.0));
    }

    // Moves the prototype's band, centred on fs/4, onto 20 Hz to 0.4 fs.
    BiquadCoefficients warpedSection (double a, double alpha)
    {
        const double c = (alpha + a) / (a * alpha + 1.0);
        return { c, 1.0, c, 0.0, 0.0 };
    }
} // namespace

HilbertDesign designHilbertPair (double sampleRate)
{
    HilbertDesign design;
    const Band band = bandEdges (sampleRate);
    const double k = selectivityOf (band);
    const double q = nomeOf (k);
    const int n = orderFor (q);
    const int oddOrder = n | 1;
    const int pairs = n >> 1;

    const double g = std::sqrt (band.tLo * band.tHi);
    const double alpha = (g - 1.0) / (g + 1.0);

    design.selectivity = k;
    design.nome = q;
    design.order = n;
    design.warp = alpha;

    // Path B starts with a plain delay (prototype coefficient 0).
    design.pathB.push_back (warpedSection (0.0, alpha));

    const NomePowers powers (q);
    for (int l = 1; l <= pairs; ++l)
    {
        const double a = halfBandCoefficient (l, oddOrder, q, k, powers);
        auto& path = (l % 2 == 1) ? design.pathA : design.pathB;
        path.push_back (warpedSection (a, alpha));
        path.push_back (warpedSection (-a, alpha));
    }

    // Each pair of sections contributes a factor -1 to its path; flipping path B's first
    // section keeps A leading B whatever the parity of the pair counts.
    design.flipped = (n & 2) != 0;
    if (design.flipped)
    {
        design.pathB.front().b0 = -design.pathB.front().b0;
        design.pathB.front().b1 = -design.pathB.front().b1;
    }
    return design;
}
} // namespace Quill
