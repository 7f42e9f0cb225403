/*
 * Copies the input parameters' normalised values into a plain array, lays a program or a listing
 * over that copy, and writes the result back as one edit. The snapshot functions change nothing in
 * the processor; applyAsUserEdit does, through the JUCE parameters. Positions in a snapshot are
 * parameter indices, so it fits only a processor with the same parameter order.
 */
#include "parameter_snapshot.h"

#include "base_processor.h"

namespace Quill
{
// Exact comparison, without a tolerance; entries past count play no part.
bool ParameterSnapshot::operator== (const ParameterSnapshot& other) const
{
    if (count != other.count)
        return false;
    for (int i = 0; i < count; ++i)
        if (values[(size_t) i] != other.values[(size_t) i])
            return false;
    return true;
}

namespace
{
    juce::RangedAudioParameter* parameterAt (BaseProcessor& processor, int index)
    {
        return processor.parameterState.getParameter (processor.parameterIds[(size_t) index]);
    }
} // namespace

ParameterSnapshot takeSnapshot (BaseProcessor& processor)
{
    ParameterSnapshot snapshot;
    snapshot.count = processor.numParameters;
    for (int i = 0; i < snapshot.count; ++i)
        if (auto* parameter = parameterAt (processor, i))
            snapshot.values[(size_t) i] = parameter->getValue();
    return snapshot;
}

ParameterSnapshot programSnapshot (BaseProcessor& processor, int program)
{
    auto snapshot = takeSnapshot (processor);
    // An unknown program yields the current values, so applying the result changes nothing.
    if (program < 0 || program >= processor.numPrograms)
        return snapshot;
    const auto& preset = processor.presets[(size_t) program];
    // A preset shorter than the parameter list leaves the rest as they are: with 10 values for 12
    // parameters, indices 10 and 11 keep their current values.
    for (int k = 0; k < preset.numValues && k < snapshot.count; ++k)
        snapshot.values[(size_t) k] = preset.values[(size_t) k];
    return snapshot;
}

ParameterSnapshot listingSnapshot (BaseProcessor& processor, const PresetListing::Reading& reading)
{
    auto snapshot = takeSnapshot (processor);
    if (! reading.usable())
        return snapshot;
    // Matched by ID, because a listing's lines may come in another order than the parameters.
    for (const auto& value : reading.values)
        for (int i = 0; i < snapshot.count; ++i)
            if (processor.parameterIds[(size_t) i] == value.id)
                snapshot.values[(size_t) i] = value.normalised;
    return snapshot;
}

void applyAsUserEdit (BaseProcessor& processor, const ParameterSnapshot& snapshot)
{
    // Collected before anything is set: once the values are written they no longer differ, and a
    // second comparison would miss the gestures still to be ended.
    std::vector<std::pair<juce::RangedAudioParameter*, float>> changes;
    for (int i = 0; i < snapshot.count && i < processor.numParameters; ++i)
        if (auto* parameter = parameterAt (processor, i);
            parameter != nullptr && parameter->getValue() != snapshot.values[(size_t) i])
            changes.emplace_back (parameter, snapshot.values[(size_t) i]);
    for (auto& [parameter, value] : changes)
        parameter->beginChangeGesture();
    for (auto& [parameter, value] : changes)
        parameter->setValueNotifyingHost (value);
    for (auto& [parameter, value] : changes)
        parameter->endChangeGesture();
}
} // namespace Quill
