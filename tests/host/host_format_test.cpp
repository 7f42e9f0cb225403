/*
 * Loads the built plug-in as a host does, once as VST3 and once as LV2, and checks what that host
 * gets: parameters, programs, layouts, saved state, sine levels and the editor window. Instances
 * come from loadPlugin, and audio passes through them with runBlock. Measured levels are compared
 * with the input or with a gain curve recomputed from the preset's values. A program change needs
 * one processed block first, so startPlaying precedes selectProgram.
 */
#include "corvane_presets.h"
#include "hosted_plugin.h"
#include "ratio_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using testing::IsSupersetOf;

namespace
{
// The positions matter: expectedSineAmplitude numbers a preset's values the same way, from 12 for
// Threshold to 16 for Mix. Gain Reduction must stay last, because the writable names are taken as
// all but the final entry.
const char* const parameterNames[] = {
    "Power",     "SC Low Freq", "SC Low Q", "SC High Freq", "SC High Q",     "SC Filter invert", "Detector",
    "SC Listen", "SC Link",     "Ext SC",   "Attack",       "Release",       "Threshold",        "Ratio",
    "Knee",      "MkUp Gain",   "Mix",      "Meter Switch", "Gain Reduction"
};

// Steady output amplitude of a sine of amplitude a through a program, from the
// compressor's static curve (the Hilbert detector sees half the amplitude).
double expectedSineAmplitude (const Quill::CorvanePresetInfo& program, double a)
{
    const auto& v = program.values;
    // Position 1 is 0 dB and position 0 is -48 dB, so 0.5 gives -24 dB.
    const double threshold = 48.0 * v[12] - 48.0;
    // Gain in dB per dB over the threshold: 2:1 gives 1/2 - 1 = -0.5, so 10 dB over is turned down
    // by 5 dB.
    const double slope = 1.0 / Quill::ratioAtPosition (v[13]) - 1.0;
    const double over = 20.0 * std::log10 (a * 0.5) - threshold;
    // A smooth form of max (over, 0): right at the threshold it already yields 3 ln 2, about 2.08
    // dB. v[14] blends from this curve at 0 to the hard knee at 1.
    const double soft = std::log (std::exp (over / 3.0) + 1.0) * 3.0;
    const double hard = std::max (over, 0.0);
    const double gain = std::pow (10.0, (soft + (hard - soft) * v[14]) * slope / 20.0);
    const double makeUp = std::pow (10.0, 36.0 * v[15] / 20.0);
    // Dry and wet mix as amplitudes, not decibels: mix 0 returns a, mix 1 returns a * makeUp *
    // gain.
    return a * (1.0 + (makeUp * gain - 1.0) * v[16]);
}

// Runs seconds of a 1 kHz sine through the plug-in and returns the output's peak over
// the last 100 ms, per main channel.
std::vector<float> sinePeaks (juce::AudioProcessor& plugin, double sampleRate, float amplitude, double seconds)
{
    const int blockSize = 512;
    const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const int mainInputs = plugin.getMainBusNumInputChannels();
    juce::AudioBuffer<float> buffer (channels, blockSize);
    std::vector<float> peaks ((size_t) plugin.getMainBusNumOutputChannels(), 0.0f);
    const auto total = (int64_t) (seconds * sampleRate);
    // For 1 s at 48 kHz, total is 48000 and tail 43200. Only blocks starting at or after tail
    // count, the first at 43520, which keeps the compressor's settling out of the peak.
    const auto tail = total - (int64_t) (0.1 * sampleRate);

    for (int64_t start = 0; start < total; start += blockSize)
    {
        // Processing is in place, so the buffer still holds the last output. Clearing it also
        // keeps the side-chain channels silent, since only the main inputs are filled.
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase follows the absolute sample position, so no jump occurs between blocks. At
            // 48 kHz a period is 48 samples and sample 12 falls on the crest, so the sample peak
            // can equal the amplitude.
            const auto s = (float) (amplitude
                                    * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) (start + i)
                                                / sampleRate));
            for (int c = 0; c < mainInputs; ++c)
                buffer.setSample (c, i, s);
        }
        runBlock (plugin, buffer);
        if (start >= tail)
            for (size_t c = 0; c < peaks.size(); ++c)
                peaks[c] = std::max (peaks[c], buffer.getMagnitude ((int) c, 0, blockSize));
    }
    return peaks;
}

class HostedPluginTest : public testing::TestWithParam<HostedFormat>
{
protected:
    bool isVst3() const { return GetParam() == HostedFormat::vst3; }

