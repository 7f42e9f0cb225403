/*
 * Paints the fixed part of the level meter, everything but the needle. A mark's level becomes a
 * needle position in positionOf, then an angle through Geometry::needleAngle, then a point around
 * the shared pivot, so the marks sit where the needle will point. drawMeter puts the bezel down in
 * editor pixels, then a clip and a transform switch to frame pixels for the rest, painted from
 * back to front.
 */
#include "corvane_dsp.h"
#include "geometry.h"
#include "lettering.h"
#include "panel_layout.h"
#include "panel_parts.h"
#include "text.h"

#include <cmath>

namespace Artwork::Panel
{
namespace
{
    namespace Layout = Quill::CorvanePanel;
    namespace G = Geometry;
    using Text::utf8;

    // The face is drawn in the needle strip's frame pixels, so that its marks and the
    // needle share one pivot.
    constexpr float faceWidth = 404.0f, faceHeight = 230.0f;
    // Lettering heights are in editor pixels, but the face's text is drawn in frame pixels.
    // Passing this factor to Text::line makes up for the scaling in drawMeter.
    constexpr float facePixelsPerEditorPixel = faceWidth / (float) Layout::needleMeter().width;
    const juce::Point<float> pivot { G::needlePivotX, G::needlePivotY };

    // Needle position of a level in dB relative to the rest position: the needle
    // moves in proportion to amplitude (or gain), and rests at 0 dB.
    float positionOf (float dB)
    {
        // The rest position comes from a temporary DSP object, built once on the first call, so
        // the scale follows the DSP's own value.
        static const float rest = (float) Quill::CorvaneDsp (nullptr).meterRestPosition;
        // Every 20 dB is a factor of ten: 0 dB gives rest itself, -20 dB a tenth of it. High
        // levels stop at 1; the power is never negative, so no lower limit is needed.
        return std::min (1.0f, rest * std::pow (10.0f, dB / 20.0f));
    }

    struct DbMark
    {
        float dB;
        const char* label; // null: minor tick
    };

    // The first label is split into two literals because a hex escape takes in every hex digit
    // after it: joined up, \x92 and 20 would be read as one escape too large for a char. Only the
    // two end labels carry a sign.
    const DbMark dbMarks[] = { { -20,
                                 "\xe2\x88\x92"
                                 "20" },
                               { -15, nullptr },
                               { -10, "10" },
                               { -8, nullptr },
                               { -7, "7" },
                               { -6, nullptr },
                               { -5, "5" },
                               { -4, nullptr },
                               { -3, "3" },
                               { -2.5f, nullptr },
                               { -2, "2" },
                               { -1.5f, nullptr },
                               { -1, "1" },
                               { -0.5f, nullptr },
                               { 0, "0" },
                               { 0.5f, nullptr },
                               { 1, "1" },
                               { 1.5f, nullptr },
                               { 2, "2" },
                               { 2.5f, nullptr },
                               { 3, "+3" } };

