/*
 * Registers the input parameters and the host meters, then carries their values between JUCE and
 * the DSP. Registration fills several arrays under one index; updateParameters walks them, sends
 * the DSP what has moved and afterwards fetches the meter values from it. setParameterValue stores
 * its value in the JUCE parameter alone, so the DSP learns of it at the next updateParameters
 * call. Input indices must run from 0 without gaps, one registration each, because the loops count
 * up to numParameters; meter indices follow the same rule with numHostMeters.
 */
#include "base_processor.h"

#include "number_text.h"

#include <limits>

namespace Quill
{
namespace
{
    // With no interval and a skew of 1, a float's plain value equals its normalised one, so the
    // display range of a knob lives in its text functions alone.
    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, 0.0f, 1.0f, false };

    // Each with... call returns a changed copy, so a caller can still replace a setting, as
    // createFloatParameter does with withMeta. The label stays empty here because the ranged
    // overload appends its own to the text.
    juce::AudioParameterFloatAttributes inputParameterAttributes()
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ({})
            .withCategory (juce::AudioProcessorParameter::genericParameter)
            .withAutomatable (true)
            .withInverted (false)
            .withMeta (false);
    }
} // namespace

// lastSent is a plain value, since updateParameters compares it with converted ones. A parameter
// still at that value is not sent to the DSP unless an update is forced.
void BaseProcessor::registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter, float lastSent)
{
    // Copied before the move below, which leaves the pointer empty.
    const juce::String name = parameter->getParameterID();
    parameterState.createAndAddParameter (std::move (parameter));
    auto* registered = parameterState.getParameter (name);
    parameterObjects[(size_t) index] = registered;
    // A cast to the wrong type gives null, and rawValue chooses its branch by that.
    floatParameters[(size_t) index] = dynamic_cast<const juce::AudioParameterFloat*> (registered);
    choiceParameters[(size_t) index] = dynamic_cast<const juce::AudioParameterChoice*> (registered);
    lastRawValues[(size_t) index] = std::numeric_limits<float>::quiet_NaN();
    lastSentValues[(size_t) index] = lastSent;
    parameterIds[(size_t) index] = name;
    ++numParameters;
}

void BaseProcessor::createFloatParameter_ (int index, const juce::String& name, float defaultValue,
                                           const juce::AudioParameterFloatAttributes& attributes, int versionHint)
{
    registerParameter (index,
                       std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { name, versionHint }, name,
                                                                    unitRange, defaultValue, attributes),
                       defaultValue);
}

void BaseProcessor::createFloatParameter (int index, const juce::String& name, float defaultValue, TextFromValue toText,
                                          ValueFromText fromText, int versionHint, bool isMeta)
{
    createFloatParameter_ (index, name, defaultValue,
                           inputParameterAttributes()
                               .withStringFromValueFunction (std::move (toText))
                               .withValueFromStringFunction (std::move (fromText))
                               .withMeta (isMeta),
                           versionHint);
}

void BaseProcessor::createFloatParameter (int index, const juce::String& name, float defaultValue, float minimum,
                                          float maximum, const juce::String& label, int versionHint, bool isMeta)
{
    // Maps 0..1 to the shown range: with -60 to 12, a value of 0.5 gives -24, written "-24.00" and
    // cut to "-24.0". The label is added after the cut, so it keeps its full length.
    auto toText = [minimum, maximum, label] (float value, int)
    {
        const float x = (float) (value * (maximum - minimum) + minimum);
        return fixedWidthNumber (x, 2, 5) + label;
    };
    // The inverse of toText: "-24.0" gives (-24 + 60) / 72 = 0.5. A text without a leading number
    // reads 0, which in that range lands at about 0.83. The two limits must differ, as their
    // difference is the divisor.
    auto fromText = [minimum, maximum] (const juce::String& text)
    { return (float) ((readLeadingNumber (text) - minimum) / (maximum - minimum)); };
    createFloatParameter (index, name, defaultValue, toText, fromText, versionHint, isMeta);
}

void BaseProcessor::createChoicesParameter (int index, const juce::String& name, const juce::StringArray& choices,
                                            int defaultIndex, int versionHint, bool isMeta)
{
    juce::ignoreUnused (isMeta); // choice parameters are never meta parameters here
    // A choice's plain value is its index, so the default index doubles as the value last sent.
    registerParameter (index,
                       std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { name, versionHint }, name,
                                                                     choices, defaultIndex),
                       (float) defaultIndex);
}

// Meters stay out of parameterObjects and numParameters, so the input loop of updateParameters
// does not send them back to the DSP, and snapshots and listings leave them alone.
void BaseProcessor::createHostMeterParameter (int meterIndex, const juce::String& name)
{
    hostMeters[(size_t) meterIndex] =
        parameterState.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { name, 1 }, name, unitRange, 0.0f,
            juce::AudioParameterFloatAttributes()
                .withCategory (juce::AudioProcessorParameter::compressorLimiterGainReductionMeter)
                .withAutomatable (true)
                .withMeta (false)
                .withInverted (false)));
    hostMeterIds[(size_t) meterIndex] = name;
    ++numHostMeters;
}

// The parameter's stored value, which its plain value is a function of: a choice's index,
// a float's value. Any other kind is read through its normalised value.
float BaseProcessor::rawValue (size_t index) const
{
    if (const auto* number = floatParameters[index])
        return number->get();
    if (const auto* choice = choiceParameters[index])
        return (float) choice->getIndex();
    return parameterObjects[index]->getValue();
}

void BaseProcessor::updateParameters()
{
    for (int i = 0; i < numParameters; ++i)
    {
        // Unmoved since the last block: its plain value, already measured against the
        // value last sent, is the same.
        const float raw = rawValue ((size_t) i);
        if (raw == lastRawValues[(size_t) i] && ! forceParameterUpdate)
            continue;
        lastRawValues[(size_t) i] = raw;

        const auto* parameter = parameterObjects[(size_t) i];
        const float current = parameter->convertFrom0to1 (parameter->getValue());
        float& last = lastSentValues[(size_t) i];
        // Measured against the value last sent, not the previous block's, so slow drift adds up:
        // from 0.5, steps to 0.50004 and 0.50008 are held back, and 0.50012 is sent.
        if (std::abs (last - current) >= 1e-4f || forceParameterUpdate)
        {
            last = current;
            dsp->parameterChanged (i, current);
            parameterChanged (i, current);
        }
    }
    // Cleared after the loop, so that one forced pass reaches every input parameter.
    forceParameterUpdate = false;

    // Kept from their creation: a lookup by name every block cost a tree search.
    for (int m = 0; m < numHostMeters; ++m)
        if (auto* meter = hostMeters[(size_t) m])
        {
            // Without reporting, setValue still stores the reading for anyone who polls the
            // parameter, but no listener is told.
            if (reportHostMeters)
                setAsGesture (*meter, (float) dsp->getHostMeterValue (m));
            else
                meter->setValue ((float) dsp->getHostMeterValue (m));
        }
}

void BaseProcessor::parameterChanged (int, float) {}

// Stores the normalised value before notifying, so a listener that reads the parameter back finds
// the new value. The begin and end calls must stay paired around both steps.
void BaseProcessor::setAsGesture (juce::RangedAudioParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
    parameter.endChangeGesture();
}

void BaseProcessor::setParameterValue (int index, float value)
{
    if (index < 0 || index >= numParameters)
        return;
    if (auto* parameter = parameterState.getParameter (parameterIds[(size_t) index]))
        setAsGesture (*parameter, value);
}
} // namespace Quill
