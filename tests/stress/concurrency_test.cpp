#include "juce_compat.h"
#include "corvane_editor.h"
#include "corvane_processor.h"
#include "random_automation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

// The host's two threads on one processor at once: the audio thread processes
// continuously with automation while the message thread reads the meter, selects
// programs, saves and restores the state, sets parameters and runs the open editor.
// Run under ThreadSanitizer, this is where a data race between the two shows.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int messageThreadRounds = 400;
// Only a guard against a hang: the message thread's rounds end the run.
constexpr int64_t mostBlocks = 5'000'000;

// The host's audio thread: float blocks of a noisy tone with a kick in the side chain,
// random automation before each, until told to stop.
class AudioThread
{
public:
    explicit AudioThread (Quill::CorvaneProcessor& p)
        : automation (p, 1234)
        , processor (p)
    {
    }
    ~AudioThread()
    {
        if (thread.joinable()) // a failed assertion left the test early
            stopAndJoin();
    }

    void start()
    {
        thread = std::thread ([this] { run(); });
    }
    void stopAndJoin()
    {
        stop = true;
        thread.join();
    }
    void waitForFirstBlocks() const
    {
        while (blocks.load() < 4)
            std::this_thread::yield();
    }

    std::atomic<int64_t> blocks { 0 };
    // Read only after stopAndJoin.
    int64_t nonFiniteSamples = 0;
    RandomAutomation automation;

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        for (int64_t b = 0; b < mostBlocks && ! stop.load(); ++b)
        {
            fill (buffer, b);
            automation.step (3);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    nonFiniteSamples += std::isfinite (buffer.getSample (c, i)) ? 0 : 1;
            blocks.fetch_add (1);
        }
    }

    void fill (juce::AudioBuffer<float>& buffer, int64_t block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const double t = (double) (block * blockSize + i) / sampleRate;
            const double tone = 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
            const double kick = std::exp (-std::fmod (t, 0.5) * 30.0);
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, (float) (tone + 0.05 * (noise.nextFloat() - 0.5f)));
            for (int c = 2; c < 4; ++c)
                buffer.setSample (c, i, (float) kick);
        }
    }

    Quill::CorvaneProcessor& processor;
    std::atomic<bool> stop { false };
    juce::Random noise { 99 };
    std::thread thread;
};

// What the message thread does, one round every few milliseconds: reads the meter and
// takes one of the user's or the host's actions.
class MessageThreadUser
{
public:
    explicit MessageThreadUser (Quill::CorvaneProcessor& p)
        : processor (p)
    {
    }

    void round (int n)
    {
        const double meter = processor.dsp->getMeterValue (0);
        EXPECT_TRUE (meter >= 0.0 && meter <= 1.0) << meter;

        processor.setParameterValue (random.nextInt (processor.numParameters), random.nextFloat());
        switch (n % 6)
        {
            case 0: selectProgramAsHost(); break;
            case 1: selectProgramFromPresetBar(); break;
            case 2: processor.getStateInformation (saved); break;
            case 3: processor.setStateInformation (saved.getData(), (int) saved.getSize()); break;
            case 4: turnKnob(); break;
            default: break;
        }
        // Users close and reopen the window while the host plays.
        if (n == messageThreadRounds / 2)
            editor.reset();
        if (editor == nullptr)
            openEditor();

        editor->timerCallback();
        pumpMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<Quill::CorvaneEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    // Delivers what the audio thread's notifications queued for the editor, and the
    // timers' callbacks.
    static void pumpMessages()
    {
        for (int i = 0; i < 1000 && Quill::compat::dispatchNextSystemMessage(); ++i)
        {
        }
    }

    std::unique_ptr<Quill::CorvaneEditor> editor;

private:
    void selectProgramAsHost() { processor.setCurrentProgram (random.nextInt (processor.getNumPrograms())); }

    void selectProgramFromPresetBar()
    {
        editor->presetManager.presetBox.setSelectedItemIndex (random.nextInt (processor.getNumPrograms()),
                                                              juce::sendNotificationSync);
    }

    void turnKnob()
    {
        auto* knob = editor->knobs[random.nextInt (editor->knobs.size())];
        knob->setValue (knob->getMinimum() + random.nextDouble() * (knob->getMaximum() - knob->getMinimum()),
                        juce::sendNotificationSync);
    }

    Quill::CorvaneProcessor& processor;
    juce::MemoryBlock saved;
    juce::Random random { 7 };
};

std::vector<float> valuesOf (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

TEST (Concurrency, AudioAndMessageThreadsShareTheProcessor)
{
    Quill::CorvaneProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize); // hosts prepare before the audio runs

    AudioThread audio (processor);
    MessageThreadUser user (processor);
    audio.start();
    audio.waitForFirstBlocks();
    user.openEditor();

    for (int n = 0; n < messageThreadRounds; ++n)
        user.round (n);

    audio.stopAndJoin();
    MessageThreadUser::pumpMessages();
    user.editor.reset();

    EXPECT_EQ (audio.nonFiniteSamples, 0);
    EXPECT_TRUE (audio.automation.movedEveryParameter());
    std::printf ("[ figures  ] %lld blocks of %d frames on the audio thread, %lld automation events, "
                 "%d message-thread rounds\n",
                 (long long) audio.blocks.load(), blockSize, (long long) audio.automation.events, messageThreadRounds);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    Quill::CorvaneProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (valuesOf (fresh), valuesOf (processor));
}
