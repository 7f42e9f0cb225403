#pragma once

#include "shading.h"

// The parts a knob is shaded from, in frame pixels with the knob's centre at the
// origin. Lighting is fixed (from above, a little from the left) while the knob
// turns: highlights stay where they are, grip ridges and pointers move.
namespace Artwork::KnobShading
{
struct Polar
{
    float x, y, r, phi; // phi: 0 at twelve o'clock, clockwise
};

inline Polar polar (float x, float y)
{
    return { x, y, std::sqrt (x * x + y * y), std::atan2 (x, -y) };
}

// How much a surface facing direction phi (outward, in the picture plane) faces the
// light: 1 towards it, -1 away.
inline float facingLight (float phi)
{
    return std::cos (phi + 0.35f);
}

// Soft shadow cast below a disc of radius r.
inline Rgba dropShadow (Polar p, float radius, float strength)
{
    const float d = std::sqrt (p.x * p.x + (p.y - 0.14f * radius) * (p.y - 0.14f * radius));
    return { 0, 0, 0, strength * (1.0f - smoothstep (radius * 0.82f, radius * 1.3f, d)) };
}

// Spun metal: concentric micro-grooves with the two fixed conic reflections.
inline Rgba spunMetal (Polar p, Rgba dark, Rgba bright)
{
    const float conic = std::pow (0.5f + 0.5f * std::cos (2.0f * (p.phi + 0.5f)), 2.0f);
    const float grooves = hashNoise ((int32_t) (p.r * 2.5f), 7, 11) - 0.5f;
    return scaled (mix (dark, bright, 0.25f + 0.75f * conic), 1.0f + 0.06f * grooves);
}

// The knob's side wall seen from above: lit on the side facing the light, with
// optional grip ridges that turn with the knob.
inline Rgba wall (Polar p, Rgba dark, Rgba bright, int ridges, float rotation)
{
    const float lit = 0.5f + 0.5f * facingLight (p.phi);
    Rgba c = mix (dark, bright, lit * lit);
    if (ridges > 0)
    {
        const float ridge = std::cos ((float) ridges * (p.phi - rotation));
        c = scaled (c, 0.78f + 0.22f * ridge * (0.6f + 0.4f * lit));
    }
    return c;
}

// Narrow bevel where the cap meets the wall: bright facing the light, dark away.
inline Rgba bevel (Polar p, Rgba base)
{
    const float k = facingLight (p.phi);
    return k > 0 ? mix (base, grey (1.0f), 0.55f * k) : mix (base, grey (0.0f), -0.5f * k);
}

// Signed distance from p to a segment from the centre outwards along angle, between
// radii r0 and r1, minus half the width (negative inside the stroke).
inline float pointerDistance (Polar p, float angle, float r0, float r1, float width)
{
    const float dx = std::sin (angle), dy = -std::cos (angle);
    const float along = juce::jlimit (r0, r1, p.x * dx + p.y * dy);
    const float ex = p.x - dx * along, ey = p.y - dy * along;
    return std::sqrt (ex * ex + ey * ey) - 0.5f * width;
}

// Coordinates turned so that +w points along angle and +u to its right.
inline void turned (Polar p, float angle, float& u, float& w)
{
    const float dx = std::sin (angle), dy = -std::cos (angle);
    w = p.x * dx + p.y * dy;
    u = p.x * -dy + p.y * dx;
}
} // namespace Artwork::KnobShading
