/*
 * Makes fonts from typeface data compiled into the program, through one shared helper. The regular
 * weight comes from a different resource set than semibold and bold.
 */
#include "fonts.h"

#include "ArtworkFonts.h"
#include "CommonBinaryData.h"

namespace Artwork::Fonts
{
namespace
{
    juce::Font fromMemory (const char* data, int size, float height)
    {
        // The typeface carries no wanted size, so the height is applied to the font made from it.
        return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size)).withHeight (height);
    }
} // namespace

juce::Font regular (float height)
{
    return fromMemory (CommonBinaryData::OpenSans_Regular_ttf, CommonBinaryData::OpenSans_Regular_ttfSize, height);
}

juce::Font semibold (float height)
{
    return fromMemory (ArtworkFonts::OpenSans_Semibold_ttf, ArtworkFonts::OpenSans_Semibold_ttfSize, height);
}

juce::Font bold (float height)
{
    return fromMemory (ArtworkFonts::OpenSans_Bold_ttf, ArtworkFonts::OpenSans_Bold_ttfSize, height);
}
} // namespace Artwork::Fonts
