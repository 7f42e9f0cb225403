#pragma once

#include "ratio_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Physical values of the compressor's parameters, from the plain values 0 to 1 that the
// processor delivers, and back. Values outside 0 to 1 extrapolate.
namespace Quill::Mapping
{
// One-pole smoothing coefficient for a time constant given in samples.
inline double onePoleCoefficient (double timeConstantInSamples)
{
    return 1.0 - std::exp (-1.0 / timeConstantInSamples);
}

// 0.5 * 80^value milliseconds: 0.5 ms to 40 ms.
inline double attackMilliseconds (double value)
{
    return std::exp (4.382026634673881 * value - 0.6931471805599453);
}

inline double attackPosition (double milliseconds)
{
    return std::log (milliseconds / 0.5) / std::log (80.0);
}

// 0.075 * 20^value seconds: 75 ms to 1.5 s.
inline double releaseSeconds (double value)
{
    return std::exp (2.9957322735539913 * value - 2.5902671654458267);
}

inline double releasePosition (double seconds)
{
    return std::log (seconds / 0.075) / std::log (20.0);
}

inline double attackCoefficient (double value, double sampleRate)
{
    return onePoleCoefficient ((attackMilliseconds (value) * 0.001) * sampleRate);
}

inline double releaseCoefficient (double value, double sampleRate)
{
    return onePoleCoefficient (releaseSeconds (value) * sampleRate);
}

// 20 * 50^value Hz: 20 Hz to 1 kHz.
inline double lowCutFrequency (double value)
{
    return std::exp (3.912023005428146 * value + 2.995732273553991);
}

inline double lowCutPosition (double hertz)
{
    return std::log (hertz / 20.0) / std::log (50.0);
}

// 2500 * 14^value Hz: 2.5 kHz to 35 kHz.
inline double highCutFrequency (double value)
{
    return std::exp (2.639057329615258 * value + 7.824046010856292);
}

inline double highCutPosition (double hertz)
{
    return std::log (hertz / 2500.0) / std::log (14.0);
}

// 1/sqrt(2) to sqrt(2).
inline double filterQ (double value)
{
    return value * 0.7071067811865477 + 0.7071067811865475;
}

inline double filterQPosition (double q)
{
    return (q - 0.7071067811865475) / 0.7071067811865477;
}

// -48 dB to 0 dB.
inline double thresholdDb (double value)
{
    return 48.0 * value - 48.0;
}

inline double thresholdPosition (double decibels)
{
    return (decibels + 48.0) / 48.0;
}

// n:1, through the table of ratios.
inline double ratio (double value)
{
    return ratioAtPosition (value);
}

// The inverse of ratioAtPosition within the table's range; beyond it, its ends.
inline double ratioPosition (double r)
{
    if (r <= COMPRATIOS.front())
        return 0.0;
    if (r >= COMPRATIOS.back())
        return 1.0;

    const double segments = (double) (COMPRATIOS.size() - 1);
    for (size_t k = 1; k < COMPRATIOS.size(); ++k)
        if (COMPRATIOS[k - 1] <= r && r < COMPRATIOS[k])
            return (double) (k - 1) / segments
                + (r - COMPRATIOS[k - 1]) / (COMPRATIOS[k] - COMPRATIOS[k - 1]) / segments;
    return 1.0;
}

// 0 dB to +36 dB.
inline double makeUpDb (double value)
{
    return 36.0 * value;
}

inline double makeUpPosition (double decibels)
{
    return decibels / 36.0;
}

inline double makeUpGain (double value)
{
    return std::pow (10.0, makeUpDb (value) / 20.0);
}

// A choice index delivered as a float, truncated towards zero. Absurd magnitudes are
// limited first so that the conversion stays defined.
inline int32_t choiceIndex (double value)
{
    return static_cast<int32_t> (std::clamp (value, -1.0e9, 1.0e9));
}
} // namespace Quill::Mapping
