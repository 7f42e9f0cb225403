#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// The about page: a full-panel picture with the version line, brought to the front by
// the editor and sent back by a click on it.
class About : public juce::Component
{
public:
    About();
    ~About() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The about picture in the product's set.
    static constexpr const char* pictureId = "About_png";
    // Until the product moves it, the version line sits this far in from the top and the
    // right edge.
    static constexpr int versionLineInset = 115;

    juce::Label versionLabel;
    juce::ImageComponent aboutImage { "AboutBackground" };
    juce::String versionText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (About)
};
} // namespace Quill
