#pragma once

#include "widgets/knob.h"
#include "widgets/value_readout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Quill
{
class BaseEditor;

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
    juce::TextEditor entry;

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
