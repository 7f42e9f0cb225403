#include "audio_thread_watch.h"
#include "hosted_lv2.h"

#include <gtest/gtest.h>

// The audio thread entered as an LV2 host enters it, through run().
namespace
{
using namespace Lv2Host;

// What JUCE 7.0.5 takes around each steady block: the host meter's gesture, its listener
// locks. Any lock or allocation of our own adds to these. (JUCE's LV2 wrapper also
// allocates when the block length changes, so the blocks here keep theirs.)
constexpr int jucesLocksPerBlock = 3;
constexpr int jucesAllocationsPerBlock = 0;
} // namespace

// Every control input switched each block (the plug-in's enable port among them).
TEST (Lv2AudioThread, RunMakesNoSystemCallAndNoLockOrAllocationBeyondJucesOwn)
{
    constexpr int blocks = 20;
    World world (256);
    Instance instance (world, 48000.0, 256);
    ASSERT_TRUE (instance.ok());
    instance.run (256); // the first block, outside the watch
    const auto report = AudioThreadWatch::watchFenced (
        [&]
        {
            for (int block = 0; block < blocks; ++block)
            {
                for (const auto port : instance.controlInputs)
                    instance.controls[port] = (float) (block % 2);
                instance.run (256);
            }
        });
    EXPECT_EQ (report.ended, "ran through");
    EXPECT_EQ (report.systemCall, -1);
    EXPECT_EQ (report.locks, blocks * jucesLocksPerBlock);
    EXPECT_EQ (report.allocations, blocks * jucesAllocationsPerBlock);
}

// Every parameter set by a message in every other block.
TEST (Lv2AudioThread, ParameterMessagesMakeNoSystemCall)
{
    World world (256);
    Instance instance (world, 48000.0, 256);
    ASSERT_TRUE (instance.ok());
    instance.run (256);
    const auto report = AudioThreadWatch::watchFenced (
        [&]
        {
            for (int block = 0; block < 20; ++block)
            {
                if (block % 2 == 0)
                    instance.setEveryParameter ((block % 7) / 6.0);
                instance.run (256);
            }
        });
    EXPECT_EQ (report.ended, "ran through");
    EXPECT_EQ (report.systemCall, -1);
}
