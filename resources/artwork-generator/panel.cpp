/*
 * Draws the whole front panel, once lit and once switched off; the two pictures differ only in the
 * Look handed to the parts. drawPanel fixes the order: metal first, straight into the image, then
 * the parts that lie on it, through a context scaled to editor pixels.
 */
#include "artwork.h"
#include "panel_layout.h"
#include "panel_palette.h"
#include "panel_parts.h"

namespace Artwork
{
namespace
{
    namespace Layout = Quill::CorvanePanel;

    juce::Image drawPanel (bool poweredOn)
    {
        const auto look = Panel::lookFor (poweredOn);
        // The image starts uncleared, so drawMetal has to cover it all.
        juce::Image panel (juce::Image::RGB, Layout::width * Layout::artworkScale,
                           Layout::height * Layout::artworkScale, false);
        Panel::drawMetal (panel, look);
        juce::Graphics g (panel);
        g.addTransform (juce::AffineTransform::scale ((float) Layout::artworkScale));
        Panel::drawRackEars (panel, g);
        Panel::drawSections (g, look);
        Panel::drawControlMarkings (g, look);
        Panel::drawMeter (g, look);
        Panel::drawNamePlate (g, look);
        return panel;
    }
} // namespace

juce::Image drawBackground()
{
    return drawPanel (true);
}
juce::Image drawBackgroundOff()
{
    return drawPanel (false);
}

namespace Panel
{
    Look lookFor (bool poweredOn)
    {
        // The values fill Look's fields in the order they are declared there. Seven of the eight
        // are colours, so swapped entries, or reordered fields, would still compile and only show
        // in the picture.
        if (poweredOn)
            return { true,
                     juce::Colour (0xff2e3238),
                     Quill::PanelPalette::ink,
                     juce::Colour (0xffc9c3b3),
                     juce::Colour (0xfffff3d6),
                     juce::Colour (0xffd8b97c),
                     juce::Colour (0xff1c1a17),
                     juce::Colour (0xffc4261b) };
        // Switched off: the room's light only, no backlight behind the meter.
        return { false,
                 juce::Colour (0xff23262b),
                 juce::Colour (0xffb9b4a7),
                 juce::Colour (0xff9c978b),
                 juce::Colour (0xff77736a),
                 juce::Colour (0xff56524a),
                 juce::Colour (0xff1c1a17),
                 juce::Colour (0xff6e2a24) };
    }
} // namespace Panel
} // namespace Artwork
