// State restored through a host: the values the plug-in holds against the values the
// host reads, step by step.
#include "hosted_plugin.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const inputParameters[] = {
    "Power",     "SC Low Freq", "SC Low Q", "SC High Freq", "SC High Q", "SC Filter invert",
    "Detector",  "SC Listen",   "SC Link",  "Ext SC",       "Attack",    "Release",
    "Threshold", "Ratio",       "Knee",     "MkUp Gain",    "Mix",       "Meter Switch"
};

// The plug-in's own chunk inside what the host saved: the VST3 host keeps it as the
// component state, the LV2 host as a base64 string inside its Turtle text.
std::unique_ptr<juce::XmlElement> pluginChunkXml (HostedFormat format, const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock chunk;
    if (format == HostedFormat::vst3)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
            return nullptr;
        chunk.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    }
    else
    {
        const auto text = hostState.toString();
        const auto afterKey = text.fromFirstOccurrenceOf ("StateString>", false, false);
        chunk.fromBase64Encoding (
            afterKey.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    }
    const std::string bytes (static_cast<const char*> (chunk.getData()), chunk.getSize());
    const auto start = bytes.find ("<?xml");
    return start == std::string::npos ? nullptr : juce::parseXML (juce::String (bytes.c_str() + start));
}

// Normalised values the plug-in holds, read from its own state.
std::map<juce::String, float> pluginValues (HostedFormat format, juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    std::map<juce::String, float> values;
    const auto xml = pluginChunkXml (format, state);
    if (xml == nullptr)
        return values;
    for (auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        auto value = (float) child->getDoubleAttribute ("value");
        if (id == "Detector")
            value /= 3.0f; // choices are stored as their index; with two, index and value agree
        else if (id == "Meter Switch")
            value /= 2.0f;
        values[id] = value;
    }
    return values;
}

class HostStateTest : public testing::TestWithParam<HostedFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> playing()
    {
        auto plugin = loadPlugin (GetParam(), 48000.0, 512);
        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay (48000.0, 512);
            runOneBlock (*plugin);
        }
        return plugin;
    }

    static void runOneBlock (juce::AudioProcessor& plugin)
    {
        juce::AudioBuffer<float> buffer (
            std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 64);
        buffer.clear();
        runBlock (plugin, buffer);
    }

    // One line per parameter: what the host reads and what the plug-in holds.
    void logStep (const char* step, juce::AudioPluginInstance& plugin, std::initializer_list<const char*> names)
    {
        const auto held = pluginValues (GetParam(), plugin);
        log << step << "\n";
        for (const auto* name : names)
        {
            const auto it = held.find (name);
            log << "    " << name << ": host reads " << findParameter (plugin, name)->getValue() << ", plug-in holds "
                << (it != held.end() ? juce::String (it->second) : juce::String ("?")) << "\n";
        }
    }

    std::ostringstream log;
};
} // namespace

// A host's state restoration, one parameter at a time: values left in
// the host's cache that never reached the plug-in, the state taken, a new value set and the
// state restored, with no block in between. The plug-in must hold the restored values at
// once; the log shows what the host reads meanwhile and after the next block.
TEST_P (HostStateTest, RestoreRightAfterHostEditsTraced)
{
    auto plugin = playing();
    ASSERT_NE (plugin, nullptr);
    const auto traced = { "Attack", "Knee", "Mix" };

    logStep ("1. loaded, one block run", *plugin, traced);
    for (const auto* name : traced)
        findParameter (*plugin, name)->setValue (0.140634f); // a previous test's leftovers
    logStep ("2. the host sets 0.140634 and runs no block", *plugin, traced);

    juce::MemoryBlock original;
    plugin->getStateInformation (original);
    const auto savedValues = pluginValues (GetParam(), *plugin);
    logStep ("3. the host takes the state", *plugin, traced);

    for (const auto* name : traced)
        findParameter (*plugin, name)->setValue (0.701757f);
    plugin->setStateInformation (original.getData(), (int) original.getSize());
    logStep ("4. the host sets 0.701757, then restores the state of step 3", *plugin, traced);

    const auto restored = pluginValues (GetParam(), *plugin);
    for (const auto* name : inputParameters)
        EXPECT_NEAR (restored.at (name), savedValues.at (name), 1e-6f)
            << name << ": the plug-in holds the restored value";

    runOneBlock (*plugin);
    logStep ("5. one block later", *plugin, traced);
    std::cout << formatName (GetParam()) << ":\n" << log.str();
}

// A project reopened: an instance whose every parameter the host moved (and the plug-in
// received) gets a saved state; after one block the host reads every restored value.
TEST_P (HostStateTest, HostReadsEveryRestoredValue)
{
    auto source = playing();
    ASSERT_NE (source, nullptr);
    std::map<juce::String, float> saved;
    for (const auto* name : inputParameters)
    {
        auto* parameter = findParameter (*source, name);
        // The default where it is not 0, otherwise a value on the parameter's own steps.
        const auto steps = parameter->getNumSteps();
        const float value = parameter->getDefaultValue() != 0.0f ? parameter->getDefaultValue()
                                                                 : (steps > 1 && steps < 100 ? 1.0f : 0.3f);
        parameter->setValueNotifyingHost (value);
        saved[name] = value;
    }
    runOneBlock (*source);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto target = playing();
    ASSERT_NE (target, nullptr);
    for (const auto* name : inputParameters)
        findParameter (*target, name)->setValueNotifyingHost (saved[name] == 0.0f ? 0.6f : 0.0f);
    runOneBlock (*target);

    target->setStateInformation (state.getData(), (int) state.getSize());
    runOneBlock (*target);
    const auto held = pluginValues (GetParam(), *target);
    for (const auto* name : inputParameters)
    {
        EXPECT_NEAR (held.at (name), saved[name], 1e-6f) << name << ": plug-in";
        EXPECT_NEAR (findParameter (*target, name)->getValue(), saved[name], 1e-6f) << name << ": host";
    }
}

// A host that offers a choice by its labels: each label's value, as the host reads it from
// the plug-in (VST3) or its LV2 description, must select that choice in the plug-in.
TEST_P (HostStateTest, ChoicesPickedByTheirLabelsReachThePlugIn)
{
    auto plugin = playing();
    ASSERT_NE (plugin, nullptr);
    const struct
    {
        const char* name;
        std::vector<juce::String> labels;
    } choices[] = {
        { "Detector", { "Hilbert", "Peak", "Vintage", "RMS" } },
        { "Meter Switch", { "In", "Out", "GR" } },
        { "Ext SC", { "Off", "On" } },
    };
    for (const auto& choice : choices)
    {
        auto* parameter = findParameter (*plugin, choice.name);
        ASSERT_NE (parameter, nullptr) << choice.name;
        const auto steps = (float) (choice.labels.size() - 1);
        // Backwards, so that no step starts from the value it sets.
        for (auto index = (int) choice.labels.size() - 1; index >= 0; --index)
        {
            const auto& label = choice.labels[(size_t) index];
            EXPECT_EQ (parameter->getText ((float) index / steps, 100), label) << choice.name << ": the host's label";
            parameter->setValueNotifyingHost (parameter->getValueForText (label));
            runOneBlock (*plugin);
            EXPECT_EQ (parameter->getCurrentValueAsText(), label) << choice.name << ": the host shows";
            EXPECT_NEAR (pluginValues (GetParam(), *plugin).at (choice.name), (float) index / steps, 1e-6f)
                << choice.name << " " << label << ": the plug-in holds";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostStateTest, testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return std::string (formatName (info.param)); });
