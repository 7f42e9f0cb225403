#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The scales engraved around the knobs. Each mark sits at the knob value where the
// parameter's own text reads the mark's number, so the scale tells the truth about
// the sound.
namespace Artwork
{
struct ScaleMark
{
    float value;        // knob value, 0 to 1
    juce::String label; // empty: a minor tick
};

std::vector<ScaleMark> scaleMarks (int parameterIndex);

// The unit of a scale's figures, as the parameter's own text names it ("Hz", "kHz",
// "ms", "s", "dB", "%"); empty for a scale without figures or units.
juce::String scaleUnit (int parameterIndex);
} // namespace Artwork
