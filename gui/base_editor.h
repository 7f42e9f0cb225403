#pragma once

#include "about.h"
#include "edit_footer.h"
#include "knob_values.h"
#include "menu.h"
#include "preset_bar.h"
#include "processing_watch.h"
#include "widgets/buttons.h"
#include "widgets/knob.h"
#include "widgets/meter.h"
#include "widgets/toggle.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Quill
{
class BaseProcessor;

// The framework's plug-in window: the panel picture with a footer (banner, preset bar,
// settings button), ownership and parameter binding of every widget, and a timer that
// feeds meters from the DSP.
class BaseEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit BaseEditor (BaseProcessor& processor);
    ~BaseEditor() override;

    void addKnob (Knob* knob, int index);
    void addToggle (Toggle* toggle, int index);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& control) override;
    void timerCallback() override;
    // After the processor starts or stops running (processing_watch.h). While it does not
    // run, the meters stand at rest.
    virtual void runningChanged (bool running);

    // The panel picture in the product's set; the window is half its size plus the footer.
    static constexpr const char* panelPictureId = "Background_png";
    // Where the about panel opens until the product editor moves the hot spot.
    static inline const juce::Rectangle<int> defaultAboutHotSpot { 115, 105, 75, 75 };

    BaseProcessor& processor;
    const int footerHeight = 29;
    Menu menu;
    KnobValues knobValues; // before the knobs: it listens to them until they are gone
    int baseWidth = 0;
    int baseHeight = 0;
    juce::ImageComponent background { juce::String() };
    ImageButton settingsButton;
    TransparentButton aboutButton { "TransparentButton" };
    ImageButton bannerButton;
    PresetManager presetManager;
    EditFooter editFooter;
    About about;
    juce::OwnedArray<Knob> knobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<Toggle> toggles;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::HashMap<int, Meter*> meters;
    juce::HashMap<int, ClipLamp*> clipLamps;
    juce::OwnedArray<juce::ParameterAttachment> parameterAttachments;
    ProcessingWatch processing { processor };

private:
    // Right-clicks on any widget of the panel that has no use for them open the menu.
    struct RightClicks : juce::MouseListener
    {
        explicit RightClicks (BaseEditor& e)
            : editor (e)
        {
        }
        void mouseUp (const juce::MouseEvent& e) override;
        BaseEditor& editor;
    };
    RightClicks rightClicks { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseEditor)
};
} // namespace Quill
