/*
 * Lists the pictures to generate, each with its folder, file name and drawing function, and holds
 * the helpers that name and encode them. The table is built on the first call and lives until the
 * program ends, so references into it stay valid.
 */
#include "artwork.h"

namespace Artwork
{
const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> all {
        { "plugin", "About.png", drawAbout },
        { "plugin", "Background.png", drawBackground },
        { "plugin", "BackgroundOff.png", drawBackgroundOff },
        { "plugin", "KnobGreenA.png", drawKnobGreenA },
        { "plugin", "KnobGreenB.png", drawKnobGreenB },
        { "plugin", "KnobSilverA.png", drawKnobSilverA },
        { "plugin", "KnobSilverB.png", drawKnobSilverB },
        { "plugin", "KnobSilverC.png", drawKnobSilverC },
        { "plugin", "Led.png", drawLed },
        { "plugin", "MeterLed.png", drawMeterLed },
        { "plugin", "PowerLed.png", drawPowerLed },
        { "plugin", "VUMeter.png", drawNeedle },
        { "common", "banner.png", drawBanner },
        { "common", "settings.png", drawSettings },
        { "desktop", "corvane.png", drawIcon },
    };
    return all;
}

bool isEmbedded (const Picture& picture)
{
    return juce::String (picture.folder) != "desktop";
}

// Turns About.png into About_png. The folder plays no part, so embedded file names must differ
// across folders too, and by more than a dot against an underscore.
juce::String resourceIdentifier (const Picture& picture)
{
    return juce::String (picture.fileName).replaceCharacter ('.', '_');
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
} // namespace Artwork
