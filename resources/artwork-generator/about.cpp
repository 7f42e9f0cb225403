/*
 * Draws the about picture at artworkScale times the layout size. A scaling transform lets the
 * backdrop, the knob's scale and the lettering work in layout units, each painted over the last.
 * The knob is composited afterwards in image pixels, outside that transform, so its centre and
 * radius are scaled by hand.
 */
#include "artwork.h"
#include "geometry.h"
#include "knob_portrait.h"
#include "lettering.h"
#include "panel_layout.h"
#include "panel_palette.h"
#include "text.h"

namespace Artwork
{
namespace
{
    namespace Layout = Quill::CorvanePanel;
    using Text::utf8;

    const juce::Colour ink = Quill::PanelPalette::ink, fineInk (0xff9f9a8e), accent = Quill::PanelPalette::accent;

    void drawBackdrop (juce::Graphics& g)
    {
        const float w = (float) Layout::width, h = (float) Layout::height;
        // A radial gradient whose outer point lies beyond the bottom right corner, so the darkest
        // colour is approached but not reached inside the picture.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff23262b), w * 0.35f, h * 0.3f,
                                                 juce::Colour (0xff08090a), w * 1.1f, h * 1.2f, true));
        g.fillAll();
        // Faint meter arcs behind the text, echoing the panel.
        g.setColour (juce::Colours::white.withAlpha (0.035f));
        // Eight arcs, with radii from 180 to 418.
        for (float r = 180.0f; r < 420.0f; r += 34.0f)
        {
            juce::Path arc;
            arc.addCentredArc (1080.0f, 430.0f, r, r, 0.0f, -0.8f, 0.8f, true);
            g.strokePath (arc, juce::PathStrokeType (1.2f));
        }
    }

    // In layout units, shared by the scale and the knob so that they stay concentric.
    const juce::Point<float> knobCentre { 160.0f, 140.0f };
    constexpr float knobRadius = 88.0f;

    // The big knob's scale, as on the panel.
    void drawKnobScale (juce::Graphics& g)
    {
        for (int i = 0; i <= 20; ++i)
        {
            const float angle = Geometry::knobAngle ((float) i / 20.0f);
            const bool major = i % 5 == 0;
            g.setColour (major ? ink : fineInk);
            // Ticks start at radius 88 + 8 = 96 and end at 106 when major, 101 otherwise. Every
            // fifth is major, so i = 5 marks the value 0.25.
            g.drawLine ({ knobCentre.getPointOnCircumference (knobRadius + 8.0f, angle),
                          knobCentre.getPointOnCircumference (knobRadius + (major ? 18.0f : 13.0f), angle) },
                        major ? 2.0f : 1.2f);
        }
    }

    void write (juce::Graphics& g, const juce::String& text, const Lettering::Style& style, juce::Point<float> at,
                juce::Colour colour)
    {
        g.setColour (colour);
        g.fillPath (Text::line (text, style, at));
    }

    void drawCredits (juce::Graphics& g)
    {
        const float x = 700.0f;
        write (g, "CORVANE", Lettering::aboutTitle, { x, 78.0f }, ink);
        write (g, "FEED-FORWARD DYNAMICS COMPRESSOR", Lettering::aboutSubtitle, { x, 126.0f }, fineInk);
        g.setColour (accent.withAlpha (0.8f));
        g.fillRect (x - 170.0f, 150.0f, 340.0f, 1.2f);
        write (g, "QUILLFEN AUDIO", Lettering::aboutMaker, { x, 176.0f }, ink);
        write (g, utf8 ("Designed and built by Quillfen Audio  \xc2\xb7  quillfen.example"), Lettering::aboutText,
               { x, 204.0f }, fineInk);
        // The literal is split before 2011 because a hex escape takes in all the hex digits that
        // follow it.
        write (g,
               utf8 ("Open Sans typeface \xc2\xa9 2010\xe2\x80\x93"
                     "2011 Google Corporation, Apache License 2.0"),
               Lettering::aboutText, { x, 225.0f }, fineInk);
        // Laid out at the origin first, so that its bounds can be measured and its right edge
        // moved to x = 1250.
        const auto hint = Text::line ("CLICK TO RETURN", Lettering::aboutHint, {});
        g.setColour (fineInk);
        g.fillPath (hint, juce::AffineTransform::translation (1250.0f - hint.getBounds().getRight(), 264.0f));
    }
} // namespace

juce::Image drawAbout()
{
    const int s = Layout::artworkScale;
    // The pixels are not cleared, so the backdrop has to fill the whole image before anything else
    // is drawn.
    juce::Image about (juce::Image::RGB, Layout::width * s, Layout::height * s, false);
    {
        // The inner scope ends the graphics context, completing its drawing before paintMainKnob
        // works on the image.
        juce::Graphics g (about);
        g.addTransform (juce::AffineTransform::scale ((float) s));
        drawBackdrop (g);
        drawKnobScale (g);
        drawCredits (g);
    }
    paintMainKnob (about, knobCentre * (float) s, knobRadius * (float) s, 0.71f);
    return about;
}
} // namespace Artwork
