/*
 * Sets up the compressor for the host: its buses, DSP, parameters and factory programs, and
 * creates the editor on request. Parameters and programs are both driven by constant tables, and
 * the constructor registers the parameters before the programs whose values are indexed by them.
 */
#include "corvane_processor.h"

#include "corvane_dsp.h"
#include "corvane_editor.h"
#include "parameter_table.h"
#include "corvane_presets.h"

namespace Quill
{
// Static, since the base class needs the result before this object is constructed. Inputs are
// numbered apart from outputs, so the side-chain is input bus 1.
CorvaneProcessor::BusesProperties CorvaneProcessor::createBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

CorvaneProcessor::CorvaneProcessor()
    : BaseProcessor (createBuses())
{
    dsp = std::make_unique<CorvaneDsp> (this);
    createParameters();
    parameterState.state = juce::ValueTree ("OK");
    createPresets();
}

CorvaneProcessor::~CorvaneProcessor()
{
    // Destroyed here, while the processor it was given a pointer to is still a whole
    // CorvaneProcessor.
    dsp.reset();
}

juce::AudioProcessorEditor* CorvaneProcessor::createEditor()
{
    return new CorvaneEditor (*this);
}

bool CorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // Mono and stereo may be mixed, such as mono in and stereo out. A disabled side-chain counts 0
    // channels and passes.
    const auto in = layout.getMainInputChannelSet();
    const auto out = layout.getMainOutputChannelSet();
    const int sideChainChannels = layout.inputBuses.size() > 1 ? layout.getNumChannels (true, 1) : 0;
    return ! in.isDisabled() && ! out.isDisabled() && in.size() <= 2 && out.size() <= 2 && sideChainChannels <= 2;
}

void CorvaneProcessor::createParameters()
{
    using ParameterKind = CorvaneParameterInfo::Kind;
    for (const auto& p : corvaneParameters)
    {
        switch (p.kind)
        {
            case ParameterKind::choice:
                createChoicesParameter (p.index, p.name, p.choiceList(), (int) p.defaultValue, 1, false);
                break;
            // The lambda copies toText, so it does not depend on the loop's p.
            case ParameterKind::ownText:
                createFloatParameter (
                    p.index, p.name, p.defaultValue, [toText = p.toText] (float v, int) { return toText (v); },
                    p.fromText, 1, false);
                break;
            case ParameterKind::percent:
                createFloatParameter (p.index, p.name, p.defaultValue, 0.0f, 100.0f, " %", 1, false);
                break;
        }
    }
    createHostMeterParameter (0, gainReductionMeterName);
}

void CorvaneProcessor::createPresets()
{
    for (const auto& preset : corvanePresets)
        addPreset (preset.index, preset.name, preset.values.data(), (int) preset.values.size());
}
} // namespace Quill

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Quill::CorvaneProcessor();
}
