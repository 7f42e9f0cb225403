#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The artwork generator: every picture embedded in the plug-in is drawn here, at the
// pixel size and frame layout that the widgets cut their frames from.
namespace Artwork
{
juce::Image drawBackground();    // the front panel, switched on
juce::Image drawBackgroundOff(); // the same panel, unlit
juce::Image drawAbout();
juce::Image drawKnobGreenA();
juce::Image drawKnobGreenB();
juce::Image drawKnobSilverA();
juce::Image drawKnobSilverB();
juce::Image drawKnobSilverC();
juce::Image drawLed();
juce::Image drawMeterLed();
juce::Image drawPowerLed();
juce::Image drawNeedle();
juce::Image drawBanner();
juce::Image drawSettings();
juce::Image drawIcon(); // the standalone application's desktop icon

struct Picture
{
    const char* folder;   // under resources/: "plugin" or "common" (embedded), or "desktop"
    const char* fileName; // its resource identifier is this with '.' as '_'
    juce::Image (*draw)();
};

// Every picture, in the order of the resource lists.
const std::vector<Picture>& pictures();

// Whether the plug-in embeds the picture; the desktop's pictures are installed beside it.
bool isEmbedded (const Picture& picture);

juce::String resourceIdentifier (const Picture& picture);

// PNG bytes of a picture: what is committed under resources/.
juce::MemoryBlock encodePng (const juce::Image& image);
} // namespace Artwork
