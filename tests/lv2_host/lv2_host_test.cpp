#include "hosted_lv2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

// The LV2 plug-in through its own entry points, as a host drives it: its state saved
// right after a restore is the state restored, and processing on a thread of its own
// goes on while another thread sets every parameter and saves the state.
namespace
{
using namespace Lv2Host;

constexpr int block = 256;

struct Freed
{
    void operator() (LilvState* state) const { lilv_state_free (state); }
};
using State = std::unique_ptr<LilvState, Freed>;

void setEveryControl (Instance& instance, int round)
{
    for (const auto port : instance.controlInputs)
        instance.controls[port] = (float) std::fmod (0.37 * (round + (int) port), 1.0);
}
} // namespace

TEST (Lv2State, SavingRightAfterARestoreGivesTheSameState)
{
    World world (block);
    Instance first (world, 48000.0, block);
    ASSERT_TRUE (first.ok());
    ASSERT_GT (first.parameterCount(), 15u);
    setEveryControl (first, 3);
    first.setEveryParameter (0.3);
    first.run (block);
    const State saved (first.saveState());
    ASSERT_NE (saved, nullptr);
    {
        Instance untouched (world, 48000.0, block);
        setEveryControl (untouched, 3);
        untouched.run (block);
        const State defaults (untouched.saveState());
        ASSERT_NE (untouched.stateText (defaults.get()), first.stateText (saved.get())) << "the messages were lost";
    }

    Instance second (world, 48000.0, block);
    ASSERT_TRUE (second.ok());
    second.restoreState (saved.get());
    const State again (second.saveState());
    EXPECT_EQ (second.stateText (again.get()), first.stateText (saved.get()));
}

// Another thread sets every parameter (through the host's messages) and saves the state
// while run() goes on, and a third restores it between runs (restoring is not declared
// safe during run()).
TEST (Lv2Threads, RunGoesOnWhileAnotherThreadSetsParametersAndSavesAndRestoresTheState)
{
    World world (block);
    Instance instance (world, 48000.0, block);
    ASSERT_TRUE (instance.ok());
    const State initial (instance.saveState());
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> requestedRound { 0 };
    std::string fault;
    std::thread audio (
        [&]
        {
            int round = 0;
            while (! stopping)
            {
                // The other thread's parameter changes reach run() through the host's
                // audio-thread side, as messages in the next block.
                if (requestedRound.load() != round)
                {
                    round = requestedRound.load();
                    instance.setEveryParameter (std::fmod (0.37 * round, 1.0));
                }
                instance.run (blocks % 3 == 0 ? block : 100);
                if (fault.empty())
                    fault = instance.outputFault (100);
                ++blocks;
            }
        });
    const auto waitForBlocks = [&] (int more)
    {
        const auto target = blocks.load() + more;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (blocks.load() < target && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        return blocks.load() >= target;
    };
    for (int round = 1; round <= 6; ++round)
    {
        requestedRound = round;
        EXPECT_TRUE (waitForBlocks (2));
        const State saved (instance.saveState());
        EXPECT_TRUE (waitForBlocks (2));
    }
    stopping = true;
    audio.join();
    EXPECT_EQ (fault, "");

    // Restored from a thread that is neither the audio thread nor the one that made it.
    std::thread other ([&] { instance.restoreState (initial.get()); });
    other.join();
    instance.run (block);
    EXPECT_EQ (instance.outputFault (block), "");
}
