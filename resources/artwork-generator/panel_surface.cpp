/*
 * Paints the bare front panel: brushed metal, two rack ears with slots and screws, and the
 * dividers and titles of the sections. Two ways of drawing meet here. shadePixels writes image
 * pixels directly, while the juce::Graphics calls use editor pixels, so slots and screws line up
 * only when g draws on the same image at a scale of Layout::artworkScale. drawMetal replaces every
 * pixel and therefore has to run before drawRackEars and drawSections.
 */
#include "knob_shading.h"
#include "lettering.h"
#include "panel_layout.h"
#include "panel_parts.h"
#include "text.h"

namespace Artwork::Panel
{
namespace
{
    namespace Layout = Quill::CorvanePanel;
    using namespace KnobShading;

    constexpr float earWidth = 56.0f; // editor pixels

    // Brushed, anodised aluminium: streaks along the brushing direction, lighter
    // towards the top where the room light falls, and a rolled edge.
    Rgba metalAt (float x, float y, Rgba base, float width, float height)
    {
        const auto row = (int32_t) y;
        // The first hash depends on the row alone, so a streak runs the full width. The noise
        // varies its strength between 0.4 and 1.4 over stretches of 260 pixels, and the row * 0.37
        // shift keeps neighbouring rows from fading together.
        const float streak = (hashNoise (0, row, 1) - 0.5f) * (0.4f + valueNoise (x / 260.0f + (float) row * 0.37f, 2));
        const float grain = hashNoise ((int32_t) x, row, 3) - 0.5f;
        const float light = 1.05f - 0.12f * y / height;
        const float edge = std::min ({ x, y, width - x, height - y });
        // The top and left edges are tested first, so the bright rim also wins in the top right
        // and bottom left corners. Values pushed above 1 are clipped in toPixel.
        const float rim = edge < 6.0f ? (y < 6.0f || x < 6.0f ? 1.25f : 0.7f) : 1.0f;
        return scaled (base, (light + 0.07f * streak + 0.018f * grain) * rim);
    }

    // A rack screw: a domed cross-head in steel.
    Rgba screwAt (Polar p, float radius, float slotAngle)
    {
        // The shadow goes under the finished head in the last step, so pixels beyond the radius
        // carry the shadow alone.
        Rgba c = dropShadow (p, radius, 0.6f);
        const float dome = clamp01 (1.0f - p.r / radius);
        Rgba head = scaled (spunMetal (p, grey (0.35f), grey (0.85f)), 0.75f + 0.35f * dome);
        head = mix (head, bevel (p, head), smoothstep (radius - 3.0f, radius, p.r));
        float u, w;
        turned (p, slotAngle, u, w);
        // Signed distance to a cross: each max bounds one bar, the min joins the two. A bar is 3.2
        // image pixels wide, whatever the radius, and 1.24 radii long.
        const float cross = std::min (std::max (std::abs (u) - 1.6f, std::abs (w) - radius * 0.62f),
                                      std::max (std::abs (w) - 1.6f, std::abs (u) - radius * 0.62f));
        head = over (faded (grey (0.06f), coverage (cross)), head);
        return over (faded (head, coverage (p.r - radius)), c);
    }

    void drawScrew (juce::Image& panel, juce::Point<float> centre, float slotAngle)
    {
        const float s = (float) Layout::artworkScale, radius = 7.0f * s;
        const auto c = centre * s;
        // Two radii on each side of the centre leave room for the shadow; anything it has further
        // out is cut off.
        const auto area =
            juce::Rectangle<float> (c.x - 2 * radius, c.y - 2 * radius, 4 * radius, 4 * radius).toNearestInt();
        shadePixels (panel, area, Blend::over,
                     [&] (float x, float y) { return screwAt (polar (x - c.x, y - c.y), radius, slotAngle); });
    }

    void drawSlot (juce::Graphics& g, juce::Point<float> centre)
    {
        const auto slot = juce::Rectangle<float> (16.0f, 30.0f).withCentre (centre);
        g.setColour (juce::Colour (0xff0b0c0d));
        // A corner of 8 is half the width of 16, which makes both ends semicircles.
        g.fillRoundedRectangle (slot, 8.0f);
        // The outline stays transparent down to 6 pixels above the bottom, so only the lower lip
        // catches light.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.0f), slot.getCentreX(),
                                                 slot.getBottom() - 6.0f, juce::Colours::white.withAlpha (0.12f),
                                                 slot.getCentreX(), slot.getBottom(), false));
        g.drawRoundedRectangle (slot.reduced (0.5f), 8.0f, 1.0f);
    }

    void drawGroove (juce::Graphics& g, float x)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (x - 0.5f, 0.0f, 1.0f, (float) Layout::height);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (x + 0.5f, 0.0f, 1.0f, (float) Layout::height);
    }
} // namespace

void drawMetal (juce::Image& panel, const Look& look)
{
    const Rgba base = rgb (look.metal);
    const float w = (float) panel.getWidth(), h = (float) panel.getHeight();
    shadePixels (panel, panel.getBounds(), Blend::replace,
                 [&] (float x, float y) { return metalAt (x, y, base, w, h); });
}

void drawRackEars (juce::Image& panel, juce::Graphics& g)
{
    const float right = (float) Layout::width - earWidth;
    drawGroove (g, earWidth);
    drawGroove (g, right);
    const float slotX[] = { earWidth * 0.5f, right + earWidth * 0.5f };
    const float slotY[] = { 46.0f, 234.0f };
    float slotAngle = 0.3f;
    for (float x : slotX)
    {
        for (float y : slotY)
        {
            drawSlot (g, { x, y });
            // Set 3 below the centre, a screw of radius 7 spans from 4 above to 10 below it,
            // inside the slot's 15 either way.
            drawScrew (panel, { x, y + 3.0f }, slotAngle);
            slotAngle += 0.45f;
        }
    }
}

void drawSections (juce::Graphics& g, const Look& look)
{
    for (float x : { 183.0f, 497.0f, 918.0f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (x - 0.5f, 26.0f, 1.0f, 236.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (x + 0.5f, 26.0f, 1.0f, 236.0f);
    }
    // Section titles on a hairline across the section.
    const struct
    {
        const char* title;
        // Each span stops 8 pixels short of its dividers: 183 + 8 = 191 and 497 - 8 = 489.
        float left, right;
    } sections[] = { { "SIDE CHAIN", 191.0f, 489.0f }, { "COMPRESSOR", 505.0f, 910.0f } };
    const float y = 15.0f;
    for (const auto& s : sections)
    {
        const auto text = Text::line (s.title, Lettering::sectionTitle, { 0.5f * (s.left + s.right), y });
        const auto box = text.getBounds().expanded (7.0f, 0.0f);
        g.setColour (look.fineInk.withAlpha (0.55f));
        g.fillRect (s.left, y - 0.4f, box.getX() - s.left, 0.8f);
        g.fillRect (box.getRight(), y - 0.4f, s.right - box.getRight(), 0.8f);
        Text::print (g, text, look.ink, 0.5f);
    }
}

} // namespace Artwork::Panel
