/*
 * Measures the embedded pictures pixel by pixel and compares them with the panel layout and the
 * angles in G. A picture is decoded by name, one frame is cut out of its strip, and brightness,
 * colour or alpha is then sampled inside that frame. Knob, selector and needle tests take the
 * expected angle from G and look for the pointer there, so changing a picture without its
 * geometry, or the reverse, can fail them. Control and knob sizes are multiplied by artworkScale
 * before pixels are read, while the needle's radii are used as picture pixels directly.
 */
#include "CommonBinaryData.h"
#include "PluginBinaryData.h"
#include "geometry.h"
#include "panel_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace Layout = Quill::CorvanePanel;
namespace G = Artwork::Geometry;

// Decoded as the widgets decode them.
juce::Image picture (const char* identifier)
{
    // The plugin's resources are asked first and the common ones only on a null answer, which is
    // how settings_png and banner_png are found. The second call overwrites size.
    int size = 0;
    const char* data = PluginBinaryData::getNamedResource (identifier, size);
    if (data == nullptr)
        data = CommonBinaryData::getNamedResource (identifier, size);
    return juce::ImageCache::getFromMemory (data, size);
}

// A picture made of equal frames in rows and columns. The whole image must measure frame size
// times count: Led_png is 2 x 56 = 112 pixels each way.
struct Strip
{
    const char* identifier;
    int rows, columns, frameWidth, frameHeight;
};

const Strip strips[] = {
    { "About_png", 1, 1, 2560, 560 },
    { "Background_png", 1, 1, 2560, 560 },
    { "BackgroundOff_png", 1, 1, 2560, 560 },
    { "KnobGreenA_png", 101, 2, 192, 192 },
    { "KnobGreenB_png", 4, 1, 192, 192 },
    { "KnobSilverA_png", 101, 1, 192, 192 },
    { "KnobSilverB_png", 101, 1, 192, 192 },
    { "KnobSilverC_png", 101, 1, 192, 192 },
    { "Led_png", 2, 2, 56, 56 },
    { "MeterLed_png", 2, 2, 38, 38 },
    { "PowerLed_png", 2, 1, 56, 56 },
    { "VUMeter_png", 101, 1, 404, 230 },
    { "banner_png", 2, 1, 342, 54 },
    { "settings_png", 2, 1, 46, 54 },
};

// The counts come as rows, columns but the position as column, row. The division drops a
// remainder, so the strip must divide evenly. Row 50 of VUMeter_png, 230 pixels high per frame,
// starts at y = 11500.
juce::Rectangle<int> frameArea (const juce::Image& strip, int rows, int columns, int column, int row)
{
    const int w = strip.getWidth() / columns, h = strip.getHeight() / rows;
    return { column * w, row * h, w, h };
}

// The mean is taken over the whole area, which must not be empty because its width and height are
// divisors.
float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Weighting by alpha makes a transparent pixel count as black, whatever colour it
            // stores.
            sum += c.getPerceivedBrightness() * c.getFloatAlpha();
        }
    return (float) (sum / area.getWidth() / area.getHeight());
}

// Only the size of a is walked, so b must be equally large. A single differing pixel is enough for
// false.
bool sameFrame (const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (image.getPixelAt (a.getX() + x, a.getY() + y) != image.getPixelAt (b.getX() + x, b.getY() + y))
                return false;
    return true;
}
} // namespace

TEST (PictureGeometry, EveryPictureDecodesAtItsSizeAndFrameLayout)
{
    for (const auto& s : strips)
    {
        const auto image = picture (s.identifier);
        // An undecodable picture ends the test here, while a wrong size below is reported and the
        // loop goes on.
        ASSERT_TRUE (image.isValid()) << s.identifier;
        EXPECT_EQ (image.getWidth(), s.frameWidth * s.columns) << s.identifier;
        EXPECT_EQ (image.getHeight(), s.frameHeight * s.rows) << s.identifier;
    }
}

TEST (PictureGeometry, EveryControlHasItsStripAndLiesOnThePanel)
{
    const auto panel = picture ("Background_png");
    for (const auto& c : Layout::controls)
    {
        const auto b = c.bounds();
        EXPECT_GE (b.x, 0) << c.resource;
        EXPECT_GE (b.y, 0) << c.resource;
        // Bounds are in panel units, so the picture's size is divided by the scale before
        // comparing.
        EXPECT_LE (b.x + b.width, panel.getWidth() / Layout::artworkScale) << c.resource;
        EXPECT_LE (b.y + b.height, panel.getHeight() / Layout::artworkScale) << c.resource;

        const auto strip = picture (c.resource);
        ASSERT_TRUE (strip.isValid()) << c.resource;
        // frameArea would silently cut off a remainder, so divisibility is checked before it is
        // used.
        EXPECT_EQ (strip.getWidth() % c.numColumns, 0) << c.resource;
        EXPECT_EQ (strip.getHeight() % c.numFrames, 0) << c.resource;
        // Frames are drawn at half size into the control; lamps may stretch a pixel.
        const auto frame = frameArea (strip, c.numFrames, c.numColumns, 0, 0);
        EXPECT_NEAR (frame.getWidth(), c.width * Layout::artworkScale, 2) << c.resource;
        EXPECT_NEAR (frame.getHeight(), c.height * Layout::artworkScale, 2) << c.resource;
    }
}

