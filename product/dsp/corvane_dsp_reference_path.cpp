#include "corvane_dsp.h"

#include "biquad.h"
#include "crossfade_and_glide.h"
#include "envelope_floor.h"
#include "hilbert_allpass.h"
#include "static_curve.h"

#include <algorithm>
#include <cmath>

// The straightforward per-frame implementation, kept as the reference that the shipped
// block-wise path is checked against. Each formula keeps the bracketing of the reference
// arithmetic; the float and double entry points share it and differ only in the sample type.

namespace Quill
{
void CorvaneDsp::processFloatReference (int numSamples, const float* const* inputs, float* const* outputs)
{
    processFrames (numSamples, inputs, outputs);
}

void CorvaneDsp::processDoubleReference (int numSamples, const double* const* inputs, double* const* outputs)
{
    processFrames (numSamples, inputs, outputs);
}

template <typename Sample>
void CorvaneDsp::processFrames (int numSamples, const Sample* const* inputs, Sample* const* outputs)
{
    // Channels beyond the fixed per-channel arrays are neither read nor written.
    const int ins = std::clamp (numInputChannels, 0, maxChannels);
    const int ch = route.processed;
    if (numSamples < 1)
        return;

    const double inv = ch > 0 ? 1.0 / ch : 0.0;
    const int32_t mode = meterMode;
    for (int frame = 0; frame < numSamples; ++frame)
        processFrame (frame, ins, ch, inv, mode, inputs, outputs);
    repeatFirstOutput (numSamples, outputs);

    // A NaN or infinity that got into a memory would stay there for good.
    if (! sanitiseRunningState (ch, true))
        resetRunningState();
}

// After the whole block: the outputs may be the very buffers the side chain came in on.
template <typename Sample>
void CorvaneDsp::repeatFirstOutput (int numSamples, Sample* const* outputs) const
{
    if (! route.repeatFirstOutput)
        return;
    for (int c = route.processed; c < route.outputs; ++c)
        std::copy (outputs[0], outputs[0] + numSamples, outputs[c]);
}

template <typename Sample>
void CorvaneDsp::processFrame (int frame, int ins, int ch, double inv, int32_t mode, const Sample* const* inputs,
                               Sample* const* outputs)
{
    glide();
    minGain = 1.0;

    // The whole frame is read before anything is written: in-place processing is safe.
    Frame x;
    for (int i = 0; i < ins; ++i)
        x[(size_t) i] = static_cast<double> (inputs[i][frame]);

    double peakIn = 0.0;
    double peakOut = 0.0;
    if (ch > 0)
    {
        Frame f, d, g;
        double sum = 0.0;
        for (int c = 0; c < ch; ++c)
        {
            const size_t k = (size_t) c;
            f[k] = filteredSideChain (c, x[k], x[(size_t) sideChainSource[k]]);
            d[k] = detect (c, f[k]);
            sum = sum + d[k];
        }

        const double avg = sum * inv;
        Frame over;
        levelsOverThreshold (ch, d, avg, over);
        staticCurveGains (ch, over, g);

        for (int c = 0; c < ch; ++c)
        {
            const size_t k = (size_t) c;
            const double input = x[k];
            const double wet = (smoothed[Slot::makeUpGain] * g[k]) * input;
            const double y = crossfade (input, wet, smoothed[Slot::mix]);
            const double z = crossfade (y, f[k], smoothed[Slot::listen]);
            const double out = crossfade (input, z, smoothed[Slot::power]);
            outputs[c][frame] = static_cast<Sample> (out);

            peakOut = std::max (peakOut, std::abs (z));
            peakIn = std::max (peakIn, std::abs (input));
            minGain = std::min (minGain, g[k]);
        }
    }
    advanceNeedle (mode, peakIn, peakOut);
}

void CorvaneDsp::glide()
{
    for (size_t i = 0; i < Slot::count; ++i)
        smoothed[i] = glideStep (smoothed[i], targets[i], smoothCoeff);
}

// Source selection, low cut, high cut and optional inversion of channel c's key signal.
double CorvaneDsp::filteredSideChain (int c, double own, double external)
{
    const size_t k = (size_t) c;
    const double s = crossfade (own, external, smoothed[Slot::extSideChain]);
    const double w = DSP::processBiquad (&smoothed[Slot::lowCut], lowCutState[k].data(), s);
    const double v = DSP::processBiquad (&smoothed[Slot::highCut], highCutState[k].data(), w);
    return crossfade (v, s - v, smoothed[Slot::invert]);
}

// Every detector's measurement runs in every frame, so switching detectors causes no
// start-up transient.
double CorvaneDsp::detect (int c, double f)
{
    const size_t k = (size_t) c;
    const double a =
        processAllpassChain (hilbertCoeffsA.get(), hilbertCountA, hilbertStateA.get() + c, hilbertChannels, f);
    const double b =
        processAllpassChain (hilbertCoeffsB.get(), hilbertCountB, hilbertStateB.get() + c, hilbertChannels, f);
    rmsState[k] = rmsState[k] + (f * f - rmsState[k]) * rmsCoeff;

    switch (detectorMode)
    {
        case DetectorMode::hilbert: return std::sqrt (a * a + b * b) * 0.5;
        case DetectorMode::peak: return std::abs (f);
        case DetectorMode::vintage: return std::max (f, 0.0);
        case DetectorMode::rms: return std::sqrt (rmsState[k]);
        default: return 0.0;
    }
}

// Link and attack/release envelope, then the envelope's level over the threshold.
void CorvaneDsp::levelsOverThreshold (int ch, const Frame& detected, double avg, Frame& over)
{
    for (size_t c = 0; c < (size_t) ch; ++c)
    {
        const double l = crossfade (detected[c], avg, smoothed[Slot::link]);
        // Attack while the level rises above the envelope, release otherwise (NaN included).
        const double coeff = envelopeCoeffs[l > envelope[c] ? 0 : 1];
        envelope[c] = envelope[c] + (l - envelope[c]) * coeff;
        over[c] = overThresholdDb (std::max (envelope[c], envelopeFloor), smoothed[Slot::thresholdDb],
                                   [] (double x) { return std::log10 (x); });
    }
}

// The static curve (static_curve.h). Each step runs across all channels before the next one starts: the channels' chains of
// transcendental functions dominate the cost, and this lets the CPU overlap them.
void CorvaneDsp::staticCurveGains (int ch, const Frame& over, Frame& gains)
{
    Frame softExp, exponent;
    for (size_t c = 0; c < (size_t) ch; ++c)
        softExp[c] = std::exp (over[c] / 3.0);
    for (size_t c = 0; c < (size_t) ch; ++c)
    {
        const double soft = softKneeDb (softExp[c], [] (double x) { return std::log (x); });
        const double hard = std::max (over[c], 0.0);
        const double gainDb = kneeBlendDb (soft, hard, smoothed[Slot::knee], smoothed[Slot::slope]);
        exponent[c] = gainDb / 20.0;
    }
    for (size_t c = 0; c < (size_t) ch; ++c)
        gains[c] = std::pow (10.0, exponent[c]);
}

void CorvaneDsp::advanceNeedle (int32_t mode, double peakIn, double peakOut)
{
    double target = 0.0;
    switch (mode)
    {
        case MeterMode::in: target = (peakIn * meterLevelScale) * meterRestPosition; break;
        case MeterMode::out: target = (peakOut * meterLevelScale) * meterRestPosition; break;
        case MeterMode::gainReduction: target = minGain * meterRestPosition; break;
        default: break;
    }
    const double needle = meterValue.load (std::memory_order_relaxed);
    const double moved = needle + (std::abs (target) - needle) * meterCoeff;
    meterValue.store (std::clamp (moved, 0.0, 1.0), std::memory_order_relaxed);
}

// The block-wise path falls back on these for layouts it is not built for.
template void CorvaneDsp::processFrames (int, const float* const*, float* const*);
template void CorvaneDsp::processFrames (int, const double* const*, double* const*);
template void CorvaneDsp::repeatFirstOutput (int, float* const*) const;
template void CorvaneDsp::repeatFirstOutput (int, double* const*) const;
} // namespace Quill