    // A failed load comes back as null, so callers assert before use. Buses are enabled before
    // prepareToPlay, because the plug-in prepares for the layout it has at that moment.
    std::unique_ptr<juce::AudioPluginInstance> prepared (double sampleRate = 48000.0, int blockSize = 512)
    {
        auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay (sampleRate, blockSize);
        }
        return plugin;
    }

    // One block lets the plug-in see that the host has started; only then does it take
    // program changes (hosts select program 0 right after loading a project).
    static void startPlaying (juce::AudioProcessor& plugin)
    {
        juce::AudioBuffer<float> buffer (
            std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 64);
        buffer.clear();
        runBlock (plugin, buffer);
    }
};
} // namespace

// The names are checked as a superset, since a host format can add parameters of its own, such as
// a bypass.
TEST_P (HostedPluginTest, ParametersAsTheHostSeesThem)
{
    auto plugin = prepared();
    ASSERT_NE (plugin, nullptr);

    std::vector<std::string> names;
    for (auto* p : plugin->getParameters())
        names.push_back (p->getName (100).toStdString());
    EXPECT_THAT (names,
                 IsSupersetOf (std::vector<std::string> (std::begin (parameterNames), std::end (parameterNames) - 1)));
    // The meter is an output: the LV2 description lists it as readable only, and LV2 hosts
    // offer only the writable parameters.
    EXPECT_EQ (std::count (names.begin(), names.end(), "Gain Reduction"), isVst3() ? 1 : 0);

    if (! isVst3())
        return; // LV2 hosts list parameters by URI and cannot reach the plug-in's texts

    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (names[(size_t) i], parameterNames[i]) << "host order follows the registry";

    const struct
    {
        const char* name;
        const char* text;
    } defaults[] = {
        { "Power", "On" },        { "SC Low Freq", "Off" }, { "SC High Freq", "Off" },  { "Detector", "Hilbert" },
        { "SC Link", "100.0 %" }, { "Attack", "4.472 ms" }, { "Release", "0.335 s" },   { "Threshold", "0.0 dB" },
        { "Ratio", "2.0:1" },     { "Knee", "50.00 %" },    { "MkUp Gain", "0.00 dB" }, { "Meter Switch", "GR" },
    };
    for (const auto& d : defaults)
        EXPECT_EQ (findParameter (*plugin, d.name)->getCurrentValueAsText(), d.text) << d.name;
    EXPECT_EQ (findParameter (*plugin, "Ratio")->getText (1.0f, 100), "oo:1");
    EXPECT_EQ (findParameter (*plugin, "Attack")->getText (1.0f, 100), "40.00 ms");
}

TEST_P (HostedPluginTest, FifteenProgramsStartingAtTheDefault)
{
    auto plugin = prepared();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), 15);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);

    std::vector<std::string> names;
    names.reserve (15);
    for (int i = 0; i < 15; ++i)
        names.push_back (plugin->getProgramName (i).toStdString());
    // A preset's index is its program number, which only the VST3 host is held to. For LV2 each
    // name just has to turn up somewhere.
    for (const auto& program : Quill::corvanePresets)
    {
        EXPECT_THAT (names, testing::Contains (program.name));
        if (isVst3())
            EXPECT_EQ (names[(size_t) program.index], program.name);
    }
}

