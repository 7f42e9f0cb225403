#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value of the compressor's parameters with their own
// texts. Values are normalised (0 to 1); texts are what hosts and the panel show.
namespace Quill::ParameterTexts
{
juce::String lowFreqText (float v);
float lowFreqValue (const juce::String& text);
juce::String qText (float v);
float qValue (const juce::String& text);
juce::String highFreqText (float v);
float highFreqValue (const juce::String& text);
juce::String attackText (float v);
float attackValue (const juce::String& text);
juce::String releaseText (float v);
float releaseValue (const juce::String& text);
juce::String thresholdText (float v);
float thresholdValue (const juce::String& text);
juce::String ratioText (float v);
float ratioValue (const juce::String& text);
juce::String makeUpText (float v);
float makeUpValue (const juce::String& text);
} // namespace Quill::ParameterTexts
