/*
 * Exercises the base editor without a host: each fixture test builds a processor and an editor on
 * it, acts on public members and reads the result back. Control runs both ways, from widget to
 * parameter through the attachments and from DSP to meter and lamp through the timer callback.
 * Callbacks are called directly or notified synchronously, so no message loop has to run before
 * the checks. The later tests cover the about panel's place among the child components and the
 * preset bar, including what survives when an editor is closed and reopened.
 */
#include "base_editor.h"
#include "corvane_dsp.h"
#include "corvane_processor.h"
#include "juce_compat.h"

#include <gtest/gtest.h>

namespace
{
class BaseEditorTest : public testing::Test
{
protected:
    // The cast is unchecked, so it holds only while the processor's dsp really is a CorvaneDsp. It
    // gives the tests direct write access to meterValue.
    Quill::CorvaneDsp& dsp() { return static_cast<Quill::CorvaneDsp&> (*processor.dsp); }

    Quill::CorvaneProcessor processor;
    // Must stay declared after the processor: members are built in order and destroyed in reverse,
    // so the editor never outlives what it was built on.
    Quill::BaseEditor editor { processor };
};

// Overrides only the drawing, leaving the lit state to the base class, which is what the timer
// test reads.
struct CountingLamp : Quill::ClipLamp
{
    void paint (juce::Graphics&) override {}
};
} // namespace

TEST_F (BaseEditorTest, WindowPictureAndFooter)
{
    EXPECT_EQ (editor.getWidth(), 1280);
    // The 280-pixel picture plus a 29-pixel footer strip.
    EXPECT_EQ (editor.getHeight(), 309);
    EXPECT_EQ (editor.background.getBounds(), juce::Rectangle<int> (0, 0, 1280, 280));
    EXPECT_EQ (editor.bannerButton.getBounds(), juce::Rectangle<int> (2, 282, 171, 27));
    EXPECT_EQ (editor.settingsButton.getBounds(), juce::Rectangle<int> (1234, 281, 23, 27));
    EXPECT_EQ (editor.presetManager.getBounds(), juce::Rectangle<int> (780, 281, 120, 20));
    EXPECT_EQ (editor.editFooter.getBounds(), juce::Rectangle<int> (570, 281, 198, 20));
    EXPECT_EQ (editor.about.getBounds(), juce::Rectangle<int> (0, 0, 1280, 280));
    EXPECT_EQ (editor.aboutButton.getBounds(), juce::Rectangle<int> (115, 105, 75, 75));
    EXPECT_TRUE (editor.isOpaque());

    // Back to front: the about panel hides behind the picture until called.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), 0);
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.background), 1);

    // The sampled point lies below the picture (y 300 is past 280) and between the banner button,
    // which ends at x 173, and the edit footer, which starts at x 570, so it shows the editor's
    // own background.
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (400, 300), juce::Colours::black) << "the footer is black";
}

TEST_F (BaseEditorTest, KnobsAndTogglesAnswerWithTheirParameter)
{
    auto* knob = new Quill::Knob ("KnobGreenA_png", 101, { 128, 141, 96, 96 });
    // The second argument is the parameter index; the component ID then comes from that parameter,
    // here "SC Link" for index 8.
    editor.addKnob (knob, 8);
    EXPECT_EQ (knob->getComponentID(), "SC Link");
    EXPECT_EQ (editor.getControlParameterIndex (*knob), 8);
    EXPECT_EQ (editor.getControlParameterIndex (editor.background), -1);
    EXPECT_TRUE (knob->isVisible());
    EXPECT_EQ (knob->getParentComponent(), &editor);

    // The attachment moves the parameter with the knob and back.
    knob->setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.parameterState.getRawParameterValue ("SC Link")->load(), 0.25f);
    EXPECT_EQ (knob->getDoubleClickReturnValue(), 1.0) << "double-click returns to the default";

    auto* toggle = new Quill::Toggle ("PowerLed_png", { 129, 58, 28, 29 });
    editor.addToggle (toggle, 0);
    EXPECT_TRUE (toggle->getToggleState()) << "Power is on by default";
    toggle->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor.parameterState.getRawParameterValue ("Power")->load(), 0.0f);

    auto* orphan = new Quill::Knob ("KnobSilverA_png", 101, {});
    editor.addKnob (orphan, 40); // no parameter there: shown, owned, bound to nothing
    EXPECT_EQ (editor.getControlParameterIndex (*orphan), -1);
    // The counts match even though the orphan has no parameter, so a knob's index also finds its
    // slot among the attachments.
    EXPECT_EQ (editor.sliderAttachments.size(), editor.knobs.size());
}

