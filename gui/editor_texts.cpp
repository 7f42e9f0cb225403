/*
 * Builds the menu's two texts and writes the second to disk. The information text is read from the
 * processor's last known layout, block size and rate, so it shows whatever was stored there when
 * it is asked for. The listing is read from the editor's widgets, not from the parameters, and
 * goes to the file writer as a plain string with bare line feeds.
 */
#include "editor_texts.h"

#include "base_editor.h"
#include "base_processor.h"
#include "file_replacement.h"
#include "product_info.h"

namespace Quill::EditorTexts
{
namespace
{
    // The size of the blocks the host sends; until one comes, the largest it announced.
    juce::String blockSizeText (const BaseProcessor& processor)
    {
        const int processed = processor.lastProcessedBlockSize.load (std::memory_order_relaxed);
        const int largest = processor.lastBlockSize.load();
        // Zero means no block has been processed: with 0 processed and 512 announced the text is
        // "up to 512 Samples".
        if (processed > 0)
            return juce::String (processed) + " Samples";
        return largest > 0 ? "up to " + juce::String (largest) + " Samples" : "0 Samples";
    }
} // namespace

juce::String information (BaseProcessor& processor)
{
    return "Plugin: " + ProductInfo::name() + "\nVersion: " + ProductInfo::version() + " BUILD " + ProductInfo::build()
        + "\nFormat: " + processor.formatName() + "\n\nOS: " + juce::SystemStats::getOperatingSystemName() + " ("
        + juce::SystemStats::getCpuModel() + " " + juce::SystemStats::getCpuVendor() + ")"
        + "\n\nHost: " + juce::PluginHostType().getHostDescription()
        + "\n\nChannel Config: " + juce::String (processor.lastNumInputChannels.load()) + "-"
        + juce::String (processor.lastNumOutputChannels.load()) + "\nBlocksize: " + blockSizeText (processor)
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
        // Empty slots in the widget lists are skipped, so they leave no line.
        if (toggle == nullptr)
            continue;
        // The state doubles as the index into the parameter's choices, so on lists the second
        // choice, and a toggle without a choice parameter lists its number alone.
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
    // Existing pairs are reduced first; otherwise "a\r\n" would end in two carriage returns.
    const auto text = listing.replace ("\r\n", "\n").replace ("\n", "\r\n");
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return FileReplacement::replace (file, bytes, FileReplacement::Folders::mustExist);
}
} // namespace Quill::EditorTexts
