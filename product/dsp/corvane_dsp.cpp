#include "corvane_dsp.h"

#include "approximately_equal.h"
#include "hilbert_allpass.h"
#include "parameter_mapping.h"
#include "tiny_state.h"

#include <algorithm>
#include <cmath>

namespace Quill
{
CorvaneDsp::CorvaneDsp (BaseProcessor* owner)
    : BaseDsp (owner)
{
    applyDefaults();
    // Sane values for a DSP that is processed before it was ever prepared.
    smoothed = targets;
}

void CorvaneDsp::prepareToPlay (double rate, int block, int ins, int outs)
{
    // Same comparison as the processor's, so that a format the processor does not see as
    // changed (and so does not re-send the parameters for) keeps the user's settings here.
    // Without word from the processor, the main bus has as many channels as the output.
    const int mainIns = numMainInputChannels > 0 ? numMainInputChannels : std::min (ins, outs);
    const bool sameFormat = prepared && approximatelyEqual (rate, sampleRate) && block == blockSize
        && ins == numInputChannels && outs == numOutputChannels && mainIns == route.mainInputs;
    if (blockKernel == nullptr)
        blockKernel = blockKernelFromEnvironment();
    if (! sameFormat)
        reinitialise (rate, block, ins, outs, mainIns);
    arrangeBlockKernel();

    resetRunningState();
    meterValue.store (meterMode == MeterMode::gainReduction ? meterRestPosition : 0.0, std::memory_order_relaxed);
    minGain = 1.0;
}

// Back to what the default value of every parameter produces: the processor re-sends
// only the parameters that differ from their defaults after this.
void CorvaneDsp::reinitialise (double rate, int block, int ins, int outs, int mainIns)
{
    sampleRate = rate;
    blockSize = block;
    numInputChannels = ins;
    numOutputChannels = outs;
    route = channelRouteFor (mainIns, std::clamp (ins, 0, maxChannels), std::clamp (outs, 0, maxChannels), maxChannels);
    for (int c = 0; c < maxChannels; ++c)
        sideChainSource[(size_t) c] = c < 2 ? route.key[(size_t) c] : c;

    smoothCoeff = Mapping::onePoleCoefficient (0.05 * rate);
    smoothedCount = Slot::count;
    rmsCoeff = Mapping::onePoleCoefficient (0.01 * rate);
    designHilbert();
    allocateBlockScratch (block);
    meterCoeff = Mapping::onePoleCoefficient (rate * 0.175);

    applyDefaults();
    prepared = true;
}

void CorvaneDsp::designHilbert()
{
    const HilbertDesign design = designHilbertPair (sampleRate);
    const int channels = route.processed;
    const auto countA = static_cast<int32_t> (design.pathA.size());
    const auto countB = static_cast<int32_t> (design.pathB.size());

    // Allocate everything before replacing anything, so a failed allocation leaves the
    // previous arrays intact.
    auto coeffsA = std::make_unique<BiquadCoefficients[]> ((size_t) countA);
    auto coeffsB = std::make_unique<BiquadCoefficients[]> ((size_t) countB);
    auto stateA = std::make_unique<double[]> ((size_t) countA * (size_t) channels);
    auto stateB = std::make_unique<double[]> ((size_t) countB * (size_t) channels);
    std::copy (design.pathA.begin(), design.pathA.end(), coeffsA.get());
    std::copy (design.pathB.begin(), design.pathB.end(), coeffsB.get());

    hilbertChannels = channels;
    hilbertCountA = countA;
    hilbertCountB = countB;
    hilbertCoeffsA = std::move (coeffsA);
    hilbertCoeffsB = std::move (coeffsB);
    hilbertStateA = std::move (stateA);
    hilbertStateB = std::move (stateB);
    hilbertLanesKernel = nullptr; // the kernel's lanes hold the previous design
}

// Slots jump to their targets and every filter, detector and envelope memory restarts
// from zero; the settings themselves are kept.
void CorvaneDsp::resetRunningState()
{
    smoothed = targets;
    for (auto& s : lowCutState)
        s.fill (0.0);
    for (auto& s : highCutState)
        s.fill (0.0);
    rmsState.fill (0.0);
    envelope.fill (0.0);
    std::fill_n (hilbertStateA.get(), hilbertCountA * hilbertChannels, 0.0);
    std::fill_n (hilbertStateB.get(), hilbertCountB * hilbertChannels, 0.0);
}

double CorvaneDsp::getMeterValue (int index)
{
    if (index != 0 || ! powerOn.load (std::memory_order_relaxed))
        return 0.0;
    const double needle = std::clamp (meterValue.load (std::memory_order_relaxed), 0.0, 1.0);
    return static_cast<double> (static_cast<float> (needle));
}

double CorvaneDsp::getHostMeterValue (int index)
{
    if (index != 0 || ! powerOn.load (std::memory_order_relaxed))
        return 0.0;
    return static_cast<double> (static_cast<float> (minGain));
}

// Flushes tiny memories to zero and reports whether all of them are still finite. The
// block path's kernels do so for the Hilbert pair's memories themselves, while they still
// hold them in registers.
bool CorvaneDsp::sanitiseRunningState (int ch, bool withHilbertPair)
{
    bool finite = true;
    const auto visit = [&finite] (double& value)
    {
        finite = std::isfinite (value) && finite;
        if (std::abs (value) < tinyState)
            value = 0.0;
    };

    for (double& value : smoothed)
        visit (value);
    for (size_t c = 0; c < (size_t) ch; ++c)
    {
        for (double& value : lowCutState[c])
            visit (value);
        for (double& value : highCutState[c])
            visit (value);
        visit (rmsState[c]);
        visit (envelope[c]);
    }
    for (int i = 0; withHilbertPair && i < hilbertCountA * hilbertChannels; ++i)
        visit (hilbertStateA[(size_t) i]);
    for (int i = 0; withHilbertPair && i < hilbertCountB * hilbertChannels; ++i)
        visit (hilbertStateB[(size_t) i]);

    if (! std::isfinite (meterValue.load (std::memory_order_relaxed)))
        meterValue.store (meterMode == MeterMode::gainReduction ? meterRestPosition : 0.0, std::memory_order_relaxed);
    return finite;
}
} // namespace Quill
