#include "corvane_dsp.h"

#include <algorithm>

// The shipped signal path: each host block in chunks of the prepared scratch size, each
// chunk stage by stage by the instruction-set kernel. The memories and the slots move
// exactly as the per-frame path moves them; the gains (and with them the outputs, the
// needle and minGain) differ only by the gain computer's logarithms and exponentials: a
// vector maths library's, within its stated error, and in float processing single-precision
// ones (block_gain_single.h).

namespace Quill
{
namespace
{
    // Chunks longer than this gain nothing and no longer fit the CPU's nearer caches.
    constexpr int longestChunk = 512;
    constexpr int shortestChunk = 64;
    // Per channel-lane arrays in BlockScratch, and the channel lanes each one has per frame.
    constexpr int laneArrays = 8;
    constexpr int lanesPerFrame = blockPathMostChannels;
    // Vector loads may read up to a vector's width past the frames in use.
    constexpr int overreach = 16;
    constexpr std::size_t alignmentInDoubles = 8;
} // namespace

void CorvaneDsp::processFloat (int numSamples, const float* const* inputs, float* const* outputs)
{
    processBlocks (numSamples, inputs, outputs);
}

void CorvaneDsp::processDouble (int numSamples, const double* const* inputs, double* const* outputs)
{
    processBlocks (numSamples, inputs, outputs);
}

// Runs in prepareToPlay only: the audio thread never allocates.
void CorvaneDsp::allocateBlockScratch (int block)
{
    const int capacity = (std::clamp (block, shortestChunk, longestChunk) + 7) / 8 * 8;
    const int lanes = capacity * lanesPerFrame + overreach;
    const int slots = capacity * (int) Slot::count + overreach;
    const auto size = (std::size_t) (laneArrays * lanes + slots + hilbertLaneTableSize) + alignmentInDoubles;
    auto storage = std::make_unique<double[]> (size);

    double* p = storage.get();
    p += (alignmentInDoubles - ((std::uintptr_t) p / sizeof (double)) % alignmentInDoubles) % alignmentInDoubles;
    BlockScratch m;
    m.capacity = capacity;
    for (double** array : { &m.own, &m.key, &m.filtered, &m.meanSquare, &m.pathA, &m.pathB, &m.level, &m.gain })
    {
        *array = p;
        p += lanes;
    }
    m.slotFrames = p;
    m.hilbertLanes = p + slots;

    blockScratchStorage = std::move (storage);
    blockScratch = m;
    hilbertLanesKernel = nullptr; // nothing arranged in the new storage yet
}

bool CorvaneDsp::blockPathCovers (int ch) const
{
    return blockKernel != nullptr && ch == hilbertChannels && blockScratch.capacity > 0
        && blockPathSupports (ch, hilbertCountA, hilbertCountB);
}

// Lays the Hilbert pair out in the kernel's lanes. Runs when prepared, after the design,
// and again at the next block whenever a test or a benchmark picked another kernel.
void CorvaneDsp::arrangeBlockKernel()
{
    hilbertLanesKernel = blockKernel;
    if (! blockPathCovers (route.processed) || blockKernel->arrangeHilbertLanes == nullptr)
        return;
    BlockJob job = blockJob (std::clamp (numInputChannels, 0, maxChannels), route.processed);
    blockKernel->arrangeHilbertLanes (job);
}

BlockJob CorvaneDsp::blockJob (int ins, int ch)
{
    return { .state = *this,
             .channels = ch,
             .inputs = ins,
             .inverseChannels = 1.0 / ch,
             .needle = meterValue.load (std::memory_order_relaxed) };
}

template <typename Sample>
void CorvaneDsp::processBlocks (int numSamples, const Sample* const* inputs, Sample* const* outputs)
{
    const int ins = std::clamp (numInputChannels, 0, maxChannels);
    const int ch = route.processed;
    if (numSamples < 1 || ! blockPathCovers (ch))
    {
        processFrames (numSamples, inputs, outputs);
        return;
    }
    if (hilbertLanesKernel != blockKernel)
        arrangeBlockKernel();

    BlockJob job = blockJob (ins, ch);
    const auto process = [this] (auto&&... args)
    {
        if constexpr (sizeof (Sample) == sizeof (float))
            blockKernel->processFloat (args...);
        else
            blockKernel->processDouble (args...);
    };
    for (int start = 0; start < numSamples; start += blockScratch.capacity)
    {
        job.endsBlock = start + blockScratch.capacity >= numSamples;
        process (job, start, std::min (blockScratch.capacity, numSamples - start), inputs, outputs);
    }
    repeatFirstOutput (numSamples, outputs);

    meterValue.store (job.needle, std::memory_order_relaxed);
    // A NaN or infinity that got into a memory would stay there for good.
    if (! sanitiseRunningState (ch, false) || ! job.finite)
        resetRunningState();
}
} // namespace Quill
