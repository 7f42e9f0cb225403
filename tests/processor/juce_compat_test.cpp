// What the compatibility helpers promise holds on the JUCE they are built with: CI runs
// these against Debian's JUCE 7.0.5 and against JUCE 8.

#include "juce_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The settings file's layout: users' files written by one JUCE are read by the other,
// and a changed layout would rewrite every file on the first save.
TEST (JuceCompat, SettingsJsonHasOneLayoutOnEveryJuce)
{
    auto nested = std::make_unique<juce::DynamicObject>();
    nested->setProperty ("size", 3);
    juce::DynamicObject settings;
    settings.setProperty ("knob mode", "Circular");
    settings.setProperty ("scale", 1.5);
    settings.setProperty ("tooltips", true);
    settings.setProperty ("name",
                          juce::String (juce::CharPointer_UTF8 ("R\xc3\xb8"
                                                                "de")));
    settings.setProperty ("window", nested.release());

    juce::MemoryOutputStream out;
    Quill::compat::writeJsonObject (settings, out);

    // JUCE ends lines with its newLine, "\r\n", in both versions.
    EXPECT_EQ (out.toString(),
               "{\r\n"
               "  \"knob mode\": \"Circular\",\r\n"
               "  \"scale\": 1.5,\r\n"
               "  \"tooltips\": true,\r\n"
               "  \"name\": \"R\\u00f8de\",\r\n"
               "  \"window\": {\r\n"
               "    \"size\": 3\r\n"
               "  }\r\n"
               "}");
}

TEST (JuceCompat, StringBoundsGrowWithTheTextAndTheFont)
{
    const auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::plain);
    const float one = Quill::compat::stringBoundsWidth (font, "M");
    EXPECT_GT (one, 5.0f);
    EXPECT_LT (one, 30.0f);
    EXPECT_FLOAT_EQ (Quill::compat::stringBoundsWidth (font, ""), 0.0f);
    EXPECT_NEAR (Quill::compat::stringBoundsWidth (font, "MMMM"), 4.0f * one, 0.5f);
    EXPECT_NEAR (Quill::compat::stringBoundsWidth (font.withHeight (40.0f), "M"), 2.0f * one, 0.5f);
}

#if JUCE_MAJOR_VERSION >= 8
// Our comparison is JUCE 8's with its default tolerances, for the formats' sample rates.
TEST (JuceCompat, ApproximatelyEqualAgreesWithJuce8)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double pairs[][2] = {
        { 48000, 48000 },
        { 48000, std::nextafter (48000.0, 1e9) },
        { 48000, std::nextafter (std::nextafter (48000.0, 1e9), 1e9) },
        { 44100, 48000 },
        { 0, 1e-310 },
        { 0, 4.5e-308 },
        { inf, inf },
        { inf, -inf },
        { nan, nan },
        { nan, 0 },
    };
    for (const auto& p : pairs)
        EXPECT_EQ (Quill::approximatelyEqual (p[0], p[1]), juce::approximatelyEqual (p[0], p[1]))
            << p[0] << " vs " << p[1];
}
#endif
} // namespace
