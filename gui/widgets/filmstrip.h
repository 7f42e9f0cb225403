#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace Quill
{
// Decodes an embedded picture once through the image cache; every widget made from
// the same resource shares the decoded image. An unknown identifier gives an invalid
// image (frame sizes 0, nothing drawn).
juce::Image loadPluginImage (const juce::String& identifier);
juce::Image loadCommonImage (const juce::String& identifier);
juce::Image loadImage (const void* data, int size);

// Decodes every picture of the product's set into the image cache, spread over the
// machine's cores, biggest first: the first editor of a process opens in a fraction
// of the time the widgets would take decoding their strips one after another.
void preloadPluginImages();

// Integer frame size of a strip cut into `count` equal parts; 0 for an invalid image.
inline int frameSize (int imageSize, int count)
{
    return imageSize / count;
}

// The frame nearest `proportion` (0 to 1) of a strip of `numFrames` positions, where
// frame k is drawn at k / (numFrames - 1): rounding, not truncating, keeps every value
// within half a frame of what is drawn.
inline int nearestFrame (double proportion, int numFrames)
{
    return (int) std::lround (proportion * (double) (numFrames - 1));
}

// Copies frame (column, row) of a strip, scaled, into `destination`.
void drawFrame (juce::Graphics& g, const juce::Image& strip, int column, int row, int frameWidth, int frameHeight,
                juce::Rectangle<int> destination);
} // namespace Quill
