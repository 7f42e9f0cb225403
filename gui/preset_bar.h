#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
class BaseProcessor;

// The preset bar's look: a small black plate with a bright rim, like the name plate on
// the panel, the program's name in the panel's ink and its list in the same colours.
class PresetBarLook : public juce::LookAndFeel_V4
{
public:
    PresetBarLook();

    // The plate the bar is drawn on; the footer's other controls share it.
    static void drawPlate (juce::Graphics& g, juce::Rectangle<float> plate);

    // Where the name is written, and in what font.
    static juce::Rectangle<int> textArea (juce::Rectangle<int> box);
    juce::Font textFont() const;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;
    juce::Font getPopupMenuFont() override;

private:
    juce::Typeface::Ptr typeface;
};

// A list that is filled again each time it opens.
class PresetBox : public juce::ComboBox
{
public:
    std::function<void()> onOpen;
    void showPopup() override;
};

// The footer's list of factory programs and, under a heading, the user's own listings
// in the folder "Save Preset..." saves to. It names each program without the product's
// name in front, so that every name fits the bar; the host still gets the full names.
class PresetManager : public juce::Component
{
public:
    explicit PresetManager (BaseProcessor& processor);
    ~PresetManager() override;

    void resized() override;

    // A program's name as the bar shows it.
    static juce::String shownName (const juce::String& programName);

    // Reads the user's listings again; the bar keeps showing what it showed.
    void refill();
    // Item IDs of the user's listings start here, above every factory program's.
    static constexpr int firstListingId = 1001;

    BaseProcessor& processor;
    PresetBarLook look;
    PresetBox presetBox;
    juce::Array<juce::File> listings; // by item ID - firstListingId

private:
    void chosen();
    void addPrograms();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace Quill
