/*
 * Puts the plug-in, as VST3 and as LV2, through what a demanding host may do: several instances at
 * once, changing rates and block sizes, empty blocks, automation, processing after release and new
 * bus layouts. Input is seeded noise or a sine, and the audio is checked only for finite samples,
 * not for its level. Buffers are sized from the plug-in's current layout, so they are made after
 * any layout change.
 */
#include "hosted_plugin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class HostRobustnessTest : public testing::TestWithParam<HostedFormat>
{
protected:
    // Inputs and outputs share one buffer, so it needs the larger of the two counts.
    static int channelsOf (juce::AudioProcessor& plugin)
    {
        return std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    }

    // Noise with occasional loud bursts, so that the compressor works.
    void fill (juce::AudioBuffer<float>& buffer)
    {
        // About one sample in 50 spans the full -1 to 1; the others stay within 0.1.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * (random.nextInt (50) == 0 ? 1.0f : 0.1f));
    }

    // May change nothing in a given call: a bypass or a parameter that can't be automated is drawn
    // but left alone. Bypass would take the compressor out of the test.
    void automateSomething (juce::AudioProcessor& plugin)
    {
        const auto& parameters = plugin.getParameters();
        auto* parameter = parameters[random.nextInt (parameters.size())];
        if (parameter->getName (100) != "Bypass" && parameter->isAutomatable())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    // GoogleTest builds a new fixture for each test, so each starts from this seed and a failure
    // repeats. All helpers draw from the one sequence, so an added draw shifts the later ones.
    juce::Random random { 20261213 };
};
} // namespace

TEST_P (HostRobustnessTest, TenInstancesComeAndGo)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (int i = 0; i < 10; ++i)
    {
        instances.push_back (loadPlugin (GetParam(), 48000.0, 256));
        ASSERT_NE (instances.back(), nullptr);
        instances.back()->prepareToPlay (48000.0, 256);
    }
    // Processing starts only once all ten are loaded and prepared, so state shared between
    // instances would be exercised.
    for (auto& plugin : instances)
    {
        juce::AudioBuffer<float> buffer (channelsOf (*plugin), 256);
        fill (buffer);
        runBlock (*plugin, buffer);
        EXPECT_TRUE (allFinite (buffer));
    }
    instances.clear();
}

TEST_P (HostRobustnessTest, FormatsAutomationProgramsAndOddBlocks)
{
    auto plugin = loadPlugin (GetParam(), 44100.0, 512);
    ASSERT_NE (plugin, nullptr);

    int blocksRun = 0;
    for (double sampleRate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        for (int blockSize : { 1, 7, 64, 4096 })
        {
            // Prepares again with no releaseResources in between, and with blocks up to 4096
            // although the instance was loaded for 512.
            plugin->prepareToPlay (sampleRate, blockSize);
            juce::AudioBuffer<float> buffer (channelsOf (*plugin), blockSize);
            // A tenth of a second, but at least 8 blocks: at 48 kHz, size 7 gives 4800 / 7 = 685,
            // while size 4096 gives 1 and is raised to 8.
            const int blocks = std::max (8, (int) (0.1 * sampleRate) / blockSize);
            for (int b = 0; b < blocks; ++b, ++blocksRun)
            {
                automateSomething (*plugin);
                // First true at b = 13, so runs of only 8 blocks never change the program.
                if (b % 97 == 13)
                    plugin->setCurrentProgram (random.nextInt (plugin->getNumPrograms()));

                // A block without samples, sent first in each run and then before every 31st
                // block.
                juce::AudioBuffer<float> empty (channelsOf (*plugin), 0);
                if (b % 31 == 0)
                    runBlock (*plugin, empty);

                fill (buffer);
                runBlock (*plugin, buffer);
                ASSERT_TRUE (allFinite (buffer)) << sampleRate << " Hz, block " << blockSize << ", #" << b;
            }
        }
    }
    EXPECT_GT (blocksRun, 1000);
}

TEST_P (HostRobustnessTest, ProcessingAfterReleaseResourcesAndDoublePrecision)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);
    juce::AudioBuffer<float> buffer (channelsOf (*plugin), 128);
    fill (buffer);
    runBlock (*plugin, buffer);
    plugin->releaseResources();
    fill (buffer);
    runBlock (*plugin, buffer);
    EXPECT_TRUE (allFinite (buffer));

    if (! plugin->supportsDoublePrecisionProcessing())
        return; // LV2 hosts process in single precision only

    // The precision is set before preparing, so that the plug-in can prepare for doubles.
    plugin->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    plugin->prepareToPlay (48000.0, 128);
    juce::AudioBuffer<double> doubles (channelsOf (*plugin), 128);
    juce::MidiBuffer midi;
    for (int i = 0; i < 100; ++i)
    {
        for (int c = 0; c < doubles.getNumChannels(); ++c)
            for (int s = 0; s < 128; ++s)
                doubles.setSample (c, s, std::sin (0.05 * (i * 128 + s)));
        plugin->processBlock (doubles, midi);
    }
    // Looks at the last of the 100 blocks only.
    for (int c = 0; c < doubles.getNumChannels(); ++c)
        for (int s = 0; s < 128; ++s)
            ASSERT_TRUE (std::isfinite (doubles.getSample (c, s)));
}

// Every bus on, the ones beside the main buses off, then the first layout back, each
// processed: a host's bus dialog walks through these.
TEST_P (HostRobustnessTest, EveryBusOnTheOthersOffAndTheFirstLayoutBack)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    const auto original = plugin->getBusesLayout();
    auto mainOnly = original;
    // Starts at 1 because bus 0 is the main bus and stays on.
    for (int bus = 1; bus < mainOnly.inputBuses.size(); ++bus)
        mainOnly.inputBuses.getReference (bus) = juce::AudioChannelSet::disabled();
    for (int bus = 1; bus < mainOnly.outputBuses.size(); ++bus)
        mainOnly.outputBuses.getReference (bus) = juce::AudioChannelSet::disabled();

    const std::function<bool()> steps[] = {
        [&] { return plugin->enableAllBuses(); },
        [&] { return plugin->setBusesLayout (mainOnly); },
        [&] { return plugin->setBusesLayout (original); },
    };
    for (size_t step = 0; step < std::size (steps); ++step)
    {
        SCOPED_TRACE (step);
        // Taken before the step, so that a refused change can be shown to have altered nothing.
        const auto before = plugin->getBusesLayout();
        // An LV2's ports are fixed: its host may refuse to switch the side chain off, and
        // the layout must then stay as it was.
        if (! steps[step]())
        {
            ASSERT_EQ (GetParam(), HostedFormat::lv2);
            ASSERT_EQ (plugin->getBusesLayout(), before);
        }
        plugin->prepareToPlay (48000.0, 128);
        juce::AudioBuffer<float> buffer (channelsOf (*plugin), 128);
        for (int block = 0; block < 4; ++block)
        {
            fill (buffer);
            runBlock (*plugin, buffer);
            ASSERT_TRUE (allFinite (buffer));
        }
        plugin->releaseResources();
    }
    EXPECT_EQ (plugin->getBusesLayout(), original);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostRobustnessTest, testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return std::string (formatName (info.param)); });
