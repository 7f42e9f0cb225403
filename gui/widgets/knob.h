#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// A rotary control drawn from a filmstrip: one frame per position, optional artwork
// columns (column 1 of the green strip is the dimmed look of a disabled knob).
class Knob : public juce::Slider
{
public:
    // `area`'s position is the knob's centre; every knob is 96 x 96.
    Knob (const juce::String& resource, int numFrames, juce::Rectangle<int> area, bool unused = false);
    ~Knob() override;

    void setNumColumns (int n);
    void setColumn (int c);
    int frameForValue() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    // A Ctrl-click (Cmd-click on a Mac) asks to type a value; the press moves nothing.
    std::function<void()> onTypeValueRequest;
    std::function<void()> onRightMouseDown;
    std::function<void()> onRightMouseUp;
    juce::Rectangle<int> drawArea;
    int snapEnabled = 0;
    juce::Array<double> snapTargets;
    juce::Array<double> snapThresholds;
    juce::Image filmstrip;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int numColumns = 1;
    int column = 0;
    std::unique_ptr<juce::LookAndFeel> ownLookAndFeel;
    juce::String labelText;
    const juce::Font* labelFont = nullptr;
    juce::Colour labelColour { juce::Colours::transparentBlack };
    int labelX = 0;
    int labelY = 0;

    static constexpr int size = 96;

private:
    // Whether the press under way is one the slider must not see: a right-click (the
    // menu's) or a request to type.
    // Set from its press to the next press: a second Ctrl-click comes as a double-click,
    // which must not reset the knob.
    bool pressIsNotADrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace Quill