// Each knob's pointer stands at the angle of its frame's value on the scale engraved
// on the panel: a contrasting line at the pointer's angle, none beside it.
TEST (PictureGeometry, KnobPointersTurnWithTheScale)
{
    // The radius is the fraction of the knob's body at which its pointer is sampled.
    const struct
    {
        const char* identifier;
        int columns;
        float radius;
    } knobs[] = {
        { "KnobGreenA_png", 2, 0.7f },
        { "KnobSilverA_png", 1, 0.85f },
        { "KnobSilverB_png", 1, 0.7f },
        { "KnobSilverC_png", 1, 0.7f },
    };
    for (const auto& k : knobs)
    {
        const auto strip = picture (k.identifier);
        const float r = G::knobBodyRadius (k.identifier) * Layout::artworkScale * k.radius;
        // Every tenth row, from 0 to 100, gives eleven positions; row 50 stands for the value 0.5.
        for (int row = 0; row < 101; row += 10)
        {
            const auto frame = frameArea (strip, 101, k.columns, 0, row);
            const juce::Point<float> centre ((float) frame.getCentreX(), (float) frame.getCentreY());
            const float angle = G::knobAngle ((float) row / 100.0f);
            // Angles run clockwise from the top, in radians. The centre already lies in strip
            // coordinates, so the point can be read without adding the frame's origin.
            const auto at = [&] (float a)
            {
                const auto p = centre.getPointOnCircumference (r, a).toInt();
                return strip.getPixelAt (p.x, p.y).getPerceivedBrightness();
            };
            // The two samples lie 0.35 radians, about 20 degrees, to either side. Their average
            // evens out shading that changes steadily across the knob, and the absolute difference
            // accepts a pointer lighter or darker than its surroundings: 0.6 against 0.3 passes,
            // 0.5 against 0.3 does not.
            const float beside = 0.5f * (at (angle - 0.35f) + at (angle + 0.35f));
            EXPECT_GT (std::abs (at (angle) - beside), 0.25f) << k.identifier << " row " << row;
        }
    }
}

// Each of the four rows must show a nearly white pixel at 0.7 of the body radius, at the angle
// selectorAngle gives for that row.
TEST (PictureGeometry, SelectorPointsAtEachPosition)
{
    const auto strip = picture ("KnobGreenB_png");
    const float r = G::knobBodyRadius ("KnobGreenB_png") * Layout::artworkScale * 0.7f;
    for (int row = 0; row < 4; ++row)
    {
        const auto frame = frameArea (strip, 4, 1, 0, row);
        const juce::Point<float> centre ((float) frame.getCentreX(), (float) frame.getCentreY());
        const auto p = centre.getPointOnCircumference (r, G::selectorAngle (row)).toInt();
        EXPECT_GT (strip.getPixelAt (p.x, p.y).getPerceivedBrightness(), 0.85f) << row;
    }
}

// The selector has one tip: its green pointer reaches out to the rim at its position,
// while half a turn away only grey steel shows, so that two positions almost opposite
// each other (HILBERT and VINTAGE, PEAK and RMS) cannot be mistaken.
TEST (PictureGeometry, SelectorPointsOneWayOnly)
{
    const auto strip = picture ("KnobGreenB_png");
    const float body = G::knobBodyRadius ("KnobGreenB_png") * Layout::artworkScale;
    for (int row = 0; row < 4; ++row)
    {
        const auto frame = frameArea (strip, 4, 1, 0, row);
        const juce::Point<float> centre ((float) frame.getCentreX(), (float) frame.getCentreY());
        // Takes a fraction of the body radius, so the same lambda serves both directions and all
        // three distances.
        const auto at = [&] (float fraction, float angle)
        {
            const auto p = centre.getPointOnCircumference (body * fraction, angle).toInt();
            return strip.getPixelAt (p.x, p.y);
        };
        // The pointer is green, with a white line along it; the knob under it dark steel.
        const auto isPointer = [] (juce::Colour c)
        { return c.getSaturation() > 0.3f || c.getPerceivedBrightness() > 0.8f; };
        const float angle = G::selectorAngle (row), opposite = angle + juce::MathConstants<float>::pi;
        // Three distances are tried so that a mark at a single radius cannot pass for a pointer
        // reaching outwards.
        for (float fraction : { 0.6f, 0.75f, 0.9f })
        {
            EXPECT_TRUE (isPointer (at (fraction, angle))) << "pointer ahead, row " << row << " at " << fraction;
            EXPECT_FALSE (isPointer (at (fraction, opposite))) << "steel behind, row " << row << " at " << fraction;
        }
    }
}

