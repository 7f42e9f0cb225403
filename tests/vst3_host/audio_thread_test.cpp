#include "audio_thread_watch.h"
#include "hosted_vst3.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// The audio thread, entered as a host enters it (IAudioProcessor::process), takes no lock,
// waits on nothing, allocates nothing and makes no system call.
namespace
{
using namespace Vst3Host;

std::vector<Vst::ParamID> parameterIds (Vst::IEditController& controller)
{
    std::vector<Vst::ParamID> ids;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);
        if ((info.flags & Vst::ParameterInfo::kIsReadOnly) == 0)
            ids.push_back (info.id);
    }
    return ids;
}
} // namespace

// Each kind of fault the watch exists for, seen; and nothing where there is none.
TEST (AudioThreadWatch, SeesEachKindOfFault)
{
    std::mutex mutex;
    std::shared_mutex shared;
    pthread_spinlock_t spin {};
    pthread_spin_init (&spin, 0);
    pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    const struct
    {
        const char* fault;
        std::function<void()> work;
        std::string seen;
    } cases[] = {
        { "nothing", [] {}, "ran through" },
        { "an uncontended mutex", [&] { const std::lock_guard<std::mutex> lock (mutex); }, "pthread_mutex_lock" },
        { "a shared lock", [&] { const std::shared_lock<std::shared_mutex> lock (shared); }, "pthread_rwlock_rdlock" },
        { "a spin lock", [&] { pthread_spin_lock (&spin), pthread_spin_unlock (&spin); }, "pthread_spin_lock" },
        { "a condition's signal", [&] { pthread_cond_signal (&condition); }, "pthread_cond_signal" },
        { "an allocation", [] { delete new std::vector<int> (3); }, "malloc" },
        { "a system call", [] { ::syscall (SYS_getpid); }, "system call " + std::to_string (SYS_getpid) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (AudioThreadWatch::runFenced (c.work), c.seen) << c.fault;
    pthread_spin_destroy (&spin);
}

// Blocks in each precision with every parameter automated at offsets (bypass and program
// too) and the side chain fed: no system call, whatever else happens.
TEST (Vst3AudioThread, ProcessMakesNoSystemCall)
{
    for (const auto precision : { Vst::kSample32, Vst::kSample64 })
    {
        SCOPED_TRACE (precision == Vst::kSample32 ? "32 bit" : "64 bit");
        Plugin plugin;
        ASSERT_TRUE (plugin.ok());
        ASSERT_EQ (plugin.start (48000.0, 256, precision), kResultOk);
        Processing processing (plugin, precision, 256);
        ASSERT_EQ (processing.run (256), kResultOk); // the first block, outside the watch
        const auto ids = parameterIds (*plugin.controller);
        auto changes = std::make_unique<ParameterChanges>();

        const auto audioThread = [&]
        {
            for (int block = 0; block < 40; ++block)
            {
                changes->clear();
                for (size_t p = 0; p < ids.size(); ++p)
                    if ((size_t) block % ids.size() == p || block % 7 == 0)
                        for (int offset = 0; offset < 256; offset += 64)
                            changes->add (ids[p], offset, (double) ((block * 13 + offset + (int) p) % 17) / 16.0);
                processing.run (256, changes.get());
            }
        };
        const auto report = AudioThreadWatch::watchFenced (audioThread);
        EXPECT_EQ (report.systemCall, -1);
        EXPECT_EQ (report.ended, "ran through");
        plugin.stop();
    }
}

// JUCE's VST3 wrapper takes the processor's callback lock and allocates a little around
// each block, and the host meter's notification takes JUCE's listener locks; nothing else
// may. What they cost per steady block is counted here, so that any lock or allocation of
// our own adds to it.
// JUCE 7.0.5: the callback lock; begin, value and end of the meter's gesture, each with
// the listener lock and the message-thread check's mutex, and the parameter state's
// adapter. Two small allocations, made and freed.
constexpr int jucesLocksPerBlock = 8;
constexpr int jucesAllocationsPerBlock = 4;

TEST (Vst3AudioThread, BlocksTakeNoLockOrAllocationBeyondJucesOwn)
{
    constexpr int blocks = 20;
    for (const auto precision : { Vst::kSample32, Vst::kSample64 })
    {
        SCOPED_TRACE (precision == Vst::kSample32 ? "32 bit" : "64 bit");
        Plugin plugin;
        ASSERT_TRUE (plugin.ok());
        ASSERT_EQ (plugin.start (48000.0, 256, precision), kResultOk);
        Processing processing (plugin, precision, 256);
        ASSERT_EQ (processing.run (256), kResultOk);
        const auto report = AudioThreadWatch::watchFenced (
            [&]
            {
                for (int block = 0; block < blocks; ++block)
                    processing.run (256);
            });
        EXPECT_EQ (report.systemCall, -1);
        EXPECT_EQ (report.locks, blocks * jucesLocksPerBlock);
        EXPECT_EQ (report.allocations, blocks * jucesAllocationsPerBlock);
        plugin.stop();
    }
}
