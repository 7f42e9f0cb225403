#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// A small black plate with a control's value, drawn like the panel's name plate, shown
// beside a knob while it is hovered or dragged. It takes no clicks.
class ValueReadout : public juce::Component
{
public:
    ValueReadout();

    // Shows `text` on a plate centred on `centre` (in the parent's coordinates), at least
    // minimumWidth wide, kept inside `within`.
    void show (const juce::String& text, juce::Point<int> centre, int minimumWidth, juce::Rectangle<int> within);
    void hide();

    const juce::String& getText() const { return text; }
    void paint (juce::Graphics& g) override;

    // The readout's font, for a text field that takes its place.
    juce::Font font() const;

    // Capitals of 8 pixels at 100 %: legible at the smallest GUI size.
    static constexpr float textHeight = 15.0f;
    static constexpr int height = 22;

private:
    juce::Typeface::Ptr typeface;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (ValueReadout)
};
} // namespace Quill
