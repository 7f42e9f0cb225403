/*
 * Turns a line of text into an outline centred on a point, then fills that outline twice, an
 * offset shadow first and the ink over it.
 */
#include "text.h"

namespace Artwork::Text
{
float capHeight (const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getHeight();
}

juce::Path line (const juce::String& text, const juce::Font& font, juce::Point<float> centre, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    const float inkCentre = path.getBounds().getCentreX();
    // The text was laid out on baseline y = 0 and y grows downwards, so capitals 10 high get their
    // baseline 5 below centre.y, which puts their middle on it.
    path.applyTransform (juce::AffineTransform::translation (centre.x - inkCentre, centre.y + 0.5f * capHeight (font)));
    return path;
}

void print (juce::Graphics& g, const juce::Path& text, juce::Colour ink, float shadowOffset)
{
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (text, juce::AffineTransform::translation (0.0f, shadowOffset));
    g.setColour (ink);
    g.fillPath (text);
}
} // namespace Artwork::Text
