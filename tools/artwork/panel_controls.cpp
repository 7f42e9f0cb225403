/*
 * Draws the fixed markings around the panel's controls: ticks and numerals for knobs, dots and
 * names for selectors, seats for lamps, and the legends beneath. drawControlMarkings walks the
 * layout's controls and drawControl picks the drawing by widget. Positions start from each
 * control's centre; knob radii and angles come from Geometry and the inks from the Look, while the
 * distances are set here.
 */
#include "fonts.h"
#include "geometry.h"
#include "panel_layout.h"
#include "panel_parts.h"
#include "parameter_table.h"
#include "scales.h"
#include "text.h"

namespace Artwork::Panel
{
namespace
{
    namespace Layout = Quill::CorvanePanel;
    using Layout::Control;

    // Distances in editor pixels, from the knob's body or the control's centre.
    constexpr float tickGap = 3.0f, majorTick = 4.5f, minorTick = 2.6f, numeralGap = 2.4f;
    constexpr float knobLegendBelow = 43.0f;  // capitals' centre below a knob's centre
    constexpr float lampLegendBelow = 24.0f;
    constexpr float meterLampLegendBelow = 17.0f;

    juce::Font legendFont() { return Fonts::semibold (11.0f); }
    juce::Font numeralFont() { return Fonts::regular (9.0f); }
    constexpr float legendTracking = 0.12f;

    juce::Point<float> centreOf (const Control& c) { return { (float) c.centreX, (float) c.centreY }; }

    // Draws a radial line from radius r0 to r1. The angle is in radians clockwise from the top, as
    // JUCE's getPointOnCircumference takes it.
    void drawTick (juce::Graphics& g, juce::Point<float> centre, float angle, float r0, float r1, float width, juce::Colour ink)
    {
        g.setColour (ink);
        g.drawLine ({ centre.getPointOnCircumference (r0, angle), centre.getPointOnCircumference (r1, angle) }, width);
    }

    // A label outside a ring of radius r, its box just clear of the ring whatever
    // its direction.
    void drawRingLabel (juce::Graphics& g, const juce::String& label, juce::Point<float> centre, float r, float angle,
                        const juce::Font& font, juce::Colour ink)
    {
        // Measured with the same tracking, 0.04, as the print below; a different value would make
        // the width, and so the clearance, wrong.
        const float width = Text::line (label, font, {}, 0.04f).getBounds().getWidth();
        // Half the box's extent along the direction of the angle. For a label 20 wide and 6 high
        // this is 3 straight up, 10 straight to the side and about 9.2 at 45 degrees, so wide
        // labels move outwards only where their width points at the ring.
        const float reach = 0.5f * (std::abs (std::sin (angle)) * width + std::abs (std::cos (angle)) * Text::capHeight (font));
        const auto at = centre.getPointOnCircumference (r + reach, angle);
        Text::print (g, Text::line (label, font, at, 0.04f), ink, 0.4f);
    }

    void drawLegend (juce::Graphics& g, const char* legend, juce::Point<float> at, const juce::Font& font, juce::Colour ink)
    {
        Text::print (g, Text::line (legend, font, at, legendTracking), ink, 0.5f);
    }

    void drawKnobScale (juce::Graphics& g, const Control& c, const Look& look)
    {
        const auto centre = centreOf (c);
        const float r0 = Geometry::knobBodyRadius (c.resource) + tickGap;
        for (const auto& mark : scaleMarks (c.parameterIndex))
        {
            const float angle = Geometry::knobAngle (mark.value);
            // The label decides the kind of mark: one with text gets the long, heavier tick and a
            // numeral, one without only the short tick.
            const bool major = mark.label.isNotEmpty();
            drawTick (g, centre, angle, r0, r0 + (major ? majorTick : minorTick), major ? 1.1f : 0.8f, look.fineInk);
            // The numerals' ring lies 3 + 4.5 + 2.4 = 9.9 pixels outside the knob's body, just
            // past the ends of the major ticks.
            if (major)
                drawRingLabel (g, mark.label, centre, r0 + majorTick + numeralGap, angle, numeralFont(), look.fineInk);
        }
        drawLegend (g, c.legend, centre.translated (0.0f, knobLegendBelow), legendFont(), look.ink);
    }

    // The selector's positions: a dot and the choice's name at each angle.
    void drawSelectorScale (juce::Graphics& g, const Control& c, const Look& look)
    {
        const auto centre = centreOf (c);
        const float r0 = Geometry::knobBodyRadius (c.resource) + tickGap;
        // The names come from the parameter table, so the panel shows the parameter's own choices;
        // choice i must stand at selectorAngle (i), in the list's order.
        const auto choices = Quill::corvaneParameters[(size_t) c.parameterIndex].choiceList();
        for (int i = 0; i < choices.size(); ++i)
        {
            const float angle = Geometry::selectorAngle (i);
            g.setColour (look.ink);
            // The dot's centre is 5.5 pixels from the body and its edge 6.8, while the names start
            // at 8.5, which leaves 1.7 pixels between them.
            g.fillEllipse (juce::Rectangle<float> (2.6f, 2.6f).withCentre (centre.getPointOnCircumference (r0 + 2.5f, angle)));
            drawRingLabel (g, choices[i].toUpperCase(), centre, r0 + 5.5f, angle, Fonts::semibold (8.5f), look.fineInk);
        }
        drawLegend (g, c.legend, centre.translated (0.0f, knobLegendBelow), legendFont(), look.ink);
    }

    // The seat a lamp is mounted in: a shallow counterbore.
    void drawLampSeat (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        const auto seat = juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre);
        // Dark at the top and light at the bottom, the ring reads as a recess lit from above. Only
        // the outline is stroked, so the middle stays as it was.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), centre.x, seat.getY(),
                                                 juce::Colours::white.withAlpha (0.10f), centre.x, seat.getBottom(), false));
        g.drawEllipse (seat, 1.0f);
    }

    void drawControl (juce::Graphics& g, const Control& c, const Look& look)
    {
        const auto centre = centreOf (c);
        switch (c.widget)
        {
            case Layout::Widget::knob:
                drawKnobScale (g, c, look);
                break;
            case Layout::Widget::selector:
                drawSelectorScale (g, c, look);
                break;
            case Layout::Widget::toggle:
                // The seat's edge is 11 pixels from the centre and the legend's centre 24, so a
                // larger seat would need lampLegendBelow to grow with it.
                drawLampSeat (g, centre, 11.0f);
                drawLegend (g, c.legend, centre.translated (0.0f, lampLegendBelow), legendFont(), look.ink);
                break;
            case Layout::Widget::meterLamp:
                drawLampSeat (g, centre, 7.5f);
                drawLegend (g, c.legend, centre.translated (0.0f, meterLampLegendBelow), Fonts::semibold (8.5f), look.ink);
                break;
            case Layout::Widget::needleMeter:
                break; // the meter face is drawn on its own
        }
    }
} // namespace

void drawControlMarkings (juce::Graphics& g, const Look& look)
{
    // Controls are drawn in the layout's order, so where markings overlap the later control's lie
    // on top.
    for (const auto& c : Layout::controls)
        drawControl (g, c, look);
}
} // namespace Artwork::Panel
