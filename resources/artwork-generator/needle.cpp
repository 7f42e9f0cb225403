/*
 * Builds the meter needle's film strip: 101 frames stacked downwards on a transparent ground, from
 * position 0 to 1. For each row, needleAt gives the needle's centre line, and shadeNeedle turns
 * distances from that line into colour and opacity. The pivot is the meter face's own, so a frame
 * laid over the face points at its marks.
 */
#include "artwork.h"
#include "geometry.h"
#include "shading.h"

namespace Artwork
{
namespace
{
    namespace G = Geometry;

    constexpr int frameWidth = 404, frameHeight = 230, frames = 101;

    // Signed distance to a needle tapering from baseWidth at its start to tipWidth at
    // its end.
    float needleDistance (float px, float py, juce::Line<float> needle, float baseWidth, float tipWidth)
    {
        const auto d = needle.getEnd() - needle.getStart();
        // Held to 0..1 so that the ends come out round. With widths 3.4 and 1.8, a point 1.3 from
        // the middle of the line gives distance 0. The line must have some length, or this divides
        // by zero.
        const float t = juce::jlimit (
            0.0f, 1.0f, ((px - needle.getStartX()) * d.x + (py - needle.getStartY()) * d.y) / (d.x * d.x + d.y * d.y));
        const float ex = px - (needle.getStartX() + d.x * t), ey = py - (needle.getStartY() + d.y * t);
        return std::sqrt (ex * ex + ey * ey) - 0.5f * (baseWidth + (tipWidth - baseWidth) * t);
    }

    juce::Line<float> needleAt (float position)
    {
        const juce::Point<float> pivot (G::needlePivotX, G::needlePivotY);
        const float angle = G::needleAngle (position);
        return { pivot.getPointOnCircumference (G::pivotCoverRadius - 2.0f, angle),
                 pivot.getPointOnCircumference (G::needleTipRadius, angle) };
    }

    // The needle and its own soft shadow on the face; nothing else is painted.
    Rgba shadeNeedle (float x, float y, juce::Line<float> needle)
    {
        // Sampling 3 left and 4 up moves the shadow right and down.
        const float shadow = needleDistance (x - 3.0f, y - 4.0f, needle, 3.4f, 1.8f);
        Rgba c { 0, 0, 0, 0.30f * (1.0f - smoothstep (-1.0f, 3.0f, shadow)) };
        const float body = needleDistance (x, y, needle, 3.4f, 1.8f);
        return over (faded (opaque (0.07f, 0.06f, 0.06f), coverage (body)), c);
    }
} // namespace

juce::Image drawNeedle()
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    for (int row = 0; row < frames; ++row)
    {
        const auto needle = needleAt ((float) row / (float) (frames - 1));
        // 10 pixels hold the shadow's reach: 4 of offset, 3 of blur and 1.7 of half width make
        // 8.7.
        const auto reach = juce::Rectangle<float> (needle.getStart(), needle.getEnd()).expanded (10.0f);
        // Without this cut, a frame's shadow could spill into the next row.
        const auto area = reach.getSmallestIntegerContainer().getIntersection ({ 0, 0, frameWidth, frameHeight });
        const float top = (float) (row * frameHeight);
        shadePixels (strip, area.translated (0, row * frameHeight), Blend::replace,
                     [&] (float x, float y) { return shadeNeedle (x, y - top, needle); });
    }
    return strip;
}
} // namespace Artwork
