#pragma once

#include "render_options.h"

#include "base_processor.h"

namespace Quill::Render
{
// The processor's input parameters in host order (host meters excluded).
std::vector<juce::RangedAudioParameter*> inputParameters (BaseProcessor& processor);

// The input parameter with this name, ignoring case. Throws BadInput.
juce::RangedAudioParameter& findParameter (BaseProcessor& processor, const juce::String& name);

// The normalised value of a text as the parameter itself reads it. Throws BadInput for a
// text the parameter would silently misread: not a number, a choice or one of its words.
// With `note`, says there when a number did not land where it was typed (clamped to the
// range, or onto "Off").
float valueFromText (juce::RangedAudioParameter& parameter, const juce::String& text, juce::String* note = nullptr);

// The normalised value of a plain value (0 to 1 for floats, the index for choices).
// Throws BadInput.
float valueFromPlain (juce::RangedAudioParameter& parameter, const juce::String& number);

// Sets the value as a host does for its own parameter changes; returns a note when the
// value is not the number typed. Throws BadInput, also for a choice index that is not whole.
juce::String applySetting (BaseProcessor& processor, const ParameterSetting& setting);

// The factory program by index or by name; the name's maker prefix ("X - ") may be left
// out, and case is ignored. Throws BadInput.
int findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex);
} // namespace Quill::Render
