#include "artwork.h"
#include "geometry.h"
#include "knob_shading.h"
#include "knob_portrait.h"
#include "panel_layout.h"

namespace Artwork
{
namespace
{
    using namespace KnobShading;

    constexpr int frameSize = 192;
    constexpr int knobFrames = 101;

    const Rgba silverDark = opaque (0.42f, 0.43f, 0.45f), silverBright = opaque (0.93f, 0.93f, 0.94f);
    const Rgba steelDark = opaque (0.12f, 0.12f, 0.13f), steelBright = opaque (0.62f, 0.63f, 0.65f);

    // A round knob: a spun cap on a side wall (knurled, fluted or smooth), an
    // optional glossy insert, and a pointer line.
    struct RoundKnob
    {
        float radius;      // outer radius, frame pixels
        float capFraction; // cap radius / radius
        Rgba capDark, capBright;
        Rgba wallDark, wallBright;
        int ridges;
        float insetFraction; // dark glossy insert in the cap, 0 for none
        Rgba pointer;
        float pointerFrom, pointerTo, pointerWidth; // fractions of radius; width in pixels
    };

    Rgba shadeRoundKnob (const RoundKnob& k, Polar p, float angle)
    {
        Rgba c = dropShadow (p, k.radius, 0.62f);
        const float cap = k.radius * k.capFraction;

        const Rgba side = wall (p, k.wallDark, k.wallBright, k.ridges, angle);
        c = over (faded (side, coverage (p.r - k.radius)), c);

        Rgba top = spunMetal (p, k.capDark, k.capBright);
        if (k.insetFraction > 0)
        {
            const float inset = k.radius * k.insetFraction;
            const Rgba gloss = mix (grey (0.05f), grey (0.22f), clamp01 (0.5f - p.y / inset));
            top = over (faded (gloss, coverage (p.r - inset)), top);
            top = over (faded (bevel (p, grey (0.12f)), coverage (std::abs (p.r - inset) - 0.8f)), top);
        }
        c = over (faded (top, coverage (p.r - cap)), c);
        c = over (faded (bevel (p, mix (k.capDark, k.capBright, 0.5f)), coverage (std::abs (p.r - cap) - 1.0f)), c);

        // Over an insert the line is white, beyond it on the metal it is black.
        const float line = pointerDistance (p, angle, k.radius * k.pointerFrom, k.radius * k.pointerTo, k.pointerWidth);
        const bool onMetal = k.insetFraction > 0 && p.r > k.radius * k.insetFraction;
        return over (faded (onMetal ? grey (0.06f) : k.pointer, coverage (line)), c);
    }

    RoundKnob greenKnob (float radius)
    {
        // Green anodised cap on a knurled dark wall.
        return { radius,
                 0.8f,
                 opaque (0.06f, 0.22f, 0.13f),
                 opaque (0.36f, 0.70f, 0.48f),
                 steelDark,
                 steelBright,
                 48,
                 0.0f,
                 grey (0.97f),
                 0.3f,
                 0.94f,
                 3.6f * radius / 50.0f };
    }

    // The selector's raised pointer: broad and round at its tail just behind the centre,
    // tapering to a narrow tip at the rim, so that it points one way only. Signed
    // distance, negative inside.
    float barDistance (Polar p, float radius, float angle)
    {
        constexpr float tailHalfWidth = 10.0f, tipHalfWidth = 3.2f;
        const float tail = -radius * 0.2f, tip = radius * 0.98f - tipHalfWidth;
        float u, w;
        turned (p, angle, u, w);
        const float t = juce::jlimit (0.0f, 1.0f, (w - tail) / (tip - tail));
        const float along = tail + t * (tip - tail);
        return std::sqrt (u * u + (w - along) * (w - along)) - (tailHalfWidth + (tipHalfWidth - tailHalfWidth) * t);
    }

    // Green anodised top of the bar, its long edges catching or losing the light.
    Rgba barTop (Polar p, float angle, float distance)
    {
        float u, w;
        turned (p, angle, u, w);
        const float edgeLight = facingLight (angle + (u > 0 ? 1.0f : -1.0f) * juce::MathConstants<float>::halfPi);
        const float edge = smoothstep (-3.5f, 0.0f, distance) * 0.7f * std::abs (edgeLight);
        const Rgba top = spunMetal (p, opaque (0.07f, 0.25f, 0.14f), opaque (0.34f, 0.68f, 0.46f));
        return mix (top, edgeLight > 0 ? opaque (0.75f, 0.92f, 0.80f) : grey (0.02f), edge);
    }

