#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>

// Per-pixel drawing for the parts that vector fills cannot shade convincingly (spun
// metal, knurling, glass). Colours are premultiplied floats; edges are anti-aliased
// analytically from distances, so one sample per pixel is enough.
namespace Artwork
{
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 0; // premultiplied, 0 to 1
};

inline Rgba opaque (float r, float g, float b)
{
    return { r, g, b, 1.0f };
}
inline Rgba grey (float v)
{
    return { v, v, v, 1.0f };
}
inline Rgba rgb (juce::Colour c)
{
    return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), 1.0f };
}

inline Rgba scaled (Rgba c, float k)
{
    return { c.r * k, c.g * k, c.b * k, c.a };
}
inline Rgba faded (Rgba c, float coverage)
{
    return { c.r * coverage, c.g * coverage, c.b * coverage, c.a * coverage };
}

inline Rgba over (Rgba top, Rgba bottom)
{
    const float k = 1.0f - top.a;
    return { top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k, top.a + bottom.a * k };
}

inline Rgba mix (Rgba a, Rgba b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

inline float clamp01 (float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

inline float smoothstep (float edge0, float edge1, float x)
{
    const float t = clamp01 ((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a pixel by a shape, from the signed distance of its centre to the
// shape's edge (negative inside), in pixels.
inline float coverage (float signedDistance)
{
    return clamp01 (0.5f - signedDistance);
}

// Deterministic hash noise in [0, 1): the same picture on every run and machine.
inline float hashNoise (int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = (uint32_t) x * 0x8da6b343u ^ (uint32_t) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (float) (h & 0xffffffu) / 16777216.0f;
}

// Smooth one-dimensional value noise in [0, 1).
float valueNoise (float x, uint32_t seed);

// Writes shade (x, y) for every pixel of area, evaluated at pixel centres in image
// pixels; the result replaces the pixel, or is composited over it.
enum class Blend
{
    replace,
    over
};

template <typename Shade>
void shadePixels (juce::Image& image, juce::Rectangle<int> area, Blend blend, Shade&& shade);

juce::PixelARGB toPixel (Rgba c);
Rgba fromPixel (juce::PixelARGB p);

template <typename Shade>
void shadePixels (juce::Image& image, juce::Rectangle<int> area, Blend blend, Shade&& shade)
{
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::readWrite);
    const bool hasAlpha = image.getFormat() == juce::Image::ARGB;
    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            auto* p = pixels.getPixelPointer (x, y);
            Rgba c = shade ((float) (area.getX() + x) + 0.5f, (float) (area.getY() + y) + 0.5f);
            if (hasAlpha)
            {
                auto* argb = reinterpret_cast<juce::PixelARGB*> (p);
                if (blend == Blend::over)
                    c = over (c, fromPixel (*argb));
                *argb = toPixel (c);
            }
            else
            {
                auto* pixel = reinterpret_cast<juce::PixelRGB*> (p);
                if (blend == Blend::over)
                {
                    juce::PixelARGB below;
                    below.set (*pixel);
                    c = over (c, fromPixel (below));
                }
                c.a = 1.0f;
                pixel->set (toPixel (c));
            }
        }
    }
}
} // namespace Artwork
