#pragma once

#include <juce_graphics/juce_graphics.h>

// Typefaces of the artwork, loaded from memory so that the pictures never depend on
// the fonts installed on the machine that draws them. Heights are JUCE font heights
// (ascent plus descent) in the units of the graphics context.
namespace Artwork::Fonts
{
juce::Font regular (float height);  // the plug-in's own embedded typeface
juce::Font semibold (float height); // legends
juce::Font bold (float height);     // name plate and titles
} // namespace Artwork::Fonts