TEST_P (HostedPluginTest, AcceptedLayouts)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);

    if (! isVst3())
        return; // LV2 offers only the layout it was built with

    ASSERT_EQ (plugin->getBusCount (true), 2);
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");

    // Disabled buses are always accepted by VST3 (it feeds silence), so the cases with
    // a disabled main bus are for the processor's own test; three channels are LCR here.
    using Set = juce::AudioChannelSet;
    const Set none = Set::disabled(), mono = Set::mono(), stereo = Set::stereo();
    const struct
    {
        Set in, sideChain, out;
        bool accepted;
    } cases[] = {
        { stereo, stereo, stereo, true },
        { stereo, none, stereo, true },
        { mono, mono, mono, true },
        { mono, none, stereo, true },
        { stereo, mono, mono, true },
        { stereo, Set::create5point1(), stereo, false },
        { Set::createLCR(), none, stereo, false },
        { stereo, none, Set::createLCR(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Input bus 0 is the main bus and bus 1 the side chain. The check below only asks about
        // the layout and does not apply it.
        layout.inputBuses.add (c.in, c.sideChain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.sideChain.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_P (HostedPluginTest, StateSavedInOneInstanceRestoresInAnother)
{
    auto first = prepared();
    ASSERT_NE (first, nullptr);
    startPlaying (*first);
    const struct
    {
        const char* name;
        float value;
    } changes[] = {
        { "Threshold", 0.3f }, { "Ratio", 0.75f }, { "Detector", 1.0f }, { "Mix", 0.25f }, { "SC Low Freq", 0.4f },
    };
    for (const auto& c : changes)
        findParameter (*first, c.name)->setValueNotifyingHost (c.value);
    // The new values reach the plug-in with a block, so one has to run before the state is taken.
    startPlaying (*first);

    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = prepared();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    startPlaying (*second); // LV2 plug-ins report restored values from their next run
    for (const auto& c : changes)
        EXPECT_NEAR (findParameter (*second, c.name)->getValue(), c.value, 1e-6f) << c.name;
}

// The tolerance covers the knee. At amplitude 0.1 the detector sees 0.05, or -26 dB; with the
// defaults of 0 dB, 2:1 and a 50 % knee the curve gives about -0.00013 dB, a change near
// 0.0000015.
TEST_P (HostedPluginTest, DefaultProgramPassesASineUnchanged)
{
    auto plugin = prepared();
    ASSERT_NE (plugin, nullptr);
    for (float peak : sinePeaks (*plugin, 48000.0, 0.1f, 1.0))
        EXPECT_NEAR (peak, 0.1f, 1e-4f);
}

TEST_P (HostedPluginTest, CompressingProgramReducesASineByTheExpectedAmount)
{
    const auto& program = Quill::corvanePresets[7]; // hard knee, Hilbert detector, half mix
    auto plugin = prepared();
    ASSERT_NE (plugin, nullptr);
    startPlaying (*plugin);
    ASSERT_TRUE (selectProgram (*plugin, program.name));

    const double amplitude = 0.5;
    const double expected = expectedSineAmplitude (program, amplitude);
    // The mix formula with a gain of 1: the level this program would give with its make-up gain
    // alone.
    const double uncompressed =
        amplitude * (1.0 + (std::pow (10.0, 36.0 * program.values[15] / 20.0) - 1.0) * program.values[16]);
    // Guards the test itself: with a preset that hardly compressed, a plug-in that did nothing
    // could still come close to the expected level.
    ASSERT_LT (expected, uncompressed * 0.85) << "the program must compress this sine";

    for (float peak : sinePeaks (*plugin, 48000.0, (float) amplitude, 2.0))
        EXPECT_NEAR (peak, expected, expected * 0.003) << program.name;
}

// The format's name becomes part of each test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return std::string (formatName (info.param)); });

// Opening and closing the plug-in's own window needs a display (CI runs these under
// xvfb-run); without one they are skipped.
class HostedEditor : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display";
    }

    // A failed ASSERT_ leaves only this function, not the caller's loop. The editor is destroyed
    // at the end of the scope, while its plug-in is still alive.
    static void openAndClose (juce::AudioPluginInstance& plugin)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1280);
        EXPECT_EQ (editor->getHeight(), 309);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->removeFromDesktop();
    }
};

// An instance the host never prepared, as a host shows a plug-in before it plays.
TEST_P (HostedEditor, OpensAndClosesTenTimes)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    for (int i = 0; i < 10; ++i)
        openAndClose (*plugin);
}

// The audio thread goes on while the message thread opens and closes the window, sets
// every parameter and changes programs.
TEST_P (HostedEditor, OpensAndClosesTenTimesWhileProcessingRuns)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    // Shared by both threads. The audio thread only ever lowers finite, so a single bad block
    // stays recorded until the check at the end.
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    // The test body must not return between here and join(), so no ASSERT_ belongs directly in it:
    // destroying a joinable std::thread terminates the process.
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), 512);
            while (! stopping)
            {
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int n = 0; n < buffer.getNumSamples(); ++n)
                        buffer.setSample (c, n, 0.5f * std::sin (0.02f * (float) (n + c)));
                runBlock (*plugin, buffer);
                if (! allFinite (buffer))
                    finite = false;
                ++blocks;
            }
        });
    const auto parameters = plugin->getParameters();
    for (int i = 0; i < 10; ++i)
    {
        openAndClose (*plugin);
        // Each round moves a parameter by 0.3 and wraps at 1: round 2 with index 3 gives 0.3 * 5 =
        // 1.5, so 0.5.
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (std::fmod (0.3f * (float) (i + parameter->getParameterIndex()), 1.0f));
        plugin->setCurrentProgram (i % plugin->getNumPrograms());
        // The next block to finish may have begun before these changes, but the one after it began
        // later. Waiting for two therefore gives each round a full block with the new settings,
        // unless the 60 s limit ends the wait.
        const auto seen = blocks.load();
        const auto limit = juce::Time::getMillisecondCounter() + 60000;
        while (blocks.load() < seen + 2 && juce::Time::getMillisecondCounter() < limit)
            std::this_thread::yield();
    }
    // The thread uses the plug-in by reference, so it has to be stopped and joined before the
    // resources are released.
    stopping = true;
    audio.join();
    plugin->releaseResources();
    EXPECT_TRUE (finite);
    EXPECT_GT (blocks.load(), 20);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return std::string (formatName (info.param)); });
