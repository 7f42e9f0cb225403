#pragma once

#include "widgets/knob.h"
#include "widgets/value_readout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Quill
{
class BaseEditor;

// The field a value is typed in. The click that opens it may also be the one that gives
// the host's window the keyboard focus: the window then hands the focus to the editor
// itself, which takes it for its shortcuts, straight after the field took it. Such a
// loss is taken back; any other (a click elsewhere, another window) ends the typing.
class ValueEntry : public juce::TextEditor
{
public:
    std::function<void()> onFocusTakenAway;

private:
    void focusLost (FocusChangeType cause) override;
};

// What the panel says of its knobs' values: the parameter's own text beside a knob while
// it is hovered or dragged, and a field to type a value in, read by the parameter's own
// text-to-value. Both are children of the editor, above every widget.
class KnobValues : private juce::MouseListener, private juce::Slider::Listener
{
public:
    explicit KnobValues (BaseEditor& editor);
    ~KnobValues() override;

    // Follows the knob; a Ctrl-click on it (Cmd-click on a Mac) starts typing.
    void attach (Knob& knob);
    void detach (Knob& knob);

    // Opens the field over the knob's readout, holding its current text.
    void startTyping (Knob& knob);

    // The knob's value as its parameter writes it, with the unit.
    juce::String textOf (Knob& knob) const;

    ValueReadout readout;
    ValueEntry entry;

private:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void sliderValueChanged (juce::Slider* slider) override;

    void showFor (Knob& knob);
    void hideUnlessHeld (Knob& knob);
    void finishTyping (bool apply);
    juce::Rectangle<int> panelArea() const;
    juce::RangedAudioParameter* parameterOf (Knob& knob) const;

    BaseEditor& editor;
    juce::Component::SafePointer<Knob> shownFor;
    juce::Component::SafePointer<Knob> typingFor;

    JUCE_DECLARE_NON_COPYABLE (KnobValues)
};
} // namespace Quill
