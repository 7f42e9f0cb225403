/*
 * Shows a short text on a drawn plate. show measures the text, places the plate and makes it
 * visible; hide only takes it out of view and keeps the text. Measuring and painting use the same
 * font, so the plate's width suits what is drawn.
 */
#include "value_readout.h"

#include "CommonBinaryData.h"
#include "juce_compat.h"
#include "panel_palette.h"

#include <cmath>

namespace Quill
{
namespace Palette = PanelPalette;

namespace
{
    constexpr int padding = 8;
    constexpr float corner = 3.0f;
} // namespace

ValueReadout::ValueReadout()
    : typeface (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::OpenSans_Regular_ttf,
                                                         (size_t) CommonBinaryData::OpenSans_Regular_ttfSize))
{
    // Without this the plate would take the mouse from controls beneath it.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

juce::Font ValueReadout::font() const
{
    return juce::Font (typeface).withHeight (textHeight);
}

void ValueReadout::show (const juce::String& newText, juce::Point<int> centre, int minimumWidth,
                         juce::Rectangle<int> within)
{
    // Rounded up so that no glyph is cut: a text 30.2 wide gives 31 + 16 = 47.
    const int width = (int) std::ceil (compat::stringBoundsWidth (font(), newText)) + 2 * padding;
    juce::Rectangle<int> plate (std::max (width, minimumWidth), height);
    plate.setCentre (centre);
    setBounds (plate.constrainedWithin (within));
    // A move or resize is repainted by JUCE itself; only a new text needs a request.
    if (newText != text)
    {
        text = newText;
        repaint();
    }
    setVisible (true);
    // false leaves the keyboard focus where it is.
    toFront (false);
}

void ValueReadout::hide()
{
    setVisible (false);
}

void ValueReadout::paint (juce::Graphics& g)
{
    const auto plate = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (Palette::plateTop, 0.0f, plate.getY(), Palette::plateBottom, 0.0f,
                                             plate.getBottom(), false));
    g.fillRoundedRectangle (plate, corner);
    g.setGradientFill (
        juce::ColourGradient (Palette::rimTop, 0.0f, plate.getY(), Palette::rimBottom, 0.0f, plate.getBottom(), false));
    // The one-pixel line is centred on its path, so the half-pixel inset keeps it wholly inside
    // the bounds.
    g.drawRoundedRectangle (plate.reduced (0.5f), corner, 1.0f);
    g.setColour (Palette::ink);
    g.setFont (font());
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}
} // namespace Quill
