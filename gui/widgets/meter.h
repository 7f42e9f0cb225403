#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// A display of a value from 0 to 1, fed by the editor's meter timer. It repaints only
// when the value moves.
class Meter : public juce::Component
{
public:
    explicit Meter (juce::Rectangle<int> bounds);

    void paint (juce::Graphics& g) override = 0;
    virtual void setValue (double newValue);

    // Whether the picture differs between the previous value and the current one.
    virtual bool showsChangeFrom (double previousValue) const;

    std::function<juce::String (double)> valueToText;
    juce::Label* valueLabel = nullptr;
    double value = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};

// A needle (or bar) meter drawn from a filmstrip, one row per position.
class ImageMeter : public Meter
{
public:
    ImageMeter (const juce::String& resource, int numFrames, juce::Rectangle<int> bounds);

    int rowForValue() const { return rowFor (value); }
    int rowFor (double v) const;
    bool showsChangeFrom (double previousValue) const override;
    void paint (juce::Graphics& g) override;

    bool reversed = false; // false: row 0 stands for value 0
    juce::Image filmstrip;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
};
} // namespace Quill
