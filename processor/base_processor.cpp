/*
 * Connects the host's calls to the DSP object: prepareToPlay records the format and prepares the
 * DSP, and the block calls then hand it audio in float or double. The recorded format lets the
 * next preparation tell a real change from a repeat, in which case no parameter update is forced.
 * Flags set during preparation are used or cleared later, when audio runs. The DSP must be in
 * place before the first preparation.
 */
#include "base_processor.h"

#include "juce_compat.h"
#include "product_description.h"
#include "undo_history.h"

namespace Quill
{
// The null leaves the parameter state without a juce::UndoManager; edits are grouped through
// undoHistory.
BaseProcessor::BaseProcessor (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
    , parameterState (*this, nullptr)
    , undoHistory (std::make_unique<UndoHistory> (*this))
{
}

// Defined here, where UndoHistory is a complete type, as the unique_ptr needs to delete it.
BaseProcessor::~BaseProcessor() = default;

const juce::String BaseProcessor::getName() const
{
    return productDescription().name;
}

// Compares with the last preparation, so it must run before prepareToPlay stores the new values.
bool BaseProcessor::formatChanged (double sampleRate, int samplesPerBlock, int ins, int outs, int mainIns) const
{
    return ! approximatelyEqual (sampleRate, lastSampleRate.load()) || samplesPerBlock != lastBlockSize.load()
        || ins != lastNumInputChannels.load() || outs != lastNumOutputChannels.load()
        || mainIns != lastNumMainInputChannels;
}

void BaseProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const int ins = getTotalNumInputChannels();
    const int outs = getTotalNumOutputChannels();
    // Which inputs are side chain: the same totals can mean a stereo main input or a mono
    // main input with a mono side chain.
    const int mainIns = getMainBusNumInputChannels();

    // The first preparation is not a format change: the DSP starts from the defaults
    // and only non-default values are sent. It re-arms the guard against a host's
    // program change right after loading instead.
    if (lastSampleRate.load() == 0.0)
        ignoreNextProgramChange = true;
    else if (formatChanged (sampleRate, samplesPerBlock, ins, outs, mainIns))
        forceParameterUpdate = true;

    // Stored after the comparison above. A rate of 0 means not yet prepared, so this also ends the
    // first-time case.
    lastSampleRate = sampleRate;
    lastBlockSize = samplesPerBlock;
    lastProcessedBlockSize = 0;
    lastNumInputChannels = ins;
    lastNumOutputChannels = outs;
    lastNumMainInputChannels = mainIns;

    // Set first, so the DSP knows the main and side-chain split while it prepares; its latency is
    // read afterwards.
    dsp->numMainInputChannels = mainIns;
    dsp->prepareToPlay (sampleRate, samplesPerBlock, ins, outs);

    if (dsp->latencySamples != getLatencySamples())
        setLatencySamples (dsp->latencySamples);

    reportHostMeters = hostReadsMeters();
    reportValuesToLv2Host();
}

juce::String BaseProcessor::formatName() const
{
    return ownFormatName.isNotEmpty() ? ownFormatName : getWrapperTypeDescription (wrapperType);
}

void BaseProcessor::releaseResources() {}

// Relaxed order is enough for separate figures, but a reader may see the new count with the old
// size.
void BaseProcessor::noteBlock (int numSamples, bool bypassed)
{
    blocksProcessed.fetch_add (1, std::memory_order_relaxed);
    lastProcessedBlockSize.store (numSamples, std::memory_order_relaxed);
    lastBlockBypassed.store (bypassed, std::memory_order_relaxed);
}

template <typename Sample>
void BaseProcessor::process (juce::AudioBuffer<Sample>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    // Audio runs: a program change from now on is the user's.
    ignoreNextProgramChange = false;
    restoreGuardEndMs.store (0.0, std::memory_order_relaxed);
    // Comes before the DSP call so that this block already uses the new values.
    updateParameters();
    noteBlock (buffer.getNumSamples(), false);

    auto* const* channels = buffer.getArrayOfWritePointers();
    // The branch is chosen at compile time, as float and double pointers do not convert to each
    // other. Input and output are the same channels: the DSP works in place.
    if constexpr (std::is_same_v<Sample, float>)
        dsp->processFloat (buffer.getNumSamples(), channels, channels);
    else
        dsp->processDouble (buffer.getNumSamples(), channels, channels);
}

void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer);
}

void BaseProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    process (buffer);
}

// Unlike process, this neither updates parameters nor ends the program-change guard.
template <typename Sample>
void BaseProcessor::processBypassed (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi)
{
    noteBlock (buffer.getNumSamples(), true);
    // With latency reported, the host shifts other tracks to match, so the framework's undelayed
    // pass would come early; the DSP's own bypass takes over. The qualified call below avoids
    // recursion into our override.
    if (getLatencySamples() == 0)
    {
        // The framework's bypass: main input passes, extra outputs are cleared.
        juce::AudioProcessor::processBlockBypassed (buffer, midi);
        return;
    }

    auto* const* channels = buffer.getArrayOfWritePointers();
    if constexpr (std::is_same_v<Sample, float>)
        dsp->processBypassedFloat (buffer.getNumSamples(), channels, channels);
    else
        dsp->processBypassedDouble (buffer.getNumSamples(), channels, channels);
}

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBypassed (buffer, midi);
}

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBypassed (buffer, midi);
}

juce::AudioProcessorEditor* BaseProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

// Accepts mono to mono and stereo to stereo; mono to stereo is refused because the sets differ.
// Side-chain buses are not looked at.
bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto in = layout.getMainInputChannelSet();
    const auto out = layout.getMainOutputChannelSet();
    return ! in.isDisabled() && ! out.isDisabled() && in.size() <= 2 && out.size() <= 2 && in == out;
}
} // namespace Quill
