#include "editor_texts.h"

#include "base_editor.h"
#include "base_processor.h"
#include "file_replacement.h"
#include "product_info.h"

namespace Quill::EditorTexts
{
juce::String information (BaseProcessor& processor)
{
    return "Plugin: " + ProductInfo::name() + "\nVersion: " + ProductInfo::version() + " BUILD " + ProductInfo::build()
        + "\nFormat: " + juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType)
        + "\n\nOS: " + juce::SystemStats::getOperatingSystemName() + " (" + juce::SystemStats::getCpuModel() + " "
        + juce::SystemStats::getCpuVendor() + ")" + "\n\nHost: " + juce::PluginHostType().getHostDescription()
        + "\n\nChannel Config: " + juce::String (processor.lastNumInputChannels.load()) + "-"
        + juce::String (processor.lastNumOutputChannels.load())
        + "\nBlocksize: " + juce::String (processor.lastBlockSize.load()) + " Samples"
        + "\nSamplerate: " + juce::String ((juce::int64) processor.lastSampleRate.load()) + " Hz";
}

juce::String presetListing (BaseEditor& editor)
{
    juce::String listing = "Preset for " + ProductInfo::name() + "\n\n";

    for (auto* knob : editor.knobs)
        if (knob != nullptr)
            listing << knob->getComponentID() << ": " << juce::String (knob->getValue()) << "\n";

    for (auto* toggle : editor.toggles)
    {
        if (toggle == nullptr)
            continue;
        const int state = toggle->getToggleState() ? 1 : 0;
        juce::String choiceText;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (
                editor.processor.parameterState.getParameter (toggle->getComponentID())))
            choiceText = choice->choices[state];
        listing << toggle->getComponentID() << ": " << state << " " << choiceText << "\n";
    }
    return listing;
}

juce::Result writePresetListing (const juce::File& file, const juce::String& listing)
{
    const auto text = listing.replace ("\r\n", "\n").replace ("\n", "\r\n");
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return FileReplacement::replace (file, bytes, FileReplacement::Folders::mustExist);
}
} // namespace Quill::EditorTexts
