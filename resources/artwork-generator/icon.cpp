#include "artwork.h"
#include "geometry.h"
#include "knob_portrait.h"
#include "panel_palette.h"

namespace Artwork
{
namespace
{
    constexpr float iconSize = 256.0f;
    const juce::Point<float> centre { iconSize * 0.5f, iconSize * 0.5f };
    constexpr float iconKnobRadius = 78.0f;

    // A rounded tile of the panel's dark anodised front, lit from the top left.
    void drawTile (juce::Graphics& g)
    {
        const auto tile = juce::Rectangle<float> (8.0f, 8.0f, iconSize - 16.0f, iconSize - 16.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34383e), tile.getX(), tile.getY(),
                                                 juce::Colour (0xff0d0e10), tile.getRight(), tile.getBottom(), false));
        g.fillRoundedRectangle (tile, 44.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawRoundedRectangle (tile.reduced (1.0f), 43.0f, 2.0f);
    }

    // The main knob's scale as on the panel, with the part the knob has turned through
    // in the banner's green.
    void drawScale (juce::Graphics& g, float value)
    {
        constexpr int ticks = 10;
        for (int i = 0; i <= ticks; ++i)
        {
            const float position = (float) i / (float) ticks;
            const float angle = Geometry::knobAngle (position);
            const bool major = i % 5 == 0;
            g.setColour (position <= value ? Quill::PanelPalette::accent : Quill::PanelPalette::ink);
            g.drawLine ({ centre.getPointOnCircumference (iconKnobRadius + 12.0f, angle),
                          centre.getPointOnCircumference (iconKnobRadius + (major ? 30.0f : 24.0f), angle) },
                        major ? 7.0f : 5.0f);
        }
    }
} // namespace

juce::Image drawIcon()
{
    constexpr float value = 0.7f;
    juce::Image icon (juce::Image::ARGB, (int) iconSize, (int) iconSize, true);
    {
        juce::Graphics g (icon);
        drawTile (g);
        drawScale (g, value);
    }
    paintMainKnob (icon, centre, iconKnobRadius, value);
    return icon;
}
} // namespace Artwork
