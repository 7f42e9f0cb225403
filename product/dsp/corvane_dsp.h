#pragma once

#include "base_dsp.h"
#include "block_job.h"
#include "channel_routes.h"
#include "dsp.h"
#include "ratio_table.h"
#include "slot_index.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quill
{
// The compressor's audio algorithm: feed-forward, double precision, with every user value
// gliding towards its target frame by frame. processFloat and processDouble work through
// each block stage by stage with vector code; the straightforward per-frame reference
// gives the same results and is kept for checking them.
class CorvaneDsp : public BaseDsp, public CorvaneDspState
{
public:
    static constexpr const std::array<double, 7>& COMPRATIOS = Quill::COMPRATIOS;

    explicit CorvaneDsp (BaseProcessor* owner);

    void prepareToPlay (double rate, int block, int ins, int outs) override;
    void releaseResources() override {}
    void parameterChanged (int index, float value) override;
    void processFloat (int numSamples, const float* const* inputs, float* const* outputs) override;
    void processDouble (int numSamples, const double* const* inputs, double* const* outputs) override;
    void processBypassedFloat (int, const float* const*, float* const*) override {}
    void processBypassedDouble (int, const double* const*, double* const*) override {}
    double getMeterValue (int index) override;
    double getHostMeterValue (int index) override;

    // One frame at a time, one formula after another: the reference for the block-wise path.
    void processFloatReference (int numSamples, const float* const* inputs, float* const* outputs);
    void processDoubleReference (int numSamples, const double* const* inputs, double* const* outputs);

    // The state is plain public fields, like BaseDsp's (the rest in CorvaneDspState); the
    // tests inspect it.

    // Read by the editor's timer while the audio thread writes them.
    std::atomic<bool> powerOn { true };
    std::atomic<double> meterValue { 0.71 }; // needle position

    // Instruction set of the block-wise path: chosen when first prepared (the one
    // CORVANE_BLOCK_KERNEL names, else the widest this CPU runs) unless a test or a
    // benchmark picked one before; none where no kernel is built for this CPU.
    const BlockKernel* blockKernel = nullptr;

private:
    void reinitialise (double rate, int block, int ins, int outs, int mainIns);
    void designHilbert();
    void resetRunningState();
    void applyDefaults(); // every parameter at its default, as the processor starts
    void recomputeLowCut();
    void recomputeHighCut();

    template <typename Sample>
    void processFrames (int numSamples, const Sample* const* inputs, Sample* const* outputs);
    template <typename Sample>
    void processBlocks (int numSamples, const Sample* const* inputs, Sample* const* outputs);
    void allocateBlockScratch (int block);
    bool blockPathCovers (int ch) const;
    void arrangeBlockKernel();
    BlockJob blockJob (int ins, int ch);

    template <typename Sample>
    void processFrame (int frame, int ins, int ch, double inv, int32_t mode, const Sample* const* inputs,
                       Sample* const* outputs);
    template <typename Sample>
    void repeatFirstOutput (int numSamples, Sample* const* outputs) const;

    using Frame = std::array<double, maxChannels>; // one value per channel

    void glide();
    double filteredSideChain (int c, double own, double external);
    double detect (int c, double f);
    void levelsOverThreshold (int ch, const Frame& detected, double avg, Frame& over);
    void staticCurveGains (int ch, const Frame& over, Frame& gains);
    void advanceNeedle (int32_t mode, double peakIn, double peakOut);
    bool sanitiseRunningState (int ch, bool withHilbertPair);

    bool prepared = false;
    ChannelRoute route; // of the prepared layout
    std::unique_ptr<double[]> blockScratchStorage;
    const BlockKernel* hilbertLanesKernel = nullptr; // whose lanes the scratch holds, for this design
};
} // namespace Quill
