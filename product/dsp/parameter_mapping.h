#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Physical values of the compressor's parameters, from the plain values 0 to 1 that the
// processor delivers. Values outside 0 to 1 extrapolate.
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

// 0.075 * 20^value seconds: 75 ms to 1.5 s.
inline double releaseSeconds (double value)
{
    return std::exp (2.9957322735539913 * value - 2.5902671654458267);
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

// 2500 * 14^value Hz: 2.5 kHz to 35 kHz.
inline double highCutFrequency (double value)
{
    return std::exp (2.639057329615258 * value + 7.824046010856292);
}

// 1/sqrt(2) to sqrt(2).
inline double filterQ (double value)
{
    return value * 0.7071067811865477 + 0.7071067811865475;
}

// -48 dB to 0 dB.
inline double thresholdDb (double value)
{
    return 48.0 * value - 48.0;
}

// 0 dB to +36 dB, as a linear gain.
inline double makeUpGain (double value)
{
    return std::pow (10.0, (36.0 * value) / 20.0);
}

// A choice index delivered as a float, truncated towards zero. Absurd magnitudes are
// limited first so that the conversion stays defined.
inline int32_t choiceIndex (double value)
{
    return static_cast<int32_t> (std::clamp (value, -1.0e9, 1.0e9));
}
} // namespace Quill::Mapping
