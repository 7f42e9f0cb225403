#include "vector_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

// The block path's inlined logarithms and exponentials against the C library, which the
// per-frame path calls: within two units in the last place over the ranges the static
// curve feeds them, and the same results at the ends of the ranges and for inf and NaN.

namespace
{
using V = Quill::Lanes::Vec<2>;
using VectorFunction = std::function<V (V)>;
using ScalarFunction = std::function<double (double)>;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

double ulpsApart (double a, double reference)
{
    if (a == reference)
        return 0.0;
    const double step = std::nextafter (std::abs (reference), inf) - std::abs (reference);
    return std::abs (a - reference) / step;
}

struct Function
{
    const char* name;
    VectorFunction vector;
    ScalarFunction library;
    double from, to; // the range sampled; exponents of e where logarithmic
    bool logarithmic;
};

const Function functions[] = {
    { "ln", [] (V x) { return Quill::Lanes::naturalLog<2> (x); }, [] (double x) { return std::log (x); }, -36.1, 709.7,
      true },
    { "log10", [] (V x) { return Quill::Lanes::commonLog<2> (x); }, [] (double x) { return std::log10 (x); }, -36.1,
      709.7, true },
    { "exp", [] (V x) { return Quill::Lanes::naturalExp<2> (x); }, [] (double x) { return std::exp (x); }, -745.0,
      709.7, false },
    { "exp10", [] (V x) { return Quill::Lanes::exp10<2> (x); }, [] (double x) { return std::pow (10.0, x); }, -323.0,
      308.2, false },
};

double sample (const Function& f, std::mt19937_64& random)
{
    const double u = std::uniform_real_distribution<double> (f.from, f.to) (random);
    return f.logarithmic ? std::exp (u) : u;
}
} // namespace

TEST (VectorMaths, WithinTwoUnitsInTheLastPlace)
{
    std::mt19937_64 random (7);
    for (const Function& f : functions)
    {
        double worst = 0.0, worstAt = 0.0;
        for (int i = 0; i < 200000; ++i)
        {
            // Near 1 and 0 too, where the reductions leave the most to the polynomials.
            const double x = i % 4 == 0 ? (f.logarithmic ? 1.0 + (i % 8 == 0 ? 1 : -1) * 1e-3 * (i % 997) / 997.0
                                                         : 1e-3 * (i % 1999 - 999) / 999.0)
                                        : sample (f, random);
            const V v { x, x };
            const double error = ulpsApart (f.vector (v)[1], f.library (x));
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, 2.0) << f.name << " at " << worstAt;
    }
}

TEST (VectorMaths, EndsOfTheRangesAndSpecialValues)
{
    const double inputs[] = { inf,    -inf,   notANumber, 0.0,    1.0,    2.220446049250313e-16,
                              1e308,  709.78, 709.79,     308.25, 308.26, -708.5,
                              -745.1, -745.2, -800.0,     -307.9, -323.3, -323.8,
                              1e4,    -1e4 };
    for (const Function& f : functions)
        for (double x : inputs)
        {
            if (f.logarithmic && ! (x > 0.0 || std::isnan (x)))
                continue; // the curve takes logarithms of positive values only
            const double expected = f.library (x), got = f.vector (V { x, x })[0];
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (got)) << f.name << " (" << x << ")";
            else
                EXPECT_LE (ulpsApart (got, expected), 2.0)
                    << f.name << " (" << x << ") = " << got << ", not " << expected;
        }
}
