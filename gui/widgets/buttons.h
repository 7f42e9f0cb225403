#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// A two-state picture button: frame 0 released, frame 1 while pressed.
class ImageButton : public juce::Button
{
public:
    ImageButton (juce::Image image = {}, int numFrames = 1, juce::Rectangle<int> bounds = {});

    void setImage (juce::Image newImage, int frames);
    void paintButton (juce::Graphics& g, bool highlighted, bool pressed) override;

    const int frameForState[2] { 0, 1 };
    juce::Image image;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
};

// An invisible click area that otherwise behaves as a button.
class TransparentButton : public juce::Button
{
public:
    explicit TransparentButton (const juce::String& name)
        : juce::Button (name)
    {
    }
    void paintButton (juce::Graphics&, bool, bool) override {}
};

// A lamp lit while a polled meter value reaches full scale.
class ClipLamp : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
    bool lit = false;
};
} // namespace Quill
