/*
 * Supplies the smooth noise behind the metal's streaks and converts between float colours and
 * JUCE's premultiplied 8-bit pixels.
 */
#include "shading.h"

namespace Artwork
{
float valueNoise (float x, uint32_t seed)
{
    // floor, unlike a cast, also rounds negative x down, keeping t in 0 to 1. The cubic weight is
    // flat at both ends, so cells join without a kink.
    const float cell = std::floor (x);
    const float t = x - cell;
    const float a = hashNoise ((int32_t) cell, 0, seed);
    const float b = hashNoise ((int32_t) cell + 1, 0, seed);
    return a + (b - a) * t * t * (3.0f - 2.0f * t);
}

namespace
{
    juce::uint8 toByte (float v)
    {
        return (juce::uint8) std::lround (clamp01 (v) * 255.0f);
    }
} // namespace

juce::PixelARGB toPixel (Rgba c)
{
    const auto a = toByte (c.a);
    // Premultiplied channels may not exceed alpha once rounded.
    const auto channel = [a] (float v) { return std::min (toByte (v), a); };
    return juce::PixelARGB (a, channel (c.r), channel (c.g), channel (c.b));
}

Rgba fromPixel (juce::PixelARGB p)
{
    return { (float) p.getRed() / 255.0f, (float) p.getGreen() / 255.0f, (float) p.getBlue() / 255.0f,
             (float) p.getAlpha() / 255.0f };
}
} // namespace Artwork
