/*
 * Turns parameter values into what the signal path reads. Switches, levels and filter coefficients
 * go into targets, and glide moves smoothed towards them frame by frame. Detector mode, meter mode
 * and the attack and release coefficients are written directly, so they take effect without a
 * glide. The filter and envelope conversions use sampleRate, so it has to be set first, and these
 * parameters applied again when it changes.
 */
#include "corvane_dsp.h"

#include "parameter_mapping.h"
#include "parameter_rows.h"

#include <algorithm>
#include <cmath>

namespace Quill
{
namespace
{
    // Gives exactly 0 or 1, the end points at which crossfade passes one side untouched; 0.5
    // itself counts as off.
    double onOff (double value)
    {
        return value > 0.5 ? 1.0 : 0.0;
    }
} // namespace

void CorvaneDsp::parameterChanged (int index, float value)
{
    // A NaN or infinite target would keep its slot non-finite for good.
    if (index < 0 || index >= CorvaneParam::count || ! std::isfinite (value))
        return;
    // Beyond its range a value would reach the filter design and the gains (NaN coefficients,
    // an infinite make-up gain), and the block-end reset would bring it back every block.
    const double v = std::clamp ((double) value, 0.0, (double) corvaneParameterRows[(size_t) index].largestValue());
    value = static_cast<float> (v);

    switch (index)
    {
        case CorvaneParam::power:
            // The flag flips at once for other threads, while the slot glides and fades the audio
            // between input and processed signal.
            powerOn.store (v > 0.5, std::memory_order_relaxed);
            targets[Slot::power] = onOff (v);
            break;
        case CorvaneParam::scLowFreq:
            // Frequency and Q together determine the coefficients, so each raw value is kept for
            // when the other one changes.
            lowCutFreqRaw = value;
            recomputeLowCut();
            break;
        case CorvaneParam::scLowQ:
            lowCutQRaw = value;
            recomputeLowCut();
            break;
        case CorvaneParam::scHighFreq:
            highCutFreqRaw = value;
            recomputeHighCut();
            break;
        case CorvaneParam::scHighQ:
            highCutQRaw = value;
            recomputeHighCut();
            break;
        case CorvaneParam::scFilterInvert: targets[Slot::invert] = onOff (v); break;
        case CorvaneParam::detector: detectorMode = Mapping::choiceIndex (v); break;
        case CorvaneParam::scListen: targets[Slot::listen] = onOff (v); break;
        case CorvaneParam::scLink: targets[Slot::link] = v; break;
        case CorvaneParam::extSc: targets[Slot::extSideChain] = onOff (v); break;
        case CorvaneParam::attack: envelopeCoeffs[0] = Mapping::attackCoefficient (v, sampleRate); break;
        case CorvaneParam::release: envelopeCoeffs[1] = Mapping::releaseCoefficient (v, sampleRate); break;
        case CorvaneParam::threshold: targets[Slot::thresholdDb] = Mapping::thresholdDb (v); break;
        // Ratio 1 gives slope 0, and ratio 4 gives 1/4 - 1 = -0.75.
        case CorvaneParam::ratio: targets[Slot::slope] = 1.0 / ratioAtPosition (v) - 1.0; break;
        case CorvaneParam::knee: targets[Slot::knee] = v; break;
        case CorvaneParam::makeUpGain: targets[Slot::makeUpGain] = Mapping::makeUpGain (v); break;
        case CorvaneParam::mix: targets[Slot::mix] = v; break;
        case CorvaneParam::meterSwitch: meterMode = Mapping::choiceIndex (v); break;
        default: break;
    }
}

// Sets targets only; smoothed keeps its values and still has to glide there.
void CorvaneDsp::applyDefaults()
{
    for (const auto& row : corvaneParameterRows)
        parameterChanged (row.index, row.defaultValue);
}

// The filter coefficients are targets too, so a filter change glides like any other value.
void CorvaneDsp::recomputeLowCut()
{
    const double raw = lowCutFreqRaw;
    const auto type = raw <= 0.00001 ? DSP::None : DSP::HighPass2;
    DSP::prewarped (&targets[Slot::lowCut], type, sampleRate, Mapping::lowCutFrequency (raw),
                    Mapping::filterQ (lowCutQRaw));
}

void CorvaneDsp::recomputeHighCut()
{
    const double raw = highCutFreqRaw;
    // Only the exact top position switches the filter off; 0.999 still filters.
    const auto type = raw == 1.0 ? DSP::None : DSP::LowPass2;
    DSP::prewarped (&targets[Slot::highCut], type, sampleRate, Mapping::highCutFrequency (raw),
                    Mapping::filterQ (highCutQRaw));
}
} // namespace Quill
