#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// An on/off lamp or switch drawn from a two-row filmstrip.
class Toggle : public juce::ToggleButton
{
public:
    // `area`'s position is the toggle's centre, its size the toggle's size.
    Toggle (const juce::String& resource, juce::Rectangle<int> area, bool unused = false);

    void setNumColumns (int n);
    void setColumn (int c);
    int rowForState() const;

    // A right-click works no switch: it opens the editor's menu.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool inverted = false; // false: on shows row 0; true: off shows row 0
    bool shownOff = false; // drawn as off whatever its state: a lamp whose processor does not run
    std::function<void()> onDoubleClick;
    juce::Image filmstrip;
    int frameWidth = 0;
    int frameHeight = 0;
    int numColumns = 1;
    int column = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace Quill
