/*
 * Drives the processor with unusual but permitted blocks: empty ones, buses without channels,
 * changing lengths, long silence and dense automation. The fixture starts one plug-in per test in
 * the precision given as the test parameter and gathers the automatable IDs. The tests then call
 * the processor directly or through Processing, which must be built with the same precision.
 */
#include "hosted_vst3.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The shapes of process calls hosts make, in both precisions: each returns OK and leaves
// finite output.
namespace
{
using namespace Vst3Host;

constexpr double rate = 48000.0;
constexpr int maxBlock = 512;

class Vst3ProcessShapes : public testing::TestWithParam<int32>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.ok());
        ASSERT_EQ (plugin.start (rate, maxBlock, GetParam()), kResultOk);
        for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            plugin.controller->getParameterInfo (i, info);
            // Leaves out the read-only meter but keeps bypass and program, which carry the
            // automation flag too.
            if ((info.flags & Vst::ParameterInfo::kCanAutomate) != 0)
                automatable.push_back (info.id);
        }
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when there may be no processor to
        // stop.
        if (plugin.ok())
            plugin.stop();
    }

    Plugin plugin;
    std::vector<Vst::ParamID> automatable;
    std::unique_ptr<ParameterChanges> changes = std::make_unique<ParameterChanges>();
};
} // namespace

TEST_P (Vst3ProcessShapes, NoSamplesAndNoBuffersWithAndWithoutAParameterChange)
{
    // A default ProcessData has zero samples and no buses, so just the precision needs setting.
    Vst::ProcessData empty;
    empty.symbolicSampleSize = GetParam();
    EXPECT_EQ (plugin.processor->process (empty), kResultOk);
    // Index 10 is Attack in the reported order, as the read-only meter comes later. The list must
    // hold at least 11 IDs.
    changes->add (automatable[10], 0, 0.25);
    empty.inputParameterChanges = changes.get();
    EXPECT_EQ (plugin.processor->process (empty), kResultOk);
}

TEST_P (Vst3ProcessShapes, BusesWithNoChannels)
{
    Processing processing (plugin, GetParam(), maxBlock, 0, 0);
    EXPECT_EQ (processing.run (maxBlock), kResultOk);
}

TEST_P (Vst3ProcessShapes, BlocksOfVaryingSizeInOneActivation)
{
    Processing processing (plugin, GetParam(), maxBlock);
    for (const int samples : { 512, 1, 7, 511, 64, 0, 100, 3, 512 })
    {
        SCOPED_TRACE (samples);
        ASSERT_EQ (processing.run (samples), kResultOk);
        EXPECT_EQ (processing.outputFault (samples), "");
    }
}

// Twenty seconds of silence flagged silent: the output's flags say silent only where it is.
TEST_P (Vst3ProcessShapes, SilenceFlagsMatchTheOutput)
{
    Processing processing (plugin, GetParam(), maxBlock);
    // The cast applies before the division: 960000 samples / 512 gives 1875 blocks.
    for (int block = 0; block < (int) (20 * rate) / maxBlock; ++block)
    {
        ASSERT_EQ (processing.run (maxBlock, nullptr, true), kResultOk);
        ASSERT_EQ (processing.outputFault (maxBlock), "");
        if (processing.outputSilenceFlags() != 0)
            ASSERT_TRUE (processing.outputIsSilent (maxBlock)) << "flagged silent but not, block " << block;
    }
    // Flags may stay clear while a tail fades, but after the twenty seconds the output itself must
    // be silent.
    EXPECT_TRUE (processing.outputIsSilent (maxBlock));
}

// Several points per block at sample offsets, on a few or all parameters.
TEST_P (Vst3ProcessShapes, AutomationPointsWithinBlocks)
{
    Processing processing (plugin, GetParam(), maxBlock);
    for (const int spacing : { 1, 50, 100 })
        for (const size_t count : { size_t (1), size_t (2), size_t (10), automatable.size() })
        {
            SCOPED_TRACE (testing::Message() << "every " << spacing << " samples, " << count << " parameters");
            for (int block = 0; block < 4; ++block)
            {
                // The same object serves each block, so the points of the previous one must go
                // first.
                changes->clear();
                // Points are added with rising offsets for each parameter, and the remainder keeps
                // values from 0 to 1. With block 1, parameter 2 and offset 50 the sum is 50 + 37 +
                // 22 = 109, which gives 8 and so 0.08.
                for (size_t p = 0; p < count; ++p)
                    for (int offset = 0; offset < maxBlock; offset += spacing)
                        changes->add (automatable[p], offset,
                                      (double) ((offset + block * 37 + (int) p * 11) % 101) / 100.0);
                ASSERT_EQ (processing.run (maxBlock, changes.get()), kResultOk);
                ASSERT_EQ (processing.outputFault (maxBlock), "");
            }
        }
}

INSTANTIATE_TEST_SUITE_P (Precisions, Vst3ProcessShapes, testing::Values (Vst::kSample32, Vst::kSample64),
                          [] (const auto& info) { return info.param == Vst::kSample32 ? "Float" : "Double"; });
