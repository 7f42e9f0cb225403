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
} // namespace Artwork
