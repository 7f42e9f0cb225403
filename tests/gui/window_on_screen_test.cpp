#include "window_on_screen.h"

#include <gtest/gtest.h>

// The standalone window once grew past the screen's right edge at XL, still at x = 320.
TEST (WindowOnScreen, AGrowingWindowMovesBackOnTheScreen)
{
    const juce::Rectangle<int> screen (0, 0, 1600, 900);
    const struct
    {
        juce::Rectangle<int> window, kept;
    } cases[] = {
        { { 320, 200, 1280, 340 }, { 320, 200, 1280, 340 } }, // fits: stays
        { { 320, 200, 1923, 500 }, { 0, 200, 1923, 500 } },   // wider than the screen: left edge on it
        { { 320, 200, 1152, 500 }, { 320, 200, 1152, 500 } },
        { { 600, 200, 1152, 500 }, { 448, 200, 1152, 500 } }, // past the right edge: moved left
        { { 100, 700, 1000, 400 }, { 100, 500, 1000, 400 } }, // past the bottom: moved up
        { { -50, -20, 800, 400 }, { 0, 0, 800, 400 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Quill::WindowOnScreen::keptInside (c.window, screen), c.kept) << c.window.toString();

    // On a second screen to the right of the first.
    EXPECT_EQ (Quill::WindowOnScreen::keptInside ({ 2000, 100, 1000, 300 }, { 1600, 0, 1280, 1024 }),
               juce::Rectangle<int> (1880, 100, 1000, 300));

    const juce::Rectangle<int> editor (0, 0, 1280, 309);
    EXPECT_TRUE (Quill::WindowOnScreen::fits (editor, 1.1, screen));
    EXPECT_FALSE (Quill::WindowOnScreen::fits (editor, 1.5, screen));
    EXPECT_FALSE (Quill::WindowOnScreen::fits (editor, 1.0, { 0, 0, 1280, 300 })) << "too high";
}
