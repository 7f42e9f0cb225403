/*
 * Paints the plate in editor pixels from the back forwards: shadow, body, rim, rivets, then two
 * lines of lettering. Everything is placed from the rectangle aboutHotSpot, so moving that carries
 * the whole picture along. The lettering sits at fixed distances from the plate's top, so a change
 * of height does not recentre it.
 */
#include "lettering.h"
#include "panel_palette.h"
#include "panel_layout.h"
#include "panel_parts.h"
#include "text.h"

namespace Artwork::Panel
{
namespace
{
    namespace Layout = Quill::CorvanePanel;

    // Lit from the upper left: the gradient runs from light to dark across the head's diagonal.
    void drawRivet (juce::Graphics& g, juce::Point<float> at)
    {
        const auto head = juce::Rectangle<float> (3.6f, 3.6f).withCentre (at);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe0e0e0), head.getX(), head.getY(),
                                                 juce::Colour (0xff4a4a4a), head.getRight(), head.getBottom(), false));
        g.fillEllipse (head);
    }
} // namespace

// The maker's plate under the meter; clicking it opens the about page.
void drawNamePlate (juce::Graphics& g, const Look& look)
{
    const auto r = Layout::aboutHotSpot;
    const juce::Rectangle<float> plate ((float) r.x, (float) r.y, (float) r.width, (float) r.height);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // Along the bottom, only 1.2 pixels of the shadow stay visible once the plate covers it.
    g.fillRoundedRectangle (plate.translated (0.0f, 1.2f), 4.0f);
    namespace Palette = Quill::PanelPalette;
    g.setGradientFill (juce::ColourGradient (Palette::plateTop, 0.0f, plate.getY(), Palette::plateBottom, 0.0f,
                                             plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setGradientFill (
        juce::ColourGradient (Palette::rimTop, 0.0f, plate.getY(), Palette::rimBottom, 0.0f, plate.getBottom(), false));
    // Drawing 0.6 inside the edge keeps the 1-pixel rim, half a pixel to each side, within the
    // plate.
    g.drawRoundedRectangle (plate.reduced (0.6f), 4.0f, 1.0f);
    drawRivet (g, { plate.getX() + 7.0f, plate.getCentreY() });
    drawRivet (g, { plate.getRight() - 7.0f, plate.getCentreY() });

    const auto name = Text::line ("CORVANE", Lettering::plateName, { plate.getCentreX(), plate.getY() + 12.5f });
    g.setGradientFill (juce::ColourGradient (look.ink, 0.0f, plate.getY() + 9.0f, look.ink.darker (0.45f), 0.0f,
                                             plate.getY() + 19.0f, false));
    g.fillPath (name);
    const auto line =
        Text::line ("DYNAMICS COMPRESSOR", Lettering::plateSubtitle, { plate.getCentreX(), plate.getY() + 27.0f });
    Text::print (g, line, look.ink, 0.0f);
}
} // namespace Artwork::Panel
