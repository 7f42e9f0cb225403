#pragma once

#include <juce_graphics/juce_graphics.h>

// The type styles of every picture: each letter the generator draws is set in one of
// them, so the smallest one is what a user has to read. Heights are JUCE font heights
// (ascent plus descent) in editor pixels; the pictures are drawn at twice that.
namespace Artwork::Lettering
{
// Capitals and figures stand at least this tall at 100 %, in editor pixels: readable at
// arm's length on a normal screen, and still 5.6 pixels at the smallest GUI size (80 %).
inline constexpr float minimumCapHeight = 7.0f;

enum class Weight
{
    regular,
    semibold,
    bold
};

struct Style
{
    Weight weight;
    float height;   // editor pixels
    float tracking; // extra space between letters, a fraction of the height

    // The font at `scale` picture pixels per editor pixel.
    juce::Font font (float scale = 1.0f) const;
};

// Capitals have 0.524 of Open Sans' font height: 13.5 gives 7.07 pixels.
inline constexpr float smallest = 13.5f;

inline constexpr Style legend { Weight::semibold, smallest, 0.1f };      // a control's name
inline constexpr Style lampLegend { Weight::semibold, smallest, 0.04f }; // the meter lamps, close together
inline constexpr Style numeral { Weight::semibold, smallest, 0.03f };    // scale figures and positions
inline constexpr Style unit { Weight::semibold, smallest, 0.02f };       // beside a legend
inline constexpr Style symbol { Weight::semibold, 20.0f, 0.0f };         // a scale mark that is a sign
inline constexpr Style sectionTitle { Weight::semibold, smallest, 0.26f };
inline constexpr Style plateName { Weight::bold, 19.0f, 0.32f };
inline constexpr Style plateSubtitle { Weight::semibold, smallest, 0.01f };
inline constexpr Style meterNumeral { Weight::semibold, 14.0f, 0.0f };
inline constexpr Style meterUnit { Weight::bold, 15.0f, 0.05f };
inline constexpr Style bannerName { Weight::bold, 15.0f, 0.14f };
inline constexpr Style bannerWord { Weight::regular, 15.0f, 0.14f };
inline constexpr Style aboutTitle { Weight::bold, 62.0f, 0.3f };
inline constexpr Style aboutSubtitle { Weight::semibold, 15.0f, 0.38f };
inline constexpr Style aboutMaker { Weight::semibold, 17.0f, 0.3f };
inline constexpr Style aboutText { Weight::regular, smallest, 0.02f };
inline constexpr Style aboutHint { Weight::semibold, smallest, 0.3f };

struct Named
{
    const char* name;
    const Style* style;
};

// Every style, for the check that none is smaller than minimumCapHeight.
inline constexpr Named all[] {
    { "legend", &legend },
    { "lampLegend", &lampLegend },
    { "numeral", &numeral },
    { "unit", &unit },
    { "symbol", &symbol },
    { "sectionTitle", &sectionTitle },
    { "plateName", &plateName },
    { "plateSubtitle", &plateSubtitle },
    { "meterNumeral", &meterNumeral },
    { "meterUnit", &meterUnit },
    { "bannerName", &bannerName },
    { "bannerWord", &bannerWord },
    { "aboutTitle", &aboutTitle },
    { "aboutSubtitle", &aboutSubtitle },
    { "aboutMaker", &aboutMaker },
    { "aboutText", &aboutText },
    { "aboutHint", &aboutHint },
};
} // namespace Artwork::Lettering
