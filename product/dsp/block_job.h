#pragma once

#include "detector_and_meter_modes.h"
#include "dsp_state.h"

#include <span>

// What the block-wise path works on: the DSP's one state, and what one call of the host
// adds to it. Data only (with the standard containers' inline accessors), so that the
// instruction-set-specific units can share it without sharing code.

namespace Quill
{
// Room for the Hilbert lanes of any kernel and design the block path covers.
constexpr int hilbertLaneTableSize = 512;

struct BlockJob
{
    CorvaneDspState& state;
    int channels = 0;             // processed channels
    int inputs = 0;               // input channels, side chain included
    double inverseChannels = 0.0; // 1 / channels
    // The needle, carried from chunk to chunk; the DSP publishes it to the editor's timer
    // once per block, not at every chunk.
    double needle = 0.0;

    // Set for the chunk that ends the host's block: the kernel then flushes the Hilbert
    // pair's tiny memories to zero as it stores them, and clears `finite` when one of them
    // is a NaN or an infinity.
    bool endsBlock = false;
    bool finite = true;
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
    // Lays the Hilbert pair's coefficients out in this kernel's lanes (state.blockScratch.
    // hilbertLanes) for the job's channels and the state's design. Null for a kernel
    // without Hilbert lanes.
    void (*arrangeHilbertLanes) (BlockJob&) = nullptr;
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
