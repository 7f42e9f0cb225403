/*
 * Brings a processor to the state a host would have it in when an offline render begins. The bus
 * layout and precision are fixed before the first prepare, then the preset is loaded, then the
 * single settings, so a setting overrides the preset's value. Empty blocks hand the changes over
 * between these steps, and a second prepare ends the sequence. A refusal leaves as a BadInput
 * exception, with the processor possibly part way through.
 */
#include "host_session.h"

#include "parameter_settings.h"
#include "preset_listing_reader.h"
#include "render_error.h"

namespace Quill::Render
{
namespace
{
    void setBuses (juce::AudioProcessor& processor, const PlaybackFormat& format)
    {
        // Starting from the current layout keeps the number of buses, so only the channel sets
        // change. Main input and output get the same set.
        auto layout = processor.getBusesLayout();
        const auto main = juce::AudioChannelSet::canonicalChannelSet (format.mainChannels);
        layout.getChannelSet (true, 0) = main;
        layout.getChannelSet (false, 0) = main;
        if (layout.inputBuses.size() > 1)
            layout.getChannelSet (true, 1) = format.sideChainChannels > 0
                ? juce::AudioChannelSet::canonicalChannelSet (format.sideChainChannels)
                : juce::AudioChannelSet::disabled();
        else if (format.sideChainChannels > 0)
            throw BadInput ("the processor has no side-chain input");

        if (! processor.checkBusesLayoutSupported (layout) || ! processor.setBusesLayout (layout))
            throw BadInput (("the processor does not accept " + juce::String (format.mainChannels) + " main and "
                             + juce::String (format.sideChainChannels) + " side-chain channels")
                                .toStdString());
    }

    // A listing saved from the editor, named by its path: set as --set-raw sets values.
    void applyListing (BaseProcessor& processor, const juce::String& path)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        const auto reading = PresetListing::read (file, processor);
        if (! reading.usable())
            throw BadInput (("--preset: " + reading.failure + ": " + path).toStdString());
        // A value whose id the processor does not have is skipped.
        for (const auto& value : reading.values)
            if (auto* parameter = processor.parameterState.getParameter (value.id))
            {
                // setValue alone does not tell the parameter's listeners, so the message is sent
                // as well.
                parameter->setValue (value.normalised);
                parameter->sendValueChangedMessageToListeners (value.normalised);
            }
    }

    template <typename Sample>
    void processEmpty (juce::AudioProcessor& processor, int channels)
    {
        juce::AudioBuffer<Sample> empty (channels, 0);
        juce::MidiBuffer midi;
        processor.processBlock (empty, midi);
    }
} // namespace

void processEmptyBlock (BaseProcessor& processor, const PlaybackFormat& format)
{
    // JUCE passes input and output in the same buffer, so it needs the larger of the two counts: 2
    // main and 1 side-chain channels in, 2 out, makes 3.
    const int channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    if (format.doublePrecision)
        processEmpty<double> (processor, channels);
    else
        processEmpty<float> (processor, channels);
}

bool namesListing (const juce::String& preset)
{
    // A bare name is taken as a program even when a file of that name exists; writing it as ./name
    // makes it a path.
    return preset.containsAnyOf ("/\\") || preset.endsWithIgnoreCase (".h");
}

int prepareAsHost (BaseProcessor& processor, const PlaybackFormat& format, const juce::String& preset,
                   const std::vector<ParameterSetting>& settings, juce::StringArray* notes)
{
    setBuses (processor, format);
    // The precision and the non-realtime flag come before prepareToPlay, so that the processor can
    // already read them there.
    processor.setProcessingPrecision (format.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                             : juce::AudioProcessor::singlePrecision);
    processor.setNonRealtime (true);
    // JUCE's base class learns the rate and block size from this call, not from prepareToPlay.
    processor.setRateAndBufferSizeDetails (format.sampleRate, format.blockSize);
    processor.prepareToPlay (format.sampleRate, format.blockSize);

    // The processor ignores a program change that comes before the first block after
    // loading (it protects a restored project); a host has been running blocks by the
    // time its user picks a program.
    processEmptyBlock (processor, format);
    if (namesListing (preset))
        applyListing (processor, preset);
    else if (preset.isNotEmpty())
        processor.setCurrentProgram (findProgram (processor, preset));
    // The texts are taken after the preset and before the settings, so the count below leaves out
    // what the preset changed.
    const auto parameters = inputParameters (processor);
    juce::StringArray programTexts;
    for (auto* parameter : parameters)
        programTexts.add (parameter->getCurrentValueAsText());
    for (const auto& setting : settings)
    {
        const auto note = applySetting (processor, setting);
        if (notes != nullptr && note.isNotEmpty())
            notes->add (note);
    }
    int changed = 0;
    // Comparing the shown texts means that a change too small to alter the text is not counted,
    // nor is a setting that a later one takes back.
    for (size_t i = 0; i < parameters.size(); ++i)
        changed += parameters[i]->getCurrentValueAsText() != programTexts[(int) i] ? 1 : 0;

    // Hand the settings to the DSP, then start playback afresh as a host does before a
    // bounce: the values take effect from the first sample instead of gliding there.
    processEmptyBlock (processor, format);
    processor.prepareToPlay (format.sampleRate, format.blockSize);
    return changed;
}
} // namespace Quill::Render
