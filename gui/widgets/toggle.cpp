/*
 * Draws a two-state button from a filmstrip and keeps right-clicks from working it. The toggle
 * state, shownOff and inverted together choose the row, setColumn chooses the column, and paint
 * draws the frame where they meet.
 */
#include "toggle.h"

#include "filmstrip.h"

namespace Quill
{
Toggle::Toggle (const juce::String& resource, juce::Rectangle<int> area, bool)
    : filmstrip (loadPluginImage (resource))
{
    frameWidth = frameSize (filmstrip.getWidth(), numColumns);
    frameHeight = frameSize (filmstrip.getHeight(), 2);
    // The position is a centre: (50, 40) with size 20 x 10 gives the corner (40, 35).
    setBounds (area.getX() - area.getWidth() / 2, area.getY() - area.getHeight() / 2, area.getWidth(),
               area.getHeight());
}

void Toggle::setNumColumns (int n)
{
    if (numColumns == n)
        return;
    numColumns = n;
    frameWidth = frameSize (filmstrip.getWidth(), numColumns);
}

void Toggle::setColumn (int c)
{
    if (column == c)
        return;
    column = c;
    repaint();
}

int Toggle::rowForState() const
{
    // Comparing with inverted swaps the rows: a toggle that is on but shownOff gives row 1, or row
    // 0 when inverted.
    return (getToggleState() && ! shownOff) != inverted ? 0 : 1;
}

void Toggle::paint (juce::Graphics& g)
{
    drawFrame (g, filmstrip, column, rowForState(), frameWidth, frameHeight, getLocalBounds());
}

void Toggle::mouseDown (const juce::MouseEvent& e)
{
    // On a Mac this also covers a Ctrl-click.
    if (! e.mods.isPopupMenu())
        juce::ToggleButton::mouseDown (e);
}

void Toggle::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        juce::ToggleButton::mouseDrag (e);
}

void Toggle::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        juce::ToggleButton::mouseUp (e);
}

void Toggle::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onDoubleClick)
        onDoubleClick();
    juce::Button::mouseDown (e);
}
} // namespace Quill