    // A selector: a knurled steel knob under a raised green pointer.
    Rgba shadeBarKnob (float radius, Polar p, float angle)
    {
        Rgba c = dropShadow (p, radius, 0.62f);
        c = over (faded (wall (p, steelDark, steelBright, 36, angle), coverage (p.r - radius)), c);
        c = over (faded (spunMetal (p, grey (0.08f), grey (0.34f)), coverage (p.r - radius * 0.84f)), c);

        const float shadow = barDistance (polar (p.x - 1.0f, p.y - 3.5f), radius, angle);
        c = over (faded ({ 0, 0, 0, 0.5f }, coverage (shadow - 1.0f)), c);
        const float bar = barDistance (p, radius, angle);
        c = over (faded (barTop (p, angle, bar), coverage (bar)), c);

        const float line = pointerDistance (p, angle, radius * 0.3f, radius * 0.9f, 3.2f);
        return over (faded (grey (0.97f), coverage (line)), c);
    }

    template <typename Shade>
    void drawFrame (juce::Image& strip, int column, int row, Shade&& shade)
    {
        const juce::Rectangle<int> area (column * frameSize, row * frameSize, frameSize, frameSize);
        const float cx = (float) area.getCentreX(), cy = (float) area.getCentreY();
        shadePixels (strip, area, Blend::replace, [&] (float x, float y) { return shade (polar (x - cx, y - cy)); });
    }

    juce::Image roundKnobStrip (const RoundKnob& look)
    {
        juce::Image strip (juce::Image::ARGB, frameSize, frameSize * knobFrames, true);
        for (int row = 0; row < knobFrames; ++row)
        {
            const float angle = Geometry::knobAngle ((float) row / (float) (knobFrames - 1));
            drawFrame (strip, 0, row, [&] (Polar p) { return shadeRoundKnob (look, p, angle); });
        }
        return strip;
    }

    float radiusOf (const char* resource)
    {
        return Geometry::knobBodyRadius (resource) * (float) Quill::CorvanePanel::artworkScale;
    }

    // A disabled knob: the same knob, greyed and in shade.
    Rgba dimmed (Rgba c)
    {
        const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        return scaled (mix ({ luma, luma, luma, c.a }, c, 0.2f), 0.55f);
    }

} // namespace

juce::Image drawKnobSilverA()
{
    // Small filter knob: silver cap on a black fluted skirt, white line across both.
    return roundKnobStrip ({ radiusOf ("KnobSilverA_png"), 0.7f, silverDark, silverBright, grey (0.03f), grey (0.30f),
                             24, 0.0f, grey (0.97f), 0.42f, 0.99f, 3.0f });
}

juce::Image drawKnobSilverB()
{
    // Time-constant knob: knurled silver with an engraved black line.
    return roundKnobStrip ({ radiusOf ("KnobSilverB_png"), 0.8f, silverDark, silverBright, steelDark, steelBright, 44,
                             0.0f, grey (0.06f), 0.3f, 0.93f, 3.4f });
}

juce::Image drawKnobSilverC()
{
    // Gain-stage knob: silver with a black glossy insert and a white line.
    return roundKnobStrip ({ radiusOf ("KnobSilverC_png"), 0.82f, silverDark, silverBright, steelDark, steelBright, 0,
                             0.5f, grey (0.97f), 0.12f, 0.93f, 3.2f });
}

juce::Image drawKnobGreenA()
{
    // The main knobs; column 1 is the same knob disabled.
    const auto look = greenKnob (radiusOf ("KnobGreenA_png"));
    juce::Image strip (juce::Image::ARGB, frameSize * 2, frameSize * knobFrames, true);
    for (int row = 0; row < knobFrames; ++row)
    {
        const float angle = Geometry::knobAngle ((float) row / (float) (knobFrames - 1));
        drawFrame (strip, 0, row, [&] (Polar p) { return shadeRoundKnob (look, p, angle); });
        drawFrame (strip, 1, row, [&] (Polar p) { return dimmed (shadeRoundKnob (look, p, angle)); });
    }
    return strip;
}

void paintMainKnob (juce::Image& image, juce::Point<float> centre, float radius, float value)
{
    const auto look = greenKnob (radius);
    const float angle = Geometry::knobAngle (value);
    const auto area =
        juce::Rectangle<float> (radius * 3.0f, radius * 3.0f).withCentre (centre).getSmallestIntegerContainer();
    shadePixels (image, area, Blend::over,
                 [&] (float x, float y) { return shadeRoundKnob (look, polar (x - centre.x, y - centre.y), angle); });
}

juce::Image drawKnobGreenB()
{
    const float radius = radiusOf ("KnobGreenB_png");
    juce::Image strip (juce::Image::ARGB, frameSize, frameSize * Geometry::selectorPositions, true);
    for (int row = 0; row < Geometry::selectorPositions; ++row)
        drawFrame (strip, 0, row, [&] (Polar p) { return shadeBarKnob (radius, p, Geometry::selectorAngle (row)); });
    return strip;
}
} // namespace Artwork
