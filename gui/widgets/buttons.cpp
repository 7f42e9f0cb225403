/*
 * Draws a button from a vertical strip of frames, and a small round lamp. Setting an image works
 * out the frame size that painting then uses, so the two stay in step.
 */
#include "buttons.h"

#include "filmstrip.h"

namespace Quill
{
ImageButton::ImageButton (juce::Image newImage, int frames, juce::Rectangle<int> bounds)
    : juce::Button ("ImageButton")
{
    setBounds (bounds);
    setImage (std::move (newImage), frames);
}

void ImageButton::setImage (juce::Image newImage, int frames)
{
    numFrames = frames;
    if (newImage != image)
        image = std::move (newImage);
    // The count is a divisor, so it must not be 0. A null image has height 0, which makes
    // drawFrame draw nothing.
    frameHeight = frameSize (image.getHeight(), numFrames);
    frameWidth = image.getWidth();
    repaint();
}

void ImageButton::paintButton (juce::Graphics& g, bool, bool pressed)
{
    drawFrame (g, image, 0, frameForState[pressed ? 1 : 0], frameWidth, frameHeight, getLocalBounds());
}

void ClipLamp::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (lit ? juce::Colour (0xffff3b30) : juce::Colour (0xff3a1512));
    g.fillEllipse (area);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (area, 1.0f);
}
} // namespace Quill
