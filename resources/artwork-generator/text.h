#pragma once

#include "lettering.h"

#include <juce_graphics/juce_graphics.h>

// Lettering of the panel and the pictures around it.
namespace Artwork::Text
{
// Height of the font's capitals: the ink of an "H".
float capHeight (const juce::Font& font);

// One line of text as a path, its ink centred horizontally on centre.x and its
// capitals centred vertically on centre.y; tracking adds space between letters as a
// fraction of the font height.
juce::Path line (const juce::String& text, const juce::Font& font, juce::Point<float> centre, float tracking = 0.0f);

// The same in one of the lettering styles, at `scale` picture pixels per editor pixel.
juce::Path line (const juce::String& text, const Lettering::Style& style, juce::Point<float> centre,
                 float scale = 1.0f);

// Screen-printed lettering: ink with a faint shadow that lifts it off the metal.
void print (juce::Graphics& g, const juce::Path& text, juce::Colour ink, float shadowOffset);

// Text written with a literal UTF-8 string.
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace Artwork::Text
