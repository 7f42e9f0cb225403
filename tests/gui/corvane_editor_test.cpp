#include "corvane_dsp.h"
#include "corvane_editor.h"
#include "corvane_processor.h"
#include "panel_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
// Counts value changes as well as gestures, so a value that the editor sends back in answer to
// automation shows up as an extra change.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    int changes = 0, begins = 0, ends = 0;
};

// The ID has to exist: JUCE returns null for an unknown one, and the result is dereferenced
// unchecked.
juce::RangedAudioParameter& parameter (Quill::CorvaneProcessor& processor, const char* id)
{
    return *processor.parameterState.getParameter (id);
}

// Records the areas of the editor that are marked for repainting, as its window would
// receive them, and keeps anything from being drawn.
struct RepaintRecorder : juce::CachedComponentImage
{
    // In the editor's own coordinates, in the order the requests arrived.
    std::vector<juce::Rectangle<int>> areas;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // A repaint of the whole editor is noted as a square of 1048576 pixels a side, larger than
        // any widget, so it fails the check in onlyInside.
        areas.push_back ({ 0, 0, 1 << 20, 1 << 20 });
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        // False tells JUCE that the request ends here and need not go on to a window.
        return false;
    }
    void releaseResources() override {}

    // Whether something was repainted, all of it inside `allowed`.
    ::testing::AssertionResult onlyInside (juce::Rectangle<int> allowed)
    {
        // Takes the list and leaves it empty, so each check sees just the repaints since the one
        // before.
        const auto recorded = std::exchange (areas, {});
        // An empty list fails too; otherwise a widget that never asked to be redrawn would pass.
        if (recorded.empty())
            return ::testing::AssertionFailure() << "nothing repainted";
        for (const auto& area : recorded)
            if (! allowed.contains (area))
                return ::testing::AssertionFailure() << area.toString() << " outside " << allowed.toString();
        return ::testing::AssertionSuccess();
    }
};

// Counts the times its component is painted, and paints nothing.
struct PaintCounter : juce::CachedComponentImage
{
    int paints = 0;

    // JUCE calls this instead of painting the component, so the count rises once for each time its
    // turn comes.
    void paint (juce::Graphics&) override { ++paints; }
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}
};

// A left-button event on a knob, `degrees` clockwise from twelve o'clock about its centre.
juce::MouseEvent mouseAt (Quill::Knob& knob, float degrees, bool dragged)
{
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    // JUCE measures this angle in radians clockwise from the top, which matches the knob's own
    // sense of direction. The point is 30 pixels from the centre.
    const auto at = centre.getPointOnCircumference (30.0f, juce::degreesToRadians (degrees));
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             juce::ModifierKeys::leftButtonModifier,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &knob,
             &knob,
             now,
             at,
             now,
             1,
             dragged };
}

// Presses at twelve o'clock and drags round to `degrees` in small steps.
void dragRound (Quill::Knob& knob, float degrees)
{
    knob.mouseDown (mouseAt (knob, 0.0f, false));
    // No step exceeds 5 degrees: 12.5 degrees gives 3 steps of about 4.2. A single jump past half
    // a turn would not tell which way round the mouse had gone. At 0 degrees there are no steps,
    // just the press and the release.
    const int steps = (int) std::ceil (std::abs (degrees) / 5.0f);
    for (int i = 1; i <= steps; ++i)
        knob.mouseDrag (mouseAt (knob, degrees * (float) i / (float) steps, true));
    knob.mouseUp (mouseAt (knob, degrees, true));
}

// One silent block through the prepared processor, as the host runs it or bypasses it.
void runBlock (Quill::CorvaneProcessor& processor, bool bypassed = false)
{
    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    if (bypassed)
        processor.processBlockBypassed (buffer, midi);
    else
        processor.processBlock (buffer, midi);
}

// A processor that has run a block: its editor shows it at work.
void prepareAndRun (Quill::CorvaneProcessor& processor)
{
    processor.prepareToPlay (48000.0, 64);
    runBlock (processor);
}

Quill::Toggle& powerLamp (Quill::CorvaneEditor& editor)
{
    for (auto* toggle : editor.toggles)
        if (toggle != nullptr && toggle->getComponentID() == "Power")
            return *toggle;
    throw std::logic_error ("no power lamp");
}

// Whether a toggle shows its "on" row.
bool drawnOn (const Quill::Toggle& toggle)
{
    return toggle.rowForState() == (toggle.inverted ? 1 : 0);
}

