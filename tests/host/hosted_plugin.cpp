/*
 * Finds the plug-in under test, creates instances of it and offers small helpers for driving them.
 * loadPlugin asks describe for a description, which findFormat and pluginPath help to look up, and
 * hands it to the one format manager that formats() keeps for the whole process. The LV2 bundle
 * search is done once on that manager's format object, so later loads rely on the same manager.
 */
#include "hosted_plugin.h"

#include "juce_compat.h"

#include <gtest/gtest.h>

#include <cmath>

// These strings are also compared with JUCE's own format names in findFormat, so changing one
// would stop that format from being found.
const char* formatName (HostedFormat format)
{
    return format == HostedFormat::vst3 ? "VST3" : "LV2";
}

namespace
{
juce::AudioPluginFormatManager& formats()
{
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
        Quill::compat::addDefaultPluginFormats (manager);
    return manager;
}

juce::AudioPluginFormat* findFormat (const juce::String& name)
{
    for (auto* format : formats().getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}

// The plug-ins this build made, unless the environment names others: tools/package-test.sh
// points the tests at the installed package.
juce::String pluginPath (const char* variable, const char* built)
{
    // A variable that is set but empty counts as unset.
    const auto named = juce::SystemStats::getEnvironmentVariable (variable, {});
    return named.isNotEmpty() ? named : juce::String (built);
}

std::unique_ptr<juce::PluginDescription> describe (HostedFormat format)
{
    auto* pluginFormat = findFormat (formatName (format));
    if (pluginFormat == nullptr)
        return nullptr;

    juce::String identifier = pluginPath ("CORVANE_HOSTED_VST3", CORVANE_VST3_PATH);
    if (format == HostedFormat::lv2)
    {
        // An LV2 plug-in is looked up by URI, not by file, so its format must have searched the
        // bundles first. The search takes the folder that holds the bundle, hence the parent
        // directory. Being static, it runs on the first LV2 load, and a later change of the
        // variable has no effect.
        static const bool searched = [pluginFormat]
        {
            const auto bundles =
                juce::File (pluginPath ("CORVANE_HOSTED_LV2", CORVANE_LV2_BUNDLE)).getParentDirectory();
            pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundles.getFullPathName()), false, false);
            return true;
        }();
        juce::ignoreUnused (searched);
        identifier = CORVANE_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, identifier);
    // Copied, because the array deletes its own descriptions on return.
    return found.isEmpty() ? nullptr : std::make_unique<juce::PluginDescription> (*found[0]);
}
} // namespace

// Returns null on failure and records it without ending the test, so callers check the pointer
// with ASSERT_NE before using it.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (HostedFormat format, double sampleRate, int blockSize)
{
    const auto description = describe (format);
    if (description == nullptr)
    {
        ADD_FAILURE() << formatName (format) << ": the built plug-in was not found";
        return nullptr;
    }

    juce::String error;
    auto instance = formats().createPluginInstance (*description, sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << formatName (format) << ": " << error;
    return instance;
}

// Returns the first exact match, or null if there is none; the processor keeps ownership.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

// Goes by name, so callers need not know a format's program order. True means the name was found
// and the change requested, not that the plug-in took it.
bool selectProgram (juce::AudioProcessor& processor, const juce::String& name)
{
    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        if (processor.getProgramName (i) == name)
        {
            processor.setCurrentProgram (i);
            return true;
        }
    }
    return false;
}

// The buffer carries the input in and the output back, so it needs as many channels as the larger
// of the two sides.
void runBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// One NaN or infinity is enough for false; a buffer without samples gives true.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
