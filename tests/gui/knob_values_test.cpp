/*
 * Checks that the threshold parameter, the readout for its knob and the typed entry agree while a
 * user hovers, drags, types or right-clicks. The fixture builds the editor, waits until the X
 * server shows its window and finds the knob by parameter ID, since events sent any earlier could
 * miss the window. Each step then runs xdotool as a child process, and waitFor keeps the message
 * loop turning until the editor has taken the events. The last test needs none of this and calls
 * the entry's handlers directly.
 */
#include "corvane_editor.h"
#include "corvane_processor.h"
#include "parameter_index.h"
#include "pending_messages.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// A knob's value as a user sees and types it, with real pointer and key events from
// xdotool on a virtual display (ctest knob_values_under_xvfb); skipped without one.

namespace
{
bool haveDisplayAndXdotool()
{
    // Only /usr/bin is checked, so a copy of xdotool installed elsewhere skips these tests.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        || ! juce::File ("/usr/bin/xdotool").existsAsFile())
        return false;
    // The handler is process-wide and its return value is ignored. Xlib's default one would exit
    // the process, and mapped() relies on surviving a failed request.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}

// Runs the message loop until `done` holds, for at most a minute: a loaded machine may
// be slow to deliver what the X server sends.
template <typename Condition>
bool waitFor (Condition done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    // The condition is tested before the clock and before any dispatch, so one that already holds
    // returns at once, even with messages pending.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // The editor's events are handled on this thread, so without this call the condition could
        // wait in vain for the full minute.
        dispatchPendingMessages();
        juce::Thread::sleep (2);
    }
    return true;
}

// Words separated by spaces, or one argument as it stands.
void xdotool (const juce::String& words, const juce::String& lastArgument = {})
{
    // There is no quote character, so every space splits: text that holds a space must come as
    // lastArgument. "type --" with "-15.9 dB" gives four arguments: xdotool, type, -- and -15.9
    // dB.
    auto arguments = juce::StringArray::fromTokens ("xdotool " + words, " ", "");
    if (lastArgument.isNotEmpty())
        arguments.add (lastArgument);
    juce::ChildProcess p;
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE (p.start (arguments));
    // The end of the process means the events were sent, not that the editor has handled them, so
    // callers follow up with waitFor.
    p.waitForProcessToFinish (60000);
    dispatchPendingMessages();
}

class KnobValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // can use editor and knob without null checks.
        if (! haveDisplayAndXdotool())
            GTEST_SKIP() << "no display or no xdotool";
        processor.clearProgramGuards();
        editor = std::make_unique<Quill::CorvaneEditor> (processor);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (waitFor ([this] { return mapped(); })) << "the window was never mapped";
        for (auto* k : editor->knobs)
            if (k->getComponentID() == processor.parameterIds[Quill::CorvaneParam::threshold])
                knob = k;
        ASSERT_NE (knob, nullptr);
    }

    // Asks the server over a connection of its own, opened and closed on each call, instead of
    // trusting the toolkit's idea of visibility.
    bool mapped()
    {
        auto* peer = editor->getPeer();
        auto* display = XOpenDisplay (nullptr);
        XWindowAttributes attributes {};
        // The order matters: the query needs both a peer and a connection, and map_state is filled
        // in only when the query succeeds.
        const bool viewable = peer != nullptr && display != nullptr
            && XGetWindowAttributes (display, (Window) peer->getNativeHandle(), &attributes) != 0
            && attributes.map_state == IsViewable;
        if (display != nullptr)
            XCloseDisplay (display);
        return viewable;
    }

    juce::String at (juce::Point<int> p) { return juce::String (p.x) + " " + juce::String (p.y); }
    juce::String thresholdText() { return threshold().getCurrentValueAsText(); }
    juce::RangedAudioParameter& threshold()
    {
        return *processor.parameterState.getParameter (processor.parameterIds[Quill::CorvaneParam::threshold]);
    }
    Quill::ValueReadout& readout() { return editor->knobValues.readout; }

    Quill::CorvaneProcessor processor;
    // Declared after the processor it refers to, so it is destroyed first. The knob pointer below
    // belongs to this editor.
    std::unique_ptr<Quill::CorvaneEditor> editor;
    Quill::Knob* knob = nullptr;
};
} // namespace

TEST_F (KnobValuesTest, HoverAndDragShowTheParametersText)
{
    const auto centre = knob->getScreenBounds().getCentre();
    // Parks the pointer 200 pixels below the knob first, so that the readout starts hidden
    // wherever an earlier test left the pointer.
    xdotool ("mousemove " + at (centre + juce::Point<int> (0, 200)));
    ASSERT_TRUE (waitFor ([this] { return ! readout().isVisible(); }));

    xdotool ("mousemove " + at (centre));
    ASSERT_TRUE (waitFor ([this] { return readout().isVisible(); })) << "hovering shows it";
    const auto before = thresholdText();
    EXPECT_EQ (readout().getText(), before);
    EXPECT_TRUE (before.endsWith (" dB")) << before;
    EXPECT_GT (readout().getBounds().getCentreY(), knob->getBoundsInParent().getBottom())
        << "on the legend, below the knob";

    xdotool ("mousedown 1");
    for (int dy = 10; dy <= 60; dy += 10) // down (it starts at the top), in steps as a hand moves
        xdotool ("mousemove " + at (centre + juce::Point<int> (0, dy)));
    ASSERT_TRUE (waitFor ([&] { return thresholdText() != before; })) << "the drag moved the knob";
    // The readout may follow the parameter a little later, so both are read afresh on each pass.
    ASSERT_TRUE (waitFor ([this] { return readout().getText() == thresholdText(); }))
        << readout().getText() << " while the parameter reads " << thresholdText();
    // The pointer leaves the knob with the button still down, so only the drag can be keeping the
    // readout up.
    xdotool ("mousemove " + at (centre + juce::Point<int> (0, 200)));
    EXPECT_TRUE (readout().isVisible()) << "still dragged";
    xdotool ("mouseup 1");
    EXPECT_TRUE (waitFor ([this] { return ! readout().isVisible(); })) << "released away from the knob";
}