// One entry per lamp in list order, where the second is "Out" and the third is gain reduction. The
// cast to a reference throws if a lamp is not a button, which fails the test.
std::vector<bool> lampStates (Quill::CorvaneEditor& editor)
{
    std::vector<bool> states;
    for (auto* lamp : editor.meterSwitchLamps)
        states.push_back (dynamic_cast<juce::Button&> (*lamp).getToggleState());
    return states;
}
} // namespace

TEST (CorvaneEditor, IsWhatTheProcessorCreates)
{
    Quill::CorvaneProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // The cast tells the compressor's own editor from a plain base editor, which would otherwise
    // look just as valid here.
    EXPECT_NE (dynamic_cast<Quill::CorvaneEditor*> (editor.get()), nullptr);
}

TEST (CorvaneEditor, EveryControlSitsOnThePanel)
{
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), 1280);
    EXPECT_EQ (editor.getHeight(), 309);
    ASSERT_EQ (editor.knobs.size(), 13);
    ASSERT_EQ (editor.toggles.size(), 4);
    ASSERT_EQ (editor.meterSwitchLamps.size(), 3);

    const juce::Rectangle<int> panel (0, 0, 1280, 280);
    for (auto* child : editor.getChildren())
    {
        if (child != &editor.presetManager && child != &editor.editFooter && child != &editor.bannerButton
            && child != &editor.settingsButton)
        {
            EXPECT_TRUE (panel.contains (child->getBounds()))
                << child->getComponentID() << " " << child->getBounds().toString();
        }
    }

    const char* const knobOrder[] = { "SC Link", "SC Low Freq", "SC Low Q",  "SC High Freq", "SC High Q",
                                      "Attack",  "Release",     "Threshold", "Detector",     "Ratio",
                                      "Knee",    "MkUp Gain",   "Mix" };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (editor.knobs[i]->getComponentID(), knobOrder[i]);
    EXPECT_EQ (editor.knobs[0]->getBounds(), juce::Rectangle<int> (80, 93, 96, 96));
    EXPECT_EQ (editor.toggles[0]->getBounds(), juce::Rectangle<int> (115, 44, 28, 29));
    EXPECT_EQ (editor.meterSwitchLamps[2]->getBounds(), juce::Rectangle<int> (1067, 158, 19, 19));
    EXPECT_EQ (editor.vuMeter->getBounds(), juce::Rectangle<int> (952, 38, 202, 115));
    EXPECT_EQ (editor.aboutButton.getBounds(), juce::Rectangle<int> (979, 205, 146, 36));
    EXPECT_EQ (editor.about.versionLabel.getPosition(), juce::Point<int> (1140, 15));
    for (auto* toggle : editor.toggles)
        EXPECT_TRUE (toggle->inverted);

    auto* detector = editor.knobs[8];
    EXPECT_EQ (detector->getMinimum(), 0.0);
    EXPECT_EQ (detector->getMaximum(), 3.0);
    EXPECT_EQ (detector->numFrames, 4);
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 41);
}

TEST (CorvaneEditor, PictureFollowsPower)
{
    Quill::CorvaneProcessor processor;
    prepareAndRun (processor);
    parameter (processor, "Power").setValueNotifyingHost (0.0f);
    Quill::CorvaneEditor editor (processor);
    EXPECT_TRUE (editor.background.getImage() == editor.backgroundOff) << "off from the first paint";
    EXPECT_FALSE (editor.backgroundOff == editor.backgroundOn);

    editor.toggles[0]->setToggleState (true, juce::sendNotificationSync); // the power lamp
    EXPECT_TRUE (editor.background.getImage() == editor.backgroundOn);
    parameter (processor, "Power").setValueNotifyingHost (0.0f); // host automation
    EXPECT_TRUE (editor.background.getImage() == editor.backgroundOff);
}

