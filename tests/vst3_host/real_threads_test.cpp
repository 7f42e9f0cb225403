/*
 * Runs processing on one thread while the test's own thread edits parameters and saves and
 * restores state, once per precision. The two sides meet through atomics: the test raises a round
 * number, the audio thread turns it into parameter points for its next block, and a block counter
 * tells the test how far processing has come. The plug-in must be started before the audio thread
 * is created and stopped after it has joined.
 */
#include "hosted_vst3.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A host's two threads at once: processing on an audio thread of its own while the
// message thread sets every parameter (bypass and program too, so changing programs) on
// the controller and, through the next block, on the processor, and saves and restores
// the state. The ThreadSanitizer build runs it as well.
namespace
{
using namespace Vst3Host;

// Holds a reference to the plug-in through its Processing, so the plug-in must outlive it.
class AudioThread
{
public:
    AudioThread (Plugin& plugin, int32 precision, std::vector<Vst::ParamID> automated)
        : processing (plugin, precision, 256)
        , ids (std::move (automated))
    {
        // Started in the body, after the members are initialised, because run() uses them at once.
        thread = std::thread ([this] { run(); });
    }
    ~AudioThread() { stop(); }

    void stop()
    {
        // May be called twice, as the test does before the destructor: the second call finds
        // nothing to join. The join is also what lets the test read firstFault without a lock.
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    // Waits, with a generous limit, until the audio thread has run `more` blocks.
    bool waitForBlocks (int more)
    {
        const auto target = blocks.load() + more;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (blocks.load() < target && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        // Read again because the loop also ends at the time limit, and the last block may have
        // arrived just then.
        return blocks.load() >= target;
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> failures { 0 };
    // The message thread's edits, which a host passes on to the next block.
    std::atomic<int> requestedRound { 0 };
    std::string firstFault; // written by the audio thread only, read after it stopped

private:
    void run()
    {
        int round = 0;
        while (! stopping)
        {
            changes->clear();
            // Round 0 means no edits yet, so the test's requests start at 1. Each new round is
            // sent in one block; if several were requested between two blocks, the latest one
            // counts.
            if (requestedRound.load() != round)
            {
                round = requestedRound.load();
                // Offsets step by 4 samples, so 20 parameters end at 76, inside even the
                // 100-sample block. The value is the fractional part: round 1 with parameter 3
                // gives 0.29 * 4 = 1.16, so 0.16.
                for (size_t p = 0; p < ids.size(); ++p)
                    changes->add (ids[p], (int32) (p * 4), std::fmod (0.29 * (round + (int) p), 1.0));
            }
            if (processing.run (blocks % 3 == 0 ? 256 : 100, changes.get()) != kResultOk)
                ++failures;
            // 100 samples is the shorter of the two block lengths, so this range was written in
            // either case.
            const auto fault = processing.outputFault (100);
            if (! fault.empty() && firstFault.empty())
                firstFault = fault;
            // Counted last, so a block that waitForBlocks sees has been processed and checked.
            ++blocks;
        }
    }

    Processing processing;
    std::vector<Vst::ParamID> ids;
    std::unique_ptr<ParameterChanges> changes = std::make_unique<ParameterChanges>();
    std::atomic<bool> stopping { false };
    std::thread thread;
};

std::vector<Vst::ParameterInfo> writableParameters (Vst::IEditController& controller)
{
    std::vector<Vst::ParameterInfo> infos;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);
        if ((info.flags & Vst::ParameterInfo::kIsReadOnly) == 0)
            infos.push_back (info);
    }
    return infos;
}

std::string componentState (Plugin& plugin)
{
    MemoryStream stream;
    plugin.component->getState (&stream);
    // The size is passed because the state may hold null bytes, which would cut a plain C string
    // short.
    return { stream.getData(), (size_t) stream.getSize() };
}

// Gives the component and then the controller the same bytes, rewinding before each read, and
// returns the component's result.
tresult restore (Plugin& plugin, const std::string& state)
{
    MemoryStream stream;
    stream.write ((void*) state.data(), (int32) state.size(), nullptr);
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    const auto result = plugin.component->setState (&stream);
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    plugin.controller->setComponentState (&stream);
    return result;
}
} // namespace

TEST (Vst3Threads, MessageThreadChangesEverythingWhileProcessingRuns)
{
    for (const auto precision : { Vst::kSample32, Vst::kSample64 })
    {
        SCOPED_TRACE (precision == Vst::kSample32 ? "32 bit" : "64 bit");
        Plugin plugin;
        ASSERT_TRUE (plugin.ok());
        ASSERT_EQ (plugin.start (48000.0, 256, precision), kResultOk);
        const auto parameters = writableParameters (*plugin.controller);
        // Taken before any edit, so restoring it later is a real change of state.
        const auto initial = componentState (plugin);
        {
            std::vector<Vst::ParamID> ids;
            ids.reserve (parameters.size());
            for (const auto& info : parameters)
                ids.push_back (info.id);
            AudioThread audio (plugin, precision, ids);
            for (int round = 0; round < 6; ++round)
            {
                for (const auto& info : parameters)
                {
                    const double steps = info.stepCount > 0 ? info.stepCount : 16.0;
                    // Picks a step that moves with the round and differs between IDs; continuous
                    // parameters are treated as having 16 steps. Bypass has one step and an ID
                    // divisible by 7, so round 1 gives 5 modulo 2 = 1, and round 2 gives 10 modulo
                    // 2 = 0.
                    const double value = std::fmod ((round * 5 + (int) info.id % 7), steps + 1.0) / steps;
                    plugin.controller->setParamNormalized (info.id, value);
                }
                audio.requestedRound = round + 1;
                // Two blocks, because the one under way may have read the old round already; the
                // second starts after the request and carries the edits.
                ASSERT_TRUE (audio.waitForBlocks (2));
                const auto saved = componentState (plugin);
                // Even rounds go back to the initial state, odd ones reload what was just saved,
                // all while blocks are running.
                EXPECT_EQ (restore (plugin, round % 2 == 0 ? initial : saved), kResultOk);
                ASSERT_TRUE (audio.waitForBlocks (2));
            }
            ASSERT_TRUE (audio.waitForBlocks (4));
            audio.stop();
            EXPECT_EQ (audio.failures.load(), 0);
            EXPECT_EQ (audio.firstFault, "");
        }
        plugin.stop();
    }
}
