#include "corvane_processor.h"
#include "system_call_fence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The audio path makes no system call: no lock that waits, no allocation that maps
// memory, no log, no clock. The check runs the audio path in a child process that the
// kernel kills at its first system call other than the exit at the end.
namespace
{
bool forbidSystemCallsButExit()
{
    return SystemCallFence::allowOnlyExit (SECCOMP_RET_KILL_PROCESS);
}

// How `work` ended in a forked child under the filter: "ran through", or what stopped it.
std::string runFenced (const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (! forbidSystemCallsButExit())
            _exit (3);
        work();
        syscall (SYS_exit_group, 0);
    }
    int status = 0;
    if (child < 0 || waitpid (child, &status, 0) != child)
        return "no child";
    if (WIFEXITED (status))
        return WEXITSTATUS (status) == 0 ? "ran through" : "exit status " + std::to_string (WEXITSTATUS (status));
    return WIFSIGNALED (status) ? std::string ("killed by ") + strsignal (WTERMSIG (status)) : "stopped";
}

void fill (juce::AudioBuffer<float>& floats, juce::AudioBuffer<double>& doubles, int block)
{
    for (int c = 0; c < floats.getNumChannels(); ++c)
        for (int n = 0; n < floats.getNumSamples(); ++n)
        {
            const double x = 2.0 * std::sin (0.05 * (block * floats.getNumSamples() + n) + c);
            floats.setSample (c, n, (float) x);
            doubles.setSample (c, n, x);
        }
}
} // namespace

TEST (AudioThread, TheFenceStopsASystemCall)
{
    EXPECT_EQ (runFenced ([] {}), "ran through");
    EXPECT_NE (runFenced ([] { syscall (SYS_getpid); }), "ran through");
}

// Blocks in both precisions with the side chain, automation of every parameter between
// blocks (including the filters' redesign and the detector's switch) and a bypassed block.
TEST (AudioThread, ProcessingMakesNoSystemCall)
{
    Quill::CorvaneProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> floats (4, 256);
    juce::AudioBuffer<double> doubles (4, 256);
    juce::MidiBuffer midi;
    fill (floats, doubles, 0);
    processor.processBlock (floats, midi); // the host meter's first notification, outside the fence
    const auto parameters = processor.getParameters();

    const auto audioThread = [&]
    {
        for (int block = 0; block < 40; ++block)
        {
            auto* parameter = parameters[block % parameters.size()];
            if (parameter->isAutomatable())
                parameter->setValue (std::fmod (0.37f * (float) block, 1.0f));
            fill (floats, doubles, block);
            processor.processBlock (floats, midi);
            processor.processBlock (doubles, midi);
        }
        processor.processBlockBypassed (floats, midi);
    };
    EXPECT_EQ (runFenced (audioThread), "ran through");
}