TEST_F (BaseEditorTest, TimerFeedsMetersAndClipLamps)
{
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (4, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi); // the meters rest while no audio runs
    auto* meter = new Quill::ImageMeter ("VUMeter_png", 101, { 952, 38, 202, 115 });
    auto* lamp = new CountingLamp();
    // Meter and lamp share index 0, so both follow the same meter value.
    editor.meters.set (0, meter);
    editor.clipLamps.set (0, lamp);

    // Written after the block has run, so processing cannot replace the value before the timer
    // reads it.
    dsp().meterValue = 0.5;
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (meter->value, 0.5);
    EXPECT_FALSE (lamp->lit);

    dsp().meterValue = 1.0;
    editor.timerCallback();
    EXPECT_TRUE (lamp->lit);
    // Just below full scale: with 1.0 lighting the lamp and 0.999 not, the threshold is pinned
    // between them.
    dsp().meterValue = 0.999;
    editor.timerCallback();
    EXPECT_FALSE (lamp->lit) << "the lamp follows the value without holding";
    // The editor deletes both (LeakSanitizer and JUCE's leak detector would object).
}

TEST_F (BaseEditorTest, AboutPanelComesForwardAndGoesBack)
{
    editor.aboutButton.onClick();
    // JUCE draws children in index order, so the last index is the front.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), editor.getNumChildComponents() - 1);
    EXPECT_EQ (editor.about.versionLabel.getText(), "VERSION 3.0.0 BUILD 336");

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The event names the image inside the panel as its component and carries the right button, so
    // dismissal is not limited to left clicks.
    const juce::MouseEvent click (source, {}, juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &editor.about.aboutImage, &editor.about.aboutImage, juce::Time::getCurrentTime(), {},
                                  juce::Time::getCurrentTime(), 1, false);
    editor.about.mouseUp (click);
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), 0);
}

TEST_F (BaseEditorTest, PresetBarListsAndAppliesPrograms)
{
    auto& box = editor.presetManager.presetBox;
    ASSERT_EQ (box.getNumItems(), 15);
    EXPECT_EQ (box.getItemText (0), "Default");
    // JUCE reserves ID 0 for "nothing selected", so item IDs run one ahead of program indices.
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getTextWhenNothingSelected(), "No preset Selected");
    EXPECT_TRUE (editor.presetManager.isVisible());

    // The user's pick applies even before the host has processed audio.
    box.setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getParameters()[13]->getCurrentValueAsText(), "oo:1");
}

// The processor outlives its editors: one opened again shows what was picked in the bar,
// not what the host chose since.
TEST (PresetBar, AReopenedEditorShowsTheProgramPickedThere)
{
    Quill::CorvaneProcessor processor;
    auto editor = std::make_unique<Quill::BaseEditor> (processor);
    editor->presetManager.presetBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    // Closed before the host changes program, so no open editor can see the change to 7.
    editor.reset();
    processor.setCurrentProgram (7);

    editor = std::make_unique<Quill::BaseEditor> (processor);
    EXPECT_EQ (editor->presetManager.presetBox.getSelectedItemIndex(), 3);
    EXPECT_EQ (processor.getCurrentProgram(), 7) << "reopening applies nothing";
}

// The bar shows each program's name, and its text while nothing is chosen, whole: each
// fits the room for the name at the bar's font, so none is cut short, and no two read
// the same. The host still gets the programs' full names.
TEST_F (BaseEditorTest, PresetBarShowsEveryNameWhole)
{
    auto& box = editor.presetManager.presetBox;
    // The combo box draws its text in a private child label, reachable only by searching the
    // children.
    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    // The label's width less its border is what remains for text.
    const float room = (float) label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth();

    juce::StringArray shown { box.getTextWhenNothingSelected() };
    for (int i = 0; i < box.getNumItems(); ++i)
        shown.add (box.getItemText (i));
    for (const auto& text : shown)
        EXPECT_LE (Quill::compat::stringBoundsWidth (label->getFont(), text), room) << text;
    // Works on a copy because duplicates are removed in place; passing false makes the comparison
    // case-sensitive.
    auto distinct = shown;
    distinct.removeDuplicates (false);
    EXPECT_EQ (distinct.size(), shown.size());

    EXPECT_EQ (box.getItemText (7), "Vocal Tamer");
    EXPECT_EQ (processor.getProgramName (7), "Corvane - Vocal Tamer");
}
