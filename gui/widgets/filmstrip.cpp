#include "filmstrip.h"

#include "CommonBinaryData.h"
#include "PluginBinaryData.h"

namespace Quill
{
juce::Image loadImage (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Image loadPluginImage (const juce::String& identifier)
{
    int size = 0;
    const char* data = PluginBinaryData::getNamedResource (identifier.toRawUTF8(), size);
    return loadImage (data, size);
}

juce::Image loadCommonImage (const juce::String& identifier)
{
    int size = 0;
    const char* data = CommonBinaryData::getNamedResource (identifier.toRawUTF8(), size);
    return loadImage (data, size);
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int column, int row, int frameWidth, int frameHeight,
                juce::Rectangle<int> destination)
{
    if (! strip.isValid() || frameWidth <= 0 || frameHeight <= 0)
        return;
    g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 column * frameWidth, row * frameHeight, frameWidth, frameHeight);
}
} // namespace Quill
