// The user's presets, A/B and undo as the editor offers them: listings saved and found
// again, the footer's controls and the keys.
#include "corvane_editor.h"
#include "corvane_processor.h"
#include "editor_texts.h"
#include "pending_messages.h"
#include "undo_history.h"
#include "user_presets.h"

#include <gtest/gtest.h>

#include <cmath>

// X11's headers, in the same unity batch, name an event KeyPress.
#ifdef KeyPress
#undef KeyPress
#endif

namespace
{
using namespace Quill;

// Gives the value in the parameter's own units instead of the host's 0 to 1. The id must name an
// existing parameter, since the pointer is used unchecked.
float plain (BaseProcessor& processor, const juce::String& id)
{
    auto* p = processor.parameterState.getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}

// Makes a left-button event 30 pixels from the knob's centre, with degrees running clockwise from
// twelve o'clock. The point is also passed as the press position, so a distance from the drag's
// start would read as zero.
juce::MouseEvent pointerOn (Knob& knob, float degrees, bool dragged)
{
    const auto at =
        knob.getLocalBounds().toFloat().getCentre().getPointOnCircumference (30.0f, juce::degreesToRadians (degrees));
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

// Press at twelve o'clock, turn to `degrees`, release: one drag.
void turnKnob (Knob& knob, float degrees)
{
    knob.mouseDown (pointerOn (knob, 0.0f, false));
    // Moves in ten equal steps: for 60 degrees the pointer passes 6, 12, 18 and so on up to 60.
    for (int i = 1; i <= 10; ++i)
        knob.mouseDrag (pointerOn (knob, degrees * (float) i / 10.0f, true));
    knob.mouseUp (pointerOn (knob, degrees, true));
}

Knob& knobWithId (CorvaneEditor& editor, const juce::String& id)
{
    for (auto* knob : editor.knobs)
        if (knob->getComponentID() == id)
            return *knob;
    throw std::runtime_error ("no knob");
}

class UserPresetsTest : public testing::Test
{
protected:
    // Works in the real default folder, so listings kept there with the extension .h are deleted
    // before and after each test. The editor member already exists when SetUp runs; clearing in
    // TearDown as well keeps one test's listings from the next test's editor.
    void SetUp() override
    {
        folder = UserPresets::defaultFolder();
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.h"))
            f.deleteFile();
    }
    void TearDown() override { SetUp(); }

    // Writes the listing without any dialog. It is taken from the editor at the time of the call,
    // so the tests choose a program first.
    juce::File save (const juce::String& name)
    {
        const auto file = folder.getChildFile (name + ".h");
        EditorTexts::writePresetListing (file, EditorTexts::presetListing (editor));
        return file;
    }

    juce::File folder;
    // Declared before the editor, which refers to it: members are built in this order and
    // destroyed in reverse.
    CorvaneProcessor processor;
    CorvaneEditor editor { processor };
};

// Every factory program saved from the editor loads into a fresh instance to within the
// listing's six significant digits.
TEST_F (UserPresetsTest, EveryProgramRoundTripsThroughAListing)
{
    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        UserPresets::chooseProgram (processor, program);
        const auto file = save ("round trip");
        CorvaneProcessor fresh;
        ASSERT_EQ (UserPresets::load (fresh, file), "") << processor.getProgramName (program);
        // Six significant digits give an error relative to the value: 1234.567 listed as 1234.57
        // is off by 0.003, within the 0.006 allowed. Below 1 the tolerance stays at 5e-6.
        for (auto* knob : editor.knobs)
            EXPECT_NEAR (plain (fresh, knob->getComponentID()), plain (processor, knob->getComponentID()),
                         5e-6 * std::max (1.0f, std::abs (plain (processor, knob->getComponentID()))))
                << processor.getProgramName (program) << ", " << knob->getComponentID();
        // Toggles must come back exactly, with no allowance for rounding.
        for (auto* toggle : editor.toggles)
            EXPECT_EQ (plain (fresh, toggle->getComponentID()), plain (processor, toggle->getComponentID()))
                << processor.getProgramName (program) << ", " << toggle->getComponentID();
    }
}

// A listing saved while the editor is open shows when the list opens, sorted and under
// a heading after the factory programs; choosing it applies it and the bar shows its name.
TEST_F (UserPresetsTest, TheBarFindsListingsSavedMeanwhile)
{
    auto& bar = editor.presetManager;
    auto& box = bar.presetBox;
    ASSERT_EQ (box.getNumItems(), 15);

    UserPresets::chooseProgram (processor, 7);
    save ("Vocal gentle");
    UserPresets::chooseProgram (processor, 0);
    save ("bass 10");
    save ("bass 9");
    // Neither of these two may appear: one is no listing, the other is headed for another product.
    // The 15 items plus the three saved listings make 18.
    folder.getChildFile ("notes.h").replaceWithText ("#pragma once\n");
    folder.getChildFile ("theirs.h").replaceWithText ("Preset for Another\r\n\r\nAttack: 0.5\r\n");

    ASSERT_TRUE (box.onOpen != nullptr);
    // Calls the handler directly, so no popup has to be shown.
    box.onOpen();
    ASSERT_EQ (box.getNumItems(), 18);
    // Numbers sort by value and case is ignored: by plain character order "bass 10" would precede
    // "bass 9", and "Vocal gentle" would precede both. The heading has no index of its own, so the
    // first listing is item 15.
    EXPECT_EQ (box.getItemText (15), "bass 9");
    EXPECT_EQ (box.getItemText (16), "bass 10");
    EXPECT_EQ (box.getItemText (17), "Vocal gentle");

    box.setSelectedItemIndex (17, juce::sendNotificationSync);
    // The listing was saved from program 7 and the processor has since gone to program 0, so the
    // expected text comes from a separate processor set to 7.
    EXPECT_EQ (processor.getParameters()[13]->getCurrentValueAsText(),
               []
               {
                   CorvaneProcessor p;
                   UserPresets::chooseProgram (p, 7);
                   return p.getParameters()[13]->getCurrentValueAsText();
               }());
    EXPECT_EQ (box.getText(), "Vocal gentle");
    const int chosenId = box.getSelectedId();
    box.onOpen(); // opened again: still chosen
    EXPECT_EQ (box.getSelectedId(), chosenId);
    EXPECT_EQ (box.getText(), "Vocal gentle");
}

TEST_F (UserPresetsTest, TheUserIsToldWhatWasLeftOut)
{
    // One good line, one unknown name (Warmth) and one value past its range (Mix at 2). The load
    // still succeeds, and its text counts each kind of problem.
    const auto file = folder.getChildFile ("odd.h");
    file.replaceWithText ("Preset for Corvane\r\n\r\nAttack: 0.25\r\nWarmth: 1\r\nMix: 2\r\n");
    EXPECT_EQ (UserPresets::load (processor, file),
               "Loaded, but 1 line for an unknown parameter, 1 value out of range was limited.");
    // Without the heading the file is refused as a whole, not line by line.
    file.replaceWithText ("{ \"not\": \"a preset\" }");
    EXPECT_TRUE (
        UserPresets::load (processor, file).startsWith ("\"odd.h\" was not loaded: the file is not a Corvane"));
}

// Undo and redo across knob drags, a program from the bar and the A/B switch, from the
// footer, the menu and the keys.
TEST_F (UserPresetsTest, UndoAndRedoFromTheEditor)
{
    // turnKnob moves the pointer along an arc, which needs the mode where the knob follows the
    // angle.
    editor.menu.setKnobMode (Menu::knobModeCircular);
    auto& attack = knobWithId (editor, "Attack");
    auto& footer = editor.editFooter;
    const float start = plain (processor, "Attack");

    // Three steps are made: a drag, a choice from the bar and the switch to B. They are then
    // undone in reverse, by button, menu and key.
    turnKnob (attack, 60.0f);
    const float dragged = plain (processor, "Attack");
    ASSERT_NE (dragged, start);
    editor.presetManager.presetBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    const float program = plain (processor, "Attack");
    // triggerClick posts its click as a message, so nothing has changed until the pending messages
    // are dispatched.
    footer.bButton.triggerClick();
    dispatchPendingMessages();
    ASSERT_EQ (processor.abSlots.live, ABSlots::b);

    footer.undoButton.triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (processor.abSlots.live, ABSlots::a);
    editor.menu.handleChoice (Menu::undoItem);
    EXPECT_FLOAT_EQ (plain (processor, "Attack"), dragged);
    // One undo takes back all ten moves of the drag, since press to release counts as a single
    // step.
    EXPECT_TRUE (footer.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0), &editor));
    EXPECT_FLOAT_EQ (plain (processor, "Attack"), start);
    EXPECT_FLOAT_EQ ((float) attack.getValue(), start); // the knob follows

    EXPECT_TRUE (footer.keyPressed (
        juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0), &editor));
    EXPECT_FLOAT_EQ (plain (processor, "Attack"), dragged);
    EXPECT_TRUE (footer.keyPressed (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0), &editor));
    EXPECT_FLOAT_EQ (plain (processor, "Attack"), program);
    // Without the command key the press is reported as unused, which lets JUCE offer it to other
    // components.
    EXPECT_FALSE (footer.keyPressed (juce::KeyPress ('z', {}, 0), &editor));
}

TEST_F (UserPresetsTest, CopiesFromTheMenu)
{
    // Slot A moves on to program 0 after the copy, so the two slots no longer come from one
    // program. Finding program 5 after the switch shows that B kept its copy.
    UserPresets::chooseProgram (processor, 5);
    editor.menu.handleChoice (Menu::copyAToB);
    UserPresets::chooseProgram (processor, 0);
    editor.editFooter.bButton.triggerClick();
    dispatchPendingMessages();
    CorvaneProcessor five;
    UserPresets::chooseProgram (five, 5);
    EXPECT_TRUE (takeSnapshot (processor) == takeSnapshot (five));
    editor.menu.handleChoice (Menu::copyBToA);
    // B is live here, so A has to be read through slotValues and not from the processor's
    // parameters.
    EXPECT_TRUE (AB::slotValues (processor, ABSlots::a) == takeSnapshot (five));
}
} // namespace
