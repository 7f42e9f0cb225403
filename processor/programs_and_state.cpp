#include "base_processor.h"

#include "state_chunk.h"
#include "undo_history.h"

#include <cmath>

namespace Quill
{
void BaseProcessor::createPresets() {}

void BaseProcessor::addPreset (int index, juce::String name, const float* values, int numValues)
{
    ++numPrograms;
    auto& preset = presets[(size_t) index];
    preset.index = index;
    preset.name = std::move (name);
    preset.values.assign (values, values + numValues);
    preset.numValues = numValues;
}

int BaseProcessor::getNumPrograms()
{
    return numPrograms;
}

int BaseProcessor::getCurrentProgram()
{
    return currentProgram;
}

static int clampProgramIndex (int index, int numPrograms)
{
    if (index >= numPrograms)
        return numPrograms - 1;
    return index < 0 ? 0 : index;
}

void BaseProcessor::setCurrentProgram (int index)
{
    // Hosts select a program along with restoring a project: the current one again, before
    // any audio, or the one they saved, right after the state. Applying it would overwrite
    // the restored values. Any other change is the user's choice (a preset picked while
    // inserting the plug-in, or on a track that is switched off) and applies.
    const bool loading = ignoreNextProgramChange.exchange (false);
    const bool restoring = juce::Time::getMillisecondCounterHiRes() < restoreGuardEndMs.exchange (0.0);
    deferredProgram.index = -1;
    if (numPrograms == 0)
        return;
    const int chosen = clampProgramIndex (index, numPrograms);
    if (restoring || (loading && chosen == currentProgram))
        return;

    currentProgram = chosen;
    // Before any audio, a host reopening a project may select the program it saved and
    // restore the state right after (Ardour does). Applied at once, the program's values
    // would reach the host after the restored ones and overwrite them there; so it applies
    // a moment later, unless a state has been restored by then.
    if (loading)
    {
        deferredProgram.index = chosen;
        deferredProgram.startTimer (programDeferralMs);
        return;
    }
    applyProgramValues (chosen);
}

// Every value of a program, and the host and the editor told of each.
void BaseProcessor::applyProgramValues (int program)
{
    const auto& preset = presets[(size_t) program];
    for (int k = 0; k < preset.numValues; ++k)
    {
        if (auto* parameter = parameterState.getParameter (parameterIds[(size_t) k]))
        {
            parameter->setValue (preset.values[(size_t) k]);
            parameter->sendValueChangedMessageToListeners (preset.values[(size_t) k]);
        }
    }
}

void BaseProcessor::DeferredProgram::timerCallback()
{
    stopTimer();
    if (const int program = index.exchange (-1); program >= 0)
        owner.applyProgramValues (program);
}

void BaseProcessor::clearProgramGuards()
{
    ignoreNextProgramChange = false;
    restoreGuardEndMs = 0.0;
}

const juce::String BaseProcessor::getProgramName (int index)
{
    if (numPrograms == 0)
        return {};
    return presets[(size_t) clampProgramIndex (index, numPrograms)].name;
}

void BaseProcessor::changeProgramName (int, const juce::String&) {}

void BaseProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState flushes the parameter values into the tree under its lock.
    auto state = parameterState.copyState();
    AB::writeToState (*this, state);
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool BaseProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto xml = readXmlChunk (data, sizeInBytes);
    if (xml == nullptr)
        return false;
    if (! xml->getTagName().equalsIgnoreCase (parameterState.state.getType().toString()))
        return false;
    auto restored = juce::ValueTree::fromXml (*xml);
    AB::takeFromState (*this, restored);
    prepareRestoredState (restored);
    parameterState.replaceState (restored);
    AB::finishRestore (*this);
    // Steps from before the restore would set values of another project.
    undoHistory->clear();
    restoreGuardEndMs = juce::Time::getMillisecondCounterHiRes() + restoreGuardMs;
    deferredProgram.index = -1;
    reportValuesToLv2Host();
    return true;
}

void BaseProcessor::prepareRestoredState (juce::ValueTree& restored)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const float current = ranged->convertFrom0to1 (ranged->getValue());
        bool listed = false;
        for (auto child : restored)
        {
            if (child.getProperty ("id").toString() != ranged->paramID)
                continue;
            listed = true;

            // The parameter state applies the number it reads from the text but, where that
            // leaves the value unchanged, saves the text again as it came: with a repeated
            // "id" the next load would set another parameter, and "nan" would reach the DSP.
            // Each child gets the plain value the parameter will hold instead; a value that
            // is not a number is ignored.
            float value = child.hasProperty ("value") ? (float) child.getProperty ("value")
                                                      : ranged->convertFrom0to1 (ranged->getDefaultValue());
            if (std::isnan (value))
                value = current;
            child.removeAllProperties (nullptr);
            child.setProperty ("id", ranged->paramID, nullptr);
            child.setProperty ("value", ranged->convertFrom0to1 (ranged->convertTo0to1 (value)), nullptr);
        }

        // JUCE 7.0.5 resets a parameter that a restored state does not list to its default;
        // an older or partial state must leave such parameters as they are.
        if (! listed)
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", ranged->paramID, nullptr);
            child.setProperty ("value", current, nullptr);
            restored.appendChild (child, nullptr);
        }
    }
}
} // namespace Quill
