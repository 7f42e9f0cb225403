#include "audio_thread_watch.h"
#include "clap_test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// CLAP's process call, with parameter events at offsets, takes no lock of ours, allocates
// nothing and makes no system call.
namespace
{
constexpr int frames = 256;

// Every writable parameter moves at each of `offsets` in each block, choices included,
// to values that differ from block to block; "Power" too unless `powerStaysOn`.
std::vector<TestEventList> automation (ClapTestHost& host, int blocks, const std::vector<uint32_t>& offsets,
                                       bool powerStaysOn = false)
{
    const auto* params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    std::vector<TestEventList> lists ((size_t) blocks);
    for (size_t b = 0; b < lists.size(); ++b)
    {
        for (size_t o = 0; o < offsets.size(); ++o)
            for (uint32_t i = 0; i < params->count (host.plugin); ++i)
            {
                clap_param_info info {};
                params->get_info (host.plugin, i, &info);
                if ((info.flags & CLAP_PARAM_IS_READONLY) != 0 || (powerStaysOn && std::string (info.name) == "Power"))
                    continue;
                const double x = info.min_value + (info.max_value - info.min_value) * (double) ((b + o + i) % 4) / 3.0;
                lists[b].add (offsets[o], info.id, (info.flags & CLAP_PARAM_IS_STEPPED) ? std::round (x) : x);
            }
        lists[b].events(); // built here, not on the watched thread
    }
    return lists;
}

class ClapAudioThread : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* profile = std::getenv ("CORVANE_CLAP_PROFILE");
        if (profile != nullptr && std::string (profile) == "reference")
            GTEST_SKIP() << "checks of this product only";
        ASSERT_TRUE (host.loaded()) << host.error;
        processing = std::make_unique<TestProcessing> (host, 2, 2, frames, 48000.0);
        ASSERT_TRUE (processing->active);
        out.events.reserve (100000);
    }

    // The blocks, a sine on the main input and the side chain.
    void run (std::vector<TestEventList>& blocks)
    {
        for (auto& block : blocks)
        {
            for (int n = 0; n < frames; ++n)
                audio[0][(size_t) n] = audio[1][(size_t) n] = side[0][(size_t) n] = (float) std::sin (0.01 * n);
            processing->run (audio, side, block.events(), &out);
        }
    }

    static std::string bundle()
    {
        const char* path = std::getenv ("CORVANE_CLAP_BUNDLE");
        return path != nullptr ? path : "";
    }

    ClapTestHost host { bundle() };
    std::unique_ptr<TestProcessing> processing;
    std::vector<std::vector<float>> audio = std::vector<std::vector<float>> (2, std::vector<float> (frames));
    std::vector<std::vector<float>> side = std::vector<std::vector<float>> (2, std::vector<float> (frames));
    RecordedEvents out;
};
} // namespace

// Events at many offsets in every block: no system call, whatever else happens.
TEST_F (ClapAudioThread, ProcessWithEventsMakesNoSystemCall)
{
    auto blocks = automation (host, 8, { 0, 5, 37, 100, 101, 255 });
    run (blocks); // the first blocks after activation may set up what later ones reuse
    const auto report = AudioThreadWatch::watchFenced ([&] { run (blocks); });
    EXPECT_EQ (report.systemCall, -1);
    EXPECT_EQ (report.ended, "ran through");
}

// The processor's host meter goes out as a gesture on each call of processBlock, and
// JUCE 7.0.5's listener locks come with it: begin, value and end of the gesture, and the
// parameter state's adapter. Nothing else may lock or allocate. The block is split at each
// offset with events, one processBlock per part. Switched off, the processor reads no
// meter, so the power stays on here.
constexpr int jucesLocksPerProcessBlock = 4;

TEST_F (ClapAudioThread, BlocksTakeNoLockOrAllocationBeyondJucesOwn)
{
    constexpr int blocks = 10;
    const struct
    {
        const char* what;
        std::vector<uint32_t> offsets;
        int partsPerBlock;
    } cases[] = {
        { "no events", {}, 1 },
        { "events at the start", { 0 }, 1 },
        { "events at four offsets", { 0, 64, 128, 192 }, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto lists = automation (host, blocks, c.offsets, true);
        run (lists);
        const auto report = AudioThreadWatch::watchFenced ([&] { run (lists); });
        EXPECT_EQ (report.systemCall, -1);
        EXPECT_EQ (report.locks, blocks * c.partsPerBlock * jucesLocksPerProcessBlock);
        EXPECT_EQ (report.allocations, 0) << report.firstCall;
    }
}
