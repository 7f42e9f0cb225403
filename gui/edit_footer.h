#pragma once

#include "preset_bar.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
class BaseProcessor;

// The footer's undo and redo, the A/B switch that shows which setting is live, and the
// copies between the two. Keyboard: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo while
// the editor has the focus.
class EditFooter : public juce::Component, public juce::KeyListener, private juce::Timer
{
public:
    explicit EditFooter (BaseProcessor& processor);
    ~EditFooter() override;

    void resized() override;
    // The editor's shortcuts, as its key listener; the component's own overload stays.
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // The footer's own plate buttons, named for what they do.
    class PlateButton : public juce::Button
    {
    public:
        // What is drawn on it: a letter, "from" and "to" with an arrow between them, or a
        // turning arrow (the footer's font has no arrows).
        enum class Face
        {
            letter,
            copy,
            undo,
            redo
        };
        PlateButton (const juce::String& name, Face face, const juce::String& letters, PresetBarLook& look);
        void paintButton (juce::Graphics& g, bool highlighted, bool pressed) override;
        bool lit = false; // the live slot
        Face face;
        juce::String letters;
        PresetBarLook& look;
    };

    // The width the group needs at its fixed height.
    static constexpr int width = 198;

    BaseProcessor& processor;
    PresetBarLook look;
    using Face = PlateButton::Face;
    PlateButton undoButton { "Undo", Face::undo, {}, look };
    PlateButton redoButton { "Redo", Face::redo, {}, look };
    PlateButton aButton { "A", Face::letter, "A", look };
    PlateButton bButton { "B", Face::letter, "B", look };
    PlateButton copyAToBButton { "Copy A to B", Face::copy, "AB", look };
    PlateButton copyBToAButton { "Copy B to A", Face::copy, "BA", look };

private:
    void timerCallback() override;
    void refresh();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditFooter)
};
} // namespace Quill
