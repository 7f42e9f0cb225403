#pragma once

#include "dsp.h"
#include "slot_index.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quill
{
// Per-chunk arrays of the block-wise path, sized for `capacity` frames. Per-channel values
// are interleaved, one frame after another (frame n, channel c at n * channels + c).
struct BlockScratch
{
    int capacity = 0;
    double* own = nullptr;        // each processed channel's input
    double* key = nullptr;        // each channel's external side-chain input
    double* filtered = nullptr;   // side chain after the cuts and the inversion
    double* meanSquare = nullptr; // mean square after each frame
    double* pathA = nullptr;      // Hilbert path A output
    double* pathB = nullptr;      // Hilbert path B output
    double* level = nullptr;      // linked detector level, then the envelope
    double* gain = nullptr;       // linear gain
    double* slotFrames = nullptr; // slot k of frame n at k * capacity + n, while gliding
    // The Hilbert pair's coefficients laid out in the lanes of the kernel that last
    // arranged them (see CorvaneDsp::arrangeBlockKernel).
    double* hilbertLanes = nullptr;
};

// The compressor's settings and memories, the one copy that the per-frame path and the
// block-wise kernels both read and advance: a new variable goes here and nowhere else.
// The two values that other threads read (the power flag and the needle) are atomics of
// the DSP object instead.
struct CorvaneDspState
{
    static constexpr int maxChannels = 8;

    // What a parameter sets is given the parameter's default by the DSP (from the parameter
    // rows) when it is made and when prepared; it starts at zero here, not restated.

    // The side-chain filters' plain values, from which their coefficient targets follow.
    float lowCutFreqRaw = 0.0f;
    float lowCutQRaw = 0.0f;
    float highCutFreqRaw = 0.0f;
    float highCutQRaw = 0.0f;

    std::size_t smoothedCount = Slot::count;
    double smoothCoeff = 0.0;
    std::array<double, Slot::count> smoothed {};
    std::array<double, Slot::count> targets {};

    int32_t meterMode = 0;
    double meterRestPosition = 0.71;
    double meterLevelScale = 5.011872336272722; // +14 dB: a -14 dBFS peak rests the needle at 0.71
    double meterCoeff = 0.0;

    std::array<int, maxChannels> sideChainSource {}; // input that keys each channel with "Ext SC" on
    std::array<std::array<double, 2>, maxChannels> lowCutState {};
    std::array<std::array<double, 2>, maxChannels> highCutState {};

    int32_t detectorMode = 0;
    double rmsCoeff = 0.0;
    std::array<double, maxChannels> rmsState {};

    int32_t hilbertChannels = 0;
    int32_t hilbertCountA = 0;
    int32_t hilbertCountB = 0;
    std::unique_ptr<BiquadCoefficients[]> hilbertCoeffsA;
    std::unique_ptr<BiquadCoefficients[]> hilbertCoeffsB;
    std::unique_ptr<double[]> hilbertStateA; // section k of channel c at k * hilbertChannels + c
    std::unique_ptr<double[]> hilbertStateB;

    std::array<double, 2> envelopeCoeffs {}; // attack, release
    std::array<double, maxChannels> envelope {};
    double minGain = 1.0; // smallest gain of the latest frame; 1 = no reduction

    BlockScratch blockScratch; // into the prepared scratch storage
};
} // namespace Quill
