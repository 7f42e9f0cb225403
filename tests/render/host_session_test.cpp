/*
 * Checks that prepareAsHost leaves a processor in the state a render needs: buses laid out for the
 * files, a program or a saved listing applied, and single settings laid over it. Each case creates
 * its own processor, prepares it, and then reads back parameters, channel counts or one processed
 * block. Parameters are compared either as normalised values or as the text they display.
 */
#include "corvane_presets.h"
#include "corvane_processor.h"
#include "host_session.h"
#include "parameter_settings.h"
#include "render_error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quill::Render
{
// The processor ignores the first program change after loading; the renderer must still
// get every program applied.
TEST (HostSession, EveryFactoryProgramIsApplied)
{
    for (const auto& preset : corvanePresets)
    {
        // A new processor each time, since it is the first program change after loading that is at
        // risk; a reused one would hide that.
        CorvaneProcessor processor;
        // The program is given by its index as text here; the next test gives it by name.
        prepareAsHost (processor, PlaybackFormat(), juce::String (preset.index), {});
        EXPECT_EQ (processor.getCurrentProgram(), preset.index);
        const auto parameters = inputParameters (processor);
        // preset.values is matched by position, so its order has to be that of inputParameters.
        for (size_t k = 0; k < parameters.size(); ++k)
            EXPECT_NEAR (parameters[k]->getValue(), preset.values[k], 1e-5)
                << preset.name << ", " << parameters[k]->getName (64);
    }
}

TEST (HostSession, SettingsApplyAfterTheProgram)
{
    CorvaneProcessor processor;
    // Threshold and Ext SC are set on top of the program, while Ratio is left alone to show that
    // the program itself was applied.
    prepareAsHost (processor, PlaybackFormat(), "Bass Ducker SC", { { "Threshold", "-20 dB" }, { "Ext SC", "Off" } });
    EXPECT_EQ (findParameter (processor, "Threshold").getCurrentValueAsText(), "-20.0 dB");
    EXPECT_EQ (findParameter (processor, "Ext SC").getCurrentValueAsText(), "Off");
    EXPECT_EQ (findParameter (processor, "Ratio").getCurrentValueAsText(), "4.6:1"); // from the program
}

// A render starts with the settings in force, not gliding towards them from the defaults.
TEST (HostSession, SettingsHoldFromTheFirstSample)
{
    CorvaneProcessor processor;
    const PlaybackFormat format { 48000.0, 256, 1, 0, false };
    prepareAsHost (processor, format, {}, { { "MkUp Gain", "24 dB" } });

    juce::AudioBuffer<float> block (1, format.blockSize);
    // i + 1 keeps the first sample off sin (0) = 0, which would make the ratio below a division by
    // zero. The 0.01 amplitude stays well under full scale even after 24 dB of gain.
    for (int i = 0; i < block.getNumSamples(); ++i)
        block.setSample (0, i, 0.01f * (float) std::sin (0.05 * (i + 1)));
    // processBlock overwrites `block`, so the input is copied first.
    const juce::AudioBuffer<float> input (block);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    // 24 dB is a factor of about 15.85. A gain still gliding up from a lower value would miss the
    // 1 % tolerance in the first samples.
    const double expectedGain = std::pow (10.0, 24.0 / 20.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (block.getSample (0, i) / input.getSample (0, i), expectedGain, 0.01 * expectedGain)
            << "sample " << i;
}

TEST (HostSession, BusesFollowTheFiles)
{
    const std::tuple<int, int, int, int> cases[] = {
        // main, side chain -> total inputs, outputs
        { 1, 0, 1, 1 }, { 2, 0, 2, 2 }, { 1, 1, 2, 1 }, { 1, 2, 3, 1 }, { 2, 1, 3, 2 }, { 2, 2, 4, 2 },
    };
    for (const auto& [main, sideChain, ins, outs] : cases)
    {
        CorvaneProcessor processor;
        prepareAsHost (processor, { 44100.0, 128, main, sideChain, false }, {}, {});
        EXPECT_EQ (processor.getTotalNumInputChannels(), ins) << main << "+" << sideChain;
        EXPECT_EQ (processor.getTotalNumOutputChannels(), outs) << main << "+" << sideChain;
        // The channel count has to reach the processor's own record and its dsp object, not just
        // the bus layout.
        EXPECT_EQ (processor.lastNumInputChannels.load(), ins);
        EXPECT_EQ (processor.dsp->numInputChannels, ins);
    }
}
} // namespace Quill::Render

namespace Quill::Render
{
// A listing saved from the editor renders as the same values given with --set-raw; one
// the renderer cannot use is refused with the reason.
TEST (HostSession, AListingByItsPathSetsItsValuesAsRawSettings)
{
    // createTempFile only picks an unused name; the next call makes it a folder.
    const auto dir = juce::File::createTempFile ("listing");
    dir.createDirectory();
    const auto listing = dir.getChildFile ("Vocal gentle.h");
    listing.replaceWithText ("Preset for Corvane\r\n\r\nAttack: 0.25\r\nDetector: 2\r\nMix: 1e-05\r\nExt SC: 1 On\r\n");
    dir.getChildFile ("other.h").replaceWithText ("Preset for Something Else\r\n\r\nAttack: 0.25\r\n");

    // The two processors take the same values by different routes. In the listing "Ext SC: 1 On"
    // carries display text after the number, while the matching raw setting is just "1".
    CorvaneProcessor fromListing, fromSettings;
    prepareAsHost (fromListing, PlaybackFormat(), listing.getFullPathName(), {});
    prepareAsHost (
        fromSettings, PlaybackFormat(), {},
        { { "Attack", "0.25", true }, { "Detector", "2", true }, { "Mix", "1e-05", true }, { "Ext SC", "1", true } });
    const auto a = inputParameters (fromListing), b = inputParameters (fromSettings);
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_EQ (a[k]->getValue(), b[k]->getValue()) << a[k]->getName (64);
    // Equal parameters alone would also result if both routes did nothing; this shows that a value
    // arrived.
    EXPECT_EQ (findParameter (fromListing, "Detector").getCurrentValueAsText(), "Vintage");

    // One listing for another plug-in, one missing file, and one path without its .h extension,
    // which must not be completed to the file that does exist.
    for (const auto& [path, reason] : { std::pair { dir.getChildFile ("other.h").getFullPathName(), "first line" },
                                        std::pair { dir.getChildFile ("missing.h").getFullPathName(), "no file" },
                                        std::pair { juce::String ("./Vocal gentle"), "no file" } })
    {
        CorvaneProcessor processor;
        try
        {
            prepareAsHost (processor, PlaybackFormat(), path, {});
            // Reached when nothing was thrown; an exception other than BadInput is not caught here
            // and fails the test as well.
            ADD_FAILURE() << path << " was accepted";
        }
        catch (const BadInput& e)
        {
            EXPECT_TRUE (juce::String (e.what()).contains (reason)) << e.what();
        }
    }
    EXPECT_FALSE (namesListing ("Bass Ducker SC"));
    dir.deleteRecursively();
}
} // namespace Quill::Render
