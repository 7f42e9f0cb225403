#pragma once

#include "detector_and_meter_modes.h"
#include "dsp.h"

#include <span>

// What the block-wise path works on: the compressor's state and settings, seen through
// plain pointers, and the scratch arrays one chunk of frames passes through. Plain data
// only, so that the instruction-set-specific units can share it without sharing code.

namespace Quill
{
// Per-chunk arrays, sized for `capacity` frames. Per-channel values are interleaved, one
// frame after another (frame n, channel c at n * channels + c).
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
    // The Hilbert pair's coefficients laid out in lanes, as the kernel last arranged them;
    // kept from chunk to chunk, since the design changes only when this is reallocated.
    double* hilbertLanes = nullptr;
};

// Room for the Hilbert lanes of any kernel and design the block path covers.
constexpr int hilbertLaneTableSize = 512;

struct BlockJob
{
    int channels = 0;               // processed channels
    int inputs = 0;                 // input channels, side chain included
    const int* keySource = nullptr; // input that keys each channel with "Ext SC" on

    double* smoothed = nullptr; // the gliding slots, carried from frame to frame
    const double* targets = nullptr;
    double smoothCoeff = 0.0;

    double* lowCutState = nullptr; // two memories per channel
    double* highCutState = nullptr;
    double* meanSquareState = nullptr;
    double meanSquareCoeff = 0.0;

    int hilbertCountA = 0, hilbertCountB = 0;
    const BiquadCoefficients* hilbertCoeffsA = nullptr;
    const BiquadCoefficients* hilbertCoeffsB = nullptr;
    double* hilbertStateA = nullptr; // section k of channel c at k * channels + c
    double* hilbertStateB = nullptr;

    int detectorMode = DetectorMode::hilbert;
    double inverseChannels = 0.0;
    const double* envelopeCoeffs = nullptr; // attack, release
    double* envelope = nullptr;

    int meterMode = MeterMode::in;
    double meterRestPosition = 0.0, meterLevelScale = 0.0, meterCoeff = 0.0;
    double needle = 0.0;  // carried from chunk to chunk
    double minGain = 1.0; // of the latest frame

    // Set for the chunk that ends the host's block: the kernel then flushes the Hilbert
    // pair's tiny memories to zero as it stores them, and clears `finite` when one of them
    // is a NaN or an infinity.
    bool endsBlock = false;
    bool finite = true;

    BlockScratch scratch;
};

// The layouts the block-wise path is built for: one or two processed channels (all the
// buses allow), and Hilbert designs of 8 to 11 pole pairs (sample rates of 11.025 kHz to
// 384 kHz; each count more is another set of the largest loops to compile). Anything else
// runs per frame.
constexpr int blockPathMostChannels = 2;
constexpr int blockPathFewestPolePairs = 8, blockPathMostPolePairs = 11;

bool blockPathSupports (int channels, int hilbertCountA, int hilbertCountB);

// One chunk of at most scratch.capacity frames, starting at frame `start` of the host's
// buffers. The state advances exactly as the per-frame path would advance it.
struct BlockKernel
{
    const char* name;
    void (*processFloat) (BlockJob&, int start, int frames, const float* const* inputs, float* const* outputs);
    void (*processDouble) (BlockJob&, int start, int frames, const double* const* inputs, double* const* outputs);
};

// The kernels built for this CPU's architecture that this CPU and its operating system
// can run, narrowest first; none where no kernel is built for the architecture (the
// per-frame path then runs).
std::span<const BlockKernel* const> blockKernelsThisCpuRuns();

// The widest of them, or null.
const BlockKernel* bestBlockKernel();

// The kernel called `name` (sse2, avx2 or avx512 on x86-64, advsimd on aarch64), or the
// widest for no name or an empty one. A name that is unknown or that this CPU does not run
// is not recognised, and gives the widest as well.
struct BlockKernelChoice
{
    const BlockKernel* kernel;
    bool recognised;
};
BlockKernelChoice blockKernelNamed (const char* name);

// The kernel the environment variable CORVANE_BLOCK_KERNEL names, as blockKernelNamed picks
// it, to see what other CPUs get; read once per process, at the first call (when the DSP is
// first prepared), and a name not recognised is reported with one line on standard error.
const BlockKernel* blockKernelFromEnvironment();
} // namespace Quill
