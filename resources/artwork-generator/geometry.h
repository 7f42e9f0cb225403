#pragma once

#include "panel_layout.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

// Geometry that a filmstrip and the panel under it must share: the knobs' sweep and
// size against the scales engraved around them, the selector's positions against its
// legends, and the needle's pivot and sweep against the meter face. Angles are in
// radians, 0 at twelve o'clock, clockwise (JUCE's convention).
namespace Artwork::Geometry
{
inline constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

// Knob frame k of 101 shows the value k / 100; the widget picks the nearest frame.
inline constexpr float knobHalfSweep = Quill::CorvanePanel::knobHalfSweepDegrees * degrees;
inline float knobAngle (float value)
{
    return -knobHalfSweep + 2.0f * knobHalfSweep * value;
}

// The four-position selector points at its legends frame by frame, evenly spread over
// its sweep.
inline constexpr int selectorPositions = 4;
inline float selectorAngle (int position)
{
    const float half = Quill::CorvanePanel::selectorHalfSweepDegrees * degrees;
    return half * (2.0f * (float) position / (float) (selectorPositions - 1) - 1.0f);
}

// Radius of the knob's body in editor pixels; the scale starts just outside it.
inline float knobBodyRadius (const char* resource)
{
    if (std::strcmp (resource, "KnobGreenA_png") == 0)
        return 25.0f;
    if (std::strcmp (resource, "KnobGreenB_png") == 0)
        return 20.0f;
    if (std::strcmp (resource, "KnobSilverA_png") == 0)
        return 20.0f;
    return 21.5f;
}

// The needle turns about a pivot below its frame (frame pixels, 404 x 230): row r of
// 101 points at needleAngle (r / 100), like the scale mark of that position.
inline constexpr float needlePivotX = 202.0f;
inline constexpr float needlePivotY = 300.0f;
inline constexpr float needleHalfSweep = 46.0f * degrees;
inline float needleAngle (float position)
{
    return -needleHalfSweep + 2.0f * needleHalfSweep * position;
}

// Needle and scale radii from the pivot, frame pixels.
inline constexpr float needleTipRadius = 248.0f;
inline constexpr float pivotCoverRadius = 112.0f; // the needle emerges from under it
inline constexpr float scaleRadius = 232.0f;      // the arc; ticks and numerals lie outside it
inline constexpr float numeralRadius = 262.0f;
} // namespace Artwork::Geometry
