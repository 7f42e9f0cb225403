#pragma once

#include <juce_core/juce_core.h>

namespace Quill
{
// The fixed-width number text shared by every parameter text: x with a fixed count
// of decimals (rounded half away from zero), then cut to at most `width` characters.
juce::String fixedWidthNumber (double x, int decimals, int width);

// The number at the start of a text (a text that does not start with one reads 0).
// Never NaN: a "nan" typed by a user must not reach a parameter.
double readLeadingNumber (const juce::String& text);
} // namespace Quill
