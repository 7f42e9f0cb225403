#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quill::WindowOnScreen
{
// Where a window of `window`'s size stays inside `screen`: moved left and up as far as
// it must, never past the screen's top left corner (a window larger than the screen keeps
// its title bar and left edge reachable).
juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> screen);

// Whether a window of `size` (unscaled) fits on `screen` at `scale` (both in the same
// pixels).
bool fits (juce::Rectangle<int> size, double scale, juce::Rectangle<int> screen);
} // namespace Quill::WindowOnScreen