// Column 1 must have less than 70 % of the mean luminance of column 0 in the same row: where
// column 0 measures 0.5, column 1 has to stay below 0.35. Both ends and the middle of the range
// are sampled.
TEST (PictureGeometry, DisabledColumnIsDimmer)
{
    const auto strip = picture ("KnobGreenA_png");
    for (int row : { 0, 50, 100 })
        EXPECT_LT (meanLuminance (strip, frameArea (strip, 101, 2, 1, row)),
                   0.7f * meanLuminance (strip, frameArea (strip, 101, 2, 0, row)))
            << row;
}

// Column 0: row 0 unlit, row 1 lit. Column 1 (when there is one): unlit in both.
TEST (PictureGeometry, LampRowsAndColumns)
{
    const struct
    {
        const char* identifier;
        int columns;
    } lamps[] = { { "Led_png", 2 }, { "MeterLed_png", 2 }, { "PowerLed_png", 1 } };
    for (const auto& l : lamps)
    {
        const auto strip = picture (l.identifier);
        const auto unlit = frameArea (strip, 2, l.columns, 0, 0), lit = frameArea (strip, 2, l.columns, 0, 1);
        // The lit frame must be more than 30 % brighter: an unlit mean of 0.2 calls for more than
        // 0.26.
        EXPECT_GT (meanLuminance (strip, lit), 1.3f * meanLuminance (strip, unlit)) << l.identifier;
        // PowerLed_png has one column, so a frame in column 1 would lie outside its image.
        if (l.columns == 2)
        {
            EXPECT_TRUE (sameFrame (strip, frameArea (strip, 2, 2, 1, 0), unlit)) << l.identifier;
            EXPECT_TRUE (sameFrame (strip, frameArea (strip, 2, 2, 1, 1), unlit)) << l.identifier;
        }
    }
}

// Only the needle (with its own soft shadow) is painted: everything farther from it
// is fully transparent, so the meter face shows through. Row 0 lies at the left
// stop, row 50 upright, row 100 at the right stop.
TEST (PictureGeometry, NeedleStripIsTransparentBesideTheNeedle)
{
    const auto strip = picture ("VUMeter_png");
    // An image without an alpha channel reads as opaque everywhere, which would make the
    // transparency count below meaningless.
    ASSERT_EQ (strip.getFormat(), juce::Image::ARGB);
    // The pivot is relative to one frame, so the frame's y is added whenever the strip is read.
    // With one column, x needs no offset.
    const juce::Point<float> pivot (G::needlePivotX, G::needlePivotY);
    for (int row = 0; row < 101; ++row)
    {
        const float angle = G::needleAngle ((float) row / 100.0f);
        // The segment starts at the pivot cover's radius and ends at the tip, so paint nearer the
        // pivot is also measured from this segment.
        const juce::Line<float> needle (pivot.getPointOnCircumference (G::pivotCoverRadius, angle),
                                        pivot.getPointOnCircumference (G::needleTipRadius, angle));
        const auto frame = frameArea (strip, 101, 1, 0, row);
        // Strays are counted and checked once per row; otherwise one bad frame could report up to
        // 404 x 230 = 92920 failures.
        int strays = 0;
        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
            {
                // Required by getDistanceFromPoint as an output; only the returned distance is
                // used.
                juce::Point<float> nearest;
                // Half a pixel is added to measure from the pixel's centre instead of its corner.
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                const bool far = needle.getDistanceFromPoint (p, nearest) > 12.0f;
                if (far && strip.getPixelAt (x, frame.getY() + y).getAlpha() != 0)
                    ++strays;
            }
        EXPECT_EQ (strays, 0) << "row " << row;
        // An empty frame would have no strays at all, so a point 200 pixels from the pivot must
        // also be fully opaque.
        const auto onNeedle = pivot.getPointOnCircumference (200.0f, angle).toInt();
        EXPECT_EQ (strip.getPixelAt (onNeedle.x, frame.getY() + onNeedle.y).getAlpha(), 255) << "row " << row;
    }
}
