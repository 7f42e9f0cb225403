#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Artwork
{
// The panel's main knob at any size, composited over image (image pixels), for
// pictures other than the knob strips.
void paintMainKnob (juce::Image& image, juce::Point<float> centre, float radius, float value);
} // namespace Artwork
