/*
 * Draws a rotary slider from a filmstrip and decides which mouse presses the slider gets to see.
 * The value picks the row of the strip and setColumn the column. mouseDown classifies a press
 * once, and the drag, release and double-click handlers obey that decision, so the slider does not
 * get a release without its press.
 */
#include "knob.h"

#include "filmstrip.h"

namespace Quill
{
// Only the position of area counts: a centre of (100, 80) puts the corner at (52, 32).
Knob::Knob (const juce::String& resource, int frames, juce::Rectangle<int> area, bool)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    , drawArea (area.getX() - size / 2, area.getY() - size / 2, size, size)
    , filmstrip (loadPluginImage (resource))
    , numFrames (frames)
{
    frameWidth = frameSize (filmstrip.getWidth(), numColumns);
    frameHeight = frameSize (filmstrip.getHeight(), numFrames);
    setBounds (drawArea);
}

Knob::~Knob()
{
    // The look and feel is a member and is destroyed before the Slider base, which must let go of
    // it first.
    if (ownLookAndFeel != nullptr)
        setLookAndFeel (nullptr);
}

void Knob::setNumColumns (int n)
{
    if (numColumns == n)
        return;
    numColumns = n;
    frameWidth = frameSize (filmstrip.getWidth(), numColumns);
}

void Knob::setColumn (int c)
{
    if (column == c)
        return;
    column = c;
    repaint();
}

int Knob::frameForValue() const
{
    const double minimum = getMinimum(), maximum = getMaximum();
    // The mapping is linear: from -10 to 10 with 101 frames, the value 5 gives 0.75 and frame 75.
    return nearestFrame ((getValue() - minimum) / (maximum - minimum), numFrames);
}

void Knob::paint (juce::Graphics& g)
{
    drawFrame (g, filmstrip, column, frameForValue(), frameWidth, frameHeight,
               { 0, 0, drawArea.getWidth(), drawArea.getHeight() });

    // The font is borrowed, so its owner must keep it alive as long as the knob paints with it.
    if (labelText.isNotEmpty() && labelFont != nullptr)
    {
        g.setFont (*labelFont);
        g.setColour (labelColour);
        g.drawText (labelText,
                    juce::Rectangle<float> ((float) labelX, (float) labelY, (float) drawArea.getWidth(),
                                            (float) drawArea.getHeight()),
                    juce::Justification::centred, false);
    }
}

// The first threshold not below the value picks the target, so thresholds must be in rising order.
// With thresholds 0.25 and 0.75 and targets 0 and 0.5, 0.6 snaps to 0.5 and 0.9, above both, to 1.
double Knob::snapValue (double attemptedValue, DragMode)
{
    if (snapEnabled == 0)
        return attemptedValue;
    for (int i = 0; i < snapThresholds.size(); ++i)
        if (snapThresholds[i] >= attemptedValue)
            return i < snapTargets.size() ? snapTargets[i] : 0.0;
    return 1.0;
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    // Without a handler a command-click stays an ordinary drag. This also guarantees that the
    // handler is set where it is called below.
    pressIsNotADrag = e.mods.isPopupMenu() || (e.mods.isCommandDown() && onTypeValueRequest != nullptr);
    if (e.mods.isRightButtonDown() && onRightMouseDown)
        onRightMouseDown();
    if (! pressIsNotADrag)
        juce::Slider::mouseDown (e);
    else if (! e.mods.isPopupMenu())
        onTypeValueRequest();
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressIsNotADrag)
        juce::Slider::mouseDrag (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightMouseUp)
        onRightMouseUp();
    if (! pressIsNotADrag)
        juce::Slider::mouseUp (e);
}

void Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! pressIsNotADrag)
        juce::Slider::mouseDoubleClick (e);
}
} // namespace Quill