TEST_F (KnobValuesTest, ACtrlClickTypesAValue)
{
    const auto centre = knob->getScreenBounds().getCentre();
    const auto before = threshold().getValue();
    // One xdotool call holds ctrl around the click, with no pointer movement between press and
    // release.
    xdotool ("mousemove " + at (centre) + " keydown ctrl click 1 keyup ctrl");
    ASSERT_TRUE (waitFor ([this] { return editor->knobValues.entry.hasKeyboardFocus (false); }));
    EXPECT_EQ (threshold().getValue(), before) << "the click moved nothing";

    // The double dash ends xdotool's options; otherwise the leading minus would be taken for one.
    xdotool ("type --", "-15.9 dB");
    xdotool ("key Return");
    ASSERT_TRUE (waitFor ([this] { return thresholdText() == "-15.9 dB"; }))
        << thresholdText() << " after typing " << editor->knobValues.entry.getText();
    EXPECT_FALSE (editor->knobValues.entry.isVisible());

    // Escape leaves the value as it was.
    xdotool ("keydown ctrl click 1 keyup ctrl");
    ASSERT_TRUE (waitFor ([this] { return editor->knobValues.entry.hasKeyboardFocus (false); }));
    xdotool ("type -- -40");
    xdotool ("key Escape");
    ASSERT_TRUE (waitFor ([this] { return ! editor->knobValues.entry.isVisible(); }));
    EXPECT_EQ (thresholdText(), "-15.9 dB");
}

// A right-click on a knob or a switch opens the menu and works neither.
TEST_F (KnobValuesTest, RightClicksOnWidgetsOpenTheMenu)
{
    auto& power = *processor.parameterState.getParameter (processor.parameterIds[Quill::CorvaneParam::power]);
    juce::Component* powerSwitch = nullptr;
    for (auto* t : editor->toggles)
        if (t->getComponentID() == processor.parameterIds[Quill::CorvaneParam::power])
            powerSwitch = t;
    ASSERT_NE (powerSwitch, nullptr);

    // The cast gives both list elements the same type, which the braced list needs to be deduced.
    for (auto* widget : { (juce::Component*) knob, powerSwitch })
    {
        const auto thresholdBefore = threshold().getValue(), powerBefore = power.getValue();
        const auto centre = widget->getScreenBounds().getCentre();
        xdotool ("mousemove " + at (centre) + " mousedown 3");
        // Releasing 30 pixels lower makes this a short drag, which would show up as a changed
        // value if the knob took the right button.
        xdotool ("mousemove " + at (centre + juce::Point<int> (0, 30)) + " mouseup 3");
        // The condition closes the menu it finds, so it holds just once per opened menu.
        EXPECT_TRUE (waitFor ([] { return juce::PopupMenu::dismissAllActiveMenus(); })) << widget->getName();
        dispatchPendingMessages();
        EXPECT_EQ (threshold().getValue(), thresholdBefore);
        EXPECT_EQ (power.getValue(), powerBefore);
    }
}

// The text goes to the parameter's own text-to-value, with the manual's typographic minus
// read as a minus. No display needed: the field's Return is called as the key calls it.
TEST (KnobValues, TypedTextsAreReadByTheParameter)
{
    Quill::CorvaneProcessor processor;
    processor.clearProgramGuards();
    Quill::CorvaneEditor editor (processor);
    Quill::Knob* threshold = nullptr;
    for (auto* k : editor.knobs)
        if (k->getComponentID() == processor.parameterIds[Quill::CorvaneParam::threshold])
            threshold = k;
    ASSERT_NE (threshold, nullptr);
    auto& parameter = *processor.parameterState.getParameter (threshold->getComponentID());

    // The first literal is split because a hex escape takes in every hex digit after it: \x92
    // followed directly by 15 would be read as one number. The other cases leave out the unit or
    // add blanks around the text.
    const struct
    {
        const char* typed;
        const char* reads;
    } cases[] = { { "\xe2\x88\x92"
                    "15.9 dB",
                    "-15.9 dB" },
                  { "-30", "-30.0 dB" },
                  { " -21.8 dB ", "-21.8 dB" } };
    for (const auto& c : cases)
    {
        editor.knobValues.startTyping (*threshold);
        ASSERT_TRUE (editor.knobValues.entry.isVisible());
        EXPECT_EQ (editor.knobValues.entry.getText(), parameter.getCurrentValueAsText()) << "it starts from the value";
        editor.knobValues.entry.setText (juce::String::fromUTF8 (c.typed));
        // Runs the callback directly, so neither keyboard focus nor a window is needed.
        editor.knobValues.entry.onReturnKey();
        EXPECT_EQ (parameter.getCurrentValueAsText(), c.reads) << c.typed;
        EXPECT_FALSE (editor.knobValues.entry.isVisible());
    }
}
