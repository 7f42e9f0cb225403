#include "allocation_counter.h"
#include "clap_test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// CLAP's process call, with parameter events, makes no system call and no allocation.
// The fence is the one the processor's own test uses (a child process the kernel kills
// at its first system call); when tests/support gains a shared audio-thread checker, this
// file's runFenced and ScopedAllocationCount are what switch to it.
namespace
{
bool forbidSystemCallsButExit()
{
    sock_filter filter[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program { (unsigned short) std::size (filter), filter };
    return prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

template <typename Work>
std::string runFenced (Work&& work)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (! forbidSystemCallsButExit())
            _exit (3);
        const int status = work() ? 0 : 1;
        syscall (SYS_exit_group, status);
    }
    int status = 0;
    if (child < 0 || waitpid (child, &status, 0) != child)
        return "no child";
    if (WIFEXITED (status))
        return WEXITSTATUS (status) == 0 ? "ran through" : "exit status " + std::to_string (WEXITSTATUS (status));
    return WIFSIGNALED (status) ? std::string ("killed by ") + strsignal (WTERMSIG (status)) : "stopped";
}
} // namespace

TEST (ClapAudioThread, ProcessMakesNoSystemCallAndNoAllocation)
{
    const char* path = std::getenv ("CORVANE_CLAP_BUNDLE");
    const char* profile = std::getenv ("CORVANE_CLAP_PROFILE");
    if (profile != nullptr && std::string (profile) == "reference")
        GTEST_SKIP() << "checks of this product only";
    ClapTestHost host (path != nullptr ? path : "");
    ASSERT_TRUE (host.loaded()) << host.error;

    const int frames = 256;
    TestProcessing processing (host, 2, 2, frames, 48000.0);
    ASSERT_TRUE (processing.active);
    // Every parameter moves at several offsets, choices included; the meter goes out.
    const auto* params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    std::vector<TestEventList> blocks (8);
    for (size_t b = 0; b < blocks.size(); ++b)
        for (uint32_t i = 0; i < params->count (host.plugin); ++i)
        {
            clap_param_info info {};
            params->get_info (host.plugin, i, &info);
            const double x = info.min_value + (info.max_value - info.min_value) * (double) ((b + i) % 4) / 3.0;
            blocks[b].add ((uint32_t) ((i * 37 + b * 11) % frames), info.id,
                           (info.flags & CLAP_PARAM_IS_STEPPED) ? std::round (x) : x);
        }
    std::vector<std::vector<float>> audio (2, std::vector<float> (frames));
    std::vector<std::vector<float>> side (2, std::vector<float> (frames));
    RecordedEvents out;
    out.events.reserve (100000);
    auto processAll = [&]
    {
        bool ok = true;
        for (int round = 0; round < 4; ++round)
            for (auto& block : blocks)
            {
                for (int n = 0; n < frames; ++n)
                    audio[0][(size_t) n] = audio[1][(size_t) n] = side[0][(size_t) n] =
                        (float) std::sin (0.01 * n + round);
                ok = processing.run (audio, side, block.events(), &out) == CLAP_PROCESS_CONTINUE && ok;
            }
        return ok;
    };
    for (auto& block : blocks)
        block.events();
    EXPECT_TRUE (processAll()); // the first blocks after activation may set up what later ones reuse
    {
        ScopedAllocationCount allocations;
        EXPECT_TRUE (processAll());
        EXPECT_EQ (allocations.count(), 0);
    }
    EXPECT_EQ (runFenced (processAll), "ran through");
}
