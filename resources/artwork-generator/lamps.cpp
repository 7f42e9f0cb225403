#include "artwork.h"
#include "knob_shading.h"

namespace Artwork
{
namespace
{
    using namespace KnobShading;

    // A jewel lamp: a glass lens in a chrome bezel; lit, it glows past the bezel.
    struct Lamp
    {
        int frameSize;
        float bezelRadius, lensRadius; // frame pixels
        Rgba glass;                    // the lens unlit
        Rgba core, edge;               // the lens lit: centre and rim
    };

    Rgba lens (const Lamp& lamp, Polar p, bool lit)
    {
        const float t = clamp01 (p.r / lamp.lensRadius);
        Rgba c = lit ? mix (lamp.core, lamp.edge, t * t) : scaled (lamp.glass, 1.0f - 0.45f * t * t);
        // Light entering at the top leaves a soft glow at the bottom of the glass.
        const float caustic = smoothstep (0.3f, 1.0f, p.y / lamp.lensRadius) * (1.0f - t * 0.5f);
        c = mix (c, lit ? lamp.core : scaled (lamp.edge, 0.55f), caustic * 0.35f);
        // Specular highlight of the dome.
        const float hx = p.x + lamp.lensRadius * 0.28f, hy = p.y + lamp.lensRadius * 0.42f;
        const float spot =
            1.0f - smoothstep (0.0f, lamp.lensRadius * 0.42f, std::sqrt (hx * hx * 0.6f + hy * hy * 1.6f));
        return mix (c, grey (1.0f), spot * 0.75f);
    }

    Rgba shadeLamp (const Lamp& lamp, Polar p, bool lit)
    {
        Rgba c = dropShadow (p, lamp.bezelRadius, 0.55f);
        if (lit)
        {
            const float halo = 1.0f - smoothstep (lamp.bezelRadius * 0.8f, (float) lamp.frameSize * 0.5f, p.r);
            c = over (faded (lamp.edge, 0.55f * halo * halo), c);
        }
        // A convex chrome ring: its outer half catches the light at the top, the inner
        // half at the bottom.
        const float mid = 0.5f * (lamp.bezelRadius + lamp.lensRadius);
        const float side = p.r > mid ? 1.0f : -1.0f;
        const float lightness = 0.55f + 0.4f * side * facingLight (p.phi);
        const Rgba chrome = scaled (spunMetal (p, grey (0.35f), grey (0.95f)), lightness + 0.25f);
        c = over (faded (chrome, coverage (p.r - lamp.bezelRadius)), c);
        c = over (faded (grey (0.02f), coverage (p.r - lamp.lensRadius - 1.0f)), c);
        return over (faded (lens (lamp, p, lit), coverage (p.r - lamp.lensRadius)), c);
    }

    // Rows: 0 unlit, 1 lit. Column 1, when there is one, is unlit in both rows.
    juce::Image lampStrip (const Lamp& lamp, int columns)
    {
        const int size = lamp.frameSize;
        juce::Image strip (juce::Image::ARGB, size * columns, size * 2, true);
        for (int column = 0; column < columns; ++column)
        {
            for (int row = 0; row < 2; ++row)
            {
                const bool lit = column == 0 && row == 1;
                const juce::Rectangle<int> area (column * size, row * size, size, size);
                const float cx = (float) area.getCentreX(), cy = (float) area.getCentreY();
                shadePixels (strip, area, Blend::replace,
                             [&] (float x, float y) { return shadeLamp (lamp, polar (x - cx, y - cy), lit); });
            }
        }
        return strip;
    }
} // namespace

juce::Image drawLed()
{
    return lampStrip (
        { 56, 17.0f, 11.5f, opaque (0.30f, 0.16f, 0.03f), opaque (1.0f, 0.93f, 0.66f), opaque (1.0f, 0.55f, 0.05f) },
        2);
}

juce::Image drawMeterLed()
{
    return lampStrip (
        { 38, 11.5f, 7.5f, opaque (0.07f, 0.22f, 0.08f), opaque (0.85f, 1.0f, 0.75f), opaque (0.25f, 0.95f, 0.25f) },
        2);
}

juce::Image drawPowerLed()
{
    return lampStrip (
        { 56, 18.5f, 12.5f, opaque (0.30f, 0.04f, 0.03f), opaque (1.0f, 0.78f, 0.66f), opaque (0.95f, 0.10f, 0.05f) },
        1);
}
} // namespace Artwork