    void drawFace (juce::Graphics& g, const Look& look)
    {
        // A radial gradient centred low on the face, at (202, 184), with a radius of 322. The top
        // corners are about 273 away, so faceEdge is never quite reached.
        g.setGradientFill (juce::ColourGradient (look.faceCentre, faceWidth * 0.5f, faceHeight * 0.8f, look.faceEdge,
                                                 faceWidth * 0.5f, -faceHeight * 0.6f, true));
        g.fillRect (0.0f, 0.0f, faceWidth, faceHeight);
        // The bezel shades the top of the face.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, 0.0f,
                                                 juce::Colours::transparentBlack, 0.0f, 16.0f, false));
        g.fillRect (0.0f, 0.0f, faceWidth, 16.0f);
    }

    void drawArc (juce::Graphics& g, float fromDb, float toDb, float radius, float width, juce::Colour colour)
    {
        juce::Path arc;
        // JUCE measures these angles clockwise from twelve o'clock, as getPointOnCircumference
        // does, so arcs and ticks can share needleAngle.
        arc.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, G::needleAngle (positionOf (fromDb)),
                           G::needleAngle (positionOf (toDb)), true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (width));
    }

    void drawScale (juce::Graphics& g, const Look& look)
    {
        drawArc (g, -20.0f, 0.0f, G::scaleRadius, 2.2f, look.faceInk);
        // A stroke is centred on its radius, so moving the 8-pixel red band out by 4 puts its
        // inner edge on scaleRadius, where the ink arc runs.
        drawArc (g, 0.0f, 3.0f, G::scaleRadius + 4.0f, 8.0f, look.faceRed);
        for (const auto& mark : dbMarks)
        {
            const float angle = G::needleAngle (positionOf (mark.dB));
            const auto ink = mark.dB > 0 ? look.faceRed : look.faceInk;
            const float length = mark.label != nullptr ? 16.0f : 9.0f;
            g.setColour (ink);
            g.drawLine ({ pivot.getPointOnCircumference (G::scaleRadius - 1.0f, angle),
                          pivot.getPointOnCircumference (G::scaleRadius + length, angle) },
                        mark.label != nullptr ? 2.6f : 1.8f);
            if (mark.label != nullptr)
                g.fillPath (Text::line (utf8 (mark.label), Lettering::meterNumeral,
                                        pivot.getPointOnCircumference (G::numeralRadius, angle),
                                        facePixelsPerEditorPixel));
        }
        g.setColour (look.faceInk);
        g.fillPath (Text::line ("dB", Lettering::meterUnit, { faceWidth * 0.5f, 148.0f }, facePixelsPerEditorPixel));
    }

    // The dark cap over the needle's pivot at the foot of the face.
    void drawPivotCover (juce::Graphics& g)
    {
        const float r = G::pivotCoverRadius;
        const auto disc = juce::Rectangle<float> (2 * r, 2 * r).withCentre (pivot);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34363a), pivot.x, pivot.y - r,
                                                 juce::Colour (0xff0c0d0e), pivot.x, pivot.y - r * 0.5f, false));
        g.fillEllipse (disc);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawEllipse (disc.reduced (0.8f), 1.6f);
    }

    // Reflection of the room in the meter's glass.
    void drawGlass (juce::Graphics& g)
    {
        juce::Path sheen;
        sheen.startNewSubPath (0.0f, 0.0f);
        sheen.lineTo (faceWidth * 0.62f, 0.0f);
        sheen.quadraticTo (faceWidth * 0.35f, faceHeight * 0.35f, 0.0f, faceHeight * 0.78f);
        sheen.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f), 0.0f, 0.0f,
                                                 juce::Colours::white.withAlpha (0.0f), faceWidth * 0.3f,
                                                 faceHeight * 0.4f, false));
        g.fillPath (sheen);
    }

    void drawBezel (juce::Graphics& g, juce::Rectangle<float> window)
    {
        // Negative trims enlarge: the frame reaches 7 pixels past the window at the top and sides
        // but only 3 below.
        const auto outer = window.withTrimmedBottom (-3.0f).expanded (7.0f, 0.0f).withTrimmedTop (-7.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (outer.translated (0.0f, 1.5f).expanded (1.0f), 7.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff45484d), 0.0f, outer.getY(),
                                                 juce::Colour (0xff111214), 0.0f, outer.getBottom(), false));
        g.fillRoundedRectangle (outer, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawRoundedRectangle (outer.reduced (0.5f), 6.0f, 0.8f);
        g.setColour (juce::Colour (0xff050505));
        g.fillRect (window.expanded (1.2f));
    }
} // namespace

void drawMeter (juce::Graphics& g, const Look& look)
{
    const auto b = Layout::needleMeter().bounds();
    const juce::Rectangle<float> window ((float) b.x, (float) b.y, (float) b.width, (float) b.height);
    drawBezel (g, window);

    // Restores the clip and transform on return, since the caller goes on to draw the name plate
    // with the same context.
    juce::Graphics::ScopedSaveState state (g);
    // Must come before the transform, while coordinates are still editor pixels, and after the
    // bezel, which lies outside the window.
    g.reduceClipRegion (window.toNearestInt());
    // One factor, taken from the width, serves both directions, so the window must keep the
    // proportion of 404 to 230 for the face to fill it exactly. A window 202 wide would give 0.5.
    g.addTransform (
        juce::AffineTransform::scale (window.getWidth() / faceWidth).translated (window.getX(), window.getY()));
    drawFace (g, look);
    drawScale (g, look);
    drawPivotCover (g);
    drawGlass (g);
}
} // namespace Artwork::Panel
