#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace Quill::Render
{
// A value as typed for --set: a number and the unit after it ("" without one).
struct TypedValue
{
    double number = 0.0;
    juce::String unit;
};

// Reads "-20 dB", "0.5kHz", "4:1", "−20 dB" (a Unicode minus) or a bare number. Empty for
// a text that is not a number, optionally followed by spaces and a known unit, and
// nothing else: "-20xyz", "-20,5 dB" and "4,5:1" are not values.
std::optional<TypedValue> readTypedValue (const juce::String& text);

// The unit a parameter shows its values in, from one of its texts: "ms" from "0.500 ms",
// ":1" from "4.0:1", "" from "0.71".
juce::String unitOfText (const juce::String& shown);

// `value` converted from its own unit to `shownUnit` ("300 ms" to 0.3 in "s"). Empty when
// the two units do not measure the same thing (a frequency for a level).
std::optional<double> convertToUnit (const TypedValue& value, const juce::String& shownUnit);

// The units that convert to `shownUnit`, for messages: "s or ms".
juce::String unitsLike (const juce::String& shownUnit);
} // namespace Quill::Render
