/*
 * Holds a clamped value, mirrors it into an optional label and repaints when the picture would
 * differ. setValue stores first and then asks showsChangeFrom, which the image meter answers by
 * comparing strip rows.
 */
#include "meter.h"

#include "filmstrip.h"
#include "juce_compat.h"

namespace Quill
{
Meter::Meter (juce::Rectangle<int> bounds)
{
    setBounds (bounds);
    Meter::setValue (0.0);
}

void Meter::setValue (double newValue)
{
    // This compares the value before clamping, so a repeated 1.5 passes here although the stored
    // value stays 1.
    if (approximatelyEqual (value, newValue))
        return;

    const double previous = value;
    // The argument order of max also turns a NaN into 0.
    value = newValue > 1.0 ? 1.0 : std::max (0.0, newValue);
    if (valueLabel != nullptr)
        valueLabel->setText (valueToText ? valueToText (value) : juce::String (value), juce::dontSendNotification);
    if (showsChangeFrom (previous))
        repaint();
}

bool Meter::showsChangeFrom (double) const
{
    return true;
}

ImageMeter::ImageMeter (const juce::String& resource, int frames, juce::Rectangle<int> bounds)
    : Meter (bounds)
    , filmstrip (loadPluginImage (resource))
    , numFrames (frames)
{
    frameWidth = filmstrip.getWidth();
    frameHeight = frameSize (filmstrip.getHeight(), numFrames);
    setBounds (bounds);
    setValue (0.0);
}

int ImageMeter::rowFor (double v) const
{
    const int i = nearestFrame (v, numFrames);
    // With 50 frames, reversing turns index 0 into row 49.
    return reversed ? numFrames - 1 - i : i;
}

// A needle that moves less than a frame looks the same: an idle editor with audio
// running then repaints nothing.
bool ImageMeter::showsChangeFrom (double previousValue) const
{
    return rowFor (previousValue) != rowForValue();
}

void ImageMeter::paint (juce::Graphics& g)
{
    drawFrame (g, filmstrip, 0, rowForValue(), frameWidth, frameHeight, getLocalBounds());
}
} // namespace Quill