TEST (CorvaneEditor, LampsFollowMeterSwitchWithoutSendingBack)
{
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    EXPECT_EQ (lampStates (editor), (std::vector<bool> { false, false, true })) << "GR by default";

    auto& meterSwitch = parameter (processor, "Meter Switch");
    GestureCounter counter;
    meterSwitch.addListener (&counter);
    meterSwitch.setValueNotifyingHost (meterSwitch.convertTo0to1 (1.0f)); // host automation to "Out"
    EXPECT_EQ (lampStates (editor), (std::vector<bool> { false, true, false }));
    // The one change is the automation itself; a lamp that reported its new state as a user's
    // choice would add a second.
    EXPECT_EQ (counter.changes, 1) << "nothing sent back";
    EXPECT_EQ (counter.begins, 0);

    // A click on the GR lamp: one complete gesture.
    dynamic_cast<juce::Button&> (*editor.meterSwitchLamps[2]).setToggleState (true, juce::sendNotificationSync);
    // The lamp's place in the list is the value it stores, so the third lamp gives 2.
    EXPECT_EQ (processor.parameterState.getRawParameterValue ("Meter Switch")->load(), 2.0f);
    EXPECT_EQ (lampStates (editor), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    // The counter is destroyed before the processor, so it must not stay registered.
    meterSwitch.removeListener (&counter);
}

TEST (CorvaneEditor, LinkKnobDimmedOnMono)
{
    // Linking needs two channels on both sides. Three in and one out is mono with a stereo side
    // chain, so it is dimmed despite its three inputs; 0 and 0 is the state before any preparation
    // and leaves the knob enabled.
    const struct
    {
        int ins, outs;
        bool enabled;
    } cases[] = {
        { 0, 0, true },  { 2, 2, true },  { 4, 2, true },  { 1, 1, false },
        { 3, 1, false }, { 2, 1, false }, { 1, 2, false },
    };
    for (const auto& c : cases)
    {
        Quill::CorvaneProcessor processor;
        // Set before the editor is built, because the knob's state is checked straight after
        // construction.
        processor.lastNumInputChannels = c.ins;
        processor.lastNumOutputChannels = c.outs;
        Quill::CorvaneEditor editor (processor);
        auto* link = editor.knobs[0];
        EXPECT_EQ (link->isEnabled(), c.enabled) << c.ins << "-" << c.outs;
        // Column 1 of the knob's picture holds the dimmed version, so the look has to change
        // together with the enabled state.
        EXPECT_EQ (link->column, c.enabled ? 0 : 1) << c.ins << "-" << c.outs;
    }
}

TEST (CorvaneEditor, NeedleShowsTheDspMeter)
{
    Quill::CorvaneProcessor processor;
    prepareAndRun (processor);
    Quill::CorvaneEditor editor (processor);
    static_cast<Quill::CorvaneDsp&> (*processor.dsp).meterValue = 0.25;
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (editor.vuMeter->value, processor.dsp->getMeterValue (0));
    EXPECT_EQ (editor.vuMeter->rowForValue(), 25);
}

// At rest the needle stands on the face's 0 dB mark, which lies at the DSP's rest
// position: the row shown is the one the strip draws there (row r at r / 100).
TEST (CorvaneEditor, NeedleRestsOnTheZeroDbMark)
{
    Quill::CorvaneProcessor processor;
    prepareAndRun (processor);
    Quill::CorvaneEditor editor (processor);
    editor.timerCallback();
    const double rest = static_cast<Quill::CorvaneDsp&> (*processor.dsp).meterRestPosition;
    ASSERT_NEAR (editor.vuMeter->value, rest, 1e-6) << "the gain-reduction needle rests at 0 dB";
    const double lastRow = editor.vuMeter->numFrames - 1;
    EXPECT_NEAR (editor.vuMeter->rowForValue() / lastRow, rest, 0.5 / lastRow)
        << "row " << editor.vuMeter->rowForValue();
}

// A processor the host bypasses, or that gets no blocks (deactivated, engine stopped),
// shows as Power off: face dimmed, power lamp dark, needle at its stop. The next block it
// processes brings the panel back.
TEST (CorvaneEditor, APanelWhoseProcessorDoesNotRunShowsPowerOff)
{
    const struct
    {
        const char* what;
        bool bypassed;
        int quietTicks; // of the meter timer, 41 ms each
        bool running;
    } cases[] = {
        { "processing", false, 0, true },
        { "bypassed by the host", true, 0, false },
        { "no block for 451 ms", false, 11, true },
        { "no block for 533 ms", false, 13, false },
    };
    for (const auto& c : cases)
    {
        Quill::CorvaneProcessor processor;
        prepareAndRun (processor);
        Quill::CorvaneEditor editor (processor);
        auto& dsp = static_cast<Quill::CorvaneDsp&> (*processor.dsp);
        runBlock (processor, c.bypassed);
        dsp.meterValue = 0.5;
        for (int i = 0; i <= c.quietTicks; ++i)
            editor.timerCallback();
        EXPECT_TRUE (editor.background.getImage() == (c.running ? editor.backgroundOn : editor.backgroundOff))
            << c.what;
        EXPECT_EQ (drawnOn (powerLamp (editor)), c.running) << c.what;
        EXPECT_DOUBLE_EQ (editor.vuMeter->value, c.running ? 0.5 : 0.0) << c.what;
        EXPECT_TRUE (powerLamp (editor).getToggleState()) << c.what << ": Power itself stays on";

        runBlock (processor);
        dsp.meterValue = 0.5;
        editor.timerCallback();
        EXPECT_TRUE (editor.background.getImage() == editor.backgroundOn) << c.what << ", then a block";
        EXPECT_TRUE (drawnOn (powerLamp (editor))) << c.what << ", then a block";
        EXPECT_DOUBLE_EQ (editor.vuMeter->value, 0.5) << c.what << ", then a block";
    }

    // An editor opened before the host has run a block.
    Quill::CorvaneProcessor idle;
    idle.prepareToPlay (48000.0, 64);
    Quill::CorvaneEditor editor (idle);
    EXPECT_TRUE (editor.background.getImage() == editor.backgroundOff) << "never processed";
    static_cast<Quill::CorvaneDsp&> (*idle.dsp).meterValue = 0.5;
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (editor.vuMeter->value, 0.0) << "never processed";
}

// A moved knob, a switched lamp, automation and a moving needle repaint their own widgets
// and nothing else; a needle that stays on its frame repaints nothing.
TEST (CorvaneEditor, RepaintsOnlyTheWidgetConcerned)
{
    Quill::CorvaneProcessor processor;
    prepareAndRun (processor);
    Quill::CorvaneEditor editor (processor);
    editor.setVisible (true);
    auto* recorder = new RepaintRecorder;
    editor.setCachedComponentImage (recorder);
    recorder->areas.clear(); // installing it repaints everything

    auto* threshold = editor.knobs[7];
    threshold->setValue (0.3, juce::sendNotificationSync); // the user turns it
    EXPECT_TRUE (recorder->onlyInside (threshold->getBounds())) << "knob";
    parameter (processor, "Threshold").setValueNotifyingHost (0.8f); // host automation
    EXPECT_TRUE (recorder->onlyInside (threshold->getBounds())) << "automated knob";

    juce::Rectangle<int> lamps;
    for (auto* lamp : editor.meterSwitchLamps)
        lamps = lamps.isEmpty() ? lamp->getBounds() : lamps.getUnion (lamp->getBounds());
    dynamic_cast<juce::Button&> (*editor.meterSwitchLamps[0]).setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (recorder->onlyInside (lamps)) << "lamp click";
    parameter (processor, "Meter Switch").setValueNotifyingHost (1.0f);
    EXPECT_TRUE (recorder->onlyInside (lamps)) << "automated lamps";

    auto& dsp = static_cast<Quill::CorvaneDsp&> (*processor.dsp);
    dsp.meterValue = 0.5;
    editor.timerCallback();
    EXPECT_TRUE (recorder->onlyInside (editor.vuMeter->getBounds())) << "needle moved";
    dsp.meterValue = 0.504; // the same frame
    editor.timerCallback();
    EXPECT_TRUE (recorder->areas.empty()) << "needle on its frame";
}

// The panel picture is opaque: redrawing the needle paints the picture and the needle,
// not the about page hidden behind them.
TEST (CorvaneEditor, NeedleRedrawLeavesTheHiddenAboutPageAlone)
{
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    // Each counter passes to the component it is installed on, which deletes it.
    auto* about = new PaintCounter;
    editor.about.setCachedComponentImage (about);
    auto* needle = new PaintCounter;
    editor.vuMeter->setCachedComponentImage (needle);

    juce::Image window (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (window);
    // Limits the drawing to the needle's area, as a window does when that widget alone asked for a
    // repaint.
    g.reduceClipRegion (editor.vuMeter->getBounds());
    editor.paintEntireComponent (g, false);
    // Shows that the drawing did reach this area; without it, a count of 0 for the about page
    // could simply mean that nothing was painted.
    EXPECT_EQ (needle->paints, 1);
    EXPECT_EQ (about->paints, 0);
}

// In circular mode the pointer stays under the mouse: after a drag round to an angle,
// the frame drawn points within a frame of it (the selector: at its nearest position).
TEST (CorvaneEditor, CircularDragKeepsThePointerUnderTheMouse)
{
    namespace Panel = Quill::CorvanePanel;
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    // Goes through the menu's handler, so the knobs switch style the way they do for a user.
    editor.menu.handleChoice (Quill::Menu::knobModeCircular);
    for (const auto& c : Panel::controls)
    {
        if (! Panel::isRotary (c))
            continue;
        // Knobs carry their parameter's ID as component ID, which leads from the panel's table to
        // the widget.
        auto* knob =
            dynamic_cast<Quill::Knob*> (editor.findChildWithID (processor.parameterIds[(size_t) c.parameterIndex]));
        ASSERT_NE (knob, nullptr) << c.legend;
        ASSERT_EQ (knob->getSliderStyle(), juce::Slider::Rotary);
        // The frames spread evenly over the whole sweep, with one gap fewer than there are frames:
        // a half sweep of 150 degrees and 101 frames would give 300 / 100 = 3 degrees a frame.
        const float half = Panel::halfSweepDegrees (c), perFrame = 2.0f * half / (float) (c.numFrames - 1);
        // A selector snaps to its nearest position, which is at most half a gap away; other knobs
        // are allowed a whole frame.
        const float tolerance = c.widget == Panel::Widget::selector ? 0.5f * perFrame : perFrame;
        // Each turn presses at twelve o'clock again, wherever the last drag left the knob, so a
        // press away from the pointer is tested as well.
        for (float angle = -half; angle <= half; angle += 12.5f)
        {
            dragRound (*knob, angle);
            // Turns the frame back into an angle: frame 0 points to -half and the last frame to
            // +half.
            const float drawn = -half + perFrame * (float) knob->frameForValue();
            EXPECT_LE (std::abs (drawn - angle), tolerance) << c.legend << " dragged to " << angle << " degrees";
        }
    }
}

TEST (CorvaneEditor, OpenAndCloseRepeatedly)
{
    Quill::CorvaneProcessor processor;
    // One processor outlives ten editors in turn. The snapshot makes each of them paint in full
    // before it is destroyed at the end of its round.
    for (int i = 0; i < 10; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->createComponentSnapshot (editor->getLocalBounds());
    }
}

// What a click at each place reaches: every control's centre its own widget, the name plate
// the about button; with the about panel in front, the panel area the about panel while the
// footer still reaches the banner, the preset bar and the settings button.
TEST (CorvaneEditor, WhatAClickReaches)
{
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    editor.setVisible (true); // hidden components take no clicks
    using W = Quill::CorvanePanel::Widget;

    // Finds the widget that stands for an entry of the panel's table. Lamps are picked by their
    // choice and the needle directly; the others are found by parameter ID. A null result stops
    // the test at the assertion below.
    const auto widgetFor = [&] (const Quill::CorvanePanel::Control& control) -> juce::Component*
    {
        if (control.widget == W::meterLamp)
            return editor.meterSwitchLamps[control.choice];
        if (control.widget == W::needleMeter)
            return editor.vuMeter;
        for (auto* child : editor.getChildren()) // knobs and toggles carry their parameter's ID
            if (child->getComponentID() == processor.parameterIds[(size_t) control.parameterIndex])
                return child;
        return nullptr;
    };
    const auto centreOf = [] (const juce::Component& c) { return c.getBoundsInParent().getCentre(); };
    const auto nameplate = Quill::CorvanePanel::aboutHotSpot;
    const juce::Point<int> nameplateCentre { nameplate.x + nameplate.width / 2, nameplate.y + nameplate.height / 2 };

    for (const auto& control : Quill::CorvanePanel::controls)
    {
        const juce::Point<int> centre { control.centreX, control.centreY };
        auto* expected = widgetFor (control);
        ASSERT_NE (expected, nullptr) << control.legend;
        // JUCE returns the frontmost component at the point, so this also shows that nothing
        // transparent lies over the control and takes its clicks.
        EXPECT_EQ (editor.getComponentAt (centre), expected) << control.legend;
    }
    EXPECT_EQ (editor.getComponentAt (nameplateCentre), &editor.aboutButton);

    // Brings the about panel to the front, where it covers the picture's area but not the footer.
    editor.menu.handleChoice (Quill::Menu::showAbout);
    const auto reachesAbout = [&] (juce::Point<int> p)
    {
        auto* c = editor.getComponentAt (p);
        // The component found may be the panel itself or something inside it, such as its picture;
        // either means that the click stays with the about page.
        return c == &editor.about || editor.about.isParentOf (c);
    };
    for (const auto& control : Quill::CorvanePanel::controls)
        EXPECT_TRUE (reachesAbout ({ control.centreX, control.centreY })) << control.legend;
    EXPECT_TRUE (reachesAbout (nameplateCentre));
    EXPECT_EQ (editor.getComponentAt (centreOf (editor.bannerButton)), &editor.bannerButton);
    EXPECT_EQ (editor.getComponentAt (centreOf (editor.settingsButton)), &editor.settingsButton);
    // The bar's centre may belong to the combo box within it, so a child of the bar is accepted
    // too.
    auto* presetBar = editor.getComponentAt (centreOf (editor.presetManager));
    EXPECT_TRUE (presetBar == &editor.presetManager || editor.presetManager.isParentOf (presetBar));
}
