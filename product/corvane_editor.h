#pragma once

#include "base_editor.h"

namespace Quill
{
class CorvaneProcessor;

// The compressor's front panel: every control of the panel layout bound to its
// parameter, the needle meter, the picture following "Power" and the lamps following
// "Meter Switch". A processor that does not run (bypassed, deactivated) shows as Power off.
class CorvaneEditor : public BaseEditor
{
public:
    explicit CorvaneEditor (CorvaneProcessor& processor);
    ~CorvaneEditor() override;

    // How often the needle follows the DSP's meter: about 24 times a second.
    static constexpr int meterRefreshMs = 41;
    // The "Meter Switch" lamps light one at a time, as one radio group (any ID no other
    // button of the panel uses).
    static constexpr int meterLampRadioGroup = 1001;

    juce::HashMap<int, juce::ParameterAttachment*> attachmentsByIndex;
    juce::OwnedArray<juce::Component> meterSwitchLamps;
    ImageMeter* vuMeter = nullptr; // owned by the base editor's meters
    juce::Image backgroundOn;
    juce::Image backgroundOff;

    void runningChanged (bool running) override;

private:
    void addToggles();
    void addMeterSwitchLamps();
    void listenToMeterSwitch();
    void addKnobs();
    void addNeedleMeter();
    void listenToPower();
    void showPower();
    void dimLinkKnobOnMono();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
} // namespace Quill
