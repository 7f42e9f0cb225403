/*
 * Clamps a window's position to a screen and tests whether a scaled size fits, by plain rectangle
 * arithmetic.
 */
#include "window_on_screen.h"

namespace Quill::WindowOnScreen
{
juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> screen)
{
    // The outer max wins for oversized windows: 1200 wide on 0 to 1000 gives 0, not -200.
    const int x = std::max (screen.getX(), std::min (window.getX(), screen.getRight() - window.getWidth()));
    const int y = std::max (screen.getY(), std::min (window.getY(), screen.getBottom() - window.getHeight()));
    return window.withPosition (x, y);
}

bool fits (juce::Rectangle<int> size, double scale, juce::Rectangle<int> screen)
{
    return size.getWidth() * scale <= screen.getWidth() && size.getHeight() * scale <= screen.getHeight();
}
} // namespace Quill::WindowOnScreen
