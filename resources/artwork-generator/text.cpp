/*
 * Turns text into paths placed by their visible ink and prints them with a shadow.
 */
#include "text.h"

namespace Artwork::Text
{
float capHeight (const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path ink;
    glyphs.createPath (ink);
    return ink.getBounds().getHeight();
}

juce::Path line (const juce::String& text, const juce::Font& font, juce::Point<float> centre, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    // Centring on the ink rather than the advance width keeps side bearings and trailing tracking
    // from pushing the line off centre.
    const float inkCentre = path.getBounds().getCentreX();
    // The glyphs stand on a baseline at 0, so half a capital's height is added: capitals 10 high
    // centred on 15 get their baseline at 20.
    path.applyTransform (juce::AffineTransform::translation (centre.x - inkCentre, centre.y + 0.5f * capHeight (font)));
    return path;
}

juce::Path line (const juce::String& text, const Lettering::Style& style, juce::Point<float> centre, float scale)
{
    return line (text, style.font (scale), centre, style.tracking);
}

void print (juce::Graphics& g, const juce::Path& text, juce::Colour ink, float shadowOffset)
{
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (text, juce::AffineTransform::translation (0.0f, shadowOffset));
    g.setColour (ink);
    g.fillPath (text);
}
} // namespace Artwork::Text
