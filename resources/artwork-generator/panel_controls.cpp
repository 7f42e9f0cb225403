#include "geometry.h"
#include "lettering.h"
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
    namespace L = Lettering;
    using Layout::Control;
    using Role = Label::Role;

    // Distances in editor pixels, from the knob's body or the control's centre. The
    // figures stand well clear of their ticks, so that a tick never reads as a minus.
    constexpr float tickGap = 3.0f, majorTick = 4.5f, minorTick = 2.6f, numeralGap = 4.0f;
    constexpr float selectorDotGap = 2.5f, selectorNameGap = 5.5f;
    // Capitals' centre below the knob's body: 6 pixels clear of the figures at the scale's ends.
    constexpr float knobLegendBelowBody = 29.5f;
    constexpr float lampLegendBelow = 24.0f;
    constexpr float meterLampLegendBelow = 17.0f;
    constexpr float unitGap = 4.0f; // between a legend and its unit

    juce::Point<float> centreOf (const Control& c)
    {
        return { (float) c.centreX, (float) c.centreY };
    }

    float scaleRadius (const Control& c)
    {
        return Geometry::knobBodyRadius (c.resource) + tickGap;
    }

    // A mark that is a sign rather than a figure (the ratio's infinity) is set larger,
    // so that it reads as large as the figures beside it.
    const L::Style& styleOf (const juce::String& text)
    {
        return text.containsAnyOf ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") ? L::numeral : L::symbol;
    }

    // A mark outside a ring of radius r, its box just clear of the ring whatever its
    // direction; with a width, the box is also kept within that much either side of the
    // centre.
    Label ringLabel (const juce::String& text, juce::Point<float> centre, float r, float angle,
                     float halfWidth = 1.0e4f)
    {
        auto ink = Text::line (text, styleOf (text), {});
        const auto box = ink.getBounds();
        const float reach =
            0.5f * (std::abs (std::sin (angle)) * box.getWidth() + std::abs (std::cos (angle)) * box.getHeight());
        auto at = centre.getPointOnCircumference (r + reach, angle);
        const float room = halfWidth - 0.5f * box.getWidth();
        at.x = juce::jlimit (centre.x - room, centre.x + room, at.x);
        ink.applyTransform (juce::AffineTransform::translation (at - box.getCentre()));
        return { Role::mark, ink };
    }

    // A control's name, with the unit of its scale's figures beside it.
    void addLegend (std::vector<Label>& labels, const char* legend, const juce::String& unit, juce::Point<float> at,
                    const L::Style& style)
    {
        auto name = Text::line (legend, style, at);
        if (unit.isEmpty())
        {
            labels.push_back ({ Role::legend, name });
            return;
        }
        auto symbol = Text::line (unit, L::unit, at);
        const float nameWidth = name.getBounds().getWidth(), unitWidth = symbol.getBounds().getWidth();
        const float left = at.x - 0.5f * (nameWidth + unitGap + unitWidth);
        name.applyTransform (juce::AffineTransform::translation (left - name.getBounds().getX(), 0.0f));
        symbol.applyTransform (
            juce::AffineTransform::translation (left + nameWidth + unitGap - symbol.getBounds().getX(), 0.0f));
        labels.push_back ({ Role::legend, name });
        labels.push_back ({ Role::unit, symbol });
    }

    juce::Point<float> knobLegendAt (const Control& c)
    {
        return centreOf (c).translated (0.0f, Geometry::knobBodyRadius (c.resource) + knobLegendBelowBody);
    }

    void addKnobLabels (std::vector<Label>& labels, const Control& c)
    {
        for (const auto& mark : scaleMarks (c.parameterIndex))
            if (mark.label.isNotEmpty())
                labels.push_back (ringLabel (mark.label, centreOf (c), scaleRadius (c) + majorTick + numeralGap,
                                             Geometry::knobAngle (mark.value)));
        addLegend (labels, c.legend, scaleUnit (c.parameterIndex), knobLegendAt (c), L::legend);
    }

    // The selector's names stay over its own width, clear of the section's edge.
    void addSelectorLabels (std::vector<Label>& labels, const Control& c)
    {
        const auto choices = Quill::corvaneParameters[(size_t) c.parameterIndex].choiceList();
        for (int i = 0; i < choices.size(); ++i)
            labels.push_back (ringLabel (choices[i].toUpperCase(), centreOf (c), scaleRadius (c) + selectorNameGap,
                                         Geometry::selectorAngle (i), 0.5f * (float) c.width));
        addLegend (labels, c.legend, {}, knobLegendAt (c), L::legend);
    }

    void drawTick (juce::Graphics& g, juce::Point<float> centre, float angle, float r0, float r1, float width,
                   juce::Colour ink)
    {
        g.setColour (ink);
        g.drawLine ({ centre.getPointOnCircumference (r0, angle), centre.getPointOnCircumference (r1, angle) }, width);
    }

    void drawKnobTicks (juce::Graphics& g, const Control& c, const Look& look)
    {
        const float r0 = scaleRadius (c);
        for (const auto& mark : scaleMarks (c.parameterIndex))
        {
            const bool major = mark.label.isNotEmpty();
            drawTick (g, centreOf (c), Geometry::knobAngle (mark.value), r0, r0 + (major ? majorTick : minorTick),
                      major ? 1.1f : 0.8f, look.fineInk);
        }
    }

    // A dot at each of the selector's positions.
    void drawSelectorDots (juce::Graphics& g, const Control& c, const Look& look)
    {
        g.setColour (look.ink);
        for (int i = 0; i < Geometry::selectorPositions; ++i)
        {
            const auto dot =
                centreOf (c).getPointOnCircumference (scaleRadius (c) + selectorDotGap, Geometry::selectorAngle (i));
            g.fillEllipse (juce::Rectangle<float> (2.6f, 2.6f).withCentre (dot));
        }
    }

    // The seat a lamp is mounted in: a shallow counterbore.
    void drawLampSeat (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        const auto seat = juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), centre.x, seat.getY(),
                                                 juce::Colours::white.withAlpha (0.10f), centre.x, seat.getBottom(),
                                                 false));
        g.drawEllipse (seat, 1.0f);
    }

    void drawMarkings (juce::Graphics& g, const Control& c, const Look& look)
    {
        switch (c.widget)
        {
            case Layout::Widget::knob: drawKnobTicks (g, c, look); break;
            case Layout::Widget::selector: drawSelectorDots (g, c, look); break;
            case Layout::Widget::toggle: drawLampSeat (g, centreOf (c), 11.0f); break;
            case Layout::Widget::meterLamp: drawLampSeat (g, centreOf (c), 7.5f); break;
            case Layout::Widget::needleMeter: break; // the meter face is drawn on its own
        }
    }

    // Legends and figures in the panel's ink, units in its finer ink.
    void print (juce::Graphics& g, const Label& label, const Look& look)
    {
        const bool mark = label.role == Role::mark;
        Text::print (g, label.ink, label.role == Role::unit ? look.fineInk : look.ink, mark ? 0.4f : 0.5f);
    }
} // namespace

std::vector<Label> controlLabels (const Control& c)
{
    std::vector<Label> labels;
    const auto below = [&] (float distance) { return centreOf (c).translated (0.0f, distance); };
    switch (c.widget)
    {
        case Layout::Widget::knob: addKnobLabels (labels, c); break;
        case Layout::Widget::selector: addSelectorLabels (labels, c); break;
        case Layout::Widget::toggle: addLegend (labels, c.legend, {}, below (lampLegendBelow), L::legend); break;
        case Layout::Widget::meterLamp:
            addLegend (labels, c.legend, {}, below (meterLampLegendBelow), L::lampLegend);
            break;
        case Layout::Widget::needleMeter: break;
    }
    return labels;
}

void drawControlMarkings (juce::Graphics& g, const Look& look)
{
    for (const auto& c : Layout::controls)
    {
        drawMarkings (g, c, look);
        for (const auto& label : controlLabels (c))
            print (g, label, look);
    }
}
} // namespace Artwork::Panel
